#include "platform/Codepage936.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert code page 936");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in to out; on an unconvertible unit it skips `skip` input bytes and appends
    // `replacement`. Returns whether nothing had to be replaced.
    bool Run(const char* in, size_t inSize, std::string& out, size_t skip,
             std::string_view replacement) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        bool clean = true;
        char* src = const_cast<char*>(in);
        size_t srcLeft = inSize;
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ (invalid) or EINVAL (incomplete at the end): replace and go on.
            clean = false;
            const size_t n = std::min(skip, srcLeft);
            src += n;
            srcLeft -= n;
            out.append(replacement);
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return clean;
    }

private:
    iconv_t m_cd;
};

// Where Windows' code page 936 differs from glibc's table, which iconv uses for the rest: two
// pinyin letters, the euro sign at 0x80 and the three user-defined areas, which Windows maps
// row by row onto the private-use characters from U+E000.
struct SingleMapping {
    unsigned code;
    char16_t ch;
};
constexpr SingleMapping kSingles[] = {
    {0x80, u'\u20AC'},   // euro sign
    {0xA8BC, u'\uE7C7'}, // m with acute, as a private-use character
    {0xA8BF, u'\u01F9'}, // n with grave
};

struct UserArea {
    unsigned firstLead;
    unsigned lastLead;
    unsigned firstTrail;
    unsigned lastTrail;
    char16_t firstChar;
};
constexpr UserArea kUserAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE, u'\uE000'}, // 6 rows of 94
    {0xF8, 0xFE, 0xA1, 0xFE, u'\uE234'}, // 7 rows of 94
    {0xA1, 0xA7, 0x40, 0xA0, u'\uE4C6'}, // 7 rows of 96 (trail 0x7F is no trail byte)
};

// The position of a trail byte within its area's row, or -1.
int TrailIndex(const UserArea& area, unsigned trail) {
    if (trail < area.firstTrail || trail > area.lastTrail || trail == 0x7F)
        return -1;
    return static_cast<int>(trail - area.firstTrail) - (area.firstTrail < 0x7F && trail > 0x7F);
}

int RowLength(const UserArea& area) {
    return TrailIndex(area, area.lastTrail) + 1;
}

// The character Windows gives a two-byte code that glibc does not map; 0 for any other.
char16_t WindowsOnlyChar(unsigned code) {
    for (const SingleMapping& m : kSingles) {
        if (m.code == code)
            return m.ch;
    }
    const unsigned lead = code >> 8;
    for (const UserArea& area : kUserAreas) {
        const int trail = TrailIndex(area, code & 0xFF);
        if (lead >= area.firstLead && lead <= area.lastLead && trail >= 0)
            return static_cast<char16_t>(
                area.firstChar + static_cast<int>(lead - area.firstLead) * RowLength(area) + trail);
    }
    return 0;
}

// The Windows code of a character glibc does not encode; 0 for any other.
unsigned WindowsOnlyCode(char16_t ch) {
    for (const SingleMapping& m : kSingles) {
        if (m.ch == ch)
            return m.code;
    }
    for (const UserArea& area : kUserAreas) {
        const int rows = static_cast<int>(area.lastLead - area.firstLead + 1);
        const int offset = ch - area.firstChar;
        if (offset < 0 || offset >= rows * RowLength(area))
            continue;
        const unsigned lead = area.firstLead + static_cast<unsigned>(offset / RowLength(area));
        unsigned trail = area.firstTrail + static_cast<unsigned>(offset % RowLength(area));
        if (area.firstTrail < 0x7F && trail >= 0x7F)
            ++trail;
        return lead << 8 | trail;
    }
    return 0;
}

bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b != 0x7F && b != 0xFF;
}

} // namespace

CString Cp936ToUtf16(const char* bytes, size_t size, bool* lossless) {
    thread_local Converter decoder("UTF-16LE", "CP936");
    std::string utf16;
    const char replacement[] = {'\xFD', '\xFF'};
    bool clean = true;
    // iconv converts the runs between the codes that only Windows maps.
    size_t runStart = 0;
    const auto flush = [&](size_t end) {
        clean &= decoder.Run(bytes + runStart, end - runStart, utf16, 1,
                             std::string_view(replacement, 2));
    };
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size;) {
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        const bool pair = b[i] != 0x80 && i + 1 < size && IsTrailByte(b[i + 1]);
        const unsigned code = pair ? (unsigned{b[i]} << 8 | b[i + 1]) : b[i];
        const size_t length = pair ? 2 : 1;
        if (const char16_t ch = WindowsOnlyChar(code)) {
            flush(i);
            utf16.push_back(static_cast<char>(ch & 0xFF));
            utf16.push_back(static_cast<char>(ch >> 8));
            runStart = i + length;
        }
        i += length;
    }
    flush(size);
    if (lossless)
        *lossless = clean;
    return CString(
        std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size() / 2));
}

std::string Utf16ToCp936(const CString& text, bool* lossless) {
    thread_local Converter encoder("CP936", "UTF-16LE");
    std::string out;
    bool clean = true;
    const char16_t* units = text.GetString();
    const size_t count = static_cast<size_t>(text.GetLength());
    size_t runStart = 0;
    const auto flush = [&](size_t end) {
        clean &= encoder.Run(reinterpret_cast<const char*>(units + runStart), (end - runStart) * 2,
                             out, 2, "?");
    };
    for (size_t i = 0; i < count; ++i) {
        const unsigned code = units[i] < 0x80 ? 0 : WindowsOnlyCode(units[i]);
        if (code == 0)
            continue;
        flush(i);
        if (code > 0xFF)
            out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
        runStart = i + 1;
    }
    flush(count);
    if (lossless)
        *lossless = clean;
    return out;
}

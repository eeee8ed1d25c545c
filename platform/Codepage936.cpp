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

} // namespace

CString Cp936ToUtf16(const char* bytes, size_t size, bool* lossless) {
    thread_local Converter decoder("UTF-16LE", "CP936");
    std::string utf16;
    const char replacement[] = {'\xFD', '\xFF'};
    const bool clean = decoder.Run(bytes, size, utf16, 1, std::string_view(replacement, 2));
    if (lossless)
        *lossless = clean;
    return CString(
        std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size() / 2));
}

std::string Utf16ToCp936(const CString& text, bool* lossless) {
    thread_local Converter encoder("CP936", "UTF-16LE");
    std::string out;
    const bool clean = encoder.Run(reinterpret_cast<const char*>(text.GetString()),
                                   static_cast<size_t>(text.GetLength()) * 2, out, 2, "?");
    if (lossless)
        *lossless = clean;
    return out;
}

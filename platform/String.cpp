/*
 * Implements CString over one std::u16string, with lengths and indexes counted in UTF-16 code
 * units. Formatting runs from FormatV through ParseSpec, which reads one conversion into a Spec,
 * to an Append helper that takes the argument and adds the text; numbers are made by snprintf as
 * narrow text. Case changes, caseless comparison and UTF-8 conversion go through QString. Null
 * text counts as empty or as no match when editing and searching, while %s and %S print (null).
 */
#include "platform/String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

size_t Length16(const char16_t* text) {
    if (!text)
        return 0;
    return std::char_traits<char16_t>::length(text);
}

bool IsTrimSpace(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f';
}

// Narrow conversion spec collected from the wide format text, handed to snprintf.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    int lengthBits = 32; // 16 for 'h', 32 for none or 'l', 64 for 'll' / 'I64'
    char conversion = 0;

    // Leaves out the length prefix of the format text; the caller passes the one that fits the
    // argument it read. From %-8.3ld come flags -, width 8 and precision 3, and an empty modifier
    // gives %-8.3d. With the l kept, snprintf would expect a 64-bit long on 64-bit Linux.
    std::string Narrow(const char* lengthModifier) const {
        std::string s = "%" + flags;
        if (width >= 0)
            s += std::to_string(width);
        if (precision >= 0)
            s += "." + std::to_string(precision);
        return s + lengthModifier + conversion;
    }
};

void AppendAscii(std::u16string& out, const char* text) {
    for (; *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
}

void AppendPadded(std::u16string& out, std::u16string_view body, const Spec& spec) {
    const bool leftAlign = spec.flags.find('-') != std::string::npos;
    // Compared as int because an absent width is -1, which would be huge as size_t. Width 5 and a
    // body of 3 units give a pad of 2; a longer body is not cut.
    const size_t pad = spec.width > static_cast<int>(body.size())
                           ? static_cast<size_t>(spec.width) - body.size()
                           : 0;
    if (!leftAlign)
        out.append(pad, u' ');
    out.append(body);
    if (leftAlign)
        out.append(pad, u' ');
}

// Parses one conversion starting after '%'; returns the position after it.
const char16_t* ParseSpec(const char16_t* p, Spec& spec, va_list& args) {
    // The cast can turn a wide character into a flag, as U+012D becomes '-', hence the test
    // against 0x80. The terminator is tested first because strchr would find it too.
    while (*p && std::strchr("-+ #0", static_cast<char>(*p)) && *p < 0x80)
        spec.flags += static_cast<char>(*p++);
    if (*p == u'*') {
        spec.width = va_arg(args, int);
        if (spec.width < 0) {
            spec.flags += '-';
            spec.width = -spec.width;
        }
        ++p;
    } else {
        // max turns the absent width -1 into 0 before the first digit: 12 is read as 0 * 10 + 1 =
        // 1, then 1 * 10 + 2 = 12.
        for (; *p >= u'0' && *p <= u'9'; ++p)
            spec.width = std::max(spec.width, 0) * 10 + (*p - u'0');
    }
    if (*p == u'.') {
        ++p;
        // A dot without digits means precision 0, while a negative precision from * stays negative
        // and counts as absent in Narrow and AppendText.
        spec.precision = 0;
        if (*p == u'*') {
            spec.precision = va_arg(args, int);
            ++p;
        } else {
            for (; *p >= u'0' && *p <= u'9'; ++p)
                spec.precision = spec.precision * 10 + (*p - u'0');
        }
    }
    if (*p == u'h') {
        spec.lengthBits = 16;
        ++p;
    } else if (p[0] == u'l' && p[1] == u'l') {
        // Tested before the single l below, which would take the first l and leave the second as
        // the conversion.
        spec.lengthBits = 64;
        p += 2;
    } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
        spec.lengthBits = 64;
        p += 3;
    } else if (*p == u'l' || *p == u'L') {
        ++p;
    }
    spec.conversion = *p < 0x80 ? static_cast<char>(*p) : '?';
    // At the terminator the position stays put, so a format that ends inside a conversion ends the
    // loop in FormatV.
    return *p ? p + 1 : p;
}

void AppendInteger(std::u16string& out, const Spec& spec, va_list& args) {
    char buf[128];
    const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    if (spec.lengthBits == 64) {
        const long long v = va_arg(args, long long);
        std::snprintf(buf, sizeof buf, spec.Narrow("ll").c_str(), v);
    } else if (isSigned) {
        int v = va_arg(args, int);
        // A short arrives promoted to int, so the h prefix is applied by a cast after reading:
        // 65535 with %hd prints -1.
        if (spec.lengthBits == 16)
            v = static_cast<short>(v);
        std::snprintf(buf, sizeof buf, spec.Narrow("").c_str(), v);
    } else {
        unsigned v = va_arg(args, unsigned);
        if (spec.lengthBits == 16)
            v = static_cast<unsigned short>(v);
        std::snprintf(buf, sizeof buf, spec.Narrow("").c_str(), v);
    }
    AppendAscii(out, buf);
}

void AppendFloating(std::u16string& out, const Spec& spec, va_list& args) {
    const double v = va_arg(args, double);
    // Measured first because the length varies widely: %f of 1e300 takes over 300 characters. The
    // argument is read once and formatted twice.
    const int size = std::snprintf(nullptr, 0, spec.Narrow("").c_str(), v);
    std::string buf(static_cast<size_t>(std::max(size, 0)) + 1, '\0');
    std::snprintf(buf.data(), buf.size(), spec.Narrow("").c_str(), v);
    AppendAscii(out, buf.c_str());
}

// Width and precision are applied here in UTF-16 units, after %S is converted from UTF-8. The
// argument is read up to its terminator before the precision cuts it, so it must have one even for
// %.3s, which makes abc of abcdef.
void AppendText(std::u16string& out, const Spec& spec, va_list& args) {
    std::u16string body;
    if (spec.conversion == 's') {
        const char16_t* s = va_arg(args, const char16_t*);
        body = s ? std::u16string(s) : std::u16string(u"(null)");
    } else {
        const char* s = va_arg(args, const char*);
        body = CString::FromUtf8(s ? s : "(null)").Str();
    }
    if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < body.size())
        body.resize(static_cast<size_t>(spec.precision));
    AppendPadded(out, body, spec);
}

} // namespace

CString::CString(const char16_t* text) : m_text(text ? text : u"") {}

// Takes length units as they are, null characters included, so text must hold that many; a length
// of zero or less gives an empty string.
CString::CString(const char16_t* text, int length)
    : m_text(text && length > 0 ? std::u16string(text, static_cast<size_t>(length))
                                : std::u16string()) {}

CString::CString(const char* utf8) : m_text(FromUtf8(utf8 ? utf8 : "").m_text) {}

CString::CString(char16_t ch, int repeat) : m_text(static_cast<size_t>(std::max(repeat, 0)), ch) {}

// Growing fills the new room with null characters, and the string has the grown length until
// ReleaseBuffer. From ab, GetBuffer(10) makes the length 10; once hello and a terminator are
// written, ReleaseBuffer() finds 5 and cuts there.
char16_t* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(Length16(m_text.c_str()));
    m_text.resize(std::min(static_cast<size_t>(newLength), m_text.size()));
}

// Out-of-range arguments are clamped, as the class library does.
CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    // first is clamped before this, so the upper bound cannot be negative, as std::clamp requires.
    // Mid(3, 10) of Hello becomes first 3, count 2 and gives lo.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(
        std::u16string_view(m_text).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int CString::Find(char16_t ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t pos = m_text.find(ch, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* sub, int start) const {
    // Unlike in the search for a character, start may equal the length: empty text is found there,
    // at 3 in abc.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t pos = m_text.find(sub, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char16_t ch) const {
    const size_t pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char16_t* chars) const {
    if (!chars)
        return -1;
    const size_t pos = m_text.find_first_of(chars);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper() {
    m_text = FromQString(ToQString().toUpper()).m_text;
    return *this;
}

CString& CString::MakeLower() {
    m_text = FromQString(ToQString().toLower()).m_text;
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

int CString::Compare(const char16_t* other) const {
    const int c = std::u16string_view(m_text).compare(other ? other : u"");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* other) const {
    const QString a = ToQString();
    const QString b = QString::fromUtf16(other ? other : u"");
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void CString::Format(const char16_t* format, ...) {
    m_text.clear();
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char16_t* format, va_list args) {
    // Each helper takes the va_list by reference and goes on where the last stopped. Where va_list
    // is an array type, as on x86-64 Linux, the parameter is only a pointer and cannot bind to
    // that reference; this copy can.
    va_list ap;
    va_copy(ap, args);
    for (const char16_t* p = format; p && *p;) {
        if (*p != u'%') {
            m_text += *p++;
            continue;
        }
        Spec spec;
        p = ParseSpec(p + 1, spec, ap);
        switch (spec.conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            AppendInteger(m_text, spec, ap);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            AppendFloating(m_text, spec, ap);
            break;
        case 's':
        case 'S':
            AppendText(m_text, spec, ap);
            break;
        case 'c':
        case 'C': {
            const char16_t ch = static_cast<char16_t>(va_arg(ap, int));
            AppendPadded(m_text, std::u16string_view(&ch, 1), spec);
            break;
        }
        case '%':
            m_text += u'%';
            break;
        default: // an unknown conversion is copied through, consuming nothing
            break;
        }
    }
    va_end(ap);
}

int CString::Replace(char16_t oldCh, char16_t newCh) {
    int n = 0;
    for (auto& ch : m_text) {
        if (ch == oldCh) {
            ch = newCh;
            ++n;
        }
    }
    return n;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText) {
    const size_t oldLen = Length16(oldText);
    // Empty text would match at every position without moving pos on, and the loop below would not
    // end.
    if (oldLen == 0)
        return 0;
    const std::u16string_view replacement(newText ? newText : u"");
    std::u16string out;
    int n = 0;
    size_t pos = 0;
    // Each search resumes after the hit in the unchanged m_text, so a replacement is not searched
    // again: a replaced by aa in aba hits at 0 and 2 and gives aabaa. m_text changes only after
    // the loop, so both arguments may point into it.
    for (size_t hit; (hit = m_text.find(oldText, pos)) != std::u16string::npos;
         pos = hit + oldLen) {
        out.append(m_text, pos, hit - pos);
        out.append(replacement);
        ++n;
    }
    out.append(m_text, pos, std::u16string::npos);
    m_text = std::move(out);
    return n;
}

int CString::Remove(char16_t ch) {
    const auto oldSize = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(oldSize - m_text.size());
}

int CString::Insert(int index, char16_t ch) {
    return Insert(index, std::u16string(1, ch).c_str());
}

int CString::Insert(int index, const char16_t* text) {
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), text ? text : u"");
    return GetLength();
}

int CString::Delete(int index, int count) {
    // erase stops at the end, so too large a count deletes the rest. An index out of range deletes
    // nothing, whereas Insert clamps it.
    if (index >= 0 && index < GetLength() && count > 0)
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft() {
    const auto it = std::find_if_not(m_text.begin(), m_text.end(), IsTrimSpace);
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimLeft(const char16_t* chars) {
    const size_t pos = m_text.find_first_not_of(chars ? chars : u"");
    // No position means that the text is empty or wholly made of chars, and all of it goes. Null
    // or empty chars leave it alone.
    m_text.erase(0, pos == std::u16string::npos ? m_text.size() : pos);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_text.empty() && IsTrimSpace(m_text.back()))
        m_text.pop_back();
    return *this;
}

CString& CString::TrimRight(const char16_t* chars) {
    const size_t pos = m_text.find_last_not_of(chars ? chars : u"");
    m_text.erase(pos == std::u16string::npos ? 0 : pos + 1);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char16_t* other) {
    if (other)
        m_text += other;
    return *this;
}

CString& CString::operator+=(char16_t ch) {
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char16_t* b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char16_t* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char16_t b) {
    CString r(a);
    r += b;
    return r;
}

QString CString::ToQString() const {
    // The length is passed along so that a null character inside the text does not end the
    // conversion.
    return QString::fromUtf16(m_text.data(), static_cast<qsizetype>(m_text.size()));
}

CString CString::FromQString(const QString& text) {
    return CString(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<size_t>(text.size())));
}

std::string CString::ToUtf8() const {
    return ToQString().toStdString();
}

CString CString::FromUtf8(std::string_view utf8) {
    // Malformed bytes become U+FFFD, so such text does not convert back to the same bytes.
    return FromQString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

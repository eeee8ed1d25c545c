// CString: a UTF-16 string with the members the control's code uses. char16_t is the character
// type because the control's text, its stored forms and the peer's messages are UTF-16
// (wchar_t is 32-bit on Linux).
#pragma once

#include "platform/Types.h"

#include <QString>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char16_t* text);
    CString(const char16_t* text, int length);
    // UTF-8 text, for literals and interfaces that speak UTF-8.
    CString(const char* utf8);
    CString(char16_t ch, int repeat = 1);
    CString(std::u16string_view text) : m_text(text) {}
    explicit CString(std::u16string&& text) noexcept : m_text(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char16_t GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    void SetAt(int index, char16_t ch) { m_text.at(static_cast<size_t>(index)) = ch; }
    char16_t operator[](int index) const { return GetAt(index); }

    const char16_t* GetString() const { return m_text.c_str(); }
    operator const char16_t*() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }

    // A writable buffer of at least minLength characters (plus the terminator); ReleaseBuffer
    // sets the length to newLength, or to the first terminator when newLength is -1.
    char16_t* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Index of the first match at or after start, or -1.
    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* chars) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    // <0, 0, >0 by UTF-16 code unit order.
    int Compare(const char16_t* other) const;
    // As Compare, with ASCII and Unicode simple case folding.
    int CompareNoCase(const char16_t* other) const;

    // printf-style formatting with char16_t format text. %s takes a const char16_t*, %S a
    // narrow UTF-8 const char*, %c a character; d i u x X o take int (an 'l' prefix also means
    // 32 bits, as on Windows; 'll' or 'I64' means 64 bits); e f g take double.
    void Format(const char16_t* format, ...);
    void AppendFormat(const char16_t* format, ...);

    // Replaces every occurrence; returns the number replaced.
    int Replace(char16_t oldCh, char16_t newCh);
    int Replace(const char16_t* oldText, const char16_t* newText);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* text);
    int Delete(int index, int count = 1);

    // Without arguments these trim white space (space, tab, CR, LF, VT, FF).
    CString& TrimLeft();
    CString& TrimLeft(const char16_t* chars);
    CString& TrimRight();
    CString& TrimRight(const char16_t* chars);
    CString& Trim() { return TrimLeft().TrimRight(); }

    CString& operator+=(const CString& other);
    CString& operator+=(const char16_t* other);
    CString& operator+=(char16_t ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char16_t* b);
    friend CString operator+(const char16_t* a, const CString& b);
    friend CString operator+(const CString& a, char16_t b);

    // Equal texts hold the same bytes: compared as bytes, which runs wider than a character at
    // a time (face names are compared for every character laid out or drawn).
    friend bool operator==(const CString& a, const CString& b) {
        return a.m_text.size() == b.m_text.size() &&
               std::memcmp(a.m_text.data(), b.m_text.data(), a.m_text.size() * sizeof(char16_t)) ==
                   0;
    }
    friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

    QString ToQString() const;
    static CString FromQString(const QString& text);
    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view utf8);

private:
    void FormatV(const char16_t* format, va_list args);

    std::u16string m_text;
};

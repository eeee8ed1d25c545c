/*
 * Wraps the code page 936 converters for whole texts and for single characters packed into a WORD.
 */
#include "richtext/elements/Gbk.h"

#include "platform/Codepage936.h"

#include <cstring>

std::string WideToGbk(const CString& text) {
    return Utf16ToCp936(text);
}

CString GbkToWide(const char* text) {
    if (!text)
        return CString();
    return Cp936ToUtf16(text, std::strlen(text));
}

WORD GbkCodeToWide(WORD code) {
    const char bytes[2] = {static_cast<char>(HIBYTE(code)), static_cast<char>(LOBYTE(code))};
    bool lossless = false;
    const CString wide = Cp936ToUtf16(bytes, 2, &lossless);
    // Rejects a substituted character as well as a pair that converts to two units.
    if (!lossless || wide.GetLength() != 1)
        return 0;
    return wide.GetAt(0);
}

WORD WideToGbkCode(WORD ch) {
    if (ch == 0)
        return 0;
    bool lossless = false;
    const std::string narrow = Utf16ToCp936(CString(static_cast<char16_t>(ch)), &lossless);
    if (!lossless || narrow.empty() || narrow.size() > 2)
        return static_cast<WORD>('?' << 8);
    const WORD first = static_cast<BYTE>(narrow[0]);
    const WORD second = narrow.size() == 2 ? static_cast<BYTE>(narrow[1]) : 0;
    // The first byte always goes high: 'A' gives 0x4100, while a two-byte character fills both
    // halves.
    return static_cast<WORD>((first << 8) | second);
}

/*
 * Turns narrow text into UTF-16 along two paths. Bytes of a double-byte set go through
 * DecodeCodePage, which uses its own converter for 936 and iconv for the other code pages; a
 * single byte goes through MapSingleByte, where Cyrillic letters in turn use DecodeCodePage.
 * DoubleByteCodePage tells the caller which path a character set takes. No state is kept between
 * calls, so the caller has to bring the two bytes of a character together.
 */
#include "convert/RtfCharsets.h"

#include "platform/Codepage936.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace {

// A null name makes DecodeCodePage answer with replacement characters. 936 is missing here because
// it is handled before the lookup.
const char* IconvName(int codePage) {
    switch (codePage) {
    case 950:
        return "CP950";
    case 932:
        return "CP932";
    case 949:
        return "CP949";
    case 1251:
        return "CP1251";
    default:
        return nullptr;
    }
}

// Windows-1252 codes 0x80..0x9F that the readers map; the others stay as they are.
WORD Map1252(WORD code, bool withQuotes) {
    switch (code) {
    case 0x83:
        return 0x0192;
    case 0x85:
        return 0x2026;
    case 0x86:
        return 0x2020;
    case 0x87:
        return 0x2021;
    case 0x89:
        return 0x2030;
    case 0x91:
        // Single quotes and dashes are mapped for MapWindows1252 only; Western bytes from
        // MapSingleByte keep these codes.
        return withQuotes ? 0x2018 : code;
    case 0x92:
        return withQuotes ? 0x2019 : code;
    case 0x93:
        return 0x201C;
    case 0x94:
        return 0x201D;
    case 0x96:
        return withQuotes ? '-' : code;
    case 0x97:
        return withQuotes ? 0x2014 : code;
    case 0x99:
        return 0x2122;
    case 0x9B:
        return 0x203A;
    default:
        return code;
    }
}

// The letters of code page 1251 the RTF reader converts; other bytes pass as they are.
bool IsCyrillicLetter(unsigned char b) {
    return b == 0x80 || b == 0x81 || b == 0x83 || b == 0x8A || (b >= 0x8C && b <= 0x90) ||
           b == 0x9A || (b >= 0x9C && b <= 0x9F) || (b >= 0xA1 && b <= 0xA3) || b == 0xA8 ||
           b == 0xAA || b == 0xAF || b == 0xB2 || b == 0xB3 || (b >= 0xB8 && b <= 0xBA) ||
           b >= 0xBC;
}

} // namespace

int DoubleByteCodePage(int charset) {
    switch (charset) {
    case charsetJapanese:
        return 932;
    case charsetKorean:
        return 949;
    case charsetSimplifiedChinese:
        return 936;
    case charsetTraditionalChinese:
        return 950;
    default:
        return 0;
    }
}

CString DecodeCodePage(int codePage, const char* bytes, size_t size) {
    if (codePage == 936)
        return Cp936ToUtf16(bytes, size);
    const char* name = IconvName(codePage);
    // Naming the byte order keeps iconv from writing a byte order mark in front of the text.
    iconv_t cd = name ? iconv_open("UTF-16LE", name) : reinterpret_cast<iconv_t>(-1);
    // One replacement for each byte: three bytes of an unknown code page give three U+FFFD.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return CString(std::u16string(size, u'\uFFFD'));
    std::u16string out;
    char* in = const_cast<char*>(bytes);
    size_t left = size;
    while (left > 0) {
        char16_t buffer[256];
        char* to = reinterpret_cast<char*>(buffer);
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &in, &left, &to, &room);
        // room counts the bytes left free, so the difference is halved: 10 bytes written are 5
        // UTF-16 units.
        out.append(buffer, (sizeof buffer - room) / 2);
        // E2BIG only means that the buffer is full, and the next round goes on from there. Any
        // other error includes a lead byte at the end whose second byte is missing. Stepping over
        // one byte keeps the loop moving.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that starts no character: one replacement, and on with the next byte.
            out += u'\uFFFD';
            ++in;
            --left;
        }
    }
    iconv_close(cd);
    return CString(out);
}

WORD MapSingleByte(int charset, unsigned char b) {
    switch (charset) {
    case charsetWestern:
        return Map1252(b, false);
    case charsetSymbol:
        // In Wingdings the letter l draws a filled circle, the usual list bullet, hence U+25CF.
        return b == 'l' ? 0x25CF : b;
    case charsetHebrew:
        return b == 0xA4 ? 0x20AA : b;
    case charsetBaltic:
        // The small long vowels a, e, i, o and u with macron are mapped; other bytes keep their
        // value.
        switch (b) {
        case 0xE2:
            return 0x0101;
        case 0xE7:
            return 0x0113;
        case 0xEE:
            return 0x012B;
        case 0xF4:
            return 0x014D;
        case 0xFB:
            return 0x016B;
        default:
            return b;
        }
    case charsetGreek:
        // Both alphabets run in the same order in the code page and in Unicode, so the distance
        // from alpha is enough: 0xC3 is 2 past 0xC1 and gives 0x0393, capital gamma.
        if (b >= 0xC1 && b <= 0xD9)
            return static_cast<WORD>(0x0391 + (b - 0xC1));
        if (b >= 0xE1 && b <= 0xF9)
            return static_cast<WORD>(0x03B1 + (b - 0xE1));
        return b;
    case charsetCyrillic: {
        if (!IsCyrillicLetter(b))
            return b;
        const char byte = static_cast<char>(b);
        const CString text = DecodeCodePage(1251, &byte, 1);
        return text.GetLength() == 1 ? text[0] : b;
    }
    default:
        // No character: CRtfReader drops a byte that maps to 0.
        return 0;
    }
}

WORD MapWindows1252(WORD code) {
    return Map1252(code, true);
}

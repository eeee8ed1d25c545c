// Narrow text of RTF and Word files to UTF-16, by the font character sets of RTF (0 Western,
// 2 symbol, 128 Japanese, 129 Korean, 134 simplified Chinese, 136 traditional Chinese, 161
// Greek, 177 Hebrew, 186 Baltic, 204 Cyrillic).
#pragma once

#include "platform/String.h"

#include <cstddef>

enum RtfCharset : int {
    charsetWestern = 0,
    charsetSymbol = 2,
    charsetJapanese = 128,
    charsetKorean = 129,
    charsetSimplifiedChinese = 134,
    charsetTraditionalChinese = 136,
    charsetGreek = 161,
    charsetHebrew = 177,
    charsetBaltic = 186,
    charsetCyrillic = 204,
};

// The windows code page of a double-byte character set (932, 949, 936, 950); 0 for the
// single-byte ones.
int DoubleByteCodePage(int charset);
// Bytes of a windows code page (936, 950, 932, 949, 1251) as UTF-16; a sequence that forms no
// character becomes U+FFFD.
CString DecodeCodePage(int codePage, const char* bytes, size_t size);
// One byte of a single-byte character set as the character RTF text means by it; 0 when the
// character set is not one whose bytes are kept.
WORD MapSingleByte(int charset, unsigned char byte);
// The Windows-1252 punctuation of 0x80..0x9F that Word and RTF text carry, as Unicode; other
// codes unchanged.
WORD MapWindows1252(WORD code);

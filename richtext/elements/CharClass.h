// Character kinds and font classes of UTF-16 code units, the small character predicates, and
// the mapping of symbol-gallery codes to the glyphs and faces that show them.
#pragma once

#include "platform/Types.h"

// Font class of a character: which family of faces suits it.
enum : int {
    kFontClassLatin = 1,
    kFontClassSymbol = 2,
    kFontClassChinese = 4,
};

// Sets the font class and the element kind (0xFF13..0xFF23) of a code unit; always TRUE.
BOOL ClassifyChar(const WORD* ch, int* fontClass, WORD* kind);
BOOL IsAsciiLetter(WORD ch);
// The 31 Latin letters with tone marks that pinyin uses (kind 0xFF20).
BOOL IsPinyinLetter(WORD ch);
BOOL IsCjkIdeograph(WORD ch);

// What a symbol code shows: up to three code points (the list ends at the first 0), each with
// its own italic flag, in the given face.
struct SymbolGlyph {
    WORD codes[4];
    BYTE italic[4];
    char16_t face[32];
    // 1 for the codes of the system's own symbol font.
    BYTE ownSymbolFont;
    // 1 when the glyph is drawn and measured code point by code point.
    BYTE phonetic;
};

// The glyphs of a symbol code (the code of a character element of kind 0xFF21); an all-zero
// record with an empty face for codes outside the symbol ranges.
SymbolGlyph MapSymbolCode(WORD code);

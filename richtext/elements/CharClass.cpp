/*
 * Answers what kind of character a code unit is and what a symbol code looks like. The
 * classification lists are expanded once into a table of one byte per code unit, and ClassifyChar
 * reads that table, as does IsPinyinLetter through it; the ASCII and CJK tests compare ranges
 * directly. MapSymbolCode does not use the table: the range of the code selects the face, and the
 * low byte selects the glyph, through the phonetic list for codes 0x0120 to 0x017F.
 */
#include "richtext/elements/CharClass.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Every code unit's kind and font class, listed as ranges ("lo-hi" or one unit, hexadecimal).
// A unit in no list is a letter of a Latin face below U+4E00 and a CJK character from there on.
struct ClassRow {
    // Only the low six bits are kept in the table and Lookup puts 0xFF00 back, so a kind has to
    // lie in 0xFF00..0xFF3F.
    WORD kind;
    int fontClass;
    const char* units;
};

// Rows are applied from top to bottom, so a unit listed twice would take the later row. Where a
// list runs over several literals, each piece but the last ends in a space; without it the numbers
// on both sides of the join would be read as one.
constexpr ClassRow kRows[] = {
    {0xFF13, 1, "0020"},
    {0xFF15, 1, "0021 0025 0029 002C 003A-003B 003F 005D 007D 00AE 00B0 2030 2032-2033 2122"},
    {0xFF16, 1, "0024 0028 005B 007B 00A2-00A5 00A9"},
    {0xFF17, 1, "0030-0039"},
    {0xFF17, 4, "FF10-FF19"},
    {0xFF18, 1, "002E"},
    {0xFF1B, 4, "FF05"},
    {0xFF1C, 4, "FF04 FFE1 FFE5"},
    {0xFF1D, 4, "3008 300A 300C 300E 3010 3014 3016 FF08 FF3B FF5B"},
    {0xFF1E, 4,
     "3001-3002 3009 300B 300D 300F 3011 3015 3017 FF01 FF09 FF0C FF0E FF1A-FF1B FF1F FF3D "
     "FF5D"},
    {0xFF20, 4,
     "00E0-00E1 00E8-00EA 00EC-00ED 00F2-00F3 00F9-00FA 00FC 0101 0113 011B 012B 0144 0148 "
     "014D 016B 01CE 01D0 01D2 01D4 01D6 01D8 01DA 01DC 0251 0261 E7C7"},
    {0xFF23, 2, "2031 2103 2109"},
    {0xFF1A, 4,
     "00A7-00A8 00B7 01F9 02C7 02C9 02D9 2013-2015 2018-2019 201C-201D 2026 203B 2160-2169 "
     "2170-2179 2234-2237 223D 2248 224C 2299 22A5 22BF 2460-2469 2474-249B 25A0 25B2-25B3 "
     "25BC-25BD 25C6-25C7 25CB 25CE-25CF 2605-2606 3000 3003 3005 3013 3041-3093 30A1-30F6 "
     "3220-3229"},
    {0xFF22, 2,
     "002B 00B1 00D7 00F7 0180-018E 0190-0191 0193-019F 01A2-01AE 01B1-01CC 01DD-01F0 0250 "
     "0252-0258 025A-0260 0262-02A8 02B0-02C5 02C8 02CA-02D7 02DE 02E0-02E9 0374-0375 037A "
     "03D0-03D6 03DA 03DC 03DE 03E0 03EE-03F2 0462-0463 046A-046B 0494-0495 0498-0499 "
     "049E-04A1 04A4-04AD 04B4-04B7 04BC-04C4 04C7-04C8 04CB-04CC 2010-2012 2016 201F "
     "2023-2025 2027 2034-2038 203D 2040-2043 2070 2074-207E 2080-208E 20A0-20A2 20A5-20A6 "
     "20A8-20A9 2100-2102 2104 2106-2108 210A-2112 2114-2115 2117-2121 2123-2125 2127-212D "
     "212F-2138 216C-216F 217A-2182 2190-21EA 2200-2233 2238-223C 223E-2247 2249-224B "
     "224D-2298 229A-22A4 22A6-22BE 22C0-22F1 2302 2306 2308-230B 2312 2320-2323 2400-2424 "
     "246A-2473 249C-24EA 2500-2595 25A1-25B1 25B4-25B9 25BB 25BE-25C3 25C5 25C8-25C9 "
     "25CC-25CD 25D0-25EF 2600-2604 2607-260F 2611-2613 261A-263B 263D-266F 2701-2704 "
     "2706-2709 270C-2727 2729-274B 274D 274F-2752 2756 2758-275E 2761-2767 2776-2794 "
     "2798-27AF 27B1-27BE"},
};

// One byte per code unit: the kind's low byte (0x13..0x24) in the low six bits and the font
// class index (0 Latin, 1 symbol, 2 Chinese) in the top two.
class ClassTable {
public:
    // The defaults go in first and the rows overwrite them; in the other order the defaults would
    // erase the lists.
    ClassTable() {
        for (unsigned u = 0; u < 0x10000; ++u)
            m_entries[u] = u < 0x4E00 ? Pack(0xFF14, 1) : Pack(0xFF1A, 4);
        for (const ClassRow& row : kRows)
            Fill(row);
    }

    // A WORD cannot index past the 65536 entries, so no range check is needed. Example: the entry
    // 0xA0 gives kind 0xFF00 | 0x20 = 0xFF20 and index 2, hence font class 1 << 2 = 4.
    void Lookup(WORD ch, int* fontClass, WORD* kind) const {
        const BYTE entry = m_entries[ch];
        *kind = static_cast<WORD>(0xFF00 | (entry & 0x3F));
        *fontClass = 1 << (entry >> 6);
    }

private:
    // The inverse of Lookup: kind 0xFF20 with class 4 becomes (2 << 6) | 0x20 = 0xA0. A class
    // other than 2 or 4 is packed as Latin.
    static BYTE Pack(WORD kind, int fontClass) {
        const int index = fontClass == 4 ? 2 : fontClass == 2 ? 1 : 0;
        return static_cast<BYTE>((index << 6) | (kind & 0x3F));
    }

    // Parses the list with strtoul, which stops at the dash, the space or the end. A token has to
    // start with a hexadecimal digit, or the position would not advance, and values must not
    // exceed FFFF, since the writes are not checked.
    void Fill(const ClassRow& row) {
        const BYTE entry = Pack(row.kind, row.fontClass);
        const char* p = row.units;
        while (*p) {
            char* end = nullptr;
            const unsigned long lo = std::strtoul(p, &end, 16);
            unsigned long hi = lo;
            if (*end == '-')
                hi = std::strtoul(end + 1, &end, 16);
            // Both ends are included: "003A-003B" sets two entries, and a single unit runs the
            // loop once because hi equals lo.
            for (unsigned long u = lo; u <= hi; ++u)
                m_entries[u] = entry;
            p = end;
            while (*p == ' ')
                ++p;
        }
    }

    std::array<BYTE, 0x10000> m_entries{};
};

// The table is built on the first call and then shared unchanged; C++ makes other threads wait
// while a local static is being initialised.
const ClassTable& Table() {
    static const ClassTable table;
    return table;
}

// Phonetic glyphs of the symbol codes 0x0120..0x017F that are not the low byte itself.
struct PhoneticRow {
    char key;
    // Unused places are 0, which ends the list.
    WORD codes[3];
    // Index into codes of the one code point drawn italic: for 'M' it is 1, so 0x0075 is italic
    // and 0x006F upright.
    int italicIndex; // -1 none
};

constexpr PhoneticRow kPhonetic[] = {
    {'#', {0x02A3}, -1},         {'2', {0x0259}, -1},
    {'5', {0x0075, 0x0259}, -1}, {'8', {0x0254, 0x0259}, -1},
    {'9', {0x0259, 0x0075}, -1}, {'@', {0x0259, 0x003A}, -1},
    {'A', {0x0251, 0x003A}, -1}, {'B', {0x0069, 0x0259}, -1},
    {'C', {0x02A7}, -1},         {'D', {0x02A4}, -1},
    {'E', {0x00E6}, -1},         {'F', {0x0061, 0x0075}, -1},
    {'G', {0x0292}, -1},         {'H', {0x0068}, 0},
    {'I', {0x0069, 0x003A}, -1}, {'J', {0x006A, 0x0075, 0x003A}, -1},
    {'K', {0x0065, 0x0069}, -1}, {'L', {0x0259}, 0},
    {'M', {0x006F, 0x0075}, 1},  {'N', {0x014B}, -1},
    {'O', {0x006F, 0x0075}, -1}, {'P', {0x0254, 0x0069}, -1},
    {'Q', {0x0254, 0x003A}, -1}, {'R', {0x025B, 0x0259}, -1},
    {'S', {0x00F0}, -1},         {'T', {0x0283}, -1},
    {'U', {0x0075}, 0},          {'V', {0x0075, 0x003A}, -1},
    {'W', {0x0068, 0x0077}, 0},  {'Y', {0x0061, 0x0069}, -1},
    {'Z', {0x03B8}, -1},         {'`', {0x02CC}, -1},
    {'a', {0x028C}, -1},         {'g', {0x0261}, -1},
    {'q', {0x0254}, -1},
};

// Copies no terminator: the record must be zeroed beforehand, as MapSymbolCode does, and the name
// must be shorter than the 32 units of face.
void SetFace(SymbolGlyph& glyph, const char16_t* face) {
    std::char_traits<char16_t>::copy(glyph.face, face, std::char_traits<char16_t>::length(face));
}

// The low byte itself is the answer unless a row replaces it. Example: code 0x0141 has the low
// byte 'A' and gives 0x0251 0x003A. The fourth code is not written here and stays 0, so a list of
// three still has its end mark.
void SetPhonetic(SymbolGlyph& glyph, BYTE low) {
    glyph.codes[0] = low;
    for (const PhoneticRow& row : kPhonetic) {
        if (static_cast<BYTE>(row.key) != low)
            continue;
        for (int i = 0; i < 3; ++i)
            glyph.codes[i] = row.codes[i];
        if (row.italicIndex >= 0)
            glyph.italic[row.italicIndex] = 1;
        return;
    }
}

} // namespace

BOOL ClassifyChar(const WORD* ch, int* fontClass, WORD* kind) {
    Table().Lookup(*ch, fontClass, kind);
    return TRUE;
}

BOOL IsAsciiLetter(WORD ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

BOOL IsPinyinLetter(WORD ch) {
    int fontClass = 0;
    WORD kind = 0;
    ClassifyChar(&ch, &fontClass, &kind);
    return kind == 0xFF20;
}

// The same boundary as the table's default, so listed units above it, such as the fullwidth digits
// from 0xFF10, count here too.
BOOL IsCjkIdeograph(WORD ch) {
    return ch >= 0x4E00;
}

// Starts from a zeroed record, which is returned as it is for codes in the gaps between the
// ranges, such as 0x0100..0x011F.
SymbolGlyph MapSymbolCode(WORD code) {
    SymbolGlyph glyph{};
    const BYTE low = LOBYTE(code);
    if (code >= 0x0020 && code <= 0x00FF) {
        glyph.codes[0] = low;
        glyph.ownSymbolFont = 1;
        SetFace(glyph, u"IkoSymbol");
    } else if (code >= 0x0120 && code <= 0x017F) {
        SetPhonetic(glyph, low);
        glyph.phonetic = 1;
        SetFace(glyph, u"Lucida Sans Unicode");
    } else if (code >= 0x0220 && code <= 0x027F) {
        // The glyphs of this face are addressed from 0xF000 up: code 0x0261 becomes 0xF061.
        glyph.codes[0] = static_cast<WORD>(0xF000 + low);
        SetFace(glyph, u"Symbol");
    } else if (code >= 0x0300 && code <= 0x03FF) {
        glyph.codes[0] = low;
        SetFace(glyph, u"Wingdings");
    } else if (code >= 0x0400 && code <= 0x04FF) {
        glyph.codes[0] = low;
        SetFace(glyph, u"Webdings");
    }
    return glyph;
}

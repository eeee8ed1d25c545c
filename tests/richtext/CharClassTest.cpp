// Character kinds and classes, symbol code mapping and the code page 936 helpers.
#include "richtext/elements/CharClass.h"
#include "richtext/elements/Gbk.h"

#include <gtest/gtest.h>

namespace {

// Checks free functions that work on single character codes and on code page 936 text.
// ClassifyChar gives a code unit its element kind and font class, and MapSymbolCode turns a symbol
// code into glyph codes, a face and flags. The Gbk helpers convert both ways, one character or one
// string at a time. Input with no valid mapping has a fixed answer that callers can test for: a
// blank glyph, a question mark or zero.
struct ClassCase {
    WORD ch;
    WORD kind;
    int fontClass;
};

TEST(CharClass, ClassifiesCodeUnits) {
    // Several rows sit on both sides of a range edge: 0x25BA is kind 0xFF14 but 0x25BB is 0xFF22,
    // and 0x27BE is 0xFF22 but 0x27BF is 0xFF14 again.
    const ClassCase cases[] = {
        {'a', 0xFF14, 1},    {'1', 0xFF17, 1},    {0xFF11, 0xFF17, 4}, {0x4E2D, 0xFF1A, 4},
        {0x3002, 0xFF1E, 4}, {0x300A, 0xFF1D, 4}, {'+', 0xFF22, 2},    {0x2103, 0xFF23, 2},
        {0x00E9, 0xFF20, 4}, {0x00A5, 0xFF16, 1}, {0x0009, 0xFF14, 1}, {' ', 0xFF13, 1},
        {'.', 0xFF18, 1},    {')', 0xFF15, 1},    {0xFF05, 0xFF1B, 4}, {0xFFE5, 0xFF1C, 4},
        {0xFF5E, 0xFF1A, 4}, {0x3042, 0xFF1A, 4}, {0x25BA, 0xFF14, 1}, {0x25BB, 0xFF22, 2},
        {0x0259, 0xFF14, 1}, {0x2031, 0xFF23, 2}, {0x2030, 0xFF15, 1}, {0x2034, 0xFF22, 2},
        {0xE7C7, 0xFF20, 4}, {0xFFFF, 0xFF1A, 4}, {0x4DFF, 0xFF14, 1}, {0x27BE, 0xFF22, 2},
        {0x27BF, 0xFF14, 1}, {0x2248, 0xFF1A, 4}, {0x2249, 0xFF22, 2}, {0x01CD, 0xFF14, 1},
    };
    for (const ClassCase& c : cases) {
        // Cleared for each row, so a result left from the row before cannot pass for a new one.
        int fontClass = 0;
        WORD kind = 0;
        EXPECT_TRUE(ClassifyChar(&c.ch, &fontClass, &kind));
        EXPECT_EQ(kind, c.kind) << std::hex << c.ch;
        EXPECT_EQ(fontClass, c.fontClass) << std::hex << c.ch;
    }
}

TEST(CharClass, Predicates) {
    int pinyin = 0;
    // The counter is wider than a WORD, which would wrap at 0xFFFF and never end the loop. The
    // total fixes the size of the set, and the samples below fix some of its members.
    for (unsigned u = 0; u < 0x10000; ++u)
        pinyin += IsPinyinLetter(static_cast<WORD>(u)) ? 1 : 0;
    EXPECT_EQ(pinyin, 31);
    EXPECT_FALSE(IsPinyinLetter(0x00E2));
    EXPECT_TRUE(IsPinyinLetter(0x01DC));
    EXPECT_TRUE(IsPinyinLetter(0xE7C7));

    EXPECT_TRUE(IsAsciiLetter('A'));
    EXPECT_TRUE(IsAsciiLetter('z'));
    // The at sign and the opening bracket are the direct neighbours of A and Z in ASCII.
    EXPECT_FALSE(IsAsciiLetter('@'));
    EXPECT_FALSE(IsAsciiLetter('['));
    EXPECT_FALSE(IsAsciiLetter(0x00E7));
    EXPECT_TRUE(IsCjkIdeograph(0x4E00));
    EXPECT_FALSE(IsCjkIdeograph(0x4DFF));
}

// Makes a string of the face, so that EXPECT_EQ compares the characters.
std::u16string Face(const SymbolGlyph& g) {
    return std::u16string(g.face);
}

TEST(CharClass, MapsSymbolCodes) {
    // The high byte picks the font and the low byte the glyph. For 2 the glyph moves up by 0xF000,
    // so 0x0241 gives 0xF041; for 0, 3 and 4 it stays 0x41.
    SymbolGlyph g = MapSymbolCode(0x0241);
    EXPECT_EQ(g.codes[0], 0xF041);
    EXPECT_EQ(g.codes[1], 0);
    EXPECT_EQ(Face(g), u"Symbol");

    g = MapSymbolCode(0x0341);
    EXPECT_EQ(g.codes[0], 0x41);
    EXPECT_EQ(Face(g), u"Wingdings");

    g = MapSymbolCode(0x0441);
    EXPECT_EQ(g.codes[0], 0x41);
    EXPECT_EQ(Face(g), u"Webdings");

    g = MapSymbolCode(0x0041);
    EXPECT_EQ(g.codes[0], 0x41);
    EXPECT_EQ(g.ownSymbolFont, 1);
    EXPECT_EQ(Face(g), u"IkoSymbol");

    // A high byte of 1 is phonetic: one code can expand to several code points, here three, and a
    // zero ends the list.
    g = MapSymbolCode(0x014A);
    EXPECT_EQ(g.codes[0], 0x006A);
    EXPECT_EQ(g.codes[1], 0x0075);
    EXPECT_EQ(g.codes[2], 0x003A);
    EXPECT_EQ(g.codes[3], 0);
    EXPECT_EQ(g.phonetic, 1);
    EXPECT_EQ(g.ownSymbolFont, 0);
    EXPECT_EQ(Face(g), u"Lucida Sans Unicode");

    g = MapSymbolCode(0x014D); // 'M': the second code point is italic
    EXPECT_EQ(g.codes[0], 0x006F);
    // The italic flags run parallel to the codes, one for each position.
    EXPECT_EQ(g.italic[0], 0);
    EXPECT_EQ(g.italic[1], 1);
    g = MapSymbolCode(0x0157); // 'W': the first
    EXPECT_EQ(g.italic[0], 1);
    EXPECT_EQ(g.italic[1], 0);
    g = MapSymbolCode(0x0162); // 'b' is not listed: itself
    EXPECT_EQ(g.codes[0], 'b');
    EXPECT_EQ(g.codes[1], 0);
    EXPECT_EQ(g.italic[0], 0);

    // These have a low byte below 0x20, one of 0x80, or a high byte above 4. The result must be
    // blank throughout, with both flags off.
    for (WORD code : {0x0000, 0x001F, 0x0100, 0x011F, 0x0180, 0x0200, 0x0280, 0x0500, 0xFFFF}) {
        g = MapSymbolCode(code);
        EXPECT_EQ(g.codes[0], 0) << std::hex << code;
        EXPECT_EQ(Face(g), u"") << std::hex << code;
        EXPECT_EQ(g.phonetic, 0);
        EXPECT_EQ(g.ownSymbolFont, 0);
    }
}

TEST(Gbk, SingleCodes) {
    EXPECT_EQ(WideToGbkCode(0x4E2D), 0xD6D0);
    // A single-byte character sits in the high byte with a zero low byte: 0x41 becomes 0x4100.
    EXPECT_EQ(WideToGbkCode('A'), 0x4100);
    EXPECT_EQ(WideToGbkCode(0), 0);
    EXPECT_EQ(WideToGbkCode(0x0E01), '?' << 8); // Thai: no code page 936 form
    EXPECT_EQ(GbkCodeToWide(0xD6D0), 0x4E2D);
    EXPECT_EQ(GbkCodeToWide(0xFFFF), 0);
    EXPECT_EQ(GbkCodeToWide(0x4142), 0); // two single-byte characters, not one
}

TEST(Gbk, Strings) {
    const CString text(u"中文 abc");
    const std::string narrow = WideToGbk(text);
    // The space also ends the last hex escape; a letter a, b or c directly after it would be read
    // as further hex digits.
    EXPECT_EQ(narrow, std::string("\xD6\xD0\xCE\xC4 abc"));
    EXPECT_EQ(GbkToWide(narrow.c_str()), text);
    EXPECT_EQ(GbkToWide(nullptr), CString());
    EXPECT_EQ(WideToGbk(CString(u"a\u0E01b")), "a?b");
    // Results are owned: a later call leaves an earlier result intact.
    const CString first = GbkToWide("one");
    const CString second = GbkToWide("two");
    EXPECT_EQ(first, CString(u"one"));
    EXPECT_EQ(second, CString(u"two"));
    // Long texts are not cut.
    const std::string longText(5000, 'x');
    EXPECT_EQ(GbkToWide(longText.c_str()).GetLength(), 5000);
}

} // namespace

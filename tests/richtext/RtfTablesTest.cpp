// The RTF font and colour tables, and the structural RTF check the writer tests rely on.
#include "RtfCheck.h"

#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"

#include <gtest/gtest.h>

using namespace vzxtest;

TEST(RtfFontTable, EntriesByFamilyAndCharacterSet) {
    CRtfFontTable fonts;
    fonts.AddFont(u"Times New Roman", 1);
    fonts.AddFont(u"Arial Black", 1);
    fonts.AddFont(u"Courier New", 1);
    fonts.AddFont(u"SimSun", 0);
    fonts.AddFont(u"宋体", 0);
    // Already present: keeps its first flag.
    fonts.AddFont(u"Arial Black", 0);
    EXPECT_EQ(fonts.GetCount(), 5);
    EXPECT_EQ(WrittenText([&](FILE* f) { fonts.Write(f); }),
              "{\\fonttbl\n"
              "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n"
              "{\\f1\\fswiss\\fprq6\\fcharset0 Arial Black;}\n"
              "{\\f2\\fmodern\\fprq2\\fcharset0 Courier New;}\n"
              "{\\f3\\fnil\\fcharset134\\fprq2 SimSun;}\n"
              "{\\f4\\fnil\\fcharset134\\fprq2 \\'cb\\'ce\\'cc\\'e5;}\n"
              "}\n");
}

TEST(RtfFontTable, FacesCannotBreakTheTable) {
    // A face from the peer may hold RTF syntax, and a double-byte character's second byte
    // may be a backslash or a brace (U+4E57 is 0x81 0x5C, U+4E84 0x81 0x7B in code page 936).
    CRtfFontTable fonts;
    fonts.AddFont(u"x;}{\\object", 1);
    fonts.AddFont(u"乗亄", 0);
    const std::string table = WrittenText([&](FILE* f) { fonts.Write(f); });
    EXPECT_EQ(table, "{\\fonttbl\n"
                     "{\\f0\\froman\\fprq2\\fcharset0 x\\'3b\\'7d\\'7b\\'5cobject;}\n"
                     "{\\f1\\fnil\\fcharset134\\fprq2 \\'81\\'5c\\'81\\'7b;}\n"
                     "}\n");
    EXPECT_EQ(CheckRtfStructure(table), "");
}

TEST(RtfFontTable, ReferencesByExactFace) {
    CRtfFontTable fonts;
    fonts.AddFont(u"Times New Roman", 1);
    fonts.AddFont(u"Arial", 1);
    const struct {
        const char16_t* face;
        const char* ref;
    } cases[] = {
        {u"Arial", "\\f1"}, {u"Times New Roman", "\\f0"}, {u"arial", "\\f0"}, {u"Missing", "\\f0"}};
    for (const auto& c : cases)
        EXPECT_EQ(WrittenText([&](FILE* f) { fonts.WriteFontRef(f, c.face); }), c.ref);
}

TEST(RtfColorTable, EntriesAndReferences) {
    CRtfColorTable colors;
    colors.AddColor(0);
    colors.AddColor(RGB(255, 0, 0));
    colors.AddColor(RGB(255, 0, 0));
    colors.AddColor(RGB(1, 2, 3));
    // Whole 32-bit values are compared: the high byte makes a colour of its own.
    colors.AddColor(0x010000FF);
    EXPECT_EQ(colors.GetCount(), 4);
    EXPECT_EQ(WrittenText([&](FILE* f) { colors.Write(f); }),
              "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red1\\green2\\blue3;"
              "\\red255\\green0\\blue0;}\n");
    const struct {
        COLORREF color;
        const char* ref;
    } cases[] = {
        {0, "\\cf1"}, {RGB(255, 0, 0), "\\cf2"}, {0x010000FF, "\\cf4"}, {RGB(9, 9, 9), "\\cf0"}};
    for (const auto& c : cases)
        EXPECT_EQ(WrittenText([&](FILE* f) { colors.WriteColorRef(f, c.color); }), c.ref);
}

TEST(RtfCheck, FindsTheFaultsAWriterCanMake) {
    EXPECT_EQ(CheckRtfStructure("{\\rtf1\\ansi {\\b bold}\\'cb\\'ce\\uc1\\u8364\\'00 \\{x\\}}"),
              "");
    const char* bad[] = {"{\\b x",     "x}",          "{\\'0}",       "{\\'0g}",      "{\\%}",
                         "{\xcb\xce}", "{\\pict 0g}", "{\\pict abc}", "{\\fi-\\li0}", "\\"};
    for (const char* text : bad)
        EXPECT_NE(CheckRtfStructure(text), "") << text;
}

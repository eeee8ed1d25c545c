// The RTF reader: its control words, text conversion, groups, tables, pictures and footnotes,
// and its refusals of damaged input.
#include "ImportFixture.h"

#include "objects/pictures/ImageItem.h"
#include "objects/pictures/ImageStore.h"
#include "objects/pictures/PictureObject.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/text/TableCell.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using vzxtest::ImportBoard;

// A document around a body: Times New Roman as \f0, SimSun (charset 134) as \f1, a charset
// 238 font as \f2, a symbol font as \f3; black, red and blue.
std::string Doc(std::string_view body) {
    return std::string(
               "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times "
               "New Roman;}{\\f1\\fnil\\fcharset134 SimSun;}{\\f2\\fswiss\\fcharset238 "
               "Arial CE;}{\\f3\\fnil\\fcharset2 Symbol;}}{\\colortbl;\\red0\\green0\\blue0;"
               "\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\f0 ") +
           std::string(body) + "}";
}

TEST(RtfReader, FormattingIsResetAtGroupStartButNotRestoredAtItsEnd) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc("a{\\b\\i\\ul\\cf2 b}c{d}")));
    EXPECT_EQ(b.Text(), u"abcd");
    const int a = b.Find(u"a");
    EXPECT_EQ(b.At(a)->GetFormat().m_bBold, 0);
    EXPECT_EQ(b.At(a + 1)->GetFormat().m_bBold, 1);
    EXPECT_EQ(b.At(a + 1)->GetFormat().m_bItalic, 1);
    EXPECT_EQ(b.At(a + 1)->GetFormat().m_nUnderline, 1);
    EXPECT_EQ(b.At(a + 1)->GetFormat().m_crColor, 0x0000FFu);
    // Text after the closed group is still bold; the next group starts plain.
    EXPECT_EQ(b.At(a + 2)->GetFormat().m_bBold, 1);
    EXPECT_EQ(b.At(a + 3)->GetFormat().m_bBold, 0);
}

TEST(RtfReader, UnicodeCharactersSkipTheirFallbackByUc) {
    struct Case {
        const char* body;
        std::u16string text;
    } cases[] = {
        {"\\u8364?x", u"\u20ACx"},
        {"\\uc2\\u8364\\'80\\'81x", u"\u20ACx"},
        // \uc0: no fallback follows, so nothing is skipped.
        {"\\uc0\\u8364 x", u"\u20ACx"},
        {"\\u-3913?", u"\uF0B7"},
        {"{\\uc2 a}\\u8364?x", u"a\u20ACx"},
    };
    for (const Case& c : cases) {
        ImportBoard b;
        ASSERT_TRUE(b.PasteRtf(Doc(c.body))) << c.body;
        EXPECT_EQ(b.Text(), c.text) << c.body;
    }
}

TEST(RtfReader, ControlWordsAndParametersHaveBoundedLengths) {
    ImportBoard a;
    EXPECT_TRUE(a.PasteRtf(Doc("\\" + std::string(254, 'z') + " x")));
    EXPECT_EQ(a.Text(), u"x");
    ImportBoard b;
    EXPECT_FALSE(b.PasteRtf(Doc("\\" + std::string(255, 'z') + " x")));
    ImportBoard c;
    EXPECT_TRUE(c.PasteRtf(Doc("\\fs" + std::string(256, '9') + " x")));
    ImportBoard d;
    EXPECT_FALSE(d.PasteRtf(Doc("\\fs" + std::string(257, '9') + " x")));
}

TEST(RtfReader, CharacterSetsDecideHowBytesBecomeText) {
    struct Case {
        const char* body;
        std::u16string text;
    } cases[] = {
        // Double-byte code page 936; a byte below 0x80 between pairs stands alone.
        {"\\f1 \\'c4\\'e3a\\'ba\\'c3", u"你a好"},
        {"\\f1 \xC4\xE3", u"你"},
        // Charset 238 has no table here: its text is dropped.
        {"\\f2 gone\\f0 kept", u"kept"},
        {"\\f3 l", u"\u25CF"},
        {"\\'93q\\'94\\'85", u"\u201Cq\u201D\u2026"},
        {"\\emdash\\endash\\bullet\\lquote\\rdblquote\\_\\{\\}\\\\",
         u"\uFF0D-\u2022\u2018\u201D-{}\\"},
    };
    for (const Case& c : cases) {
        ImportBoard b;
        ASSERT_TRUE(b.PasteRtf(Doc(c.body))) << c.body;
        EXPECT_EQ(b.Text(), c.text) << c.body;
    }
}

TEST(RtfReader, UnknownCodePagesFallBackToTheUnicodeForms) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 "
                           "\\u1055?\\u1088?}"));
    EXPECT_EQ(b.Text(), u"Пр");
}

TEST(RtfReader, ColourEntriesNeedRedGreenAndBlue) {
    ImportBoard partial;
    EXPECT_FALSE(partial.PasteRtf("{\\rtf1{\\colortbl;\\red1\\green2;}x}"));
    ImportBoard twice;
    EXPECT_FALSE(twice.PasteRtf("{\\rtf1{\\colortbl;\\red1\\red2\\green2\\blue3;}x}"));
    // Theme words of newer writers are passed over.
    ImportBoard theme;
    ASSERT_TRUE(theme.PasteRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\caccentone\\ctint255"
                               "\\red1\\green2\\blue3;}\\f0\\cf1 x}"));
    EXPECT_EQ(theme.At(theme.Find(u"x"))->GetFormat().m_crColor, 0x030201u);
}

TEST(RtfReader, ParagraphFormatsReachTheMarkThatEndsTheParagraph) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc("zero\\par one\\qc\\par two\\li0\\qc\\par three\\pard\\qr\\li360"
                               "\\ri90\\fi-120\\par four\\par\\pard five\\par")));
    const auto format = [&b](std::u16string_view word) {
        const int at = b.Find(word) + static_cast<int>(word.size());
        return static_cast<CParagraphMark*>(b.At(at))->GetParaFormat();
    };
    // Without any paragraph word the format stays unset.
    EXPECT_EQ(format(u"zero").m_nAlign, CParaFormat::alignUnset);
    // An alignment alone is the paragraph's format, as with an indent.
    EXPECT_EQ(format(u"one").m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(format(u"two").m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(format(u"three").m_nAlign, CParaFormat::alignRight);
    EXPECT_EQ(format(u"three").m_nLeftIndent, 360);
    EXPECT_EQ(format(u"three").m_nFirstIndent, 240);
    EXPECT_EQ(format(u"three").m_nRightIndent, 90);
    // Without \pard a paragraph keeps the format before it; after \pard it starts from the
    // default (left, no indents).
    EXPECT_EQ(format(u"four").m_nLeftIndent, 360);
    EXPECT_EQ(format(u"five").m_nAlign, CParaFormat::alignLeft);
    EXPECT_EQ(format(u"five").m_nLeftIndent, 0);
    EXPECT_EQ(format(u"five").m_nFirstIndent, 0);
    EXPECT_EQ(format(u"five").m_nRightIndent, 0);
}

// Text in a document without a font table is read in the character set of its code page.
TEST(RtfReader, TextWithoutAFontTableArrives) {
    struct Case {
        const char* rtf;
        std::u16string text;
    } cases[] = {
        {"{\\rtf1\\ansi Hello\\par world}", u"Hello\nworld"},
        {"{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4 text}", u"中文 text"},
        {"{\\rtf1\\ansi\\f3 \\u20013?\\u25991?}", u"中文"},
    };
    for (const Case& c : cases) {
        ImportBoard b;
        ASSERT_TRUE(b.PasteRtf(c.rtf)) << c.rtf;
        EXPECT_EQ(b.Text(), c.text) << c.rtf;
    }
}

// \dbch text takes the associated size, bold and italic (\afs, \ab, \ai) and face (\af); the
// Latin text of the same run keeps its own.
TEST(RtfReader, DoubleByteTextTakesTheAssociatedFormats) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc("{\\loch\\f0\\fs24\\dbch\\af1\\afs36\\ab\\ai x\\u20013?y}"
                               "{\\rtlch\\afs48\\ab \\ltrch\\loch\\f0 \\u25991?z}")));
    EXPECT_EQ(b.Text(), u"x中y文z");
    const CCharFormat& latin = b.At(b.Find(u"x"))->GetFormat();
    EXPECT_EQ(latin.m_nSize, 240);
    EXPECT_EQ(latin.m_bBold, 0);
    const CCharFormat& chinese = b.At(b.Find(u"中"))->GetFormat();
    EXPECT_EQ(chinese.m_nSize, 360);
    EXPECT_EQ(chinese.m_bBold, 1);
    EXPECT_EQ(chinese.m_bItalic, 1);
    EXPECT_EQ(chinese.m_strFace, CString(u"SimSun"));
    EXPECT_EQ(b.At(b.Find(u"y"))->GetFormat().m_nSize, 240);
    // Associated words after \rtlch are for right-to-left text.
    EXPECT_EQ(b.At(b.Find(u"文"))->GetFormat().m_nSize, 210);
    EXPECT_EQ(b.At(b.Find(u"文"))->GetFormat().m_bBold, 0);
}

TEST(RtfReader, BinaryDataAndDestinationsAreSkipped) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc("a\\bin4 {}\\}b{\\*\\unknown {x}y}c{\\info{\\title t}}d"
                               "{\\*\\foo\\bin3 }}}}e")));
    EXPECT_EQ(b.Text(), u"abcde");
}

TEST(RtfReader, GroupsNestAtMost2048Deep) {
    ImportBoard ok;
    EXPECT_TRUE(ok.PasteRtf(std::string(2048, '{') + "x" + std::string(2048, '}')));
    ImportBoard deep;
    EXPECT_FALSE(deep.PasteRtf(std::string(2049, '{') + "x" + std::string(2049, '}')));
}

TEST(RtfReader, FilesBringTheirPageSetupAndDefaultsOtherwise) {
    ImportBoard plain;
    ASSERT_TRUE(plain.ReadRtfFile(Doc("x")));
    EXPECT_EQ(plain.Doc().m_nPageWidth, 215);
    EXPECT_EQ(plain.Doc().m_nLeftMargin, 31);
    ImportBoard own;
    ASSERT_TRUE(own.ReadRtfFile(Doc("\\paperw11906\\paperh16838\\margl1134\\margr1134"
                                    "\\margt1440\\margb1440 x")));
    EXPECT_EQ(own.Doc().m_nPageWidth, 210);
    EXPECT_EQ(own.Doc().m_nPageHeight, 297);
    EXPECT_EQ(own.Doc().m_nLeftMargin, 20);
    // A paper no page can have and margins that leave no text are not taken.
    ImportBoard wild;
    ASSERT_TRUE(wild.ReadRtfFile(Doc("\\paperw2147483647\\paperh-5\\margl9000\\margr9000 x")));
    EXPECT_EQ(wild.Doc().m_nPageWidth, 215);
    EXPECT_EQ(wild.Doc().m_nLeftMargin, 20);
    // A paste takes no page setup at all.
    ImportBoard pasted;
    ASSERT_TRUE(pasted.PasteRtf(Doc("\\paperw11906\\margl100 x")));
    EXPECT_EQ(pasted.Doc().m_nPageWidth, 200);
}

// ---- Tables -----------------------------------------------------------------------------

std::string Row(std::initializer_list<int> cellx, std::initializer_list<const char*> texts,
                const char* extra = "") {
    std::string row = "\\trowd";
    row += extra;
    for (int x : cellx)
        row += "\\cellx" + std::to_string(x);
    row += "\\pard\\intbl ";
    for (const char* text : texts)
        row += std::string(text) + "\\cell ";
    return row + "\\row ";
}

TEST(RtfReader, TablesBecomeTableItemsWithMergedCells) {
    ImportBoard b;
    const std::string table = Row({2000, 4000, 6000}, {"A1", "B1", "C1"}) +
                              Row({4000, 6000}, {"AB2", "C2"}) +
                              "\\trowd\\cellx2000\\cellx4000\\clvmrg\\cellx6000\\pard\\intbl "
                              "A3\\cell B3\\cell \\cell\\row ";
    ASSERT_TRUE(b.PasteRtf(Doc("before\\par " + table + "\\pard{after}")));
    ASSERT_EQ(b.ItemCount(), 1);
    CTableModel* model = b.Table(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetRowCount(), 3);
    EXPECT_EQ(model->GetColumnCount(), 3);
    EXPECT_EQ(model->GetColumnWidths(), (std::vector<int>{2000, 2000, 2000}));
    // Row 1's first cell spans two columns; row 2's last cell (\clvmrg) joins the cell above.
    EXPECT_EQ(model->GetCell(CCellPos(1, 0)), model->GetCell(CCellPos(1, 1)));
    EXPECT_EQ(model->GetCell(CCellPos(2, 2)), model->GetCell(CCellPos(1, 2)));
    EXPECT_EQ(model->GetCell(CCellPos(0, 2))->GetText(0, 2), CString(u"C1"));
    EXPECT_EQ(b.Text(), u"before\nafter");
}

TEST(RtfReader, TablesTheGridCannotHoldAreReadAsText) {
    std::string sixty;
    for (int r = 0; r < 60; ++r)
        sixty += Row({1000, 2000}, {"a", "b"});
    ImportBoard rows;
    ASSERT_TRUE(rows.PasteRtf(Doc(sixty + "\\pard{x}")));
    EXPECT_EQ(rows.ItemCount(), 0);
    EXPECT_EQ(rows.Text().substr(0, 4), u"abab");
    std::string wide = "\\trowd";
    for (int c = 1; c <= 39; ++c)
        wide += "\\cellx" + std::to_string(c * 100);
    wide += "\\pard\\intbl a\\cell\\row ";
    ImportBoard columns;
    ASSERT_TRUE(columns.PasteRtf(Doc(wide + "\\pard{x}")));
    EXPECT_EQ(columns.ItemCount(), 0);
    // One row of one cell is a single cell, which is no table either.
    ImportBoard single;
    ASSERT_TRUE(single.PasteRtf(Doc(Row({3000}, {"only"}) + "\\pard{x}")));
    EXPECT_EQ(single.ItemCount(), 0);
    EXPECT_EQ(single.Text(), u"onlyx");
    // 59 rows by 39 columns fit.
    std::string big;
    for (int r = 0; r < 59; ++r) {
        big += "\\trowd";
        for (int c = 1; c <= 38; ++c)
            big += "\\cellx" + std::to_string(c * 100);
        big += "\\pard\\intbl ";
        for (int c = 1; c <= 38; ++c)
            big += "\\cell ";
        big += "\\row ";
    }
    ImportBoard fits;
    ASSERT_TRUE(fits.PasteRtf(Doc(big + "\\pard{x}")));
    ASSERT_EQ(fits.ItemCount(), 1);
    EXPECT_EQ(fits.Table(0)->GetRowCount(), 59);
    EXPECT_EQ(fits.Table(0)->GetColumnCount(), 38);
}

TEST(RtfReader, RowsWithoutAnEndAreScannedOnce) {
    // Thousands of row definitions that never end a table: each one would scan to the end
    // again; the reader scans once and reads the rest as text.
    std::string rows;
    for (int i = 0; i < 20000; ++i)
        rows += "\\trowd\\cellx100 a";
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc(rows)));
    EXPECT_EQ(b.ItemCount(), 0);
    EXPECT_EQ(b.Text().size(), 20000u);
}

// ---- Pictures ---------------------------------------------------------------------------

// A PNG of 2 x 2 pixels as RTF hex data.
std::string PngHex() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex().toStdString();
}

TEST(RtfReader, InlinePicturesBecomePictureElements) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc(std::string("a{\\pict\\pngblip\\picw2\\pich2 ") + PngHex() + "}b")));
    const int at = b.Find(u"a") + 1;
    ASSERT_EQ(b.At(at)->GetKind(), kElemPicture);
    auto* picture = static_cast<CPictureElement*>(b.At(at));
    // Natural size: two pixels of 15 twips and the room after a picture.
    EXPECT_EQ(picture->m_nWidth, 30 + CPictureElement::kSpaceAfter);
    EXPECT_EQ(picture->m_nHeight, 30);
    EXPECT_NE(b.Doc().GetImageStore()->FindEntry(picture->GetImageId()), nullptr);
}

TEST(RtfReader, DamagedPicturesAreDroppedAndTheTextGoesOn) {
    struct Case {
        std::string body;
        bool read;
    } cases[] = {
        // An odd count of hex digits.
        {std::string("a{\\pict\\pngblip ") + PngHex() + "0}b", true},
        // A kind that is not kept (a device-independent bitmap).
        {"a{\\pict\\dibitmap0 0011}b", true},
        // Binary picture data.
        {"a{\\pict\\pngblip\\bin3 {}}b", true},
        // A picture group that ends before any data fails the parse.
        {"a{\\pict\\pngblip}b", false},
    };
    for (const Case& c : cases) {
        ImportBoard b;
        EXPECT_EQ(b.PasteRtf(Doc(c.body)), c.read ? TRUE : FALSE) << c.body;
        if (c.read) {
            EXPECT_EQ(b.Text(), u"ab") << c.body;
        }
    }
}

// The metafile of a \\nonshppict group: a window of 2 x 2 units and a 2 x 2 bitmap stretched over
// it (red, green above blue, white).
constexpr const char* kQuadrantsWmfHex =
    "0100090000033b00000000002a0000000000050000000c02020002002a000000430f2000cc0000000200020000"
    "000000020002000000000028000000020000000200000001001800000000001000000000000000000000000000"
    "000000000000ff0000ffffff00000000ff00ff000000030000000000";

TEST(RtfReader, StarredShapePicturesGiveWayToTheirPlainForm) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc(std::string("a{\\*\\shppict{\\pict\\pngblip ") + PngHex() +
                               "}}{\\nonshppict{\\pict\\wmetafile8\\picw2540\\pich1270 " +
                               kQuadrantsWmfHex + "}}b")));
    const int at = b.Find(u"a") + 1;
    ASSERT_EQ(b.At(at)->GetKind(), kElemPicture);
    EXPECT_EQ(b.CodeAt(at + 1), u'b');
    // The kept picture is the WMF, with a placeable header sized by the picture.
    const CString id = static_cast<CPictureElement*>(b.At(at))->GetImageId();
    QFile file(b.Doc().GetImageStore()->GetTempFilePath(id).ToQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 22);
    const auto u16 = [&bytes](int at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    EXPECT_EQ(u16(0) | u16(2) << 16, static_cast<int>(0x9AC6CDD7));
    EXPECT_EQ(u16(10), 2540);
    EXPECT_EQ(u16(12), 1270);
    EXPECT_EQ(u16(14), 2540);
    // It draws at the picture's size, 96 x 48 pixels, the metafile's window filling it.
    CPictureObject drawn;
    ASSERT_TRUE(drawn.Load(b.Doc().GetImageStore()->GetTempFilePath(id)));
    const QImage& image = drawn.GetImage();
    ASSERT_EQ(image.size(), QSize(96, 48));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(85, 10), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(10, 37), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(85, 37), qRgb(255, 255, 255));
}

TEST(RtfReader, ShapesBecomeFreePicturesWithTheirWrap) {
    struct Case {
        const char* wrap;
        BYTE mode;
    } cases[] = {{"\\shpwr2\\shpwrk1", 1},
                 {"\\shpwr1", 0},
                 {"\\shpwr2\\shpwrk2", 2},
                 {"\\shpwr3\\shpwrk0", 3}};
    for (const Case& c : cases) {
        ImportBoard b;
        ASSERT_TRUE(b.ReadRtfFile(Doc(std::string("a{\\shp{\\*\\shpinst\\shpleft100\\shptop0"
                                                  "\\shpright1540\\shpbottom720") +
                                      c.wrap + "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + PngHex() +
                                      "}}}}}b")));
        ASSERT_EQ(b.ItemCount(), 1) << c.wrap;
        CBoardItem* item = b.Item(0);
        EXPECT_TRUE(item->IsImage());
        EXPECT_EQ(item->GetWrap(), c.mode) << c.wrap;
        EXPECT_EQ(item->GetRect().Width(), 1440);
        EXPECT_EQ(item->GetRect().Height(), 720);
        EXPECT_EQ(b.Text(), u"ab");
    }
}

// ---- Footnotes --------------------------------------------------------------------------

TEST(RtfReader, FootnotesFollowTheBodyNumbered) {
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc("x{\\footnote{\\super\\chftn} one}y{\\footnote\\fs36{\\chftn} "
                               "two}z")));
    EXPECT_EQ(b.Text(), u"x(1)y(2)z\n(1) one\n(2) two");
    // The number after the body is small; the note's text takes its own size.
    EXPECT_EQ(b.At(b.Find(u"(2) two"))->GetFormat().m_nSize, 158);
    EXPECT_EQ(b.At(b.Find(u"two"))->GetFormat().m_nSize, 360);
    // Footnotes marked as destinations to skip are footnotes all the same.
    ImportBoard starred;
    ASSERT_TRUE(starred.PasteRtf(Doc("x{\\super\\chftn{\\*\\footnote\\chftn\\pard{ one}}}y")));
    EXPECT_EQ(starred.Text(), u"x(1)y\n(1) one");
}

TEST(RtfReader, TheHundredAndFirstFootnoteIsDropped) {
    std::string body;
    for (int i = 0; i < 101; ++i)
        body += "{\\footnote{n}}";
    ImportBoard b;
    ASSERT_TRUE(b.PasteRtf(Doc(body)));
    const std::u16string text = b.Text();
    EXPECT_NE(text.find(u"(100)"), std::u16string::npos);
    EXPECT_EQ(text.find(u"(101)"), std::u16string::npos);
}

// ---- Damaged input ----------------------------------------------------------------------

TEST(RtfReader, DamagedInputIsRefusedOrReadAsFarAsItGoes) {
    struct Case {
        std::string rtf;
        bool read;
    } cases[] = {
        {"", true},
        {"{\\rtf1 truncated text", true},
        {"{\\rtf1{\\fonttbl{\\f0 Arial", false},
        {"{\\rtf1{\\fonttbl{Arial;}}x}", false},
        {"{\\rtf1{\\colortbl;\\red255", false},
        {"{\\rtf1 \\'4", false},
        {"{\\rtf1 \\'zz}", false},
        {"{\\rtf1{\\pict\\pngblip 8950", false},
        {"{\\rtf1{\\shp{\\*\\shpinst\\shpleft1", false},
        {"{\\rtf1 x{\\footnote unfinished", false},
        {"{\\rtf1{\\object{\\*\\objdata 0102", false},
        {"}}}}{\\rtf1 unmatched}", true},
        {"{\\rtf1\\fs2147483647\\fi-2147483648\\li2147483647\\cf99999\\f-5\\u99999999 x}", true},
        {"{\\rtf1\\trowd\\cellx-2147483648\\cellx2147483647\\pard\\intbl a\\cell b\\cell\\row"
         "\\pard{x}}",
         true},
        {"{\\rtf1\\trowd\\irow2147483647\\cellx100\\cellx200\\pard\\intbl a\\cell\\row\\pard{x}}",
         true},
        {"{\\rtf1\\bin2147483647 x}", true},
        {"{\\rtf1\\uc2147483647\\u65 abc}", true},
    };
    for (const Case& c : cases) {
        ImportBoard b;
        EXPECT_EQ(b.PasteRtf(c.rtf), c.read ? TRUE : FALSE) << c.rtf;
        // Whatever happened, the page stores and loads again.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            b.Page().Store(ar, 2);
            ar.Close();
        }
        file.SeekToBegin();
        ImportBoard copy;
        CArchive in(&file, CArchive::load);
        EXPECT_NO_THROW(copy.Page().Load(in, 2)) << c.rtf;
    }
}

} // namespace

// RTF writing of text blocks: a golden paragraph pair of formatted Chinese and Latin text,
// run changes, paragraph words, character forms, cells, pictures of elements RTF cannot
// express, symbols, date fields and the font and colour registration.
#include "CharFormats.h"
#include "RtfCheck.h"
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "richtext/elements/CharElement.h"
#include "richtext/elements/DateField.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"
#include "richtext/text/TableCell.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// The export's tables: its five fixed faces and black first, then what the block uses.
struct Tables {
    explicit Tables(CTextBlock* block = nullptr) {
        for (const char16_t* face :
             {u"Times New Roman", u"Arial", u"Lucida Sans Unicode", u"Symbol"})
            fonts.AddFont(face, 1);
        fonts.AddFont(u"SimSun", 0);
        colors.AddColor(0);
        if (block) {
            block->CollectRtfFonts(&fonts);
            block->CollectRtfColors(&colors);
        }
    }
    CRtfFontTable fonts;
    CRtfColorTable colors;
};

// A text box's block, empty until text is appended; Lay() measures and places it.
struct Box {
    Box() : block(&doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1) {}
    void Lay() {
        block.SetBoxSize(100000, block.GetBoxHeight());
        block.Layout(0);
    }
    std::string Rtf(Tables& tables, int start = 0, int end = -1) {
        return WrittenText([&](FILE* f) {
            last = block.WriteRtfRange(f, start, end < 0 ? block.GetCount() : end, &tables.fonts,
                                       &tables.colors);
        });
    }
    CParagraphMark* Mark(int index) {
        return static_cast<CParagraphMark*>(block.GetElement(index));
    }

    TestDoc doc;
    CBoxTextBlock block;
    BOOL last = FALSE;
};

void SetParagraph(CParagraphMark* mark, BYTE align, BYTE spacing, int first, int left, int right) {
    mark->ChangeParaFormat().m_nAlign = align;
    mark->ChangeParaFormat().m_nLineSpacing = spacing;
    mark->ChangeParaFormat().m_nFirstIndent = first;
    mark->ChangeParaFormat().m_nLeftIndent = left;
    mark->ChangeParaFormat().m_nRightIndent = right;
}

} // namespace

TEST(TextRtf, GoldenChineseAndLatinParagraphs) {
    Box box;
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF red = RGB(255, 0, 0);
    AppendText(box.block, u"Hi ", TextFormat(u"Times New Roman", 210, blue, 1), false);
    AppendText(box.block, u"世界\n", TextFormat(u"SimSun", 240, 0), false);
    AppendText(box.block, u"a{b}\\éß\u9FB0", TextFormat(u"Arial", 200, red, 0, 1, 1));
    ASSERT_EQ(Kinds(box.block), "Letter Letter Space Cjk Cjk Paragraph Letter Opening Letter "
                                "Closing Letter Pinyin Letter Cjk EndOfText");
    SetParagraph(box.Mark(5), CParaFormat::alignCenter, 3, 420, 0, 0);
    SetParagraph(box.Mark(14), CParaFormat::alignJustify, 0, 0, 200, 100);
    box.Lay();
    Tables tables(&box.block);
    EXPECT_EQ(WrittenText([&](FILE* f) { tables.colors.Write(f); }),
              "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
              "\n");
    EXPECT_EQ(tables.fonts.GetCount(), 5);

    const std::string rtf = box.Rtf(tables);
    EXPECT_TRUE(box.last);
    EXPECT_EQ(rtf, "\\qc\\fi420\\li0\\ri0\\sl367\n"
                   "\\f0\\cf2\\fs21 \\b0 \\i0 \\ul0 "
                   "\\b Hi "
                   "\\f4\\cf1\\fs24\\b0 \\uc2\\u19990\\'ca\\'c0\\uc2\\u30028\\'bd\\'e7"
                   "\n\\par\n"
                   "\\qj\\fi-200\\li200\\ri100\\sl210\n"
                   "\\f1\\cf3\\fs20 \\b0 \\i0 \\ul0 "
                   "\\i\\ul a\\{b\\}\\\\"
                   "\\uc2\\u233\\'a8\\'a6"
                   "\\uc1\\u223\\'00"
                   "\\uc2\\u40880\\'3f\\'00"
                   "\n\\par\n");
    EXPECT_EQ(CheckRtfStructure("{" + rtf + "}"), "");
}

TEST(TextRtf, RunsWriteOnlyWhatChanges) {
    Box box;
    const CCharFormat plain = TextFormat(u"Times New Roman", 210, 0);
    CCharFormat bold = plain;
    bold.m_bBold = 1;
    AppendText(box.block, u"ab", plain, false);
    AppendText(box.block, u"c", bold, false);
    AppendText(box.block, u"de", plain);
    Tables tables(&box.block);
    EXPECT_EQ(box.Rtf(tables), "\\fi0\\li0\\ri0\\sl210\n"
                               "\\f0\\cf1\\fs21 \\b0 \\i0 \\ul0 "
                               "ab\\b c\\b0 de\n\\par\n");
    // Every underline kind, and back to none.
    Box lines;
    for (BYTE kind : {1, 2, 3, 0}) {
        CCharFormat f = plain;
        f.m_nUnderline = kind;
        AppendText(lines.block, u"x", f, kind == 0);
    }
    Tables tables2(&lines.block);
    const std::string rtf = lines.Rtf(tables2);
    EXPECT_NE(rtf.find("\\ul x\\uldb x\\uld x\\ul0 x"), std::string::npos) << rtf;
}

TEST(TextRtf, ParagraphWords) {
    const struct {
        BYTE align;
        BYTE spacing;
        int first, left, right;
        const char* words;
    } cases[] = {
        {0, 0, 0, 0, 0, "\\fi0\\li0\\ri0\\sl210\n"},
        {1, 1, 420, 0, 0, "\\ql\\fi420\\li0\\ri0\\sl262\n"},
        {2, 2, 0, 300, 50, "\\qr\\fi-300\\li300\\ri50\\sl315\n"},
        {3, 3, 0, 0, 0, "\\qc\\fi0\\li0\\ri0\\sl367\n"},
        {4, 4, 0, 0, 0, "\\qj\\fi0\\li0\\ri0\\sl420\n"},
        {1, 5, 0, 0, 0, "\\ql\\fi0\\li0\\ri0\\sl525\n"},
        {1, 6, 0, 0, 0, "\\ql\\fi0\\li0\\ri0\\sl210\n"},
    };
    for (const auto& c : cases) {
        Box box;
        AppendText(box.block, u"x");
        SetParagraph(box.Mark(1), c.align, c.spacing, c.first, c.left, c.right);
        EXPECT_EQ(WrittenText([&](FILE* f) { box.block.WriteRtfParagraphFormat(f, 0); }), c.words)
            << int(c.align) << " " << int(c.spacing);
    }
}

TEST(TextRtf, SpacesCellsAndRanges) {
    // A space wider than half its height (an ideographic space's room) is written as two.
    Box box;
    AppendText(box.block, u"a b", TextFormat(u"Times New Roman", 210, 0));
    box.Lay();
    Tables tables(&box.block);
    EXPECT_NE(box.Rtf(tables).find("a b\n\\par\n"), std::string::npos);
    box.block.GetElement(1)->m_nWidth = box.block.GetElement(1)->m_nHeight;
    EXPECT_NE(box.Rtf(tables).find("a  b\n\\par\n"), std::string::npos);

    // A cell's text ends with the cell word, a box's with a paragraph.
    TestDoc doc;
    CTableCell cell(&doc, nullptr, 0, 0, 0, 0, 0, 0, 1000, 500);
    cell.InsertText(u"z", TextFormat(u"Times New Roman", 210, 0), u"SimSun", u"Times New Roman");
    Tables cellTables(&cell);
    const std::string text = WrittenText(
        [&](FILE* f) { EXPECT_TRUE(cell.WriteRtf(f, &cellTables.fonts, &cellTables.colors)); });
    EXPECT_EQ(text.substr(text.size() - 8), "z\n\\cell\n");

    // Ranges are clamped to the block; a range past the end writes nothing.
    EXPECT_EQ(box.Rtf(tables, 2, 100).substr(0, 4), "\\fi0");
    EXPECT_EQ(box.Rtf(tables, 7, 9), "");
    const std::string one = box.Rtf(tables, -5, 1);
    EXPECT_EQ(one.substr(one.size() - 2), " a");
}

TEST(TextRtf, SymbolsInTheirGlyphFaces) {
    Box box;
    const CCharFormat f = TextFormat(u"Times New Roman", 210, 0);
    AppendText(box.block, u"", f);
    const WORD codes[] = {0x014D, 0x0241}; // a phonetic glyph, a Symbol-font glyph
    for (int i = 0; i < 2; ++i) {
        auto symbol = std::make_unique<CCharElement>(&box.doc, &box.block);
        symbol->SetKind(kElemSymbol);
        symbol->SetCode(codes[i]);
        symbol->SetFormat(f);
        box.block.InsertAt(i, std::move(symbol));
    }
    box.Lay();
    Tables tables(&box.block);
    // Symbols register no face; their glyph faces come from the fixed five.
    EXPECT_EQ(tables.fonts.GetCount(), 5);
    EXPECT_EQ(box.Rtf(tables), "\\fi0\\li0\\ri0\\sl210\n"
                               "\\f0\\cf1\\fs21 \\b0 \\i0 \\ul0 "
                               "\\f2 o\\i u"
                               "\\f3\\i0 \\uc2\\u61505\\'f0\\'41"
                               "\n\\par\n");
}

TEST(TextRtf, ElementsWithoutTextBecomeLoweredPictures) {
    Box box;
    const CCharFormat f = TextFormat(u"Times New Roman", 210, 0);
    AppendText(box.block, u"ab", f);
    auto frame = std::make_unique<CTextFrameElement>(&box.doc, &box.block);
    frame->SetFormat(f);
    frame->CreateGroup()->InitEmpty(f);
    AppendText(*frame->GetGroup(), u"", f, false);
    box.block.InsertAt(1, std::move(frame)); // a [frame] b
    // An own-font symbol is drawn as a picture too.
    auto symbol = std::make_unique<CCharElement>(&box.doc, &box.block);
    symbol->SetKind(kElemSymbol);
    symbol->SetCode(0x41);
    symbol->SetFormat(f);
    box.block.InsertAt(3, std::move(symbol)); // a [frame] b [symbol]
    box.Lay();
    const CInlineElement* e = box.block.GetElement(1);
    Tables tables(&box.block);
    const std::string rtf = box.Rtf(tables);
    EXPECT_TRUE(box.last);
    EXPECT_EQ(CheckRtfStructure("{" + rtf + "}"), "");

    char head[160];
    std::snprintf(head, sizeof head,
                  "a{\\dn%d{\\pict\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\\jpegblip\n",
                  (30 + e->m_nHeight - e->m_nAscent) / 10, e->m_nWidth / 15, e->m_nHeight / 15 + 2,
                  e->m_nWidth / 15 * 15, (e->m_nHeight / 15 + 2) * 15);
    const size_t at = rtf.find(head);
    ASSERT_NE(at, std::string::npos) << rtf.substr(0, 200);
    const size_t close = rtf.find("}\n\\up0}\nb", at);
    ASSERT_NE(close, std::string::npos);
    // The hex data is a JPEG of the element's box: the frame's outline shows in it.
    std::string hex = rtf.substr(at + std::strlen(head), close - at - std::strlen(head));
    std::erase(hex, '\n');
    QByteArray jpeg = QByteArray::fromHex(QByteArray::fromStdString(hex));
    const QImage picture = QImage::fromData(jpeg, "JPEG");
    EXPECT_EQ(picture.width(), e->m_nWidth / 15);
    EXPECT_NE(rtf.find("{\\dn", close + 8), std::string::npos) << "the symbol's picture";
}

TEST(TextRtf, APictureThatCannotBeRenderedIsLeftOut) {
    Box box;
    const CCharFormat f = TextFormat(u"Times New Roman", 210, 0);
    AppendText(box.block, u"ab", f);
    // Wider than any picture may be.
    auto huge = std::make_unique<CPictureElement>(&box.doc, &box.block, u"none",
                                                  CPictureElement::kMaxSize, 300);
    box.block.InsertAt(1, std::move(huge));
    Tables tables(&box.block);
    const std::string rtf = box.Rtf(tables);
    EXPECT_FALSE(box.last);
    EXPECT_NE(rtf.find("ab\n\\par\n"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\pict"), std::string::npos);
}

TEST(TextRtf, DateFieldsAsRunsOfText) {
    Box box;
    AppendText(box.block, u"x", TextFormat(u"Times New Roman", 210, 0));
    auto field = std::make_unique<CDateField>(&box.doc, &box.block);
    field->SetStyle(7); // "2005.9.7"
    field->SetFormat(TextFormat(u"Arial", 240, RGB(0, 128, 0), 1));
    box.block.InsertAt(1, std::move(field));
    Tables tables(&box.block);
    // A date field registers its face as Western and Chinese (the first flag stays) and its
    // colour.
    EXPECT_EQ(tables.fonts.GetCount(), 5);
    EXPECT_EQ(tables.colors.Find(RGB(0, 128, 0)), 1);
    const std::string before = CString(FormatDate(7)).ToUtf8();
    const std::string rtf = box.Rtf(tables);
    const std::string after = CString(FormatDate(7)).ToUtf8();
    const std::string expected = "x\\f1\\cf2\\fs24\\b ";
    EXPECT_TRUE(rtf.find(expected + before + "\n\\par\n") != std::string::npos ||
                rtf.find(expected + after + "\n\\par\n") != std::string::npos)
        << rtf;
}

TEST(TextRtf, FacesAndColoursEachKindRegisters) {
    Box box;
    AppendText(box.block, u"a", TextFormat(u"Latin Face", 210, RGB(1, 0, 0)), false);
    AppendText(box.block, u"中", TextFormat(u"Chinese Face", 210, RGB(2, 0, 0)), false);
    AppendText(box.block, u"é", TextFormat(u"Pinyin Face", 210, RGB(3, 0, 0)), false);
    AppendText(box.block, u"", TextFormat(u"Mark Face", 210, RGB(4, 0, 0)));
    auto field = std::make_unique<CDateField>(&box.doc, &box.block);
    field->SetFormat(TextFormat(u"Date Face", 210, RGB(5, 0, 0)));
    box.block.InsertAt(3, std::move(field));
    CRtfFontTable fonts;
    CRtfColorTable colors;
    box.block.CollectRtfFonts(&fonts);
    box.block.CollectRtfColors(&colors);
    std::string table = WrittenText([&](FILE* f) { fonts.Write(f); });
    EXPECT_EQ(table, "{\\fonttbl\n"
                     "{\\f0\\froman\\fprq2\\fcharset0 Latin Face;}\n"
                     "{\\f1\\fnil\\fcharset134\\fprq2 Chinese Face;}\n"
                     "{\\f2\\froman\\fprq2\\fcharset0 Pinyin Face;}\n"
                     "{\\f3\\froman\\fprq2\\fcharset0 Date Face;}\n"
                     "}\n");
    // The end-of-text mark adds neither face nor colour.
    EXPECT_EQ(colors.GetCount(), 4);
    EXPECT_EQ(colors.Find(RGB(4, 0, 0)), -1);
}

TEST(TextRtf, SelectionInsideAFrameWritesTheFrame) {
    Box box;
    const CCharFormat f = TextFormat(u"Times New Roman", 210, 0);
    AppendText(box.block, u"ab", f);
    auto frame = std::make_unique<CTextFrameElement>(&box.doc, &box.block);
    CInlineGroup* group = frame->CreateGroup();
    group->InitEmpty(f);
    box.block.InsertAt(1, std::move(frame));
    box.Lay();
    box.block.SetSelection(CTextPosition(1, group->GetName()), CTextPosition(1, group->GetName()));
    Tables tables(&box.block);
    const std::string rtf = WrittenText(
        [&](FILE* f) { box.block.WriteRtfSelection(f, &tables.fonts, &tables.colors); });
    // Only the frame: the run reset, its picture, nothing after it.
    const size_t picture = rtf.find("\\ul0 {\\dn");
    ASSERT_NE(picture, std::string::npos) << rtf.substr(0, 100);
    EXPECT_EQ(rtf.substr(rtf.size() - 8), "}\n\\up0}\n");
    // A top-level selection writes its range.
    box.block.SetSelection(CTextPosition(3, box.block.GetName()),
                           CTextPosition(2, box.block.GetName()));
    const std::string b = WrittenText(
        [&](FILE* f) { box.block.WriteRtfSelection(f, &tables.fonts, &tables.colors); });
    EXPECT_EQ(b.substr(b.size() - 2), " b");
}

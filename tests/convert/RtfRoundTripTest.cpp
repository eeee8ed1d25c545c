// A page written by the RTF export and read back by the RTF reader keeps its text, the
// character and paragraph formats of its text, and its table with merged cells and cell text.
#include "ImportFixture.h"

#include "TableGrid.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/TableCell.h"

#include <gtest/gtest.h>

namespace {

using vzxtest::ImportBoard;

struct TextRun {
    std::u16string text;
    CCharFormat format;
};

CCharFormat Format(const char16_t* face, WORD size, BYTE bold, BYTE italic, BYTE underline,
                   COLORREF colour) {
    CCharFormat f;
    f.m_strFace = face;
    f.m_nSize = size;
    f.m_bBold = bold;
    f.m_bItalic = italic;
    f.m_nUnderline = underline;
    f.m_crColor = colour;
    return f;
}

TEST(RtfRoundTrip, TextFormatsAndTablesComeBack) {
    ImportBoard source;
    const TextRun runs[] = {
        {u"Title line", Format(u"Arial", 360, 1, 0, 0, 0)},
        {u"\nPlain ", Format(u"Times New Roman", 240, 0, 0, 0, 0)},
        {u"italic", Format(u"Times New Roman", 240, 0, 1, 0, 0x0000FF)},
        {u" and ", Format(u"Times New Roman", 240, 0, 0, 0, 0)},
        {u"double", Format(u"Times New Roman", 240, 0, 0, 2, 0xFF0000)},
        {u"\n中文白板 mixed", Format(u"SimSun", 210, 0, 0, 1, 0x008000)},
    };
    for (const TextRun& run : runs) {
        source.m_format = run.format;
        source.Type(run.text);
    }
    // The first paragraph centred, the last one indented.
    source.Page().SetSelection(CTextPosition(0, source.Page().GetName()),
                               CTextPosition(0, source.Page().GetName()));
    source.Page().CTextBlock::SetAlignment(FALSE, CParaFormat::alignCenter);
    source.Page().SetCaret(CTextPosition(source.Count() - 2, source.Page().GetName()));
    source.Page().CTextBlock::SetIndents(600, 300, 0);
    // A table of three by three whose first row's first two cells are merged, each cell with
    // a word.
    auto table = std::make_unique<CTableItem>(&source.Doc(), source.Page().GetItems());
    vzxtest::BuildGrid(*table->GetModel(), "AAB/CDE/FGH");
    CTableModel* grid = table->GetModel();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            CTableCell* cell = grid->GetCellAt(r, c);
            if (cell->m_nFirstRow != r || cell->m_nFirstColumn != c)
                continue;
            int at = 0;
            const std::u16string word =
                u"格" + std::u16string(1, static_cast<char16_t>(u'a' + r * 3 + c));
            cell->CElementBlock::InsertText(&at, word.c_str(), CCharFormat(), u"SimSun", u"Arial");
        }
    }
    grid->Relayout(TRUE);
    table->TakeModelSize();
    table->SetRect(2000, 6000, 2000 + table->GetSize().cx, 6000 + table->GetSize().cy);
    source.Page().GetItems()->Add(std::move(table));
    source.Flow();

    const CString path = MakeTempPath() + u".rtf";
    ASSERT_TRUE(source.Doc().ExportRtf(path));
    ImportBoard copy;
    ASSERT_TRUE(CImportSink::ReadRtfFile(&copy.Doc(), path));
    DeleteFileForce(path);

    // The text, character by character, in the same formats.
    const std::u16string text = source.Text();
    ASSERT_EQ(copy.Text().substr(0, text.size()), text);
    for (int i = 0; i < source.Count() - 1; ++i) {
        const CInlineElement* a = source.At(i);
        const CInlineElement* b = copy.At(i);
        ASSERT_EQ(b->GetKind() == kElemParagraph, a->GetKind() == kElemParagraph) << i;
        if (!IsCharKind(a->GetKind()))
            continue;
        EXPECT_EQ(b->GetFormat().m_strFace, a->GetFormat().m_strFace) << i;
        EXPECT_EQ(b->GetFormat().m_nSize, a->GetFormat().m_nSize) << i;
        EXPECT_EQ(b->GetFormat().m_bBold, a->GetFormat().m_bBold) << i;
        EXPECT_EQ(b->GetFormat().m_bItalic, a->GetFormat().m_bItalic) << i;
        EXPECT_EQ(b->GetFormat().m_nUnderline, a->GetFormat().m_nUnderline) << i;
        EXPECT_EQ(b->GetFormat().m_crColor, a->GetFormat().m_crColor) << i;
    }
    // Paragraph formats travel with the marks that end the paragraphs.
    const auto markAfter = [](ImportBoard& board, std::u16string_view word) {
        const int at = board.Find(word) + static_cast<int>(word.size());
        return static_cast<CParagraphMark*>(board.At(at))->GetParaFormat();
    };
    EXPECT_EQ(markAfter(copy, u"Title line").m_nAlign, CParaFormat::alignCenter);

    // The table: its grid, the merged cell and every cell's text.
    int tables = 0;
    for (int i = 0; i < copy.ItemCount(); ++i) {
        CTableModel* model = copy.Table(i);
        if (!model)
            continue;
        ++tables;
        EXPECT_EQ(vzxtest::Grid(*model), "AAB/CDE/FGH");
        for (int r = 0; r < model->GetRowCount(); ++r) {
            for (int c = 0; c < model->GetColumnCount(); ++c) {
                CTableCell* cell = model->GetCellAt(r, c);
                CTableCell* original = grid->GetCellAt(r, c);
                EXPECT_EQ(cell->GetText(0, cell->GetCount() - 1),
                          original->GetText(0, original->GetCount() - 1))
                    << r << "," << c;
            }
        }
    }
    EXPECT_EQ(tables, 1);
}

} // namespace

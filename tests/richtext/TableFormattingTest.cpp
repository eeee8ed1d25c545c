// Formats applied to cells and the borders of a selection.
#include "TableTestSupport.h"

#include "objects/items/PageAttributes.h"
#include "richtext/elements/GroupStartMark.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/TextFrameElement.h"

#include <optional>

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// Elements are numbered from 0 and the range is half open: for "abc", (1, 2) looks at the "b"
// alone and (0, 3) at the whole text. An empty range gives true, and every index below "to" must
// exist in the cell.
bool AllBold(const CTableCell* cell, int from, int to) {
    for (int i = from; i < to; ++i)
        if (!cell->GetElement(i)->GetFormat().m_bBold)
            return false;
    return true;
}

// With wholeTable FALSE the cells come from the current selection, so SelectCells has to run
// first; TRUE passes the selection by.
void Bold(CTableModel& table, BOOL wholeTable) {
    table.ApplyCharFormat(wholeTable, 4, CString(), 0, 0, 1, 0, 0, 0);
}

// Counts undo steps, answers the border dialog with a prepared set and records what is sent.
class BorderDoc : public CIkoDoc {
public:
    CPageSet* GetPageSet() override { return &m_pageSet; }
    BOOL IsWordDoc() override { return TRUE; }
    BOOL RunTableBorderDialog(CBorderSet* borders) override {
        // The incoming set is copied before an answer overwrites it, so m_shown keeps what the
        // table offered, not what the dialog gave back.
        m_shown = *borders;
        if (m_answer)
            *borders = *m_answer;
        // The dialog counts as confirmed either way; without an answer the set goes back as it
        // came, which is the confirmed-but-unchanged case.
        return TRUE;
    }
    void SendTableBorders(const CBorderSet& borders) override { m_sent.push_back(borders); }

    CountingPageSet m_pageSet;
    std::optional<CBorderSet> m_answer;
    CBorderSet m_shown;
    std::vector<CBorderSet> m_sent;
};

} // namespace

TEST(TableFormatting, CharacterFormatsReachWholeCellsOrOneCellsSelection) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 2, nullptr);
    TypeInto(table, 0, 0, u"abc");
    TypeInto(table, 0, 1, u"de");
    CTableCell* first = table.GetCellAt(0, 0);
    // The caret position comes first and the anchor second: caret 2 and anchor 1 select only
    // element 1, the "b".
    first->SetSelection(CTextPosition(2, first->GetName()), CTextPosition(1, first->GetName()));
    // A range of two cells: all their text, carets and selections untouched.
    SelectCells(table, {0, 0}, {0, 1});
    Bold(table, FALSE);
    EXPECT_TRUE(AllBold(first, 0, 3));
    EXPECT_TRUE(AllBold(table.GetCellAt(0, 1), 0, 2));
    EXPECT_EQ(first->GetCaret().m_nIndex, 2);
    EXPECT_EQ(first->GetAnchor().m_nIndex, 1);
    // Nothing was typed into this cell, yet it has an element 0 to look at; that it is not bold
    // shows the format stopped at the selected row.
    EXPECT_FALSE(AllBold(table.GetCellAt(1, 0), 0, 1));

    // One cell: only its selected text.
    table.Build(1, 1, nullptr);
    TypeInto(table, 0, 0, u"abc");
    CTableCell* only = table.GetCellAt(0, 0);
    only->SetSelection(CTextPosition(2, only->GetName()), CTextPosition(1, only->GetName()));
    SelectCells(table, {0, 0}, {0, 0});
    Bold(table, FALSE);
    // The selection from 1 to 2 leaves the "a" and the "c" on either side plain.
    EXPECT_FALSE(AllBold(only, 0, 1));
    EXPECT_TRUE(AllBold(only, 1, 2));
    EXPECT_FALSE(AllBold(only, 2, 3));
    // The whole table whatever the selection.
    Bold(table, TRUE);
    EXPECT_TRUE(AllBold(only, 0, 3));

    table.Build(1, 2, nullptr);
    TypeInto(table, 0, 1, u"x");
    SelectCells(table, {0, 0}, {0, 1});
    table.SetAlignment(FALSE, 3);
    // Read from the second cell of the range, so the format must reach further than the cell where
    // the selection starts.
    EXPECT_EQ(table.GetCellAt(0, 1)->GetParagraphFormat(0).m_nAlign, CParaFormat::alignCenter);
    table.SetLineSpacing(FALSE, 5);
    EXPECT_EQ(table.GetCellAt(0, 1)->GetParagraphFormat(0).m_nLineSpacing, 5);
}

TEST(TableFormatting, VerticalAlignmentMovesTextWithoutResizingRows) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 2, nullptr);
    SelectCells(table, {1, 0}, {1, 0});
    CTableCell* cell = table.GetCellAt(1, 0);
    EXPECT_TRUE(table.SetCellVerticalAlignment(FALSE, 64));
    EXPECT_EQ(cell->m_nVAlign, 64);
    // The value 64 puts the text at the bottom with a margin of 40: in a row 400 high it ends 360
    // below the cell's top.
    EXPECT_EQ(cell->m_nTextY + cell->m_nTextHeight, cell->m_y + cell->m_nHeight - 40);
    EXPECT_TRUE(table.SetCellVerticalAlignment(FALSE, 16));
    EXPECT_EQ(cell->m_nTextY, cell->m_y + 40);
    EXPECT_EQ(table.GetRowHeights(), (std::vector<int>{400, 400}));
    // Another value would make the table unloadable: refused.
    EXPECT_FALSE(table.SetCellVerticalAlignment(TRUE, 5));
    // A refused call leaves the former value, here 32, even though it was asked to cover the whole
    // table.
    EXPECT_EQ(table.GetCellAt(0, 0)->m_nVAlign, 32);
    EXPECT_TRUE(table.SetCellVerticalAlignment(TRUE, 64));
    // Cell (0, 1) lies outside the selection at (1, 0), so only the whole-table flag can have
    // reached it.
    EXPECT_EQ(table.GetCellAt(0, 1)->m_nVAlign, 64);
}

TEST(TableFormatting, TextFramesInTheCellsConcerned) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 2, nullptr);
    // A frame element at the start of cell (1, 1), the caret elsewhere.
    CTableCell* cell = table.GetCellAt(1, 1);
    auto element = std::make_unique<CTextFrameElement>(&doc, cell);
    // Taken before the move into InsertAt, which leaves the unique_ptr null; the cell owns the
    // element from then on.
    CTextFrameElement* frame = element.get();
    CInlineGroup* group = frame->CreateGroup();
    group->InitEmpty(cell->GetCharFormat());
    cell->InsertAt(0, std::move(element));
    cell->Layout(1);
    cell->SetCaret(cell->GetEndPosition());

    SelectCells(table, {0, 0}, {0, 1});
    EXPECT_FALSE(table.HasTextFrame(FALSE));
    EXPECT_TRUE(table.HasTextFrame(TRUE));
    // One selected cell counts with its whole text, not only its text selection.
    SelectCells(table, {1, 1}, {1, 1});
    EXPECT_TRUE(table.HasTextFrame(FALSE));
    frame->SetStyle(5);
    EXPECT_FALSE(table.HasTextFrame(FALSE));
    // The colour still reaches the frame after style 5 has made HasTextFrame answer FALSE, so that
    // answer does not tell whether a colour will be applied.
    table.SetTextFrameColor(FALSE, 0x00FF00);
    EXPECT_EQ(frame->GetColor(), 0x00FF00u);
    SelectCells(table, {0, 0}, {0, 0});
    table.SetTextFrameColor(FALSE, 0xFF);
    // The selection has moved to (0, 0), so the frame in (1, 1) keeps its earlier colour.
    EXPECT_EQ(frame->GetColor(), 0x00FF00u);
}

TEST(TableFormatting, SelectionBordersAsTheDialogShowsThem) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "ABC/DEF");
    *table.GetHorzBorder(0, 0) = CTableBorder(7, 1);
    *table.GetHorzBorder(1, 0) = CTableBorder(8, 2);
    *table.GetVertBorder(0, 1) = CTableBorder(9, 3);
    *table.GetHorzBorder(2, 0) = CTableBorder(10, 4);
    *table.GetVertBorder(0, 3) = CTableBorder(11, 5);
    // One cell: its four edges, no inner lines.
    SelectCells(table, {0, 0}, {0, 0});
    CBorderSet set = table.GetSelectionBorders();
    EXPECT_EQ(set.m_bHasInnerHorz, 0);
    EXPECT_EQ(set.m_bHasInnerVert, 0);
    EXPECT_EQ(set.m_top, CTableBorder(7, 1));
    EXPECT_EQ(set.m_bottom, CTableBorder(8, 2));
    EXPECT_EQ(set.m_right, CTableBorder(9, 3));
    // One row of cells: no inner horizontal lines, default inner settings shown for them.
    SelectCells(table, {0, 0}, {0, 2});
    set = table.GetSelectionBorders();
    EXPECT_EQ(set.m_bHasInnerHorz, 0);
    EXPECT_EQ(set.m_innerHorz, CTableBorder());
    EXPECT_EQ(set.m_bHasInnerVert, 1);
    EXPECT_EQ(set.m_innerVert, CTableBorder(9, 3));
    EXPECT_EQ(set.m_right, CTableBorder(11, 5));
    // Two rows: the inner horizontal line comes from the first cell starting below row 0.
    SelectCells(table, {1, 2}, {0, 0});
    set = table.GetSelectionBorders();
    EXPECT_EQ(set.m_bHasInnerHorz, 1);
    EXPECT_EQ(set.m_innerHorz, CTableBorder(8, 2));
    EXPECT_EQ(set.m_bottom, CTableBorder(10, 4));
}

TEST(TableFormatting, AppliedBordersSetEdgesAndInnerLines) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 3, nullptr);
    CBorderSet set;
    set.m_right = CTableBorder(1, 0);
    set.m_top = CTableBorder(13, 0xFF);
    SelectCells(table, {0, 1}, {0, 1});
    table.ApplyBorders(set);
    EXPECT_EQ(table.GetVertBorder(0, 2)->m_nStyle, 1);
    EXPECT_EQ(*table.GetHorzBorder(0, 1), CTableBorder(13, 0xFF));
    EXPECT_EQ(table.GetVertBorder(0, 1)->m_nStyle, 2);
    // A 1 x 3 range with a thick inner vertical: the two lines between the three cells.
    CBorderSet inner;
    inner.m_innerVert = CTableBorder(9, 0);
    // A range one row high has no inner horizontal line, so this setting first shows in the
    // two-row grid further down.
    inner.m_innerHorz = CTableBorder(4, 0);
    SelectCells(table, {1, 0}, {1, 2});
    table.ApplyBorders(inner);
    EXPECT_EQ(table.GetVertBorder(1, 1)->m_nStyle, 9);
    EXPECT_EQ(table.GetVertBorder(1, 2)->m_nStyle, 9);
    EXPECT_EQ(table.GetVertBorder(1, 0)->m_nStyle, 2);
    EXPECT_EQ(table.GetVertBorder(0, 1)->m_nStyle, 2);
    // Inside a merged cell the segments take the setting too.
    BuildGrid(table, "AAB/AAC");
    SelectCells(table, {0, 0}, {1, 2});
    table.ApplyBorders(inner);
    EXPECT_EQ(table.GetVertBorder(0, 1)->m_nStyle, 9);
    EXPECT_EQ(table.GetHorzBorder(1, 0)->m_nStyle, 4);
}

TEST(TableFormatting, BorderCommandAppliesAndSendsOnlyAChangedSet) {
    BorderDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 2, nullptr);
    SelectCells(table, {0, 0}, {1, 1});
    // No answer is prepared yet, so the set returns unchanged: although the dialog was confirmed,
    // there is no undo step and nothing is sent.
    table.OnTableBorders();
    EXPECT_EQ(doc.m_shown.m_bHasInnerHorz, 1);
    EXPECT_EQ(doc.m_pageSet.m_nUndo, 0);
    EXPECT_TRUE(doc.m_sent.empty());

    CBorderSet changed;
    changed.m_innerHorz = CTableBorder(6, 0x00FF00);
    doc.m_answer = changed;
    table.OnTableBorders();
    EXPECT_EQ(doc.m_pageSet.m_nUndo, 1);
    ASSERT_EQ(doc.m_sent.size(), 1u);
    EXPECT_EQ(doc.m_sent[0].m_innerHorz, CTableBorder(6, 0x00FF00));
    EXPECT_EQ(*table.GetHorzBorder(1, 1), CTableBorder(6, 0x00FF00));
    // Only the flags differ: the set counts as unchanged.
    changed = table.GetSelectionBorders();
    // The set was just read back from the table, so its borders match and this flag, 1 for two
    // selected columns, is the one difference.
    changed.m_bHasInnerVert = 0;
    doc.m_answer = changed;
    table.OnTableBorders();
    // The single entry is the one from the previous command.
    EXPECT_EQ(doc.m_sent.size(), 1u);
}

// The page set's table operations on the single selected table of a board page: rows, columns,
// merging and splitting as before/after grids with the item following its table's size, the
// limits, the border set, the table branches of clicks, keys and rubber bands, and typing into
// a cell.
#include "TableGrid.h"

#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/boxes/TableItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/PageAttributes.h"
#include "platform/VirtualKeys.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using vzxtest::BuildGrid;
using vzxtest::Grid;

namespace {

// A board page whose table dialogs answer from the test and whose peer commands are recorded.
class TableDoc : public CWordDoc {
public:
    BOOL RunSplitCellDialog(const std::vector<WORD>&, const std::vector<WORD>&, int* rows,
                            int* columns) override {
        *rows = m_split.first;
        *columns = m_split.second;
        return m_confirm;
    }
    BOOL RunTableBorderDialog(CBorderSet* borders) override {
        *borders = m_borders;
        return m_confirm;
    }
    void SendTableSplit(int rows, int columns) override {
        m_sentSplits.emplace_back(rows, columns);
    }
    void SendTableBorders(const CBorderSet&) override { ++m_sentBorders; }

    std::pair<int, int> m_split{1, 1};
    CBorderSet m_borders;
    BOOL m_confirm = TRUE;
    std::vector<std::pair<int, int>> m_sentSplits;
    int m_sentBorders = 0;
};

class PageSetTable : public ::testing::Test {
protected:
    CWordPageSet& Page() { return *m_doc.GetWordPageSet(); }
    CPageAttributes& Attrs() { return *Page().GetPageAttributes(); }

    // A table item of the layout at (2000, 3000), selected alone, with the cell selection
    // from start (the current cell) to end.
    CTableItem* AddTable(const char* layout, CCellPos start = {}, CCellPos end = {}) {
        auto item = std::make_unique<CTableItem>(&m_doc, Page().GetItems());
        BuildGrid(*item->GetModel(), layout);
        item->SetOrigin(CPoint(2000, 3000));
        item->TakeModelSize();
        item->SetSelected(1);
        CTableItem* raw = item.get();
        Page().GetItems()->Add(std::move(item));
        raw->GetModel()->SetSelection(start, end);
        return raw;
    }
    static CSize ModelSize(CTableItem* item) {
        return CSize(item->GetModel()->GetWidth(), item->GetModel()->GetHeight());
    }

    TableDoc m_doc;
};

enum class Op { insertRow, insertColumn, deleteRow, deleteColumn, merge, split };

BOOL Can(CPageSet& page, Op op) {
    switch (op) {
    case Op::insertRow:
        return page.CanInsertTableRow();
    case Op::insertColumn:
        return page.CanInsertTableColumn();
    case Op::deleteRow:
        return page.CanDeleteTableRow();
    case Op::deleteColumn:
        return page.CanDeleteTableColumn();
    case Op::merge:
        return page.CanMergeTableCells();
    case Op::split:
    default:
        return page.CanSplitTableCell();
    }
}

void Apply(CPageSet& page, Op op) {
    switch (op) {
    case Op::insertRow:
        return page.InsertTableRow();
    case Op::insertColumn:
        return page.InsertTableColumn();
    case Op::deleteRow:
        return page.DeleteTableRow();
    case Op::deleteColumn:
        return page.DeleteTableColumn();
    case Op::merge:
        return page.MergeTableCells();
    case Op::split:
    default:
        return page.SplitTableCell();
    }
}

// The page set offers an operation exactly when it can run it; a refused one (also when the
// peer's replay calls it regardless) changes nothing and leaves the page unmodified.
TEST_F(PageSetTable, OperationsAsGridsBeforeAndAfter) {
    const struct {
        const char* before;
        Op op;
        CCellPos start;
        CCellPos end;
        const char* after;
    } cases[] = {
        {"AB/CD", Op::insertRow, {0, 1}, {0, 1}, "AB/CD/EF"},
        {"AB/CD", Op::insertColumn, {1, 0}, {1, 0}, "ABC/DEF"},
        {"ABC/DEF", Op::deleteRow, {1, 2}, {1, 2}, "ABC"},
        {"ABC/DEF", Op::deleteColumn, {0, 0}, {0, 0}, "AB/CD"},
        {"ABC/DEF/GHI", Op::merge, {2, 2}, {1, 1}, "ABC/DEE/FEE"},
        {"ABC", Op::split, {0, 1}, {0, 1}, "ABCDE/AFGHE"},
        // Rows and columns change only at a single cell: not with a range.
        {"AB/CD", Op::insertRow, {0, 0}, {1, 1}, "AB/CD"},
        {"AB/CD", Op::deleteColumn, {0, 0}, {0, 1}, "AB/CD"},
        // A 2-row, 1-column table keeps its rows; a 2 x 2 one may lose one.
        {"A/B", Op::deleteRow, {0, 0}, {0, 0}, "A/B"},
        {"AB/CD", Op::deleteRow, {0, 0}, {0, 0}, "AB"},
        {"AB", Op::deleteColumn, {0, 0}, {0, 0}, "AB"},
        {"AB", Op::deleteRow, {0, 0}, {0, 0}, "AB"},
        // Merging needs a range; splitting needs a single cell.
        {"AB/CD", Op::merge, {1, 1}, {1, 1}, "AB/CD"},
        {"AB/CD", Op::split, {0, 0}, {0, 1}, "AB/CD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        m_doc.m_split = {2, 3};
        CTableItem* item = AddTable(c.before, c.start, c.end);
        m_doc.SetModifiedFlag(FALSE);
        const bool changes = std::string(c.before) != c.after;
        EXPECT_EQ(Can(Page(), c.op), changes ? TRUE : FALSE);
        Apply(Page(), c.op);
        EXPECT_EQ(Grid(*item->GetModel()), c.after);
        EXPECT_EQ(item->GetSize(), ModelSize(item)) << "the item follows its table";
        if (c.op != Op::split) {
            EXPECT_EQ(m_doc.IsModified(), changes ? TRUE : FALSE);
        }
        Page().GetItems()->RemoveAll();
    }
    EXPECT_EQ(m_doc.m_sentSplits, (std::vector<std::pair<int, int>>{{2, 3}}))
        << "the confirmed split went to the peer once";
}

TEST_F(PageSetTable, TheGridsLimits) {
    CTableItem* item = AddTable("A");
    CTableModel* table = item->GetModel();
    table->Build(58, 38, nullptr);
    table->SetSelection(CCellPos(57, 37), CCellPos(57, 37));
    EXPECT_TRUE(Page().CanInsertTableRow());
    Page().InsertTableRow();
    EXPECT_EQ(table->GetRowCount(), 59);
    EXPECT_FALSE(Page().CanInsertTableRow()) << "a 59-row table cannot get another row";
    Page().InsertTableRow();
    EXPECT_EQ(table->GetRowCount(), 59);
    Page().InsertTableColumn();
    EXPECT_EQ(table->GetColumnCount(), 39);
    EXPECT_FALSE(Page().CanInsertTableColumn());
    Page().InsertTableColumn();
    EXPECT_EQ(table->GetColumnCount(), 39);
    EXPECT_EQ(item->GetSize(), ModelSize(item));
    // A table at both limits cannot split its cells any more.
    EXPECT_FALSE(Page().CanSplitTableCell());
}

// The peer's split names counts only; the receiver's table refuses those that do not fit.
TEST_F(PageSetTable, PeerSplitsThatDoNotFitChangeNothing) {
    const struct {
        const char* before;
        int rows;
        int columns;
        const char* after;
    } cases[] = {
        {"AB/AC/AD", 3, 1, "AB/CD/EF"},
        {"AB/AC/AD", 2, 1, "AB/AC/AD"}, // two parts do not divide three rows
        {"AB", 0, 2, "AB"},
        {"AB", 1, 0, "AB"},
        {"AB", 1, 40, "AB"}, // 41 columns
        {"AB", 60, 1, "AAB/CDE"},
        {"AB", 61, 1, "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + std::string(" split ") + std::to_string(c.rows) + " x " +
                     std::to_string(c.columns));
        CTableItem* item = AddTable(c.before);
        m_doc.SetModifiedFlag(FALSE);
        Page().SplitTableCellBy(c.rows, c.columns);
        if (c.rows == 60) {
            EXPECT_EQ(item->GetModel()->GetRowCount(), 60);
        } else {
            EXPECT_EQ(Grid(*item->GetModel()), c.after);
        }
        EXPECT_EQ(item->GetSize(), ModelSize(item));
        EXPECT_EQ(m_doc.IsModified(), std::string(c.before) != c.after ? TRUE : FALSE);
        Page().GetItems()->RemoveAll();
    }
    EXPECT_TRUE(m_doc.m_sentSplits.empty()) << "a received split is not sent back";
}

TEST_F(PageSetTable, BordersReachTheSelectedTableOnly) {
    CBorderSet thick;
    thick.m_top = thick.m_bottom = thick.m_left = thick.m_right = CTableBorder(9, 0x0000FF);
    thick.m_innerHorz = thick.m_innerVert = CTableBorder(3, 0x00FF00);
    CTableItem* item = AddTable("AB/CD", CCellPos(1, 1), CCellPos(0, 0));
    CTableModel* table = item->GetModel();
    Page().SetTableBorders(thick);
    EXPECT_EQ(*table->GetHorzBorder(0, 1), CTableBorder(9, 0x0000FF));
    EXPECT_EQ(*table->GetHorzBorder(1, 0), CTableBorder(3, 0x00FF00));
    EXPECT_EQ(*table->GetVertBorder(1, 1), CTableBorder(3, 0x00FF00));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_sentBorders, 0) << "a received set is not sent back";

    // The dialog's changed set is applied and sent; a cancelled dialog changes nothing.
    m_doc.m_borders = CBorderSet();
    Page().EditTableBorders();
    EXPECT_EQ(*table->GetHorzBorder(0, 1), CTableBorder());
    EXPECT_EQ(m_doc.m_sentBorders, 1);
    m_doc.m_borders = thick;
    m_doc.m_confirm = FALSE;
    Page().EditTableBorders();
    EXPECT_EQ(*table->GetHorzBorder(0, 1), CTableBorder());
    EXPECT_EQ(m_doc.m_sentBorders, 1);

    // With a second item selected there is no single selected table.
    m_doc.m_confirm = TRUE;
    AddTable("A");
    EXPECT_FALSE(Page().HasSelectedTable());
    Page().SetTableBorders(thick);
    Page().SplitTableCellBy(1, 2);
    EXPECT_EQ(*table->GetHorzBorder(0, 1), CTableBorder());
    EXPECT_EQ(Grid(*table), "AB/CD");
}

// A click on the frame selects every cell; the keys move the cell selection while the table is
// the single selected item; a rubber band around the table alone selects it whole.
TEST_F(PageSetTable, MouseAndKeySelection) {
    CTableItem* item = AddTable("ABC/DEF");
    CTableModel* table = item->GetModel();
    item->SetSelected(0);
    const CPoint mark(item->GetOrigin().x - 40, item->GetOrigin().y - 40);
    int code = 0;
    Page().HitTest(mark.x, mark.y, &code);
    ASSERT_EQ(code, HitCode::tableMove);
    Attrs().m_nHitCode = code;
    EXPECT_EQ(Page().Press(mark.x, mark.y, &code), item);
    EXPECT_EQ(Attrs().m_cellStart, CCellPos(1, 2)) << "the current cell is the last";
    EXPECT_EQ(Attrs().m_cellEnd, CCellPos(0, 0));

    // Keys: one cell, then Shift+arrows extend from it; the fixed end stays.
    table->SetSelection(CCellPos(0, 0), CCellPos(0, 0));
    table->UpdateFocusCell();
    Page().OnKey(VK_END, FALSE, FALSE);
    Page().OnKey(VK_RIGHT, FALSE, FALSE);
    EXPECT_EQ(Attrs().m_cellStart, CCellPos(0, 1)) << "Right at the end of a cell's text";
    EXPECT_EQ(Attrs().GetActiveText(), table->GetCellAt(0, 1));
    Page().OnKey(VK_DOWN, FALSE, TRUE);
    EXPECT_EQ(Attrs().m_cellStart, CCellPos(1, 1));
    EXPECT_EQ(Attrs().m_cellEnd, CCellPos(0, 1));
    EXPECT_EQ(Attrs().GetActiveText(), nullptr) << "a range holds no caret";
    EXPECT_TRUE(Page().CanMergeTableCells());
    EXPECT_FALSE(Page().CanInsertTableRow());
    // The keys never move the selected table itself.
    EXPECT_EQ(item->GetOrigin(), CPoint(2000, 3000));

    // A rubber band that holds the table alone selects all of it with the focus on the range.
    CRect bound;
    item->GetBoundRect(&bound);
    bound.InflateRect(10, 10);
    Page().SelectItemsInRect(bound);
    EXPECT_EQ(item->IsSelected(), 1);
    EXPECT_EQ(Attrs().m_cellStart, CCellPos(1, 2));
    EXPECT_EQ(Attrs().m_cellEnd, CCellPos(0, 0));
    EXPECT_EQ(Attrs().GetActiveText(), nullptr);
}

// Typed text goes into the cell holding the caret; a cell whose text needs more room makes its
// row higher, and the item follows.
TEST_F(PageSetTable, TypingIntoACellGrowsTheTableAndTheItem) {
    CTableItem* item = AddTable("AB/CD", CCellPos(1, 1), CCellPos(1, 1));
    CTableModel* table = item->GetModel();
    table->UpdateFocusCell();
    ASSERT_EQ(Page().GetActiveTextBlock(), table->GetCellAt(1, 1));
    const CSize before = item->GetSize();
    Page().InsertText(u"一段相当长的表格文字，它需要更宽的列", u"Times New Roman", u"SimSun",
                      CCharFormat());
    EXPECT_EQ(table->GetCellAt(1, 1)->GetCount(), 19) << "18 characters and the end mark";
    EXPECT_GT(item->GetSize().cy, before.cy);
    EXPECT_EQ(item->GetSize(), ModelSize(item));
    // A tab in the last cell is text: four spaces, and the table gets no new row.
    Page().InsertText(u"\t", u"Times New Roman", u"SimSun", CCharFormat());
    EXPECT_EQ(table->GetCellAt(1, 1)->GetCount(), 23);
    EXPECT_EQ(table->GetRowCount(), 2);
}

// Without a caret, the framed text in the selected cells answers the text-frame query.
TEST_F(PageSetTable, FramedTextInSelectedCells) {
    CTableItem* item = AddTable("AB/CD", CCellPos(0, 0), CCellPos(0, 1));
    CTableModel* table = item->GetModel();
    Attrs().SetActiveText(nullptr);
    EXPECT_FALSE(Page().HasTextSelection());
    CTableCell* cell = table->GetCellAt(1, 1);
    auto frame = std::make_unique<CTextFrameElement>(&m_doc, cell);
    frame->CreateGroup()->InitEmpty(cell->GetCharFormat());
    cell->InsertAt(0, std::move(frame));
    cell->Layout(1);
    EXPECT_FALSE(Page().HasTextSelection()) << "the framed text lies outside the selection";
    table->SetSelection(CCellPos(1, 1), CCellPos(0, 0));
    EXPECT_TRUE(Page().HasTextSelection());
    // Among several selected items every cell of each table counts.
    table->SetSelection(CCellPos(0, 0), CCellPos(0, 0));
    EXPECT_FALSE(Page().HasTextSelection());
    AddTable("A");
    EXPECT_TRUE(Page().HasTextSelection());
}

} // namespace

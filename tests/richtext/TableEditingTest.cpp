// Rows, columns and merging as before/after grids, the limits of the grid, and what each edit
// does to geometry, borders, texts and the selection.
#include "TableTestSupport.h"

#include "objects/items/PageAttributes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

enum class Edit { insertRow, insertColumn, deleteRow, deleteColumn, merge };

struct EditCase {
    const char* before;
    Edit edit;
    CCellPos start;
    CCellPos end;
    const char* after;
    bool done;
};

BOOL Apply(CTableModel& table, Edit edit) {
    switch (edit) {
    case Edit::insertRow:
        return table.InsertRow();
    case Edit::insertColumn:
        return table.InsertColumn();
    case Edit::deleteRow:
        return table.DeleteRows();
    case Edit::deleteColumn:
        return table.DeleteColumns();
    case Edit::merge:
    default:
        return table.MergeCells();
    }
}

} // namespace

TEST(TableEditing, GridsBeforeAndAfter) {
    const EditCase cases[] = {
        // A row below row 0: the cell over rows 0..1 grows across it, new cells elsewhere.
        {"ABC/ADE/FGH", Edit::insertRow, {0, 1}, {0, 1}, "ABC/ADE/AFG/HIJ", true},
        {"AB/CD", Edit::insertRow, {1, 0}, {1, 0}, "AB/CD/EF", true},
        // No cell ends in row 0: every slot of the new row belongs to a cell spanning it.
        {"AB/AB/CD", Edit::insertRow, {0, 0}, {0, 0}, "AB/AB/AB/CD", true},
        {"AB/CD", Edit::insertColumn, {0, 1}, {0, 1}, "ABC/DEF", true},
        {"AAB/CDE", Edit::insertColumn, {1, 0}, {1, 0}, "AAAB/CDEF", true},
        {"AB/AC", Edit::insertColumn, {0, 0}, {0, 0}, "ABC/ADE", true},
        // The middle row under a cell spanning all three: it becomes two rows high.
        {"AB/AC/AD", Edit::deleteRow, {1, 1}, {1, 1}, "AB/AC", true},
        // Deleting row 1 leaves two rows that both cross the two columns: they collapse.
        {"AA/BC/DD", Edit::deleteRow, {1, 0}, {1, 0}, "A/B", true},
        {"ABC/DEF", Edit::deleteColumn, {0, 1}, {0, 1}, "AB/CD", true},
        {"AAB/CDE", Edit::deleteColumn, {1, 1}, {1, 1}, "AB/CD", true},
        // Merging the left 2 x 2 of a 2 x 3 table: the two former columns collapse into one.
        {"ABC/DEF", Edit::merge, {0, 0}, {1, 1}, "AB/AC", true},
        {"ABC", Edit::merge, {0, 1}, {0, 0}, "AB", true},
        {"ABC/DEF/GHI", Edit::merge, {1, 1}, {2, 2}, "ABC/DEE/FEE", true},
        // Refused: a rectangle through a merged cell, the whole table, one cell, too few rows.
        {"AAB/CDE", Edit::merge, {0, 2}, {1, 1}, "AAB/CDE", false},
        {"AB/CD", Edit::merge, {0, 0}, {1, 1}, "AB/CD", false},
        {"AB/CD", Edit::merge, {1, 1}, {1, 1}, "AB/CD", false},
        {"AB", Edit::deleteRow, {0, 0}, {0, 0}, "AB", false},
        {"A/B", Edit::deleteColumn, {0, 0}, {0, 0}, "A/B", false},
    };
    TestDoc doc;
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        CTableModel table(&doc, nullptr);
        BuildGrid(table, c.before);
        ASSERT_EQ(Grid(table), c.before);
        SelectCells(table, c.start, c.end);
        EXPECT_EQ(Apply(table, c.edit), c.done ? TRUE : FALSE);
        EXPECT_EQ(Grid(table), c.after);
        EXPECT_EQ(CheckGrid(table), "");
    }
}

TEST(TableEditing, InsertedRowsAndColumnsTakeTheirSizeAndBorders) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 2, nullptr);
    *table.GetHorzBorder(2, 1) = CTableBorder(9, 0x0000FF);
    *table.GetVertBorder(1, 2) = CTableBorder(4, 0x00FF00);
    SelectCells(table, {1, 1}, {1, 1});
    ASSERT_TRUE(table.InsertColumn());
    // The new column at the right edge, 900 wide; its right edge line copies the old one.
    const CTableCell* added = table.GetCellAt(1, 2);
    EXPECT_EQ(added->m_x, 1905);
    EXPECT_EQ(added->m_nWidth, 900);
    EXPECT_EQ(table.GetWidth(), 2910);
    EXPECT_EQ(*table.GetVertBorder(1, 3), CTableBorder(4, 0x00FF00));
    EXPECT_EQ(*table.GetHorzBorder(2, 2), CTableBorder(9, 0x0000FF));
    ASSERT_TRUE(table.InsertRow());
    EXPECT_EQ(table.GetCellAt(2, 0)->m_y, 905);
    EXPECT_EQ(table.GetHeight(), 1410);
    // The new bottom line copies the line above the new row.
    EXPECT_EQ(*table.GetHorzBorder(3, 1), CTableBorder(9, 0x0000FF));
    EXPECT_EQ(*table.GetVertBorder(2, 3), CTableBorder(4, 0x00FF00));
    EXPECT_EQ(CheckGrid(table), "");
}

TEST(TableEditing, DeletingShrinksSpanningCellsAndMovesTheCurrentCell) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "AB/AC/AD");
    TypeInto(table, 1, 1, u"gone");
    SelectCells(table, {1, 1}, {1, 1});
    attrs.SetActiveText(table.GetCellAt(1, 1));
    ASSERT_TRUE(table.DeleteRows());
    EXPECT_EQ(table.GetCellAt(0, 0)->m_nHeight, 800);
    EXPECT_EQ(TextOf(table.GetCellAt(1, 1)), u"");
    // The deleted cell is no longer the active text; the current cell's text is.
    EXPECT_EQ(attrs.GetActiveText(), table.GetCellAt(1, 1));
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 1));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 1));

    // Deleting the last row moves the current cell up to the new last row.
    table.Build(3, 2, nullptr);
    SelectCells(table, {2, 1}, {2, 1});
    ASSERT_TRUE(table.DeleteRows());
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 1));
    table.Build(2, 3, nullptr);
    SelectCells(table, {0, 2}, {0, 2});
    ASSERT_TRUE(table.DeleteColumns());
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 1));
}

TEST(TableEditing, MergedCellTakesTheTextsInReadingOrder) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    table.Build(2, 3, nullptr);
    TypeInto(table, 0, 0, u"a");
    TypeInto(table, 0, 1, u"b");
    TypeInto(table, 1, 0, u"c");
    TypeInto(table, 1, 1, u"d");
    SelectCells(table, {1, 1}, {0, 0});
    EXPECT_TRUE(table.CanMergeCells());
    ASSERT_TRUE(table.MergeCells());
    CTableCell* merged = table.GetCellAt(0, 0);
    EXPECT_EQ(TextOf(merged), u"abcd");
    EXPECT_EQ(merged->m_nWidth, 1800);
    EXPECT_EQ(merged->m_nHeight, 800);
    EXPECT_EQ(merged->GetCaret().m_nIndex, 0);
    EXPECT_EQ(attrs.GetActiveText(), merged);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(0, 0));
}

TEST(TableEditing, TheGridsLimitsHold) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    // The largest table: no row or column can be added and it cannot be merged whole.
    table.Build(60, 40, nullptr);
    EXPECT_EQ(CheckGrid(table), "");
    SelectCells(table, {59, 39}, {59, 39});
    EXPECT_FALSE(table.InsertRow());
    EXPECT_FALSE(table.InsertColumn());
    SelectCells(table, {0, 0}, {59, 39});
    EXPECT_FALSE(table.MergeCells());
    SelectCells(table, {59, 39}, {0, 1});
    ASSERT_TRUE(table.MergeCells());
    // Column 0 keeps its 60 rows; the merged 39 columns collapse into one.
    EXPECT_EQ(table.GetRowCount(), 60);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(CheckGrid(table), "");

    // Insertion stops at 59 rows and 39 columns.
    table.Build(58, 38, nullptr);
    SelectCells(table, {57, 37}, {57, 37});
    EXPECT_TRUE(table.InsertRow());
    EXPECT_FALSE(table.InsertRow());
    EXPECT_EQ(table.GetRowCount(), 59);
    EXPECT_TRUE(table.InsertColumn());
    EXPECT_FALSE(table.InsertColumn());
    EXPECT_EQ(table.GetColumnCount(), 39);
    EXPECT_EQ(CheckGrid(table), "");
    for (int n = 0; n < 58; ++n)
        ASSERT_TRUE(table.DeleteRows());
    EXPECT_FALSE(table.DeleteRows());
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(CheckGrid(table), "");
}

// Hit testing, the mouse on strips, cells and grid lines, and the cursor keys stepping
// between cells, at the model level (table twips).
#include "TableTestSupport.h"

#include "objects/items/HitCodes.h"
#include "objects/items/PageAttributes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// The page window's part of a press: the code the press returned is the current hit code.
int Press(CTableModel& table, int x, int y) {
    CPageAttributes* attrs = table.GetPageAttributes();
    attrs->m_nHitCode = table.OnLButtonDown(x, y);
    return attrs->m_nHitCode;
}

CPoint CentreOf(const CTableModel& table, int row, int column) {
    const CTableCell* cell = table.GetCellAt(row, column);
    return CPoint(cell->m_x + cell->m_nWidth / 2, cell->m_y + cell->m_nHeight / 2);
}

} // namespace

TEST(TableSelection, HitZones) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    const int widths[] = {900, 1005};
    table.Build(3, 2, widths);
    ASSERT_EQ(table.GetWidth(), 2115);
    ASSERT_EQ(table.GetHeight(), 1410);
    const struct {
        int x, y, code;
    } cases[] = {
        {50, 300, HitCode::tableLeftStrip},
        {50, 105, HitCode::none},
        {300, 50, HitCode::tableTopStrip},
        {2100, 300, HitCode::tableRightStrip},
        {300, 1400, HitCode::tableBottomStrip},
        {50, 50, HitCode::none},
        {2114, 1409, HitCode::none},
        {300, 300, HitCode::tableCell},
        // The line between rows 0 and 1 lies at 505: closer than 60 holds it.
        {300, 505 + 59, HitCode::tableRowLine},
        {300, 505 - 59, HitCode::tableRowLine},
        {300, 505 + 60, HitCode::tableCell},
        {1005 + 30, 300, HitCode::tableColumnLine},
        {2010 - 20, 300, HitCode::tableColumnLine},
        // The top edge never counts as a line; the bottom edge does.
        {300, 110, HitCode::tableCell},
        {300, 1300, HitCode::tableRowLine},
        {-10, 300, HitCode::tableLeftStrip},
        {3000, 3000, HitCode::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.HitTest(c.x, c.y), c.code) << c.x << "," << c.y;

    // Every cell of row 0 spans into row 1: near line 1 no line is held, even where the
    // point is also near a column line; the press goes to the cell.
    BuildGrid(table, "AB/AB/CD");
    EXPECT_EQ(table.HitTestBorder(1015, 135), HitCode::none);
    EXPECT_EQ(table.HitTest(1015, 135), HitCode::tableCell);
    EXPECT_EQ(table.HitTest(1015, 500), HitCode::tableColumnLine);
}

TEST(TableSelection, StripsSelectRowsAndColumns) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    table.Build(3, 3, nullptr);
    EXPECT_EQ(Press(table, 50, 600), HitCode::tableLeftStrip);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 2));
    // Dragging down the strip moves the start's row: rows 1 to 2 are selected.
    table.OnMouseMove(50, 1000);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(2, 0));
    table.OnMouseMove(50, -500);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 0));
    table.OnMouseMove(50, 9000);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(2, 0));

    EXPECT_EQ(Press(table, 2850, 200), HitCode::tableRightStrip);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 2));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(0, 0));
    EXPECT_EQ(Press(table, 1500, 50), HitCode::tableTopStrip);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 1));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(2, 1));
    table.OnMouseMove(2500, 0);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 2));
    EXPECT_EQ(Press(table, 1500, 1400), HitCode::tableBottomStrip);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(2, 1));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(0, 1));

    // In a one-column table a row is one cell: its text becomes the active text.
    table.Build(2, 1, nullptr);
    attrs.SetActiveText(nullptr);
    Press(table, 50, 600);
    EXPECT_EQ(attrs.GetActiveText(), table.GetCellAt(1, 0));
}

TEST(TableSelection, DraggingAcrossCellsSelectsThemAndBackContinuesTheText) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    table.Build(2, 3, nullptr);
    TypeInto(table, 0, 0, u"hello");
    CTableCell* first = table.GetCellAt(0, 0);
    const int textLeft = first->m_nTextX + 1;
    const int textMiddle = first->m_nTextY + first->GetTextSize().cy / 2;
    EXPECT_EQ(Press(table, textLeft, textMiddle), HitCode::tableCell);
    EXPECT_EQ(attrs.GetActiveText(), first);
    EXPECT_EQ(first->GetCaret().m_nIndex, 0);

    const CPoint next = CentreOf(table, 1, 1);
    table.OnMouseMove(next.x, next.y);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 1));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(0, 0));
    EXPECT_EQ(attrs.GetActiveText(), nullptr);
    CCellPos tl;
    CCellPos br;
    table.GetSelectionRect(&tl, &br);
    EXPECT_EQ(br, CCellPos(1, 1));

    // Back in the first cell: one cell again, and the drag selects inside its text.
    table.OnMouseMove(first->m_nTextX + first->m_nTextWidth, textMiddle);
    table.OnLButtonUp(first->m_nTextX + first->m_nTextWidth, textMiddle);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(0, 0));
    EXPECT_EQ(attrs.GetActiveText(), first);
    EXPECT_TRUE(first->HasSelection());
}

TEST(TableSelection, DraggedLinesResizeRowsAndColumnsDownToTheirText) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    table.Build(3, 2, nullptr);
    const int textHeight = table.GetCellAt(0, 0)->GetTextSize().cy;
    ASSERT_LT(textHeight + 80, 400);
    // Press on the line below row 0 and release 200 lower: row 0 grows, the rows below move.
    EXPECT_EQ(Press(table, 300, 505 + 10), HitCode::tableRowLine);
    EXPECT_EQ(attrs.m_nGridLine, 1);
    table.OnLButtonUp(300, 705);
    EXPECT_EQ(table.GetRowHeights(), (std::vector<int>{600, 400, 400}));
    EXPECT_EQ(table.GetHeight(), 1610);
    // Far upwards the row stops where its text still fits.
    Press(table, 300, 705);
    table.OnLButtonUp(300, -4000);
    EXPECT_EQ(table.GetRowHeights()[0], textHeight + 80);
    EXPECT_EQ(CheckGrid(table), "");

    EXPECT_EQ(Press(table, 1005 + 20, 300), HitCode::tableColumnLine);
    EXPECT_EQ(attrs.m_nGridLine, 1);
    table.OnLButtonUp(1305, 300);
    EXPECT_EQ(table.GetColumnWidths(), (std::vector<int>{1200, 900}));
    Press(table, 1305, 300);
    table.OnLButtonUp(-4000, 300);
    // The narrowest a column gets: the smallest content width 210 plus the clearance.
    EXPECT_EQ(table.GetColumnWidths()[0], 290);
    EXPECT_EQ(CheckGrid(table), "");
    // A stale line index does nothing.
    table.ResizeRow(0, 5000, 9);
    EXPECT_EQ(CheckGrid(table), "");
}

TEST(TableSelection, KeysStepBetweenCells) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    table.Build(3, 3, nullptr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            TypeInto(table, r, c, u"ab");
    auto select = [&](int row, int column, int caret) {
        SelectCells(table, {row, column}, {row, column});
        CTableCell* cell = table.GetCellAt(row, column);
        cell->SetCaret(CTextPosition(caret, cell->GetName()));
        table.UpdateFocusCell();
        return cell;
    };

    // At the start of the first cell, left stays there with the caret at the end of its text.
    select(0, 0, 0);
    table.MoveLeft(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 0));
    EXPECT_EQ(table.GetCellAt(0, 0)->GetCaret().m_nIndex, 2);
    // Inside the text the caret moves and the cell stays.
    table.MoveLeft(FALSE);
    EXPECT_EQ(table.GetCellAt(0, 0)->GetCaret().m_nIndex, 1);
    // At the end of the last cell, right puts the caret at the start of that cell.
    select(2, 2, 2);
    table.MoveRight(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(2, 2));
    EXPECT_EQ(table.GetCellAt(2, 2)->GetCaret().m_nIndex, 0);
    // Right at the end of a row wraps to the next row's first cell.
    select(0, 2, 2);
    table.MoveRight(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 0));
    EXPECT_EQ(attrs.GetActiveText(), table.GetCellAt(1, 0));
    // Up from row 0 of column 2 goes to the last row of column 1, caret at the end.
    select(0, 2, 0);
    table.MoveUp(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(2, 1));
    EXPECT_EQ(table.GetCellAt(2, 1)->GetCaret().m_nIndex, 2);
    select(2, 0, 0);
    table.MoveDown(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 1));

    // Shift+Right at the end of a cell selects from the next cell (start) to it (end).
    select(1, 0, 2);
    table.MoveRight(TRUE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 1));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 0));
    EXPECT_EQ(attrs.GetActiveText(), nullptr);
    table.MoveDown(TRUE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(2, 1));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 0));
    // Back onto the end cell: one cell again, its anchor kept and its caret at the end.
    table.MoveUp(TRUE);
    table.MoveLeft(TRUE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 0));
    EXPECT_EQ(attrs.GetActiveText(), table.GetCellAt(1, 0));
    EXPECT_EQ(table.GetCellAt(1, 0)->GetCaret().m_nIndex, 2);
    // Without Shift a range collapses onto the neighbour of its start.
    SelectCells(table, {1, 1}, {0, 0});
    table.MoveLeft(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 0));
    // The text-end keys collapse a range onto its start cell and act in its text.
    SelectCells(table, {2, 2}, {0, 0});
    table.MoveToTextStart(FALSE);
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(2, 2));
    EXPECT_EQ(table.GetCellAt(2, 2)->GetCaret().m_nIndex, 0);
    table.MoveToLineEnd(TRUE);
    EXPECT_TRUE(table.GetCellAt(2, 2)->HasSelection());
}

TEST(TableSelection, KeysStepOverMergedCells) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "ABBC/DBBE");
    SelectCells(table, {0, 0}, {0, 0});
    table.MoveRight(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 1));
    table.MoveRight(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 3));
    SelectCells(table, {1, 2}, {1, 2});
    table.MoveLeft(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 0));
    table.MoveUp(FALSE);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 0));
}

TEST(TableSelection, DoubleClicks) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "ABB/ACD");
    // On a cell: its text takes the click; the cell becomes the one selected cell.
    const CPoint inside = CentreOf(table, 1, 0);
    EXPECT_FALSE(table.OnLButtonDblClk(inside.x, inside.y));
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(0, 0));
    EXPECT_EQ(attrs.GetActiveText(), table.GetCellAt(0, 0));
    // On a strip: the row or column; anywhere else outside the grid nothing, but handled.
    EXPECT_TRUE(table.OnLButtonDblClk(50, 600));
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 2));
    EXPECT_TRUE(table.OnLButtonDblClk(1500, 50));
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 1));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 1));
    EXPECT_TRUE(table.OnLButtonDblClk(50, 50));
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 1));
}

/*
 * Checks that a table's slots, cells, borders and totals agree with one another, and sets up
 * selections and texts for the tests. CheckGrid reads the table through its getters and gathers
 * its findings in one string, so a test compares the result with an empty string and a failure
 * prints what was found. TypeInto ends with a layout, so a test can check the cells' boxes right
 * after it.
 */
#include "TableTestSupport.h"

#include "objects/items/PageAttributes.h"

#include <map>
#include <sstream>
#include <vector>

namespace vzxtest {

std::string CheckGrid(const CTableModel& table) {
    std::ostringstream problems;
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    // Returns at once, since the loops and edge lists below rely on counts in range.
    if (rows < 1 || rows > CTableModel::kMaxRows || columns < 1 ||
        columns > CTableModel::kMaxColumns)
        return "counts out of range";
    const std::vector<int> widths = table.GetColumnWidths();
    const std::vector<int> heights = table.GetRowHeights();
    // Running sums give the column edges: widths 100 and 200 give the margin, margin + 100 and
    // margin + 300. There is one edge more than columns, so m_nLastColumn + 1 is a valid index
    // even for the last column.
    std::vector<int> xs{CTableModel::kMargin};
    for (int w : widths)
        xs.push_back(xs.back() + w);
    std::vector<int> ys{CTableModel::kMargin};
    for (int h : heights)
        ys.push_back(ys.back() + h);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const CTableCell* cell = table.GetCellAt(r, c);
            if (!cell) {
                problems << "slot " << r << "," << c << " empty; ";
                continue;
            }
            if (r < cell->m_nFirstRow || r > cell->m_nLastRow || c < cell->m_nFirstColumn ||
                c > cell->m_nLastColumn)
                problems << "slot " << r << "," << c << " outside its cell's span; ";
            // The rest is checked once per cell, at its top-left slot.
            if (r != cell->m_nFirstRow || c != cell->m_nFirstColumn)
                continue;
            // Must come before the edge lookups, which would otherwise index past xs and ys.
            if (cell->m_nLastRow >= rows || cell->m_nLastColumn >= columns) {
                problems << "cell " << r << "," << c << " reaches outside the grid; ";
                continue;
            }
            for (int i = r; i <= cell->m_nLastRow; ++i)
                for (int j = c; j <= cell->m_nLastColumn; ++j)
                    if (table.GetCellAt(i, j) != cell)
                        problems << "slot " << i << "," << j << " not its cell's; ";
            if (cell->m_x != xs[c] || cell->m_x + cell->m_nWidth != xs[cell->m_nLastColumn + 1] ||
                cell->m_y != ys[r] || cell->m_y + cell->m_nHeight != ys[cell->m_nLastRow + 1])
                problems << "cell " << r << "," << c << " misplaced; ";
            // A cell 500 wide must have a text box 420 wide, starting 40 from its left edge.
            if (cell->m_nTextX != cell->m_x + 40 || cell->GetBoxWidth() != cell->m_nWidth - 80 ||
                cell->GetBoxHeight() != cell->m_nHeight - 80)
                problems << "cell " << r << "," << c << " text misplaced; ";
        }
    }
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j < columns; ++j)
            if (!table.GetHorzBorder(i, j))
                problems << "horizontal border " << i << "," << j << " missing; ";
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j <= columns; ++j)
            if (!table.GetVertBorder(i, j))
                problems << "vertical border " << i << "," << j << " missing; ";
    // The edge lists start with one margin, so only the far one is added.
    if (table.GetWidth() != xs.back() + CTableModel::kMargin ||
        table.GetHeight() != ys.back() + CTableModel::kMargin)
        problems << "totals " << table.GetWidth() << "x" << table.GetHeight();
    return problems.str();
}

void SelectCells(CTableModel& table, CCellPos start, CCellPos end) {
    table.SetSelection(start, end);
}

void TypeInto(CTableModel& table, int row, int column, std::u16string_view text) {
    CTableCell* cell = table.GetCellAt(row, column);
    // A string view need not end in a null character, which c_str() guarantees.
    const std::u16string s(text);
    cell->InsertText(s.c_str(), cell->GetCharFormat(), u"SimSun", u"Times New Roman");
    cell->SetCaret(cell->GetCaret());
    table.Relayout(FALSE);
}

std::u16string TextOf(const CTableCell* cell) {
    return std::u16string(cell->GetText(0, cell->GetCount()).Str());
}

} // namespace vzxtest

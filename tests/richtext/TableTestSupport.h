// Shared fixtures of the table tests: grids written as letters, a consistency check of a grid,
// and helpers for the selection and the cells' texts.
#pragma once

#include "TableGrid.h"
#include "TextTestSupport.h"

#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <string>
#include <string_view>

namespace vzxtest {

// A page set that counts its undo steps.
class CountingPageSet : public CPageSet {
public:
    void SaveUndo() override { ++m_nUndo; }
    int m_nUndo = 0;
};

// Empty when the grid holds together: every slot covered by a cell whose span holds it, each
// cell where the column widths and row heights put it, its text inside it, every border record
// present, and the totals taken from the bottom-right cell. Otherwise what is wrong.
std::string CheckGrid(const CTableModel& table);
void SelectCells(CTableModel& table, CCellPos start, CCellPos end);
// Types text at a cell's caret, collapses the selection there and lays the table out.
void TypeInto(CTableModel& table, int row, int column, std::u16string_view text);
std::u16string TextOf(const CTableCell* cell);

} // namespace vzxtest

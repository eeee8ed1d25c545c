// Table grids written as letters, for the table tests of every folder.
#pragma once

#include <string>
#include <string_view>

class CTableModel;

namespace vzxtest {

// A grid as rows of letters separated by '/': each cell takes the next letter at its first slot,
// so "AAB/AAC" is a cell over two rows and two columns beside two single cells.
std::string Grid(const CTableModel& table);
// Builds the grid of such a layout from 900 x 400 cells, merging as the import does.
void BuildGrid(CTableModel& table, std::string_view layout);

} // namespace vzxtest

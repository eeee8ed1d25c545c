/*
 * Translates between a table and its letter layout. Grid() tells cells apart by address, so slots
 * sharing one cell share a letter. BuildGrid() starts from single cells and works down the rows,
 * merging across before it joins a row to the one above.
 */
#include "TableGrid.h"

#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <map>
#include <vector>

namespace vzxtest {

std::string Grid(const CTableModel& table) {
    std::map<const CTableCell*, char> letters;
    std::string out;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        if (r)
            out += '/';
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            const CTableCell* cell = table.GetCellAt(r, c);
            if (!cell) {
                out += '.';
                continue;
            }
            const auto found = letters.find(cell);
            // The assignment's right side is evaluated first, so the size is read before the
            // insertion and the first cell gets 'A'.
            if (found == letters.end())
                out += letters[cell] = static_cast<char>('A' + letters.size());
            else
                out += found->second;
        }
    }
    return out;
}

void BuildGrid(CTableModel& table, std::string_view layout) {
    std::vector<std::string> rows;
    std::string row;
    for (char ch : layout) {
        if (ch == '/') {
            rows.push_back(row);
            row.clear();
        } else {
            row += ch;
        }
    }
    rows.push_back(row);
    // The first row sets the width, so every later row needs at least as many letters.
    const int columns = static_cast<int>(rows[0].size());
    table.Build(static_cast<int>(rows.size()), columns, nullptr);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // A 1 marks a slot with the same letter as its left neighbour: "AAB" gives 0, 1, 0.
        std::string flags(static_cast<size_t>(columns), '\0');
        for (int c = 1; c < columns; ++c)
            flags[c] = rows[r][c] == rows[r][c - 1] ? 1 : 0;
        table.MergeRowByFlags(r, flags.data());
        for (int c = 0; c < columns; ++c) {
            // Only a segment's first slot is joined upwards: in "AAB/AAC" that is row 1, column 0,
            // while column 1 is passed over.
            const bool segmentStart = c == 0 || rows[r][c] != rows[r][c - 1];
            if (r > 0 && segmentStart && rows[r - 1][c] == rows[r][c])
                table.ImportCell(r, c, 1, 32, TRUE);
        }
    }
}

} // namespace vzxtest

// RTF of a table: the faces and colours of its cells for the export's tables, and the grid as
// RTF table rows with every cell's text.
#include "richtext/tables/TableModel.h"

#include "richtext/text/TableCell.h"

#include <algorithm>

namespace {

const char* VerticalAlignmentWord(BYTE alignment) {
    switch (alignment) {
    case 16:
        return "\\clvertalt \n";
    case 32:
        return "\\clvertalc \n";
    case 64:
        return "\\clvertalb \n";
    default:
        return "";
    }
}

// The definition of one cell in its row: merge, alignment, borders and right edge.
void WriteCellDefinition(FILE* file, const CTableCell* cell, int row, long long* edge) {
    if (cell->m_nFirstRow != cell->m_nLastRow)
        std::fputs(row == cell->m_nFirstRow ? "\\clvmgf \n" : "\\clvmrg \n", file);
    std::fputs(VerticalAlignmentWord(cell->m_nVAlign), file);
    // Every cell has single borders: the table's own border records are not written.
    std::fputs("\\clbrdrt\\brdrs\\brdrw10 \n\\clbrdrl\\brdrs\\brdrw10 \n"
               "\\clbrdrb\\brdrs\\brdrw10 \n\\clbrdrr\\brdrs\\brdrw10 \n",
               file);
    *edge += cell->m_nWidth;
    std::fprintf(file, "\\cellx%lld\n", *edge);
}

// Every cell once, at its last slot, row by row.
template <typename Visit>
void ForEachCellOnce(const CTableModel& table, Visit visit) {
    for (int i = 0; i < table.GetRowCount(); ++i) {
        for (int j = 0; j < table.GetColumnCount(); ++j) {
            CTableCell* cell = table.GetCellAt(i, j);
            if (cell && cell->m_nLastRow == i && cell->m_nLastColumn == j)
                visit(cell);
        }
    }
}

} // namespace

void CTableModel::CollectRtfFonts(CRtfFontTable* fonts) {
    ForEachCellOnce(*this, [fonts](CTableCell* cell) { cell->CollectRtfFonts(fonts); });
}

void CTableModel::CollectRtfColors(CRtfColorTable* colors) {
    ForEachCellOnce(*this, [colors](CTableCell* cell) { cell->CollectRtfColors(colors); });
}

BOOL CTableModel::WriteRtf(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors) {
    return WriteRtfCells(file, fonts, colors, CCellPos(0, 0),
                         CCellPos(m_nRows - 1, m_nColumns - 1));
}

BOOL CTableModel::WriteRtfCells(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors,
                                const CCellPos& topLeft, const CCellPos& bottomRight) {
    if (m_nRows <= 0 || m_nColumns <= 0)
        return TRUE;
    const CCellPos first = ClampToGrid(topLeft);
    const CCellPos last = ClampToGrid(bottomRight);
    BOOL complete = TRUE;
    for (int i = first.m_nRow; i <= last.m_nRow; ++i) {
        // The cells met in this row: those whose first column lies in the range.
        std::vector<CTableCell*> cells;
        for (int j = first.m_nColumn; j <= last.m_nColumn; ++j) {
            CTableCell* cell = GetCellAt(i, j);
            if (cell && cell->m_nFirstColumn == j)
                cells.push_back(cell);
        }
        std::fputs("\\trowd \n", file);
        long long edge = 0;
        for (const CTableCell* cell : cells)
            WriteCellDefinition(file, cell, i, &edge);
        std::fputs("\\pard\\qj\\li0\\ri0\\nowidctlpar\\intbl\\aspalpha\\aspnum\\faauto"
                   "\\adjustright\\rin0\\lin0\n{\n",
                   file);
        for (CTableCell* cell : cells) {
            // A cell continued from a row above has its text there.
            if (cell->m_nFirstRow == i)
                complete &= cell->WriteRtf(file, fonts, colors);
            else
                std::fputs("\\cell\n", file);
        }
        std::fputs("}\n\\row\n", file);
    }
    std::fputs("\\pard \\qj \\li0\\ri0\\nowidctlpar\\aspalpha\\aspnum\\faauto\\adjustright"
               "\\rin0\\lin0\\itap0 \n{\\par}",
               file);
    return complete;
}

// CTableAxis: the grid of a table seen along its rows or along its columns. Rows and columns
// are inserted, deleted, collapsed, split and resized by the same steps with the two
// directions exchanged; each such step is written once against this view.
//
// "Along" counts units in the axis's direction (rows, or columns), "across" the other one.
// Lines are the grid lines between the units along the axis (horizontal lines for rows,
// indexed 0..count by the unit they lie above); sides are the segments that run along the
// axis beside each unit (the vertical segments of a row).
#pragma once

#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

class CTableAxis {
public:
    CTableAxis(CTableModel& table, bool rows) : m_table(table), m_bRows(rows) {}

    int& Count() const { return m_bRows ? m_table.m_nRows : m_table.m_nColumns; }
    // At most 60 rows, 40 columns.
    int Limit() const { return m_bRows ? CTableModel::kMaxRows : CTableModel::kMaxColumns; }
    int CrossCount() const { return m_bRows ? m_table.m_nColumns : m_table.m_nRows; }
    CTableCell*& Slot(int along, int across) const {
        return m_bRows ? m_table.Slot(along, across) : m_table.Slot(across, along);
    }
    std::unique_ptr<CTableBorder>& Line(int line, int across) const {
        return m_bRows ? m_table.Horz(line, across) : m_table.Vert(across, line);
    }
    std::unique_ptr<CTableBorder>& Side(int along, int line) const {
        return m_bRows ? m_table.Vert(along, line) : m_table.Horz(line, along);
    }

    // A cell's span, position and size in the axis's direction, and across it.
    int& First(CTableCell* cell) const {
        return m_bRows ? cell->m_nFirstRow : cell->m_nFirstColumn;
    }
    int& Last(CTableCell* cell) const { return m_bRows ? cell->m_nLastRow : cell->m_nLastColumn; }
    int& CrossFirst(CTableCell* cell) const {
        return m_bRows ? cell->m_nFirstColumn : cell->m_nFirstRow;
    }
    int& CrossLast(CTableCell* cell) const {
        return m_bRows ? cell->m_nLastColumn : cell->m_nLastRow;
    }
    int Pos(const CTableCell* cell) const { return m_bRows ? cell->m_y : cell->m_x; }
    int Size(const CTableCell* cell) const { return m_bRows ? cell->m_nHeight : cell->m_nWidth; }
    int End(const CTableCell* cell) const { return Pos(cell) + Size(cell); }
    int CrossPos(const CTableCell* cell) const { return m_bRows ? cell->m_x : cell->m_y; }
    int CrossSize(const CTableCell* cell) const {
        return m_bRows ? cell->m_nWidth : cell->m_nHeight;
    }
    // The cell's least size along the axis: its text (height) or widest element (width).
    int Needed(const CTableCell* cell) const {
        return m_bRows ? cell->GetTextSize().cy : cell->GetMinContentSize().cx;
    }

    void MoveBy(CTableCell* cell, int delta) const {
        if (m_bRows)
            cell->SetPosition(cell->m_x, cell->m_y + delta);
        else
            cell->SetPosition(cell->m_x + delta, cell->m_y);
    }
    void ResizeTo(CTableCell* cell, int size) const {
        if (m_bRows)
            cell->SetSize(cell->m_nWidth, size);
        else
            cell->SetSize(size, cell->m_nHeight);
    }
    void ResizeBy(CTableCell* cell, int delta) const { ResizeTo(cell, Size(cell) + delta); }

    // Row heights (column widths), and the other direction's.
    std::vector<int> Sizes() const {
        return m_bRows ? m_table.GetRowHeights() : m_table.GetColumnWidths();
    }
    std::vector<int> CrossSizes() const {
        return m_bRows ? m_table.GetColumnWidths() : m_table.GetRowHeights();
    }
    // A new row is 400 high, a new column 900 wide; a part made by a split at least 400
    // (290).
    int DefaultSize() const {
        return m_bRows ? CTableModel::kDefaultRowHeight : CTableModel::kDefaultColumnWidth;
    }
    int MinSplitSize() const {
        return m_bRows ? CTableModel::kMinSplitHeight : CTableModel::kMinSplitWidth;
    }

    CTableCell* NewCell(int first, int crossFirst, int last, int crossLast, int pos, int crossPos,
                        int size, int crossSize) const {
        return m_bRows ? m_table.NewCell(first, crossFirst, last, crossLast, crossPos, pos,
                                         crossSize, size)
                       : m_table.NewCell(crossFirst, first, crossLast, last, pos, crossPos, size,
                                         crossSize);
    }
    int Along(const CCellPos& position) const {
        return m_bRows ? position.m_nRow : position.m_nColumn;
    }
    // Of two values, the one that belongs to the axis's direction.
    int Pick(int forRows, int forColumns) const { return m_bRows ? forRows : forColumns; }
    void SetAlong(CCellPos* position, int along) const {
        (m_bRows ? position->m_nRow : position->m_nColumn) = along;
    }
    CCellPos Position(int along, int across) const {
        return m_bRows ? CCellPos(along, across) : CCellPos(across, along);
    }
    // Fits every cell to its text at its last slot, for the units from..count-1.
    void FitFrom(int from) const {
        for (int i = from; i < Count(); ++i) {
            for (int j = 0; j < CrossCount(); ++j) {
                CTableCell* cell = Slot(i, j);
                if (Last(cell) == i && CrossLast(cell) == j) {
                    const CCellPos at = Position(i, j);
                    m_table.FitCellToText(at.m_nRow, at.m_nColumn, FALSE);
                }
            }
        }
    }

private:
    CTableModel& m_table;
    bool m_bRows;
};

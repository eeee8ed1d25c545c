// Table layout and drawing: a cell whose text needs more room widens its whole column or makes
// its whole row taller, moving everything right of or below it. Each pass resets the cells'
// adjusted flags and touches a cell (which may sit in many slots) only while its flag is 0.
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

void CTableModel::ResetAdjustFlags(int value) {
    SetAdjustFlags(value, 0, 0, m_nRows, m_nColumns);
}

void CTableModel::SetAdjustFlags(int value, int firstRow, int firstColumn, int rowEnd,
                                 int columnEnd) {
    for (int r = firstRow; r < rowEnd; ++r)
        for (int c = firstColumn; c < columnEnd; ++c)
            if (CTableCell* cell = GetCellAt(r, c))
                cell->m_bAdjusted = value;
}

void CTableModel::FitCellToText(int row, int column, BOOL force) {
    CTableCell* cell = GetCellAt(row, column);
    if (!cell)
        return;
    cell->Layout(1);
    const int minWidth = cell->GetMinContentSize().cx + kTextClearance;
    if (cell->m_nWidth < minWidth)
        WidenColumn(cell->m_nWidth, minWidth, row, column);
    const int textHeight = cell->GetTextSize().cy + kTextClearance;
    if (cell->m_nHeight < textHeight || force)
        ResizeRowBy(cell->m_nHeight, textHeight, row);
    UpdateSize();
}

void CTableModel::FitCellToTextAt(const CCellPos& position) {
    FitCellToText(position.m_nRow, position.m_nColumn, FALSE);
}

void CTableModel::WidenColumn(int oldWidth, int newWidth, int row, int column) {
    static_cast<void>(row);
    const int delta = newWidth - oldWidth;
    ResetAdjustFlags(0);
    for (int i = 0; i < m_nRows; ++i) {
        CTableCell* cell = Slot(i, column);
        if (!cell->m_bAdjusted) {
            cell->m_bAdjusted = 1;
            cell->SetSize(cell->m_nWidth + delta, cell->m_nHeight);
        }
        cell->SetPosition(cell->m_x, cell->m_y);
        for (int j = column + 1; j < m_nColumns; ++j) {
            CTableCell* right = Slot(i, j);
            if (!right->m_bAdjusted) {
                right->m_bAdjusted = 1;
                right->SetPosition(right->m_x + delta, right->m_y);
            }
        }
    }
}

void CTableModel::ResizeRowBy(int oldHeight, int newHeight, int row) {
    const int delta = newHeight - oldHeight;
    ResetAdjustFlags(0);
    for (int j = 0; j < m_nColumns; ++j) {
        CTableCell* cell = Slot(row, j);
        if (cell->m_bAdjusted)
            continue;
        cell->m_bAdjusted = 1;
        if (cell->m_nHeight + delta < 0)
            return;
    }
    ResetAdjustFlags(0);
    for (int j = 0; j < m_nColumns; ++j) {
        CTableCell* cell = Slot(row, j);
        if (!cell->m_bAdjusted) {
            cell->m_bAdjusted = 1;
            cell->SetSize(cell->m_nWidth, cell->m_nHeight + delta);
        }
        cell->SetPosition(cell->m_x, cell->m_y);
    }
    for (int i = row + 1; i < m_nRows; ++i) {
        for (int j = 0; j < m_nColumns; ++j) {
            CTableCell* below = Slot(i, j);
            if (!below->m_bAdjusted) {
                below->m_bAdjusted = 1;
                below->SetPosition(below->m_x, below->m_y + delta);
            }
        }
    }
}

void CTableModel::GrowRowToText(int target, int line) {
    if (line < 1 || line > m_nRows)
        return;
    const std::vector<int> heights = GetRowHeights();
    int edge = kMargin;
    for (int r = 0; r < line; ++r)
        edge += heights[r];
    int delta = target - edge;
    if (delta < 0) {
        for (int j = 0; j < m_nColumns; ++j) {
            const CTableCell* cell = Slot(line - 1, j);
            const int needed = cell->GetTextSize().cy + kTextClearance - cell->m_nHeight;
            if (delta < needed)
                delta = needed;
        }
    }
    if (delta > 0) {
        ResetAdjustFlags(0);
        for (int j = 0; j < m_nColumns; ++j) {
            CTableCell* cell = Slot(line - 1, j);
            if (!cell->m_bAdjusted) {
                cell->m_bAdjusted = 1;
                cell->SetSize(cell->m_nWidth, cell->m_nHeight + delta);
            }
            for (int i = line; i < m_nRows; ++i) {
                CTableCell* below = Slot(i, j);
                if (!below->m_bAdjusted) {
                    below->m_bAdjusted = 1;
                    below->SetPosition(below->m_x, below->m_y + delta);
                }
            }
        }
    }
    UpdateSize();
}

void CTableModel::Relayout(BOOL force) {
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            const CTableCell* cell = Slot(r, c);
            if (cell->m_nFirstRow == r && cell->m_nFirstColumn == c)
                FitCellToText(r, c, force);
        }
    }
    for (int line = 1; line <= m_nRows; ++line)
        GrowRowToText(0, line);
    UpdateSize();
}

// ---- Drawing -------------------------------------------------------------------------------

void CTableModel::Draw(CDC* dc, double scale, int originX, int originY, int mode,
                       CTextMeasure* measure) {
    const std::vector<int> widths = GetColumnWidths();
    const std::vector<int> heights = GetRowHeights();
    int y = kGridOrigin;
    for (int i = 0; i < m_nRows; ++i) {
        int x = kGridOrigin;
        for (int j = 0; j < m_nColumns; ++j) {
            CTableCell* cell = Slot(i, j);
            const int w = widths[j];
            const int h = heights[i];
            if (cell->m_nFirstRow == i && cell->m_nFirstColumn == j)
                cell->Draw(dc, scale, originX, originY, mode, measure);
            if (cell->m_nFirstRow == i)
                DrawBorderSegment(dc, scale, x, y, x + w, y, GetHorzBorder(i, j), originX, originY);
            if (i == m_nRows - 1)
                DrawBorderSegment(dc, scale, x, y + h, x + w, y + h, GetHorzBorder(m_nRows, j),
                                  originX, originY);
            if (cell->m_nFirstColumn == j)
                DrawBorderSegment(dc, scale, x, y, x, y + h, GetVertBorder(i, j), originX, originY);
            if (j == m_nColumns - 1)
                DrawBorderSegment(dc, scale, x + w, y, x + w, y + h, GetVertBorder(i, m_nColumns),
                                  originX, originY);
            x += w;
        }
        y += heights[i];
    }
}

void CTableModel::DrawBorderSegment(CDC* dc, double scale, int x1, int y1, int x2, int y2,
                                    const CTableBorder* border, int originX, int originY) {
    if (!border || border->m_nStyle == CTableBorder::kStyleNone)
        return;
    CPenSelector pen(dc, scale, static_cast<WORD>(border->m_nStyle), border->m_crColor);
    dc->MoveTo(originX + TwipsToPixels(dc, scale, x1), originY + TwipsToPixels(dc, scale, y1));
    dc->LineTo(originX + TwipsToPixels(dc, scale, x2), originY + TwipsToPixels(dc, scale, y2));
    pen.Restore(dc);
}

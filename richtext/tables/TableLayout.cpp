// Table layout and drawing: a cell whose text needs more room widens its whole column or makes
// its whole row taller, moving everything right of or below it. Each pass resets the cells'
// adjusted flags and touches a cell (which may sit in many slots) only while its flag is 0.
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    FitLaidOutCell(cell, row, column, force);
}

void CTableModel::FitLaidOutCell(CTableCell* cell, int row, int column, BOOL force) {
    FitCellSize(cell, row, column, force);
    UpdateSize();
}

void CTableModel::FitCellSize(CTableCell* cell, int row, int column, BOOL force) {
    const int minWidth = cell->GetMinContentSize().cx + kTextClearance;
    if (cell->m_nWidth < minWidth)
        WidenColumn(cell->m_nWidth, minWidth, row, column);
    const int textHeight = cell->GetTextSize().cy + kTextClearance;
    if (cell->m_nHeight < textHeight || force)
        ResizeRowBy(cell->m_nHeight, textHeight, row);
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
    // A row that keeps its height moves nothing; the cells of a forced relayout each come here,
    // so the pass stays linear when the rows already fit. Only the cells from the row down are
    // visited, so only their flags are reset.
    if (delta == 0)
        return;
    SetAdjustFlags(0, row, 0, m_nRows, m_nColumns);
    for (int j = 0; j < m_nColumns; ++j) {
        CTableCell* cell = Slot(row, j);
        if (cell->m_bAdjusted)
            continue;
        cell->m_bAdjusted = 1;
        if (cell->m_nHeight + delta < 0)
            return;
    }
    SetAdjustFlags(0, row, 0, m_nRows, m_nColumns);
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
    int delta = target - RowsBottom(line);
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

// The rows' heights summed from the margin on, as GetRowHeights gives them: the bottom of the
// last row above line in which a cell ends, or the margin when there is none.
int CTableModel::RowsBottom(int line) const {
    for (int r = line - 1; r >= 0; --r) {
        for (int c = 0; c < m_nColumns; ++c) {
            const CTableCell* cell = m_cells[SlotIndex(r, c)];
            if (cell->m_nLastRow == r)
                return cell->m_y + cell->m_nHeight;
        }
    }
    return kMargin;
}

void CTableModel::Relayout(BOOL force) {
    FitCells(nullptr, force);
}

void CTableModel::RelayoutEditedCell(CTableCell* edited, BOOL force) {
    // A cell that is not this table's lays nothing out by itself: every cell is laid out.
    const bool own = edited && GetCellAt(edited->m_nFirstRow, edited->m_nFirstColumn) == edited;
    if (own && FitEditedCell(edited, force))
        return;
    FitCells(own ? edited : nullptr, force);
    if (own)
        NoteFit();
}

// The whole fit visits every cell in order. When every cell but the edited one fits and the
// edited one needs no wider column (which would lay out the column's cells again, whose new
// heights then depend on the order of the visits), each visit of another cell changes nothing:
// without force only the edited cell's row can grow. With force every row is set to the text
// of its cells one after the other and then grown to its highest text, which for a grid
// without merged cells leaves each row as high as its highest text: rows that were so stay,
// and the edited cell's row (the only one that may be higher) is set to its highest text.
bool CTableModel::FitEditedCell(CTableCell* cell, BOOL force) {
    const int row = cell->m_nFirstRow;
    if (!m_bFitted ||
        (force && !(m_bRowsAtText && (m_nRowAboveText < 0 || m_nRowAboveText == row))))
        return false;
    cell->Layout(1);
    if (cell->m_nWidth < cell->GetMinContentSize().cx + kTextClearance)
        return false;
    if (force) {
        const int target = RowTextHeight(row);
        if (cell->m_nHeight != target)
            ResizeRowBy(cell->m_nHeight, target, row);
        m_nRowAboveText = -1;
    } else {
        FitCellSize(cell, row, cell->m_nFirstColumn, FALSE);
        if (m_bRowsAtText && cell->m_nHeight != RowTextHeight(row)) {
            m_bRowsAtText = m_nRowAboveText < 0 || m_nRowAboveText == row;
            m_nRowAboveText = row;
        }
    }
    UpdateSize();
    return true;
}

int CTableModel::RowTextHeight(int row) const {
    int height = 0;
    for (int c = 0; c < m_nColumns; ++c)
        height = std::max(height, GetCellAt(row, c)->GetTextSize().cy + kTextClearance);
    return height;
}

void CTableModel::NoteFit() {
    m_bFitted = true;
    m_bRowsAtText = m_ownedCells.size() == static_cast<size_t>(m_nRows) * m_nColumns;
    m_nRowAboveText = -1;
    for (const auto& cell : m_ownedCells) {
        m_bFitted = m_bFitted && cell->m_nWidth >= cell->GetMinContentSize().cx + kTextClearance &&
                    cell->m_nHeight >= cell->GetTextSize().cy + kTextClearance;
    }
    for (int r = 0; m_bRowsAtText && r < m_nRows; ++r)
        m_bRowsAtText = GetCellAt(r, 0)->m_nHeight == RowTextHeight(r);
    m_bRowsAtText = m_bRowsAtText && m_bFitted;
}

// Without a cell named every cell is laid out again; with one only that cell is, the others
// being laid out already (a cell that widening or heightening resizes is laid out by its
// resize). The fits read no total size: it is taken once at the end.
void CTableModel::FitCells(CTableCell* edited, BOOL force) {
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            CTableCell* cell = Slot(r, c);
            if (cell->m_nFirstRow != r || cell->m_nFirstColumn != c)
                continue;
            if (!edited || cell == edited)
                cell->Layout(1);
            FitCellSize(cell, r, c, force);
        }
    }
    for (int line = 1; line <= m_nRows; ++line)
        GrowRowToText(0, line);
    UpdateSize();
}

// ---- Drawing -------------------------------------------------------------------------------

namespace {

// The slots [first, end) along one axis whose pixels (with a margin for pens and letters that
// reach past a cell's edge) meet low..high; sizes in twips from the grid origin.
std::pair<int, int> SlotsMeeting(CDC* dc, double scale, int origin, const std::vector<int>& sizes,
                                 int low, int high) {
    constexpr int kMargin = 8;
    const int count = static_cast<int>(sizes.size());
    int first = count;
    int end = 0;
    int at = CTableModel::kGridOrigin;
    for (int k = 0; k < count; ++k) {
        const int from = origin + TwipsToPixels(dc, scale, at) - kMargin;
        at += sizes[k];
        const int to = origin + TwipsToPixels(dc, scale, at) + kMargin;
        if (to < low || from >= high)
            continue;
        first = std::min(first, k);
        end = k + 1;
    }
    return {first, end};
}

} // namespace

void CTableModel::Draw(CDC* dc, double scale, int originX, int originY, int mode,
                       CTextMeasure* measure) {
    CRect clip;
    dc->GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    const std::vector<int> widths = GetColumnWidths();
    const std::vector<int> heights = GetRowHeights();
    // Only the slots that meet the clip are drawn; a merged cell that starts before them is
    // drawn from the first of its slots that does.
    const auto [firstRow, rowEnd] =
        SlotsMeeting(dc, scale, originY, heights, clip.top, clip.bottom);
    const auto [firstColumn, columnEnd] =
        SlotsMeeting(dc, scale, originX, widths, clip.left, clip.right);
    int y = kGridOrigin;
    for (int i = 0; i < firstRow; ++i)
        y += heights[i];
    int left = kGridOrigin;
    for (int j = 0; j < firstColumn; ++j)
        left += widths[j];
    for (int i = firstRow; i < rowEnd; ++i) {
        int x = left;
        const int h = heights[i];
        for (int j = firstColumn; j < columnEnd; ++j) {
            CTableCell* cell = Slot(i, j);
            const int w = widths[j];
            if (std::max(cell->m_nFirstRow, firstRow) == i &&
                std::max(cell->m_nFirstColumn, firstColumn) == j)
                cell->Draw(dc, scale, originX, originY, mode, measure);
            DrawSlotBorders(dc, scale, i, j, CRect(x, y, x + w, y + h), originX, originY);
            x += w;
        }
        y += h;
    }
}

void CTableModel::DrawSlotBorders(CDC* dc, double scale, int i, int j, const CRect& slot,
                                  int originX, int originY) {
    const CTableCell* cell = Slot(i, j);
    if (cell->m_nFirstRow == i)
        DrawBorderSegment(dc, scale, slot.left, slot.top, slot.right, slot.top, GetHorzBorder(i, j),
                          originX, originY);
    if (i == m_nRows - 1)
        DrawBorderSegment(dc, scale, slot.left, slot.bottom, slot.right, slot.bottom,
                          GetHorzBorder(m_nRows, j), originX, originY);
    if (cell->m_nFirstColumn == j)
        DrawBorderSegment(dc, scale, slot.left, slot.top, slot.left, slot.bottom,
                          GetVertBorder(i, j), originX, originY);
    if (j == m_nColumns - 1)
        DrawBorderSegment(dc, scale, slot.right, slot.top, slot.right, slot.bottom,
                          GetVertBorder(i, m_nColumns), originX, originY);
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

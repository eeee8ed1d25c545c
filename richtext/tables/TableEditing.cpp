// Structural edits of the grid at the current cell: inserting a row below or a column right of
// it, deleting its row or column, and merging the selection rectangle into one cell. After a
// deletion or a merge the grid drops rows and columns that no cell boundary separates any more.
#include "objects/items/PageAttributes.h"
#include "richtext/tables/TableAxis.h"
#include "richtext/text/TableCell.h"

// ---- Insertion -----------------------------------------------------------------------------
// A row below (a column right of) the current one: the cells after it move on by the new
// unit's size, cells spanning across it grow, and the new unit's cells are made where no cell
// spans it. Told for rows; columns are the same along the other axis.

BOOL CTableModel::InsertRow() {
    return InsertAlong(Rows());
}

BOOL CTableModel::InsertColumn() {
    return InsertAlong(Columns());
}

BOOL CTableModel::InsertAlong(const CTableAxis& axis) {
    // The new row's lower line lies two lines beyond the current count.
    if (axis.Count() + 1 >= axis.Limit())
        return FALSE;
    const int r = axis.Along(GetSelectionStart());
    const int count = axis.Count();
    const int across = axis.CrossCount();
    const int added = axis.DefaultSize();
    int top = kMargin;
    for (int c = 0; c < across; ++c) {
        CTableCell* cell = axis.Slot(r, c);
        if (axis.Last(cell) == r) {
            top = axis.End(cell);
            break;
        }
    }
    const std::vector<int> sizes = axis.CrossSizes();
    for (int i = count - 1; i > r; --i) {
        for (int c = 0; c < across; ++c) {
            CTableCell* cell = axis.Slot(i, c);
            axis.Slot(i + 1, c) = cell;
            if (axis.Last(cell) != i || axis.CrossFirst(cell) != c)
                continue;
            if (axis.First(cell) > r) {
                axis.MoveBy(cell, added);
                ++axis.First(cell);
            } else {
                axis.ResizeBy(cell, added);
            }
            ++axis.Last(cell);
        }
    }
    int x = kMargin;
    for (int c = 0; c < across; ++c) {
        CTableCell* below = axis.Slot(r + 1, c);
        if (r + 1 >= count || axis.First(below) == r + 2)
            axis.Slot(r + 1, c) = axis.NewCell(r + 1, c, r + 1, c, top, x, added, sizes[c]);
        x += sizes[c];
    }
    for (int i = count; i >= r + 2; --i)
        for (int j = 0; j < across; ++j)
            axis.Line(i + 1, j) = std::move(axis.Line(i, j));
    for (int i = count - 1; i >= r + 1; --i)
        for (int j = 0; j <= across; ++j)
            axis.Side(i + 1, j) = std::move(axis.Side(i, j));
    for (int j = 0; j < across; ++j)
        axis.Line(r + 2, j) = std::make_unique<CTableBorder>(*axis.Line(r + 1, j));
    for (int j = 0; j <= across; ++j)
        axis.Side(r + 1, j) = std::make_unique<CTableBorder>(*axis.Side(r, j));
    ++axis.Count();
    axis.FitFrom(r + 1);
    return TRUE;
}

// ---- Deletion ------------------------------------------------------------------------------
// The current row (column) goes: a cell only in it is deleted, a cell spanning it loses its
// size, the cells after it move back; then rows and columns that no boundary separates any
// more collapse.

BOOL CTableModel::DeleteRows() {
    return DeleteAlong(Rows());
}

BOOL CTableModel::DeleteColumns() {
    return DeleteAlong(Columns());
}

BOOL CTableModel::DeleteAlong(const CTableAxis& axis) {
    if (axis.Count() < 2)
        return FALSE;
    CCellPos current = GetSelectionStart();
    const int r = axis.Along(current);
    const int across = axis.CrossCount();
    const int h = axis.Sizes()[static_cast<size_t>(r)];
    ResetAdjustFlags(0);
    std::vector<CTableCell*> gone;
    for (int i = 0; i < across; ++i) {
        CTableCell* cell = axis.Slot(r, i);
        if (cell->m_bAdjusted)
            continue;
        cell->m_bAdjusted = 1;
        if (axis.First(cell) == r && axis.Last(cell) == r) {
            gone.push_back(cell);
        } else {
            --axis.Last(cell);
            axis.ResizeBy(cell, -h);
        }
    }
    const int count = axis.Count();
    for (int i = 0; i < across; ++i) {
        for (int j = r; j < count - 1; ++j) {
            CTableCell* cell = axis.Slot(j + 1, i);
            axis.Slot(j, i) = cell;
            if (cell->m_bAdjusted)
                continue;
            cell->m_bAdjusted = 1;
            --axis.First(cell);
            --axis.Last(cell);
            axis.MoveBy(cell, -h);
        }
        axis.Slot(count - 1, i) = nullptr;
    }
    for (CTableCell* cell : gone)
        DeleteCell(cell);
    for (int j = 0; j < across; ++j) {
        for (int line = r + 1; line < count; ++line)
            axis.Line(line, j) = std::move(axis.Line(line + 1, j));
        axis.Line(count, j).reset();
    }
    for (int j = 0; j <= across; ++j) {
        for (int i = r; i < count - 1; ++i)
            axis.Side(i, j) = std::move(axis.Side(i + 1, j));
        axis.Side(count - 1, j).reset();
    }
    --axis.Count();
    if (r == axis.Count())
        axis.SetAlong(&current, r - 1);
    axis.FitFrom(axis.Along(current));
    Collapse(Columns());
    Collapse(Rows());
    current = ClampToGrid(current);
    SetSelection(current, current);
    UpdateFocusCell();
    Relayout(FALSE);
    return TRUE;
}

// ---- Collapse ------------------------------------------------------------------------------
// Columns n..m that every row crosses inside one cell become the single column n (rows
// likewise); the cells keep their rectangles, only the indexes, slots and border records move.

void CTableModel::Collapse(const CTableAxis& axis) {
    for (int e = 0; e < axis.Count(); ++e) {
        const int count = axis.Count();
        const int across = axis.CrossCount();
        int n = 0;
        int m = count - 1;
        for (int r = 0; r < across; ++r) {
            n = std::max(n, axis.First(axis.Slot(e, r)));
            m = std::min(m, axis.Last(axis.Slot(e, r)));
        }
        const int d = m - n;
        if (d <= 0)
            continue;
        ResetAdjustFlags(0);
        for (int r = 0; r < across; ++r) {
            for (int j = n; j < count; ++j) {
                CTableCell* cell = axis.Slot(j, r);
                if (cell->m_bAdjusted)
                    continue;
                cell->m_bAdjusted = 1;
                if (axis.First(cell) > n)
                    axis.First(cell) -= d;
                if (axis.Last(cell) > n)
                    axis.Last(cell) -= d;
            }
            for (int j = m; j < count; ++j)
                axis.Slot(j - d, r) = axis.Slot(j, r);
            for (int j = count - d; j < count; ++j)
                axis.Slot(j, r) = nullptr;
            for (int line = m + 1; line <= count; ++line)
                axis.Line(line - d, r) = std::move(axis.Line(line, r));
            for (int line = count - d + 1; line <= count; ++line)
                axis.Line(line, r).reset();
        }
        for (int i = 0; i <= across; ++i) {
            for (int j = m; j < count; ++j)
                axis.Side(j - d, i) = std::move(axis.Side(j, i));
            for (int j = count - d; j < count; ++j)
                axis.Side(j, i).reset();
        }
        axis.Count() -= d;
    }
}

// ---- Merging -------------------------------------------------------------------------------

BOOL CTableModel::CanMergeCells() const {
    if (IsSingleCellSelected())
        return FALSE;
    CCellPos tl;
    CCellPos br;
    GetSelectionRect(&tl, &br);
    for (int r = tl.m_nRow; r <= br.m_nRow; ++r) {
        for (int c = tl.m_nColumn; c <= br.m_nColumn; ++c) {
            const CTableCell* cell = GetCellAt(r, c);
            if (cell->m_nFirstRow < tl.m_nRow || cell->m_nLastRow > br.m_nRow ||
                cell->m_nFirstColumn < tl.m_nColumn || cell->m_nLastColumn > br.m_nColumn)
                return FALSE;
        }
    }
    const bool wholeTable = tl == CCellPos(0, 0) && br == CCellPos(m_nRows - 1, m_nColumns - 1);
    return !wholeTable;
}

BOOL CTableModel::MergeCells() {
    // A rectangle that cuts through a merged cell would leave cells that are no rectangles.
    if (!CanMergeCells())
        return FALSE;
    CCellPos tl;
    CCellPos br;
    GetSelectionRect(&tl, &br);
    CTableCell* keep = Slot(tl.m_nRow, tl.m_nColumn);
    const CTableCell* last = Slot(br.m_nRow, br.m_nColumn);
    SetCellSpan(keep, tl.m_nRow, tl.m_nColumn, br.m_nRow, br.m_nColumn);
    keep->SetSize(last->m_x + last->m_nWidth - keep->m_x, last->m_y + last->m_nHeight - keep->m_y);
    ResetAdjustFlags(0);
    keep->m_bAdjusted = 1;
    for (int r = tl.m_nRow; r <= br.m_nRow; ++r) {
        for (int c = tl.m_nColumn; c <= br.m_nColumn; ++c) {
            CTableCell* cell = Slot(r, c);
            if (cell->m_bAdjusted)
                continue;
            keep->AppendContentOf(cell);
            for (int i = cell->m_nFirstRow; i <= cell->m_nLastRow; ++i)
                for (int j = cell->m_nFirstColumn; j <= cell->m_nLastColumn; ++j)
                    Slot(i, j) = keep;
            DeleteCell(cell);
        }
    }
    FitCellToTextAt(tl);
    SetSelection(tl, tl);
    UpdateFocusCell();
    keep->SetCaret(keep->GetStartPosition());
    Collapse(Columns());
    Collapse(Rows());
    // The collapse renumbers columns and rows; the selection follows the merged cell.
    const CCellPos merged(keep->m_nFirstRow, keep->m_nFirstColumn);
    SetSelection(merged, merged);
    Relayout(FALSE);
    return TRUE;
}

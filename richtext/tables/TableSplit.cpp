// Splitting the current cell into rows x columns parts. Along a span of several rows (columns)
// the cell is divided on the grid lines it covers; a cell one row high (one column wide) gets
// new grid rows (columns), and the cells of other rows (columns) that cover it grow across
// them. The cell keeps the top-left part and its text; the other parts are new empty cells.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "richtext/tables/TableAxis.h"
#include "richtext/text/TableCell.h"

#include <algorithm>
#include <numeric>

BOOL CTableModel::CanSplitCell() const {
    if (!IsSingleCellSelected())
        return FALSE;
    return !(m_nRows + 1 > kMaxRows - 1 && m_nColumns + 1 > kMaxColumns - 1);
}

std::vector<WORD> CTableModel::GetSplitCounts(int span, int limit) {
    std::vector<WORD> counts;
    if (span <= 1) {
        for (int n = 1; n <= limit; ++n)
            counts.push_back(static_cast<WORD>(n));
        return counts;
    }
    for (int n = 1; n <= span; ++n)
        if (span % n == 0)
            counts.push_back(static_cast<WORD>(n));
    return counts;
}

void CTableModel::OnSplitCell() {
    const CTableCell* cell = GetCell(GetSelectionStart());
    CIkoDoc* document = GetDocument();
    if (!cell || !document)
        return;
    const std::vector<WORD> rowChoices =
        GetSplitCounts(cell->m_nLastRow - cell->m_nFirstRow + 1, kMaxRows + 1 - m_nRows);
    const std::vector<WORD> columnChoices = GetSplitCounts(
        cell->m_nLastColumn - cell->m_nFirstColumn + 1, kMaxColumns + 1 - m_nColumns);
    int rows = 1;
    int columns = 1;
    if (!document->RunSplitCellDialog(rowChoices, columnChoices, &rows, &columns))
        return;
    if (SplitCell(rows, columns))
        document->SendTableSplit(rows, columns);
}

namespace {

// Whether parts fit a span: a span of several rows (columns) must divide into them, a single
// one may add parts - 1 new rows (columns) up to the grid's limit.
bool PartsFit(int span, int parts, int count, int maximum) {
    if (parts < 1)
        return false;
    if (span > 1)
        return span % parts == 0;
    return parts - 1 <= maximum - count;
}

} // namespace

BOOL CTableModel::SplitCell(int rowParts, int columnParts) {
    CTableCell* cell = GetCell(GetSelectionStart());
    if (!cell)
        return FALSE;
    const int rowSpan = cell->m_nLastRow - cell->m_nFirstRow + 1;
    const int columnSpan = cell->m_nLastColumn - cell->m_nFirstColumn + 1;
    if (!PartsFit(rowSpan, rowParts, m_nRows, kMaxRows) ||
        !PartsFit(columnSpan, columnParts, m_nColumns, kMaxColumns))
        return FALSE;
    if (CPageSet* pageSet = GetPageSet())
        pageSet->SaveUndo();
    if (rowParts == 1 && columnParts == 1)
        return TRUE;
    if (rowParts == 1) {
        if (columnSpan == 1)
            SplitCellIntoNewColumns(rowParts, columnParts);
        else
            DivideCellColumns(rowParts, columnParts);
    } else if (rowSpan == 1) {
        if (columnParts == 1)
            SplitCellIntoNewRows(rowParts, columnParts);
        else if (columnSpan == 1)
            AddRowsAndColumns(rowParts, columnParts);
        else
            AddRowsDivideColumns(rowParts, columnParts);
    } else {
        if (columnParts == 1)
            DivideCellRows(rowParts, columnParts);
        else if (columnSpan == 1)
            DivideRowsAddColumns(rowParts, columnParts);
        else
            DivideCellRowsAndColumns(rowParts, columnParts);
    }
    const CCellPos start = GetSelectionStart();
    SetSelection(start, start);
    UpdateFocusCell();
    return TRUE;
}

// ---- The split family ----------------------------------------------------------------------

void CTableModel::DivideCellColumns(int /*rowParts*/, int columnParts) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    DivideAlong(Columns(), cell, columnParts);
    FinishSplit(FALSE);
}

void CTableModel::SplitCellIntoNewColumns(int /*rowParts*/, int columnParts) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    AddAlong(Columns(), cell, columnParts);
    FinishSplit(TRUE);
}

void CTableModel::DivideCellRows(int rowParts, int /*columnParts*/) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    DivideAlong(Rows(), cell, rowParts);
    FinishSplit(FALSE);
}

void CTableModel::SplitCellIntoNewRows(int rowParts, int /*columnParts*/) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    AddAlong(Rows(), cell, rowParts);
    FinishSplit(TRUE);
}

void CTableModel::DivideCellRowsAndColumns(int rowParts, int columnParts) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    for (CTableCell* part : DivideAlong(Columns(), cell, columnParts))
        DivideAlong(Rows(), part, rowParts);
    FinishSplit(FALSE);
}

void CTableModel::DivideRowsAddColumns(int rowParts, int columnParts) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    for (CTableCell* part : AddAlong(Columns(), cell, columnParts))
        DivideAlong(Rows(), part, rowParts);
    FinishSplit(TRUE);
}

// The new rows are added once, for the top-left part; the other column parts cover the cell's
// row, so they grow across the new rows and are then divided along them.
void CTableModel::AddRowsDivideColumns(int rowParts, int columnParts) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    const std::vector<CTableCell*> parts = DivideAlong(Columns(), cell, columnParts);
    AddAlong(Rows(), cell, rowParts);
    for (size_t k = 1; k < parts.size(); ++k)
        DivideAlong(Rows(), parts[k], rowParts);
    FinishSplit(TRUE);
}

void CTableModel::AddRowsAndColumns(int rowParts, int columnParts) {
    CTableCell* cell = GetCell(GetSelectionStart());
    BeginSplit(cell);
    const std::vector<CTableCell*> parts = AddAlong(Columns(), cell, columnParts);
    AddAlong(Rows(), cell, rowParts);
    for (size_t k = 1; k < parts.size(); ++k)
        DivideAlong(Rows(), parts[k], rowParts);
    FinishSplit(TRUE);
}

void CTableModel::BeginSplit(CTableCell* cell) {
    SetSelection(CCellPos(cell->m_nFirstRow, cell->m_nFirstColumn), GetSelectionEnd());
    cell->SetCaret(cell->GetStartPosition());
}

void CTableModel::FinishSplit(BOOL addedLines) {
    if (addedLines)
        FillMissingBorders();
    FitCellToTextAt(GetSelectionStart());
    UpdateSize();
}

void CTableModel::FillMissingBorders() {
    for (int i = 0; i <= m_nRows; ++i)
        for (int j = 0; j < m_nColumns; ++j)
            if (!Horz(i, j))
                Horz(i, j) = std::make_unique<CTableBorder>();
    for (int i = 0; i < m_nRows; ++i)
        for (int j = 0; j <= m_nColumns; ++j)
            if (!Vert(i, j))
                Vert(i, j) = std::make_unique<CTableBorder>();
}

// ---- Phases: one direction of a split -----------------------------------------------------
// Each returns the parts in order, the cell first; every part covers the cell's span across
// the axis. Told for columns in the comments; rows are the same along the other axis.

// The cell's columns are shared out in groups: the cell keeps the first.
std::vector<CTableCell*> CTableModel::DivideAlong(const CTableAxis& axis, CTableCell* cell,
                                                  int parts) {
    const int first = axis.First(cell);
    const int group = (axis.Last(cell) - first + 1) / parts;
    const std::vector<int> sizes = axis.Sizes();
    auto sizeOf = [&](int from) {
        return std::accumulate(sizes.begin() + from, sizes.begin() + from + group, 0);
    };
    std::vector<CTableCell*> result{cell};
    axis.Last(cell) = first + group - 1;
    axis.ResizeTo(cell, sizeOf(first));
    int pos = axis.End(cell);
    for (int k = 1; k < parts; ++k) {
        const int from = first + k * group;
        CTableCell* part =
            axis.NewCell(from, axis.CrossFirst(cell), from + group - 1, axis.CrossLast(cell), pos,
                         axis.CrossPos(cell), sizeOf(from), axis.CrossSize(cell));
        SetSlots(part);
        pos += axis.Size(part);
        result.push_back(part);
    }
    return result;
}

// A cell one column wide gets parts - 1 new columns right of it, each part at least the
// minimum width; the cells right of it move by the growth, cells of other rows in its column
// grow across the new columns.
std::vector<CTableCell*> CTableModel::AddAlong(const CTableAxis& axis, CTableCell* cell,
                                               int parts) {
    const int c0 = axis.First(cell);
    const int added = parts - 1;
    const int part = std::max((axis.Size(cell) + parts - 1) / parts, axis.MinSplitSize());
    const int extra = parts * part - axis.Size(cell);
    ResetAdjustFlags(0);
    for (int r = 0; r < axis.CrossCount(); ++r) {
        for (int j = axis.Count() - 1; j >= c0; --j) {
            CTableCell* moved = axis.Slot(j, r);
            if (!moved->m_bAdjusted) {
                moved->m_bAdjusted = 1;
                if (axis.First(moved) > c0) {
                    axis.MoveBy(moved, extra);
                    axis.First(moved) += added;
                } else {
                    axis.ResizeBy(moved, extra);
                }
                axis.Last(moved) += added;
            }
            axis.Slot(j + added, r) = moved;
        }
        for (int k = 1; k <= added; ++k)
            axis.Slot(c0 + k, r) = axis.Slot(c0, r);
    }
    axis.Count() += added;
    axis.Last(cell) = c0;
    axis.ResizeTo(cell, part);
    std::vector<CTableCell*> result{cell};
    for (int k = 1; k < parts; ++k) {
        CTableCell* next = axis.NewCell(c0 + k, axis.CrossFirst(cell), c0 + k, axis.CrossLast(cell),
                                        axis.Pos(cell) + k * part, axis.CrossPos(cell), part,
                                        axis.CrossSize(cell));
        SetSlots(next);
        result.push_back(next);
    }
    return result;
}

// Pointer and keys on a table, in table twips: a press inside the grid starts a cell selection
// or goes to the cell's text, a press on the margin strip selects rows or columns, a press
// near a grid line drags it; the cursor keys move inside the current cell's text and step to
// the neighbouring cell at its edge, Shift extending a range of cells.
#include "objects/items/HitCodes.h"
#include "objects/items/PageAttributes.h"
#include "richtext/tables/TableAxis.h"
#include "richtext/text/TableCell.h"

#include <cstdlib>

// ---- Hit testing ---------------------------------------------------------------------------

int CTableModel::HitTest(int x, int y) {
    const int right = m_nWidth - kMargin;
    const int bottom = m_nHeight - kMargin;
    // The grid includes its own edges, while the strips below use strict comparisons, so a point
    // in one of the four outer corners fits no branch and gives none.
    if (x >= kMargin && x <= right && y >= kMargin && y <= bottom) {
        const int line = HitTestBorder(x, y);
        return line ? line : HitCode::tableCell;
    }
    const bool besideRows = y > kMargin && y < bottom;
    const bool besideColumns = x > kMargin && x < right;
    if (x < kMargin && besideRows)
        return HitCode::tableLeftStrip;
    if (x > right && besideRows)
        return HitCode::tableRightStrip;
    if (y < kMargin && besideColumns)
        return HitCode::tableTopStrip;
    if (y > bottom && besideColumns)
        return HitCode::tableBottomStrip;
    return HitCode::none;
}

// A line counts only where a cell beside it (above, left) ends there with a span of one, so
// that dragging it resizes exactly one row or column.
int CTableModel::HitTestBorder(int x, int y) {
    // Rows are tried first, so where a row line and a column line cross, the row line decides the
    // result.
    for (const CTableAxis& axis : {Rows(), Columns()}) {
        const int line = LineNear(axis, axis.Pick(y, x));
        if (line == 0)
            continue;
        // Line n closes unit n - 1, so the slots of unit line - 1 are searched. One cell with a
        // span of one there makes the line draggable over its full length.
        for (int j = 0; j < axis.CrossCount(); ++j) {
            CTableCell* cell = axis.Slot(line - 1, j);
            if (axis.First(cell) == line - 1 && axis.Last(cell) == line - 1)
                return axis.Pick(HitCode::tableRowLine, HitCode::tableColumnLine);
        }
        return HitCode::none;
    }
    return HitCode::none;
}

// The first line 1..count (the top or left edge never counts) closer than the tolerance to
// a coordinate across it; 0 when there is none.
int CTableModel::LineNear(const CTableAxis& axis, int coordinate) {
    const std::vector<int> sizes = axis.Sizes();
    int edge = kMargin;
    for (int i = 1; i <= axis.Count(); ++i) {
        // This is the far side of unit i - 1: sizes 300 and 500 put the lines at kMargin + 300 and
        // kMargin + 800.
        edge += sizes[static_cast<size_t>(i - 1)];
        if (std::abs(coordinate - edge) < kLineTolerance)
            return i;
    }
    return 0;
}

int CTableModel::RowAt(int y) const {
    return UnitAt(GetRowHeights(), y);
}

int CTableModel::ColumnAt(int x) const {
    return UnitAt(GetColumnWidths(), x);
}

// Finds the unit a coordinate falls in, held to the ends of the grid so that a drag outside the
// table still gives a usable index. A line belongs to the unit after it: with sizes 300 and 500,
// kMargin + 299 gives 0, while kMargin + 300 and kMargin + 900 both give 1.
int CTableModel::UnitAt(const std::vector<int>& sizes, int coordinate) {
    int edge = kMargin;
    if (coordinate < edge)
        return 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (coordinate < edge + sizes[i])
            return static_cast<int>(i);
        edge += sizes[i];
    }
    return static_cast<int>(sizes.size()) - 1;
}

// ---- Mouse ---------------------------------------------------------------------------------

int CTableModel::BeginLineDrag(int x, int y) {
    const int code = HitTestBorder(x, y);
    if (code == HitCode::none)
        return code;
    const CTableAxis axis = code == HitCode::tableRowLine ? Rows() : Columns();
    // The line number is kept for the release: OnLButtonUp passes it to the resize, when the
    // pointer may be far from the line.
    if (CPageAttributes* attrs = Attributes())
        attrs->m_nGridLine = LineNear(axis, axis.Pick(y, x));
    return code;
}

int CTableModel::OnLButtonDown(int x, int y) {
    switch (const int code = HitTest(x, y)) {
    case HitCode::tableRowLine:
    case HitCode::tableColumnLine:
    case HitCode::tableCell: {
        // HitTest gives only the kind of line, so the test is repeated here to store its number;
        // for a plain cell it gives none.
        const int line = BeginLineDrag(x, y);
        if (line != HitCode::none)
            return line;
        BeginCellSelection(x, y);
        return HitCode::tableCell;
    }
    case HitCode::tableLeftStrip:
    case HitCode::tableRightStrip:
        SelectRowAt(x, y);
        return code;
    case HitCode::tableTopStrip:
    case HitCode::tableBottomStrip:
        SelectColumnAt(x, y);
        return code;
    default:
        return HitCode::none;
    }
}

// Start is the end that moves with the pointer, end is the anchor. A press on row 2 of a
// four-column table from the left strip gives start (2, 0) and end (2, 3); a drag to row 4 changes
// only the start's row, to (4, 0), so the range keeps its full width.
void CTableModel::SelectRowAt(int x, int y) {
    const int row = RowAt(y);
    if (x >= kMargin)
        SetSelection(CCellPos(row, m_nColumns - 1), CCellPos(row, 0));
    else
        SetSelection(CCellPos(row, 0), CCellPos(row, m_nColumns - 1));
    if (IsSingleCellSelected())
        UpdateFocusCell();
}

void CTableModel::SelectColumnAt(int x, int y) {
    const int column = ColumnAt(x);
    if (y >= kMargin)
        SetSelection(CCellPos(m_nRows - 1, column), CCellPos(0, column));
    else
        SetSelection(CCellPos(0, column), CCellPos(m_nRows - 1, column));
    if (IsSingleCellSelected())
        UpdateFocusCell();
}

// No text is active while the cell takes the caret, so that the view does not scroll to the
// caret of the text that was active before; the clicked caret is in sight already.
void CTableModel::BeginCellSelection(int x, int y) {
    const CCellPos position(RowAt(y), ColumnAt(x));
    CTableCell* cell = GetCell(position);
    if (CPageAttributes* attrs = Attributes())
        attrs->SetActiveText(nullptr);
    int code = 0;
    cell->OnLButtonDown(x - cell->m_nTextX, y - cell->m_nTextY, &code);
    SetSelection(position, position);
    UpdateFocusCell();
}

void CTableModel::OnMouseMove(int x, int y) {
    CPageAttributes* attrs = Attributes();
    if (!attrs)
        return;
    // The kind of gesture comes from the stored hit code, not from the point, so a drag begun on a
    // strip still selects rows or columns over the grid. A line drag falls to the default: nothing
    // is resized until the release.
    switch (attrs->m_nHitCode) {
    case HitCode::tableLeftStrip:
    case HitCode::tableRightStrip:
        ExtendRowSelection(x, y);
        break;
    case HitCode::tableTopStrip:
    case HitCode::tableBottomStrip:
        ExtendColumnSelection(x, y);
        break;
    case HitCode::tableCell:
        ExtendCellSelection(x, y);
        break;
    default:
        break;
    }
}

void CTableModel::OnLButtonUp(int x, int y) {
    CPageAttributes* attrs = Attributes();
    if (!attrs)
        return;
    switch (attrs->m_nHitCode) {
    case HitCode::tableRowLine:
        ResizeRow(x, y, attrs->m_nGridLine);
        break;
    case HitCode::tableColumnLine:
        ResizeColumn(x, y, attrs->m_nGridLine);
        break;
    case HitCode::tableCell:
        EndCellSelection(x, y);
        break;
    default:
        break;
    }
}

void CTableModel::ExtendRowSelection(int /*x*/, int y) {
    CCellPos start = GetSelectionStart();
    start.m_nRow = RowAt(y);
    SetSelection(start, GetSelectionEnd());
}

void CTableModel::ExtendColumnSelection(int x, int /*y*/) {
    CCellPos start = GetSelectionStart();
    start.m_nColumn = ColumnAt(x);
    SetSelection(start, GetSelectionEnd());
}

// End is the anchor cell of the press and start follows the pointer. While both are the same cell
// the drag selects text inside it; once it leaves, whole cells are selected, and coming back
// resumes the text selection.
void CTableModel::ExtendCellSelection(int x, int y) {
    const CCellPos under(RowAt(y), ColumnAt(x));
    const CCellPos end = GetSelectionEnd();
    CTableCell* cell = GetCell(under);
    // Cells are compared, not positions, because a merged cell fills several slots and moving
    // between these must not start a range.
    if (cell != GetCell(end)) {
        SetSelection(under, end);
        if (CPageAttributes* attrs = Attributes())
            attrs->SetActiveText(nullptr);
        return;
    }
    SetSelection(end, end);
    cell->OnMouseMove(x - cell->m_nTextX, y - cell->m_nTextY, 0);
    UpdateFocusCell();
}

void CTableModel::EndCellSelection(int x, int y) {
    ExtendCellSelection(x, y);
}

// Drags a row's lower line (a column's right line) to a position; a drag towards the row
// stops where a cell's text would no longer fit.
void CTableModel::ResizeAlong(const CTableAxis& axis, int position, int line) {
    const int count = axis.Count();
    if (line < 1 || line > count)
        return;
    const std::vector<int> sizes = axis.Sizes();
    int edge = kMargin;
    for (int i = 0; i < line; ++i)
        edge += sizes[static_cast<size_t>(i)];
    int delta = position - edge;
    const int across = axis.CrossCount();
    if (delta < 0) {
        for (int k = 0; k < across; ++k) {
            const CTableCell* cell = axis.Slot(line - 1, k);
            // A cell that would get too small raises delta, so the tightest one sets the limit. A
            // cell of 500 that needs 300, dragged by -400, would be left with 100, so delta
            // becomes kTextClearance - 200.
            if (axis.Size(cell) + delta < axis.Needed(cell) + kTextClearance)
                delta = axis.Needed(cell) + kTextClearance - axis.Size(cell);
        }
    }
    // A merged cell turns up in several slots; the flag lets the loops below change it once.
    ResetAdjustFlags(0);
    for (int k = 0; k < across; ++k) {
        CTableCell* cell = axis.Slot(line - 1, k);
        if (cell->m_bAdjusted)
            continue;
        cell->m_bAdjusted = 1;
        axis.ResizeBy(cell, delta);
    }
    // Cells beyond the line move by the same delta. One that spans the line was resized above and
    // is still flagged, so it keeps its position.
    for (int i = line; i < count; ++i) {
        for (int k = 0; k < across; ++k) {
            CTableCell* cell = axis.Slot(i, k);
            if (cell->m_bAdjusted)
                continue;
            cell->m_bAdjusted = 1;
            axis.MoveBy(cell, delta);
        }
    }
}

void CTableModel::ResizeRow(int /*x*/, int y, int line) {
    ResizeAlong(Rows(), y, line);
    UpdateSize();
}

void CTableModel::ResizeColumn(int x, int /*y*/, int line) {
    ResizeAlong(Columns(), x, line);
    // A new width can change where text wraps, so the cells are laid out again before the size is
    // updated; a row drag leaves widths as they are.
    Relayout(FALSE);
    UpdateSize();
}

BOOL CTableModel::OnLButtonDblClk(int x, int y) {
    const int right = m_nWidth - kMargin;
    const int bottom = m_nHeight - kMargin;
    if ((x < kMargin || x > right) && y > kMargin && y < bottom) {
        SelectRowAt(x, y);
        OnLButtonUp(x, y);
        return TRUE;
    }
    if (x < kMargin || x > right || y < kMargin || y > bottom) {
        if (x > kMargin && x < right) {
            SelectColumnAt(x, y);
            OnLButtonUp(x, y);
        }
        return TRUE;
    }
    CTableCell* cell = GetCell(CCellPos(RowAt(y), ColumnAt(x)));
    int code = 0;
    const int handled = cell->OnLButtonDblClk(x - cell->m_nTextX, y - cell->m_nTextY, &code);
    // A double-click that the cell's text does not take selects the whole cell, and the result is
    // still FALSE.
    if (!handled)
        SelectCell(cell);
    return handled ? TRUE : FALSE;
}

// ---- Selection and focus -------------------------------------------------------------------

void CTableModel::SelectCell(CTableCell* cell) {
    if (!cell)
        return;
    // The first slot stands for a merged cell, whichever of its slots was hit.
    const CCellPos first(cell->m_nFirstRow, cell->m_nFirstColumn);
    SetSelection(first, first);
    if (CPageAttributes* attrs = Attributes())
        attrs->SetActiveText(cell);
}

// Brings the active text in line with the selection, so it has to run after the selection is set:
// one cell gives its text, a range gives none.
void CTableModel::UpdateFocusCell() {
    CPageAttributes* attrs = Attributes();
    if (!attrs)
        return;
    attrs->SetActiveText(IsSingleCellSelected() ? GetCell(GetSelectionStart()) : nullptr);
}

// ---- Keys ----------------------------------------------------------------------------------

void CTableModel::MoveInsideCell(void (CTextBlock::*move)(BOOL), BOOL extend) {
    const CCellPos start = GetSelectionStart();
    // A range collapses to its start, the moving end, before the caret moves, so extend applies to
    // text here and not to cells.
    SetSelection(start, start);
    (GetCell(start)->*move)(extend);
    UpdateFocusCell();
}

void CTableModel::MoveToTextStart(BOOL extend) {
    MoveInsideCell(&CTextBlock::MoveToTextStart, extend);
}

void CTableModel::MoveToTextEnd(BOOL extend) {
    MoveInsideCell(&CTextBlock::MoveToTextEnd, extend);
}

void CTableModel::MoveToLineStart(BOOL extend) {
    MoveInsideCell(&CTextBlock::MoveToLineStart, extend);
}

void CTableModel::MoveToLineEnd(BOOL extend) {
    MoveInsideCell(&CTextBlock::MoveToLineEnd, extend);
}

void CTableModel::MoveLeft(BOOL extend) {
    StepCell(Step::left, extend);
}

void CTableModel::MoveRight(BOOL extend) {
    StepCell(Step::right, extend);
}

void CTableModel::MoveUp(BOOL extend) {
    StepCell(Step::up, extend);
}

void CTableModel::MoveDown(BOOL extend) {
    StepCell(Step::down, extend);
}

// The cell a key steps to from the current cell: left and up wrap to the row (column) before,
// right and down to the next; at either end of the table the step stays at the end cell.
CCellPos CTableModel::Neighbour(Step step, const CCellPos& from) {
    const CTableCell* cell = GetCell(from);
    const int lastRow = m_nRows - 1;
    const int lastColumn = m_nColumns - 1;
    switch (step) {
    case Step::left:
        // The step leaves from the cell's own edge: for a cell merged over columns 1 and 2, left
        // gives column 0, where column 2 minus one would be the same cell again.
        if (cell->m_nFirstColumn > 0)
            return CCellPos(from.m_nRow, cell->m_nFirstColumn - 1);
        // In a table of four columns, left from (1, 0) wraps to (0, 3), while (0, 0) stays put.
        return from.m_nRow > 0 ? CCellPos(from.m_nRow - 1, lastColumn) : CCellPos(0, 0);
    case Step::right:
        if (cell->m_nLastColumn < lastColumn)
            return CCellPos(from.m_nRow, cell->m_nLastColumn + 1);
        return from.m_nRow < lastRow ? CCellPos(from.m_nRow + 1, 0) : CCellPos(lastRow, lastColumn);
    case Step::up:
        if (cell->m_nFirstRow > 0)
            return CCellPos(cell->m_nFirstRow - 1, from.m_nColumn);
        return from.m_nColumn > 0 ? CCellPos(lastRow, from.m_nColumn - 1) : CCellPos(0, 0);
    case Step::down:
    default:
        if (cell->m_nLastRow < lastRow)
            return CCellPos(cell->m_nLastRow + 1, from.m_nColumn);
        return from.m_nColumn < lastColumn ? CCellPos(0, from.m_nColumn + 1)
                                           : CCellPos(lastRow, lastColumn);
    }
}

// Moves the caret while the text has room, otherwise steps to the neighbour of the selection's
// start. With Shift the end stays as anchor: from (0, 0) two steps right give start (0, 1), then
// (0, 2). Two steps left bring the start back onto the anchor, which closes the range and returns
// to that cell's text. Without Shift a range is dropped and the neighbour entered.
void CTableModel::StepCell(Step step, BOOL extend) {
    struct StepMoves {
        BOOL (CTableCell::*canMove)();
        void (CTextBlock::*move)(BOOL);
    };
    // Indexed by the value of Step, so the entries must stay in the order of its enumerators.
    static constexpr StepMoves kMoves[] = {
        {&CTableCell::CanMoveLeft, &CTextBlock::MoveLeft},
        {&CTableCell::CanMoveRight, &CTextBlock::MoveRight},
        {&CTableCell::CanMoveUp, &CTextBlock::MoveUp},
        {&CTableCell::CanMoveDown, &CTextBlock::MoveDown},
    };
    const StepMoves& moves = kMoves[static_cast<int>(step)];
    const CCellPos start = GetSelectionStart();
    const CCellPos end = GetSelectionEnd();
    CTableCell* cell = GetCell(start);
    // Entering a cell backwards puts the caret at the end of its text, forwards at the start.
    const bool backwards = step == Step::left || step == Step::up;
    // The calls below pass an otherEnd equal to next, so entering a cell leaves it alone selected
    // and UpdateFocusCell makes its text active.
    auto enter = [&](const CCellPos& next, const CCellPos& otherEnd, BOOL keepAnchor) {
        SetSelection(next, otherEnd);
        CTableCell* target = GetCell(next);
        if (backwards)
            target->MoveToTextEnd(keepAnchor);
        else
            target->MoveToTextStart(keepAnchor);
    };
    if (start == end && (cell->*moves.canMove)()) {
        (cell->*moves.move)(extend);
    } else if (start == end) {
        const CCellPos next = Neighbour(step, start);
        if (extend)
            SetSelection(next, start);
        else
            enter(next, next, FALSE);
    } else {
        const CCellPos next = Neighbour(step, start);
        if (next == end)
            enter(next, end, extend);
        else if (extend)
            SetSelection(next, end);
        else
            enter(next, next, FALSE);
    }
    UpdateFocusCell();
}

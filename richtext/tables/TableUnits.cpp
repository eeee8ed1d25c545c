// Cell units: a copied range of cells as the shape of the range and the texts of its slots,
// and pasting one into the cells at the current cell or into new rows or columns.
#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"
#include "richtext/tables/TableAxis.h"
#include "richtext/text/TableCell.h"

namespace {

enum UnitShape : BYTE { unitCells = 1, unitRows = 2, unitColumns = 3 };

} // namespace

void CTableModel::StoreCellUnit(CArchive& ar) {
    CCellPos tl;
    CCellPos br;
    GetSelectionRect(&tl, &br);
    BYTE shape = unitCells;
    if (tl.m_nRow == 0 && br.m_nRow == m_nRows - 1)
        shape = unitColumns;
    else if (tl.m_nColumn == 0 && br.m_nColumn == m_nColumns - 1)
        shape = unitRows;
    ar << shape << br.m_nRow - tl.m_nRow + 1 << br.m_nColumn - tl.m_nColumn + 1;
    for (int r = tl.m_nRow; r <= br.m_nRow; ++r)
        for (int c = tl.m_nColumn; c <= br.m_nColumn; ++c)
            Slot(r, c)->Store(ar, 3);
}

std::vector<std::unique_ptr<CTableCell>> CTableModel::ReadCellTexts(CArchive& ar, int rows,
                                                                    int columns) {
    if (rows < 1 || rows > kMaxRows || columns < 1 || columns > kMaxColumns)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<std::unique_ptr<CTableCell>> texts;
    texts.reserve(static_cast<size_t>(rows * columns));
    for (int i = 0; i < rows * columns; ++i) {
        auto text = std::make_unique<CTableCell>(GetDocument(), this);
        text->Load(ar, 3);
        texts.push_back(std::move(text));
    }
    return texts;
}

// Each target slot inside the grid takes its text (a merged cell met in several slots keeps
// the last); texts for slots outside the grid are dropped.
void CTableModel::WriteCellTexts(std::vector<std::unique_ptr<CTableCell>>& texts, int rows,
                                 int columns) {
    const CCellPos origin = GetSelectionStart();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            CTableCell* target = GetCellAt(origin.m_nRow + i, origin.m_nColumn + j);
            if (target)
                target->TakeTextFrom(texts[static_cast<size_t>(i * columns + j)].get());
        }
    }
    Relayout(FALSE);
}

void CTableModel::PasteCells(CArchive& ar, int rows, int columns) {
    std::vector<std::unique_ptr<CTableCell>> texts = ReadCellTexts(ar, rows, columns);
    WriteCellTexts(texts, rows, columns);
}

void CTableModel::PasteRows(CArchive& ar, int rows, int columns) {
    PasteAlong(Rows(), ar, rows, columns);
}

void CTableModel::PasteColumns(CArchive& ar, int rows, int columns) {
    PasteAlong(Columns(), ar, rows, columns);
}

// Rows (columns) are inserted after the current one, one per row of the unit while the grid
// has room; the texts go in from the first new one, and the new rows are left selected.
void CTableModel::PasteAlong(const CTableAxis& axis, CArchive& ar, int rows, int columns) {
    if (axis.Count() + 1 >= axis.Limit())
        return;
    std::vector<std::unique_ptr<CTableCell>> texts = ReadCellTexts(ar, rows, columns);
    const int current = axis.Along(GetSelectionStart());
    const int wanted = axis.Pick(rows, columns);
    int inserted = 0;
    while (inserted < wanted && InsertAlong(axis))
        ++inserted;
    const CCellPos first = axis.Position(current + 1, 0);
    SetSelection(first, first);
    WriteCellTexts(texts, rows, columns);
    SetSelection(first, axis.Position(current + inserted, axis.CrossCount() - 1));
    if (CPageAttributes* attrs = Attributes())
        attrs->SetActiveText(nullptr);
}

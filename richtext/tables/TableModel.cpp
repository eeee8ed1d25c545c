// The grid itself: building, deleting, the stored form, accessors, the selection's ends and the
// two merge operations of the import.
#include "richtext/tables/TableAxis.h"

#include "objects/items/BoardItem.h"
#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"
#include "platform/StoredPart.h"
#include "richtext/text/TableCell.h"

#include <algorithm>

namespace {

bool IsStoredCoordinate(int v) {
    return v >= -CBoardItem::kMaxCoordinate && v <= CBoardItem::kMaxCoordinate;
}

bool IsVerticalAlignment(BYTE value) {
    return value == 16 || value == 32 || value == 64;
}

// What a cell's text load may change in the page attributes: a text block loaded with its
// active flag makes itself the active text and copies its formats there.
struct ActiveTextState {
    explicit ActiveTextState(CPageAttributes* attributes) : attrs(attributes) {
        if (!attrs)
            return;
        active = attrs->GetActiveText();
        charFormat = attrs->m_charFormat;
        paraFormat = attrs->m_paraFormat;
        vAlign = attrs->m_nVAlign;
    }
    void Restore() const {
        if (!attrs)
            return;
        attrs->RestoreActiveText(active);
        attrs->m_charFormat = charFormat;
        attrs->m_paraFormat = paraFormat;
        attrs->m_nVAlign = vAlign;
    }

    CPageAttributes* attrs;
    CTextBlock* active = nullptr;
    CCharFormat charFormat;
    CParaFormat paraFormat;
    BYTE vAlign = 0;
};

} // namespace

CTableModel::CTableModel(CIkoDoc* document, CBoardObject* parent) : CBoardObject(document, parent) {
    m_nType = typeTableModel;
}

CTableModel::~CTableModel() {
    DeleteAll();
}

// ---- Cells and ownership -------------------------------------------------------------------

CTableCell* CTableModel::NewCell(int firstRow, int firstColumn, int lastRow, int lastColumn, int x,
                                 int y, int width, int height) {
    return AdoptCell(std::make_unique<CTableCell>(GetDocument(), this, firstRow, firstColumn,
                                                  lastRow, lastColumn, x, y, width, height));
}

CTableCell* CTableModel::AdoptCell(std::unique_ptr<CTableCell> cell) {
    m_ownedCells.push_back(std::move(cell));
    return m_ownedCells.back().get();
}

void CTableModel::DeleteCell(CTableCell* cell) {
    ReleaseActiveText(cell);
    const auto found = std::find_if(
        m_ownedCells.begin(), m_ownedCells.end(),
        [cell](const std::unique_ptr<CTableCell>& owned) { return owned.get() == cell; });
    if (found != m_ownedCells.end())
        m_ownedCells.erase(found);
}

void CTableModel::ReleaseActiveText(const CTableCell* cell) {
    CPageAttributes* attrs = Attributes();
    if (attrs && attrs->GetActiveText() == cell)
        attrs->SetActiveText(nullptr);
}

void CTableModel::SetSlots(CTableCell* cell) {
    for (int r = cell->m_nFirstRow; r <= cell->m_nLastRow; ++r)
        for (int c = cell->m_nFirstColumn; c <= cell->m_nLastColumn; ++c)
            Slot(r, c) = cell;
}

void CTableModel::SetCellSpan(CTableCell* cell, int firstRow, int firstColumn, int lastRow,
                              int lastColumn) {
    cell->m_nFirstRow = firstRow;
    cell->m_nFirstColumn = firstColumn;
    cell->m_nLastRow = lastRow;
    cell->m_nLastColumn = lastColumn;
}

CTableAxis CTableModel::Rows() {
    return CTableAxis(*this, true);
}

CTableAxis CTableModel::Columns() {
    return CTableAxis(*this, false);
}

CPageAttributes* CTableModel::Attributes() {
    return GetPageAttributes();
}

const CPageAttributes* CTableModel::Attributes() const {
    return const_cast<CTableModel*>(this)->GetPageAttributes();
}

// ---- Building and deleting -----------------------------------------------------------------

void CTableModel::Build(int rows, int columns, const int* columnWidths) {
    DeleteAll();
    m_nRows = std::clamp(rows, 1, kMaxRows);
    m_nColumns = std::clamp(columns, 1, kMaxColumns);
    std::vector<int> widths(static_cast<size_t>(m_nColumns), kDefaultColumnWidth);
    if (columnWidths)
        std::copy(columnWidths, columnWidths + m_nColumns, widths.begin());
    int x = kMargin;
    for (int c = 0; c < m_nColumns; ++c) {
        for (int r = 0; r < m_nRows; ++r)
            Slot(r, c) = NewCell(r, c, r, c, x, kMargin + r * kDefaultRowHeight, widths[c],
                                 kDefaultRowHeight);
        x += widths[c];
    }
    m_nWidth = x + kMargin;
    m_nHeight = m_nRows * kDefaultRowHeight + 2 * kMargin;
    for (int i = 0; i <= m_nRows; ++i)
        for (int j = 0; j < m_nColumns; ++j)
            Horz(i, j) = std::make_unique<CTableBorder>();
    for (int i = 0; i < m_nRows; ++i)
        for (int j = 0; j <= m_nColumns; ++j)
            Vert(i, j) = std::make_unique<CTableBorder>();
    Relayout(FALSE);
}

void CTableModel::DeleteAll() {
    for (const auto& cell : m_ownedCells)
        ReleaseActiveText(cell.get());
    m_ownedCells.clear();
    m_cells.fill(nullptr);
    for (auto& border : m_horz)
        border.reset();
    for (auto& border : m_vert)
        border.reset();
    m_nRows = 0;
    m_nColumns = 0;
}

void CTableModel::SwapGrid(CTableModel& other) {
    std::swap(m_nRows, other.m_nRows);
    std::swap(m_nColumns, other.m_nColumns);
    std::swap(m_cells, other.m_cells);
    std::swap(m_horz, other.m_horz);
    std::swap(m_vert, other.m_vert);
    std::swap(m_ownedCells, other.m_ownedCells);
    std::swap(m_nWidth, other.m_nWidth);
    std::swap(m_nHeight, other.m_nHeight);
    m_bordersPart.reset();
    other.m_bordersPart.reset();
    m_rowParts.clear();
    other.m_rowParts.clear();
    for (const auto& cell : m_ownedCells)
        cell->SetParent(this);
    for (const auto& cell : other.m_ownedCells)
        cell->SetParent(&other);
}

// ---- Stored form ---------------------------------------------------------------------------

namespace {

// The record a cell's last slot holds: its flag, span, rectangles, alignment and text. cut() is
// called around the cell's top and its text's top: a row that grows moves every cell below it,
// whose records then differ in those alone.
template <typename Cut>
void WriteCell(CArchive& ar, CTableCell* cell, int schema, Cut cut) {
    ar.WritePacked(1, cell->m_nFirstRow, cell->m_nFirstColumn, cell->m_nLastRow,
                   cell->m_nLastColumn, cell->m_x);
    cut();
    ar << cell->m_y;
    cut();
    ar.WritePacked(cell->m_nWidth, cell->m_nHeight, cell->m_nTextX);
    cut();
    ar << cell->m_nTextY;
    cut();
    ar.WritePacked(cell->m_nTextWidth, cell->m_nTextHeight, cell->m_nVAlign);
    cell->Store(ar, schema);
}

} // namespace

void CTableModel::Store(CArchive& ar, int schema) {
    StoreHead(ar);
    StoreBorders(ar);
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            CTableCell* cell = Slot(r, c);
            if (cell->m_nLastRow != r || cell->m_nLastColumn != c)
                ar << 0;
            else
                WriteCell(ar, cell, schema, [] {});
        }
    }
}

void CTableModel::StoreParts(CStoredPartWriter& writer, int schema) {
    CArchive& ar = writer.Archive();
    StoreHead(ar);
    if (!m_bordersPart) {
        writer.Cut();
        const size_t mark = writer.Mark();
        StoreBorders(ar);
        m_bordersPart = writer.PartsSince(mark);
    } else {
        writer.AppendParts(m_bordersPart);
    }
    // The page's active text may change without the cell knowing: it is stored every time, and
    // keeps no parts of a time it held the keyboard.
    CPageAttributes* attrs = Attributes();
    const CTextBlock* active = attrs ? attrs->GetActiveText() : nullptr;
    const auto* activeCell = dynamic_cast<const CTableCell*>(active);
    const int activeRow =
        activeCell && activeCell->GetTable() == this ? activeCell->m_nLastRow : -1;
    if (m_rowParts.size() != static_cast<size_t>(m_nRows))
        m_rowParts.assign(static_cast<size_t>(m_nRows), CStoredPart::Ref());
    for (int r = 0; r < m_nRows; ++r) {
        CStoredPart::Ref& row = m_rowParts[static_cast<size_t>(r)];
        if (row && r != activeRow) {
            writer.Append(row);
            continue;
        }
        writer.BeginNode();
        for (int c = 0; c < m_nColumns; ++c)
            StoreSlotParts(writer, r, c, active, schema);
        CStoredPart::Ref node = writer.EndNode();
        row = r != activeRow ? std::move(node) : CStoredPart::Ref();
    }
}

void CTableModel::StoreSlotParts(CStoredPartWriter& writer, int r, int c, const CTextBlock* active,
                                 int schema) {
    CArchive& ar = writer.Archive();
    CTableCell* cell = Slot(r, c);
    if (cell->m_nLastRow != r || cell->m_nLastColumn != c) {
        ar << 0;
    } else if (cell->GetStoredParts() && cell != active) {
        writer.AppendParts(cell->GetStoredParts());
    } else {
        writer.Cut();
        const size_t mark = writer.Mark();
        WriteCell(ar, cell, schema, [&writer] { writer.Cut(); });
        CStoredPart::Ref parts = writer.PartsSince(mark);
        cell->KeepStoredParts(cell != active ? std::move(parts) : CStoredPart::Ref());
    }
}

void CTableModel::ForgetKept() {
    m_bFitted = false;
    m_bRowsAtText = false;
    m_bordersPart.reset();
    m_rowParts.clear();
    for (const auto& cell : m_ownedCells)
        cell->ForgetStoredPart();
}

void CTableModel::CellChanged(const CTableCell* cell) {
    const auto row = static_cast<size_t>(cell->m_nLastRow);
    if (row < m_rowParts.size())
        m_rowParts[row].reset();
}

void CTableModel::StoreHead(CArchive& ar) {
    ar << m_nWidth << m_nHeight << m_nRows << m_nColumns;
}

void CTableModel::StoreBorders(CArchive& ar) {
    for (int i = 0; i <= m_nRows; ++i)
        for (int j = 0; j < m_nColumns; ++j)
            Horz(i, j)->Store(ar);
    for (int i = 0; i < m_nRows; ++i)
        for (int j = 0; j <= m_nColumns; ++j)
            Vert(i, j)->Store(ar);
}

namespace {

// One cell record, read at the slot (row, column) whose flag announced it: the slot must be
// the cell's last one.
struct CellRecord {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    int coords[8] = {};
    BYTE vAlign = 0;

    void Read(CArchive& ar, int row, int column) {
        ar >> firstRow >> firstColumn >> lastRow >> lastColumn;
        for (int& v : coords)
            ar >> v;
        ar >> vAlign;
        if (lastRow != row || lastColumn != column || firstRow < 0 || firstRow > lastRow ||
            firstColumn < 0 || firstColumn > lastColumn)
            AfxThrowArchiveException(CArchiveException::badIndex);
        for (int v : coords) {
            if (!IsStoredCoordinate(v))
                AfxThrowArchiveException(CArchiveException::badClass);
        }
        if (!IsVerticalAlignment(vAlign))
            AfxThrowArchiveException(CArchiveException::badClass);
    }
};

} // namespace

void CTableModel::Load(CArchive& ar, int schema) {
    CTableModel loaded(GetDocument(), GetParentObject());
    const ActiveTextState before(Attributes());
    try {
        int width = 0;
        int height = 0;
        int rows = 0;
        int columns = 0;
        ar >> width >> height >> rows >> columns;
        if (rows < 1 || rows > kMaxRows || columns < 1 || columns > kMaxColumns)
            AfxThrowArchiveException(CArchiveException::badIndex);
        if (!IsStoredCoordinate(width) || !IsStoredCoordinate(height))
            AfxThrowArchiveException(CArchiveException::badClass);
        loaded.m_nRows = rows;
        loaded.m_nColumns = columns;
        loaded.m_nWidth = width;
        loaded.m_nHeight = height;
        for (int i = 0; i <= rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                loaded.Horz(i, j) = std::make_unique<CTableBorder>();
                loaded.Horz(i, j)->Load(ar);
            }
        }
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j <= columns; ++j) {
                loaded.Vert(i, j) = std::make_unique<CTableBorder>();
                loaded.Vert(i, j)->Load(ar);
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                int flag = 0;
                ar >> flag;
                if (flag == 0)
                    continue;
                if (flag != 1)
                    AfxThrowArchiveException(CArchiveException::badClass);
                CellRecord record;
                record.Read(ar, r, c);
                // Cells claim their slots at their last slot: a slot claimed before overlaps.
                for (int i = record.firstRow; i <= r; ++i)
                    for (int j = record.firstColumn; j <= c; ++j)
                        if (loaded.Slot(i, j))
                            AfxThrowArchiveException(CArchiveException::badIndex);
                auto cell = std::make_unique<CTableCell>(GetDocument(), &loaded);
                SetCellSpan(cell.get(), record.firstRow, record.firstColumn, r, c);
                cell->m_x = record.coords[0];
                cell->m_y = record.coords[1];
                cell->m_nWidth = record.coords[2];
                cell->m_nHeight = record.coords[3];
                cell->m_nTextX = record.coords[4];
                cell->m_nTextY = record.coords[5];
                cell->m_nTextWidth = record.coords[6];
                cell->m_nTextHeight = record.coords[7];
                cell->m_nVAlign = record.vAlign;
                cell->Load(ar, schema);
                cell->Layout(1);
                loaded.SetSlots(loaded.AdoptCell(std::move(cell)));
            }
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (!loaded.Slot(r, c))
                    AfxThrowArchiveException(CArchiveException::badIndex);
    } catch (...) {
        before.Restore();
        throw;
    }
    SwapGrid(loaded);
}

void CTableModel::RegisterFormats(int mode) {
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
            if (Slot(r, c)->m_nLastRow == r && Slot(r, c)->m_nLastColumn == c)
                Slot(r, c)->RegisterFormats(mode);
}

void CTableModel::MarkImagesUsed(int mode) {
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
            if (Slot(r, c)->m_nLastRow == r && Slot(r, c)->m_nLastColumn == c)
                Slot(r, c)->MarkImagesUsed(mode);
}

// ---- Accessors -----------------------------------------------------------------------------

CTableCell* CTableModel::GetCellAt(int row, int column) const {
    if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns)
        return nullptr;
    return m_cells[SlotIndex(row, column)];
}

CTableCell* CTableModel::GetCell(const CCellPos& position) const {
    return GetCellAt(position.m_nRow, position.m_nColumn);
}

CTableBorder* CTableModel::GetHorzBorder(int line, int column) const {
    if (line < 0 || line > m_nRows || column < 0 || column >= m_nColumns)
        return nullptr;
    return m_horz[BorderIndex(line, column)].get();
}

CTableBorder* CTableModel::GetVertBorder(int row, int line) const {
    if (row < 0 || row >= m_nRows || line < 0 || line > m_nColumns)
        return nullptr;
    return m_vert[BorderIndex(row, line)].get();
}

namespace {

// Each unit's size (a column's width, a row's height): scanning across from the start, the
// first cell that ends in the unit gives its far edge, less the running edge. A unit in which
// no cell ends has size 0.
template <typename CellAt>
std::vector<int> UnitSizes(int count, int across, bool rows, CellAt cellAt) {
    std::vector<int> sizes(static_cast<size_t>(count), 0);
    int edge = CTableModel::kMargin;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < across; ++j) {
            const CTableCell* cell = cellAt(i, j);
            if ((rows ? cell->m_nLastRow : cell->m_nLastColumn) != i)
                continue;
            const int end = rows ? cell->m_y + cell->m_nHeight : cell->m_x + cell->m_nWidth;
            sizes[static_cast<size_t>(i)] = end - edge;
            edge = end;
            break;
        }
    }
    return sizes;
}

} // namespace

std::vector<int> CTableModel::GetColumnWidths() const {
    return UnitSizes(m_nColumns, m_nRows, false,
                     [this](int c, int r) { return m_cells[SlotIndex(r, c)]; });
}

std::vector<int> CTableModel::GetRowHeights() const {
    return UnitSizes(m_nRows, m_nColumns, true,
                     [this](int r, int c) { return m_cells[SlotIndex(r, c)]; });
}

void CTableModel::UpdateSize() {
    if (m_nRows == 0 || m_nColumns == 0)
        return;
    const CTableCell* cell = Slot(m_nRows - 1, m_nColumns - 1);
    m_nWidth = cell->m_x + cell->m_nWidth + kMargin;
    m_nHeight = cell->m_y + cell->m_nHeight + kMargin;
}

// ---- Selection -----------------------------------------------------------------------------

CCellPos CTableModel::ClampToGrid(const CCellPos& position) const {
    return CCellPos(std::max(0, std::min(position.m_nRow, m_nRows - 1)),
                    std::max(0, std::min(position.m_nColumn, m_nColumns - 1)));
}

CCellPos CTableModel::GetSelectionStart() const {
    const CPageAttributes* attrs = Attributes();
    return ClampToGrid(attrs ? attrs->m_cellStart : CCellPos());
}

CCellPos CTableModel::GetSelectionEnd() const {
    const CPageAttributes* attrs = Attributes();
    return ClampToGrid(attrs ? attrs->m_cellEnd : CCellPos());
}

void CTableModel::SetSelection(const CCellPos& start, const CCellPos& end) {
    if (CPageAttributes* attrs = Attributes()) {
        attrs->m_cellStart = start;
        attrs->m_cellEnd = end;
    }
}

BOOL CTableModel::IsSingleCellSelected() const {
    return GetSelectionStart() == GetSelectionEnd();
}

void CTableModel::GetSelectionRect(CCellPos* topLeft, CCellPos* bottomRight) const {
    const CTableCell* a = GetCell(GetSelectionStart());
    const CTableCell* b = GetCell(GetSelectionEnd());
    if (!a || !b) {
        *topLeft = *bottomRight = CCellPos();
        return;
    }
    *topLeft = CCellPos(std::min(a->m_nFirstRow, b->m_nFirstRow),
                        std::min(a->m_nFirstColumn, b->m_nFirstColumn));
    *bottomRight = CCellPos(std::max(a->m_nLastRow, b->m_nLastRow),
                            std::max(a->m_nLastColumn, b->m_nLastColumn));
}

// ---- Import --------------------------------------------------------------------------------

void CTableModel::MergeRowByFlags(int row, const char* flags) {
    if (!flags || row < 0 || row >= m_nRows)
        return;
    for (int c = 1; c < m_nColumns; ++c) {
        if (flags[c] == 0)
            continue;
        CTableCell* left = Slot(row, c - 1);
        CTableCell* right = Slot(row, c);
        // Only cells of this one row merge; anything else would break the tiling.
        if (left == right || left->m_nFirstRow != row || left->m_nLastRow != row ||
            right->m_nFirstRow != row || right->m_nLastRow != row)
            continue;
        left->m_nLastColumn = right->m_nLastColumn;
        left->SetSize(right->m_x + right->m_nWidth - left->m_x,
                      right->m_y + right->m_nHeight - left->m_y);
        for (int j = right->m_nFirstColumn; j <= right->m_nLastColumn; ++j)
            Slot(row, j) = left;
        DeleteCell(right);
    }
}

CTableCell* CTableModel::ImportCell(int row, int column, BYTE paragraphAlignment,
                                    BYTE verticalAlignment, BOOL mergeUp) {
    CTableCell* cell = GetCellAt(row, column);
    if (!cell)
        return nullptr;
    CTableCell* above = GetCellAt(row - 1, column);
    // The cell above takes this one only when both cover the same columns, so that the
    // merged cell is still a rectangle.
    if (mergeUp && above && above != cell && cell->m_nFirstRow == row &&
        above->m_nFirstColumn == cell->m_nFirstColumn &&
        above->m_nLastColumn == cell->m_nLastColumn) {
        above->m_nLastRow = cell->m_nLastRow;
        above->SetSize(cell->m_x + cell->m_nWidth - above->m_x,
                       cell->m_y + cell->m_nHeight - above->m_y);
        SetSlots(above);
        DeleteCell(cell);
        return above;
    }
    cell->ChangeParaFormat().m_nAlign = paragraphAlignment;
    // The stored form admits only the three alignments.
    if (IsVerticalAlignment(verticalAlignment))
        cell->m_nVAlign = verticalAlignment;
    return cell;
}

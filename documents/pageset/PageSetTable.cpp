// The page set's table operations: rows, columns, merging, splitting and borders of the single
// selected table, for the frame's table commands and the peer's table commands.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/boxes/TableItem.h"
#include "objects/items/ItemList.h"
#include "richtext/tables/TableModel.h"

CTableItem* CPageSet::GetSelectedTableItem() {
    CItemList* items = GetItemList();
    if (!items || items->GetSelectedCount() != 1)
        return nullptr;
    return dynamic_cast<CTableItem*>(items->GetSelectedAt(0));
}

CTableModel* CPageSet::GetSelectedTable() {
    CTableItem* item = GetSelectedTableItem();
    return item ? item->GetModel() : nullptr;
}

const CTableModel* CPageSet::ReadSelectedTable() {
    const CTableItem* item = GetSelectedTableItem();
    return item ? item->ReadModel() : nullptr;
}

void CPageSet::SelectWholeTable(CTableModel* table) {
    // The current cell is the bottom-right one; the fixed end of the range is the top-left.
    table->SetSelection(CCellPos(table->GetRowCount() - 1, table->GetColumnCount() - 1),
                        CCellPos(0, 0));
}

void CPageSet::AfterTableChanged(CTableItem* item) {
    item->TakeModelSize();
    AfterItemsChanged(TRUE);
}

namespace {

// Rows and columns change only at a single current cell.
BOOL OneCell(const CTableModel* table) {
    return table && table->IsSingleCellSelected();
}

// Two units may become one only when the other direction has more than one: a table never
// shrinks to a single cell by deletion.
BOOL CanDropUnit(int count, int across) {
    return count > 2 || (count == 2 && across != 1);
}

} // namespace

BOOL CPageSet::CanInsertTableRow() {
    const CTableModel* table = ReadSelectedTable();
    return OneCell(table) && table->GetRowCount() + 1 < CTableModel::kMaxRows;
}

BOOL CPageSet::CanInsertTableColumn() {
    const CTableModel* table = ReadSelectedTable();
    return OneCell(table) && table->GetColumnCount() + 1 < CTableModel::kMaxColumns;
}

BOOL CPageSet::CanDeleteTableRow() {
    const CTableModel* table = ReadSelectedTable();
    return OneCell(table) && CanDropUnit(table->GetRowCount(), table->GetColumnCount());
}

BOOL CPageSet::CanDeleteTableColumn() {
    const CTableModel* table = ReadSelectedTable();
    return OneCell(table) && CanDropUnit(table->GetColumnCount(), table->GetRowCount());
}

BOOL CPageSet::CanMergeTableCells() {
    const CTableModel* table = ReadSelectedTable();
    return table && table->CanMergeCells();
}

BOOL CPageSet::CanSplitTableCell() {
    const CTableModel* table = ReadSelectedTable();
    return table && table->CanSplitCell();
}

// One undo step, the edit, then the item follows; inserted rows and columns lay the table out
// again without fitting.
void CPageSet::EditTable(BOOL allowed, BOOL (CTableModel::*edit)(), BOOL inserts) {
    if (!allowed)
        return;
    SaveUndo();
    CTableItem* item = GetSelectedTableItem();
    (item->GetModel()->*edit)();
    if (inserts)
        item->GetModel()->Relayout(FALSE);
    AfterTableChanged(item);
}

void CPageSet::InsertTableRow() {
    EditTable(CanInsertTableRow(), &CTableModel::InsertRow, TRUE);
}

void CPageSet::InsertTableColumn() {
    EditTable(CanInsertTableColumn(), &CTableModel::InsertColumn, TRUE);
}

void CPageSet::DeleteTableRow() {
    EditTable(CanDeleteTableRow(), &CTableModel::DeleteRows, FALSE);
}

void CPageSet::DeleteTableColumn() {
    EditTable(CanDeleteTableColumn(), &CTableModel::DeleteColumns, FALSE);
}

void CPageSet::MergeTableCells() {
    EditTable(CanMergeTableCells(), &CTableModel::MergeCells, FALSE);
}

void CPageSet::SplitTableCell() {
    if (!CanSplitTableCell())
        return;
    CTableItem* item = GetSelectedTableItem();
    item->GetModel()->OnSplitCell();
    AfterTableChanged(item);
}

void CPageSet::SplitTableCellBy(int rows, int columns) {
    CTableItem* item = GetSelectedTableItem();
    if (!item || !item->GetModel()->SplitCell(rows, columns))
        return;
    AfterTableChanged(item);
}

// Border changes do not move the text, but they are changes of the page: the document is
// marked modified so that closing it asks first.
void CPageSet::EditTableBorders() {
    if (CTableModel* table = GetSelectedTable()) {
        table->OnTableBorders();
        AfterItemsChanged(FALSE);
    }
}

void CPageSet::SetTableBorders(const CBorderSet& borders) {
    if (CTableModel* table = GetSelectedTable()) {
        table->ApplyBorders(borders);
        AfterItemsChanged(FALSE);
    }
}

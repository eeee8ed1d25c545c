/*
 * Starts the creation of a page item by wrapping it in a tracker that the page attributes own from
 * then on. A creation still pending is cancelled before the new tracker goes in.
 */
#include "documents/IkoDoc.h"
#include "documents/PageSet.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/CreateTracker.h"
#include "objects/items/ItemList.h"

void CPageSet::BeginCreateItem(std::unique_ptr<CBoardItem> item) {
    if (!item)
        return;
    // Marked while the item is still held here; the tracker takes it over below.
    item->m_bMeasuring = 1;
    m_pageAttributes.CancelCreate();
    m_pageAttributes.SetActiveText(nullptr);
    m_pageAttributes.SetTracker(std::make_unique<CCreateTracker>(m_pDocument, std::move(item)));
}

// The returned tracker is borrowed: it belongs to the page attributes and ends with the creation.
CCreateTracker* CPageSet::BeginInsertTable() {
    auto table = std::make_unique<CTableItem>(m_pDocument, GetParent());
    m_pageAttributes.CancelCreate();
    m_pageAttributes.SetTracker(std::make_unique<CCreateTracker>(m_pDocument, std::move(table)));
    return m_pageAttributes.GetTracker();
}

void CPageSet::BeginInsertTextBox() {
    m_pageAttributes.CancelCreate();
    if (CItemList* items = GetItemList())
        items->ClearSelection();
    m_pageAttributes.SetActiveText(nullptr);
    if (IsBoardPage())
        m_pageAttributes.SetActiveText(this);
    auto box = std::make_unique<CTextBoxItem>(m_pDocument, GetParent());
    m_pageAttributes.SetTracker(std::make_unique<CCreateTracker>(m_pDocument, std::move(box)));
}

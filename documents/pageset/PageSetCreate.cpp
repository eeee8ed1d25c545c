#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/CreateTracker.h"
#include "objects/items/ItemList.h"
#include "objects/shapes/OutlineShapes.h"
#include "protocol/CmdSelect.h"

void CPageSet::BeginCreateItem(std::unique_ptr<CBoardItem> item) {
    if (!item)
        return;
    item->m_bMeasuring = 1;
    m_pageAttributes.CancelCreate();
    m_pageAttributes.SetTracker(std::make_unique<CCreateTracker>(m_pDocument, std::move(item)));
}

CCreateTracker* CPageSet::BeginInsertTable() {
    auto table = std::make_unique<CTableItem>(m_pDocument, GetParent());
    m_pageAttributes.CancelCreate();
    m_pageAttributes.SetTracker(std::make_unique<CCreateTracker>(m_pDocument, std::move(table)));
    return m_pageAttributes.GetTracker();
}

void CPageSet::BeginInsertTextBox() {
    m_pageAttributes.CancelCreate();
    DropItemSelection();
    auto box = std::make_unique<CTextBoxItem>(m_pDocument, GetParent());
    m_pageAttributes.SetTracker(std::make_unique<CCreateTracker>(m_pDocument, std::move(box)));
}

void CPageSet::BeginInsertSymbol(const CString& face, WCHAR character) {
    const auto code = static_cast<char16_t>(character);
    BeginCreateItem(
        std::make_unique<CShapeTextOutline>(m_pDocument, GetParent(), face, CString(&code, 1)));
}

void CPageSet::BeginInsertSymbolText(const CString& face, const CString& text) {
    BeginCreateItem(std::make_unique<CShapeFilledGlyph>(m_pDocument, GetParent(), face, text));
}

void CPageSet::DropItemSelection() {
    const CRect nothing(0, 0, 0, 0);
    SelectBoxItems(nothing);
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdSelectRect(nothing));
}

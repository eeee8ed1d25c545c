#include "protocol/CmdAddItem.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/items/GroupItem.h"
#include "objects/items/ItemFactory.h"
#include "objects/shapes/ShapeItem.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"
#include "protocol/CommandTypes.h"

#include <QtGlobal>

namespace {

int SchemaOf(WORD itemType) {
    return itemType == CBoardItem::typeShape ? 1 : 2;
}

std::vector<BYTE> StoredRecord(CBoardItem* item, int schema) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    item->Store(ar, schema);
    ar.Close();
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

CBoardObject* BoardItemList(CVornaZxCtrl* ctrl) {
    auto* pageSet = ctrl ? dynamic_cast<CWordPageSet*>(ctrl->GetBoardPageSet()) : nullptr;
    return pageSet ? pageSet->GetItems() : nullptr;
}

} // namespace

CCmdAddItem::CCmdAddItem() {
    m_nType = cmdAddItem;
}

CCmdAddItem::CCmdAddItem(CBoardItem* item) : m_nItemType(item->GetType()) {
    m_nType = cmdAddItem;
    if (item->IsShape())
        m_nKind = static_cast<CShapeItem*>(item)->m_nKind;
    m_record = StoredRecord(item, SchemaOf(m_nItemType));
}

CCmdAddItem::~CCmdAddItem() = default;

std::unique_ptr<CBoardItem> CCmdAddItem::BuildItem(CArchive& ar, CBoardObject* parent) const {
    std::unique_ptr<CBoardItem> item = m_nItemType == CBoardItem::typeShape
                                           ? CreateShape(m_nKind, parent)
                                           : CreateBoardItem(m_nItemType, parent);
    if (!item)
        AfxThrowArchiveException(CArchiveException::badClass);
    item->Load(ar, SchemaOf(m_nItemType));
    return item;
}

void CCmdAddItem::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    WORD type = 0;
    WORD kind = 0;
    ar >> type;
    if (type == CBoardItem::typeShape)
        ar >> kind;
    m_nItemType = type;
    m_nKind = kind;
    std::unique_ptr<CBoardItem> checked = BuildItem(ar, nullptr);
    // On the page a group's members sit one list below the page's own; deeper than a stored
    // page allows, the page could no longer be stored, loaded or undone.
    if (checked->IsGroup() &&
        1 + static_cast<CGroupItem*>(checked.get())->GetMembers().GetNestingDepth() >
            CItemList::kMaxNesting)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_record = StoredRecord(checked.get(), SchemaOf(type));
}

void CCmdAddItem::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nItemType;
    if (m_nItemType == CBoardItem::typeShape)
        ar << m_nKind;
    for (BYTE b : m_record)
        ar << b;
}

int CCmdAddItem::Execute(CVornaZxCtrl* ctrl) {
    CBoardObject* list = BoardItemList(ctrl);
    if (!list || m_record.empty())
        return 1;
    std::unique_ptr<CBoardItem> item;
    try {
        CMemFile file(static_cast<const BYTE*>(m_record.data()), m_record.size());
        CArchive ar(&file, CArchive::load);
        item = BuildItem(ar, list);
    } catch (const CException&) {
        qWarning("VornaZx: a received item does not load on this page; it is dropped");
        return 1;
    }
    ctrl->GetBoardPageSet()->AddCreatedItem(std::move(item));
    return 1;
}

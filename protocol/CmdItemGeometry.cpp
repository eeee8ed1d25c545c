#include "protocol/CmdItemGeometry.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"
#include "protocol/PackedFile.h"

#include <QtGlobal>

#include <algorithm>

namespace {

struct ReadEntry {
    BYTE selected = 0;
    CBoardItem::GeometryRecord record;
};

// Every entry up to the receiver's item count, read and checked before any item changes.
std::vector<ReadEntry> ReadEntries(const std::vector<BYTE>& block, CItemList* items) {
    CMemFile file(block.data(), block.size());
    CArchive ar(&file, CArchive::load);
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    std::vector<ReadEntry> entries(static_cast<size_t>(std::min(count, items->GetCount())));
    for (size_t i = 0; i < entries.size(); ++i) {
        ar >> entries[i].selected;
        commandchecks::CheckFlag(entries[i].selected);
        if (entries[i].selected)
            entries[i].record = items->GetAt(static_cast<int>(i))->ReadGeometryRecord(ar);
    }
    return entries;
}

} // namespace

CCmdItemGeometry::CCmdItemGeometry() {
    m_nType = cmdItemGeometry;
}

CCmdItemGeometry::CCmdItemGeometry(CItemList* items) {
    m_nType = cmdItemGeometry;
    try {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar << items->GetCount();
        for (int i = 0; i < items->GetCount(); ++i) {
            CBoardItem* item = items->GetAt(i);
            ar << item->IsSelected();
            if (item->IsSelected())
                item->StoreGeometry(ar);
        }
        ar.Close();
        m_block.assign(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    } catch (const CException&) {
        // A pasted picture without its file: the receiver keeps its own places.
        m_block.clear();
    }
}

void CCmdItemGeometry::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    std::vector<BYTE> block;
    if (!ReadPackedBuffer(ar, block))
        block.clear();
    m_block = std::move(block);
}

void CCmdItemGeometry::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    WritePackedBuffer(ar, m_block.data(), static_cast<DWORD>(m_block.size()));
}

int CCmdItemGeometry::Execute(CVornaZxCtrl* ctrl) {
    auto* pageSet = dynamic_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    if (!pageSet || m_block.empty())
        return 1;
    CItemList* items = pageSet->GetItems();
    std::vector<ReadEntry> entries;
    try {
        entries = ReadEntries(m_block, items);
    } catch (const CException&) {
        qWarning("VornaZx: received item places do not match this page; they are dropped");
        return 1;
    }
    items->ClearSelection();
    for (size_t i = 0; i < entries.size(); ++i) {
        CBoardItem* item = items->GetAt(static_cast<int>(i));
        item->SetSelected(entries[i].selected);
        if (entries[i].selected)
            item->ApplyGeometry(entries[i].record);
    }
    pageSet->FinishItemEdit();
    return 1;
}

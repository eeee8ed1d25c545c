#include "protocol/CmdItemLayout.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

#include <algorithm>

namespace {
// A flag byte and four ints.
constexpr ULONGLONG kEntryBytes = 17;
} // namespace

CCmdItemLayout::CCmdItemLayout() {
    m_nType = cmdItemLayout;
}

CCmdItemLayout::CCmdItemLayout(const CItemList* items) {
    m_nType = cmdItemLayout;
    m_entries.reserve(static_cast<size_t>(items->GetCount()));
    for (int i = 0; i < items->GetCount(); ++i) {
        const CBoardItem* item = items->GetAt(i);
        m_entries.push_back({item->IsSelected(), item->GetOrigin(), item->GetSize()});
    }
}

void CCmdItemLayout::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (static_cast<ULONGLONG>(count) > ar.RemainingBytes() / kEntryBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<Entry> entries(static_cast<size_t>(count));
    for (Entry& e : entries) {
        ar >> e.selected >> e.origin.x >> e.origin.y >> e.size.cx >> e.size.cy;
        commandchecks::CheckFlag(e.selected);
        commandchecks::CheckPoint(e.origin.x, e.origin.y);
        commandchecks::CheckPoint(e.size.cx, e.size.cy);
    }
    m_entries = std::move(entries);
}

void CCmdItemLayout::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << static_cast<int>(m_entries.size());
    for (const Entry& e : m_entries)
        ar << e.selected << e.origin.x << e.origin.y << e.size.cx << e.size.cy;
}

int CCmdItemLayout::Execute(CVornaZxCtrl* ctrl) {
    auto* pageSet = dynamic_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    if (!pageSet)
        return 1;
    CItemList* items = pageSet->GetItems();
    const int count = std::min(items->GetCount(), static_cast<int>(m_entries.size()));
    for (int i = 0; i < count; ++i) {
        CBoardItem* item = items->GetAt(i);
        const Entry& e = m_entries[static_cast<size_t>(i)];
        item->SetSelected(e.selected);
        item->SetOrigin(e.origin);
        item->SetSize(e.size);
    }
    pageSet->FinishItemEdit();
    return 1;
}

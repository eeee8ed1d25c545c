#include "objects/items/ItemList.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/BoardItem.h"
#include "objects/items/GroupItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/ShapeItem.h"
#include "platform/Archive.h"
#include "platform/StoredPart.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTopLayer = 14;
// Groups nest item lists; a hostile record must not recurse without end.
int g_loadDepth = 0;

class NestingGuard {
public:
    NestingGuard() {
        if (++g_loadDepth > CItemList::kMaxNesting) {
            --g_loadDepth;
            AfxThrowArchiveException(CArchiveException::badClass);
        }
    }
    ~NestingGuard() { --g_loadDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

bool IsWholeItemCode(int code) {
    return code == HitCode::pictureMove || code == HitCode::shapeMove ||
           code == HitCode::textBoxMove || code == HitCode::tableMove || code == HitCode::groupMove;
}

bool IsTableInnerCode(int code) {
    return code >= HitCode::tableLeftStrip && code <= HitCode::tableCell;
}

bool IsTextAreaCode(int code) {
    return code == HitCode::textBoxRotate || code == HitCode::textBoxSize ||
           code == HitCode::textBoxText || code == HitCode::textBoxPoint;
}

// The text block of a text box item; other items hold no text the press can activate.
CTextBlock* TextOf(CBoardItem* item) {
    return item->IsTextBox() ? static_cast<CTextBoxItem*>(item)->GetText() : nullptr;
}

// Whether the local side holds the operating right; without a frame or control it does not.
bool HoldsOperatingRight(CIkoDoc* document) {
    return document && document->HoldsOperatingRight();
}

} // namespace

CItemList::CItemList(CIkoDoc* document, CBoardObject* parent)
    : CElementContainer(document, parent) {}

CBoardItem* CItemList::GetAt(int index) const {
    return static_cast<CBoardItem*>(CElementContainer::GetAt(index));
}

void CItemList::Add(std::unique_ptr<CBoardItem> item) {
    CElementContainer::Add(std::move(item));
}

std::unique_ptr<CBoardItem> CItemList::Remove(CBoardItem* item) {
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    return std::unique_ptr<CBoardItem>(static_cast<CBoardItem*>(DetachAt(index).release()));
}

const std::vector<CBoardItem*>& CItemList::GetSelected() const {
    // An empty list selects nothing; the stamps of a list that had items never come again.
    if (GetCount() == 0) {
        m_selection.items.clear();
        return m_selection.items;
    }
    // Selecting counts the item's revision, so the selection stays while the stamp does.
    const Stamp stamp = GetStamp();
    if (m_selection.valid && m_selection.stamp == stamp)
        return m_selection.items;
    m_selection.items.clear();
    TakeWhile(0, [&](CBoardObject* object) {
        auto* item = static_cast<CBoardItem*>(object);
        if (item->IsSelected())
            m_selection.items.push_back(item);
        return true;
    });
    m_selection.stamp = stamp;
    m_selection.valid = true;
    return m_selection.items;
}

CBoardItem* CItemList::GetSelectedAt(int n) const {
    const std::vector<CBoardItem*>& selected = GetSelected();
    return n >= 0 && static_cast<size_t>(n) < selected.size() ? selected[static_cast<size_t>(n)]
                                                              : nullptr;
}

void CItemList::ClearSelection() {
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->SetSelected(0);
}

int CItemList::GetNestingDepth() const {
    int deepest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CBoardItem* item = GetAt(i);
        if (item->IsGroup())
            deepest =
                std::max(deepest, static_cast<CGroupItem*>(item)->GetMembers().GetNestingDepth());
    }
    return 1 + deepest;
}

void CItemList::Load(CArchive& ar, int schema) {
    NestingGuard guard;
    int count = 0;
    ar >> count;
    // Every item takes at least its two type bytes.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.RemainingBytes() / 2)
        AfxThrowArchiveException(count < 0 ? CArchiveException::badIndex
                                           : CArchiveException::endOfFile);
    std::vector<std::unique_ptr<CBoardItem>> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back(LoadItem(ar, schema));
    // Everything read: only now does the list change.
    for (auto& item : items)
        Add(std::move(item));
}

std::unique_ptr<CBoardItem> CItemList::LoadItem(CArchive& ar, int schema) {
    WORD type = 0;
    ar >> type;
    std::unique_ptr<CBoardItem> item;
    if (type == CBoardItem::typeShape) {
        WORD kind = 0;
        ar >> kind;
        item = CreateShape(kind, this);
    } else {
        item = CreateBoardItem(type, this);
    }
    if (!item)
        AfxThrowArchiveException(CArchiveException::badClass);
    item->Load(ar, schema);
    return item;
}

CRect CItemList::GetSelectedBounds() const {
    CRect bounds(0, 0, 0, 0);
    const int count = GetSelectedCount();
    for (int i = 0; i < count; ++i) {
        CRect rect;
        GetSelectedAt(i)->GetBoundRect(&rect);
        if (i == 0)
            bounds = rect;
        else
            bounds.UnionRect(bounds, rect);
    }
    return bounds;
}

void CItemList::TakeAllFrom(CItemList& other) {
    RemoveAll();
    // Detached from the back, so that no detach moves the remaining slots.
    std::vector<std::unique_ptr<CBoardObject>> taken;
    for (int i = other.GetCount() - 1; i >= 0; --i)
        taken.push_back(other.DetachAt(i));
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        (*it)->SetParent(this);
        CElementContainer::Add(std::move(*it));
    }
}

void CItemList::Store(CArchive& ar, int schema) {
    ar << GetCount();
    for (int i = 0; i < GetCount(); ++i)
        StoreItem(ar, i, schema);
}

void CItemList::StoreItem(CArchive& ar, int index, int schema) {
    StoreItemHead(ar, GetAt(index))->Store(ar, schema);
}

CBoardItem* CItemList::StoreItemHead(CArchive& ar, CBoardItem* item) {
    ar << item->GetType();
    if (item->IsShape())
        ar << static_cast<CShapeItem*>(item)->m_nKind;
    return item;
}

CItemList::Stamp CItemList::GetStamp() const {
    return {CBoardItem::RevisionClock(), m_nEdits};
}

void CItemList::ChildrenChanged(int) {
    ++m_nEdits;
}

CStoredPart::Ref CItemList::StoreParts(const CStoredPart::Ref& previous, int schema) {
    const Stamp stamp = GetStamp();
    // No item changed, none came or went: the list stores what it stored last.
    if (m_stored.whole && m_stored.schema == schema && m_stored.stamp == stamp)
        return m_stored.whole;
    // Cleared first, so that a store that fails half way leaves nothing to take over that
    // no longer holds.
    m_stored.whole.reset();
    if (m_stored.schema != schema) {
        m_stored.items.clear();
        m_stored.runs.clear();
        m_stored.schema = schema;
    }
    const int count = GetCount();
    const int storedCount = static_cast<int>(m_stored.items.size());
    m_stored.items.resize(static_cast<size_t>(count));
    m_stored.runs.resize(static_cast<size_t>((count + kPartRun - 1) / kPartRun));
    CStoredPartWriter writer(previous);
    writer.Archive() << count;
    writer.Cut();
    bool allKept = true;
    for (int first = 0; first < count; first += kPartRun) {
        const int end = std::min(first + kPartRun, count);
        StoredRun& run = m_stored.runs[static_cast<size_t>(first / kPartRun)];
        // A run whose items all count every change, the same items at the same places as the
        // last store put there, none of them changed since, stores the same bytes.
        if (run.kept && end == std::min(first + kPartRun, storedCount) && RunStayed(first, end)) {
            writer.Append(run.part);
            continue;
        }
        run = {};
        CStoredPart::Ref part = StoreRun(writer, first, end, schema, &run.kept);
        // Each item at the revision it keeps its part at.
        if (run.kept) {
            TakeRevisions(first, end);
            run.part = std::move(part);
        }
        allKept = allKept && run.kept;
    }
    // A node of its own children, so that finding a run in it is one step.
    CStoredPart::Ref whole = writer.PartsSince(0);
    // The stamp from before the store: an item that changed while it was written is written
    // again next time.
    m_stored.stamp = stamp;
    if (allKept)
        m_stored.whole = whole;
    return whole;
}

bool CItemList::RunStayed(int first, int end) const {
    const auto* stored = m_stored.items.data() + first;
    int left = end - first;
    bool same = true;
    TakeWhile(first, [&](CBoardObject* object) {
        if (left-- == 0)
            return false;
        const auto* item = static_cast<const CBoardItem*>(object);
        same = stored->first == item && stored->second == item->GetRevision();
        ++stored;
        return same;
    });
    return same;
}

void CItemList::TakeRevisions(int first, int end) {
    auto* stored = m_stored.items.data() + first;
    int left = end - first;
    TakeWhile(first, [&](CBoardObject* object) {
        if (left-- == 0)
            return false;
        const auto* item = static_cast<const CBoardItem*>(object);
        *stored++ = {item, item->GetRevision()};
        return true;
    });
}

CStoredPart::Ref CItemList::StoreRun(CStoredPartWriter& writer, int first, int end, int schema,
                                     bool* allKept) {
    // A run of one item is the item's part, written where the run goes: its parts then meet
    // the earlier form's parts of the same item.
    if (end - first == 1) {
        CStoredPart::Ref part;
        *allKept = StoreItemPart(writer, GetAt(first), schema, &part);
        return part;
    }
    writer.BeginNode();
    *allKept = true;
    for (int i = first; i < end; ++i) {
        if (!StoreItemPart(writer, GetAt(i), schema, nullptr))
            *allKept = false;
    }
    return writer.EndNode();
}

bool CItemList::StoreItemPart(CStoredPartWriter& writer, CBoardItem* item, int schema,
                              CStoredPart::Ref* part) {
    // An item that has not changed since it was stored this way stores the same bytes.
    if (CStoredPart::Ref kept = item->GetKeptPart(schema)) {
        writer.Append(kept);
        if (part)
            *part = std::move(kept);
        return true;
    }
    writer.BeginNode();
    StoreItemHead(writer.Archive(), item)->StoreParts(writer, schema);
    CStoredPart::Ref node = writer.EndNode();
    const bool counts = item->CountsEveryChange(schema);
    if (counts)
        item->KeepPart(node, schema);
    if (part)
        *part = std::move(node);
    return counts;
}

CItemList::StoredItems::StoredItems(const CStoredPart& list) : m_list(list) {
    const CStoredPart& head = list.IsLeaf() ? list : *list.GetChild(0);
    if (!head.IsLeaf() || head.GetSize() != sizeof(int))
        AfxThrowArchiveException(CArchiveException::badClass);
    // The count as the archive wrote it.
    std::memcpy(&m_nCount, head.GetBytes(), sizeof m_nCount);
    const size_t parts = list.IsLeaf() ? 1 : list.GetChildCount();
    if (m_nCount < 0 || parts != 1 + static_cast<size_t>(GetRunCount()))
        AfxThrowArchiveException(CArchiveException::badClass);
    for (int run = 0; run < GetRunCount(); ++run) {
        const CStoredPart& part = *GetRun(run);
        const int length = GetRunLength(run);
        if (length > 1 && (part.IsLeaf() || part.GetChildCount() != static_cast<size_t>(length)))
            AfxThrowArchiveException(CArchiveException::badClass);
    }
}

const CStoredPart::Ref& CItemList::StoredItems::GetRun(int run) const {
    return m_list.GetChild(static_cast<size_t>(run) + 1);
}

const CStoredPart::Ref& CItemList::StoredItems::GetItem(int index) const {
    const int run = index / kPartRun;
    const CStoredPart::Ref& part = GetRun(run);
    return GetRunLength(run) == 1 ? part : part->GetChild(static_cast<size_t>(index % kPartRun));
}

void CItemList::ForgetStoredParts() {
    TakeWhile(0, [](CBoardObject* item) {
        static_cast<CBoardItem*>(item)->ForgetStoredParts();
        return true;
    });
}

std::unique_ptr<CBoardItem> CItemList::LoadListItem(CArchive& ar, int schema) {
    NestingGuard guard;
    return LoadItem(ar, schema);
}

void CItemList::ReplaceAll(std::vector<std::unique_ptr<CBoardItem>> items) {
    // As many items as the list holds (an undo that moved, resized or changed some): each new
    // one takes its slot in place, and the list's others stay where they are.
    if (items.size() == static_cast<size_t>(GetCount())) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i])
                continue;
            std::vector<std::unique_ptr<CBoardObject>> item;
            item.push_back(std::move(items[i]));
            ReplaceRange(static_cast<int>(i), 1, std::move(item));
        }
        return;
    }
    // Detached from the back, so that no detach moves the remaining slots.
    std::vector<std::unique_ptr<CBoardObject>> held(static_cast<size_t>(GetCount()));
    for (int i = GetCount() - 1; i >= 0; --i)
        held[static_cast<size_t>(i)] = DetachAt(i);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]) {
            CElementContainer::Add(std::move(items[i]));
        } else if (i < held.size() && held[i]) {
            CElementContainer::Add(std::move(held[i]));
        }
    }
}

void CItemList::RegisterFormats(int mode) {
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->RegisterFormats(mode);
}

void CItemList::MarkImagesUsed(int mode) {
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->MarkImagesUsed(mode);
}

void CItemList::DrawAll(CDC* dc, double scale, int dx, int dy, int flags, CTextMeasure* measure,
                        int) {
    for (int layer = 0; layer <= kTopLayer; ++layer) {
        for (int i = 0; i < GetCount(); ++i) {
            CBoardItem* item = GetAt(i);
            if (item->GetLayer() == layer)
                item->Draw(dc, scale, dx, dy, flags, measure);
        }
    }
}

BOOL CItemList::AllUpright() const {
    for (int i = 0; i < GetCount(); ++i) {
        if (!GetAt(i)->IsUpright())
            return FALSE;
    }
    return TRUE;
}

CBoardObject* CItemList::HitTest(int x, int y, int* hitCode) {
    for (int layer = kTopLayer; layer >= 0; --layer) {
        for (int i = GetCount() - 1; i >= 0; --i) {
            CBoardItem* item = GetAt(i);
            if (item->GetLayer() != layer)
                continue;
            CBoardObject* hit = item->HitTest(x, y, hitCode);
            if (*hitCode != 0)
                return hit;
        }
    }
    return nullptr;
}

int CItemList::OnLButtonDown(int x, int y, int* hitCode) {
    return Press(x, y, hitCode) ? 1 : 0;
}

CBoardObject* CItemList::Press(int x, int y, int* hitCode) {
    *hitCode = 0;
    CBoardObject* hit = HitTest(x, y, hitCode);
    if (!hit)
        return nullptr;
    auto* item = static_cast<CBoardItem*>(hit);
    const int code = *hitCode;
    CPageAttributes* attrs = GetPageAttributes();
    if (IsTableInnerCode(code)) {
        item->OnLButtonDown(x, y, hitCode);
        return item;
    }
    if (IsTextAreaCode(code)) {
        ClearSelection();
        item->SetSelected(1);
        if (attrs)
            attrs->SetActiveText(TextOf(item));
        if (code == HitCode::textBoxText)
            item->OnLButtonDown(x, y, hitCode);
        return item;
    }
    if (attrs)
        attrs->SetActiveText(nullptr);
    if (IsWholeItemCode(code) && item->IsSelected() && GetSelectedCount() > 1) {
        *hitCode = HitCode::multiMove;
        return this;
    }
    if (code == HitCode::shapeSize && attrs)
        attrs->m_szNewSize = item->GetSize();
    if ((static_cast<unsigned>(code) >> 24) == 0x20)
        item->m_bMeasuring = 1;
    ClearSelection();
    item->SetSelected(1);
    return item;
}

int CItemList::OnMouseMove(int x, int y, int hitCode) {
    if (hitCode == HitCode::multiMove && HoldsOperatingRight(GetDocument()))
        MoveSelection(x, y);
    return 1;
}

int CItemList::OnLButtonUp(int, int, int) {
    return 0;
}

int CItemList::OnLButtonDblClk(int, int, int* hitCode) {
    *hitCode = 0;
    return 0;
}

void CItemList::MoveSelection(int x, int y) {
    CPageAttributes* attrs = GetPageAttributes();
    CPageSet* pageSet = GetPageSet();
    auto* page = static_cast<CItemList*>(GetParent());
    if (!attrs || !pageSet || !page)
        return;
    // A copy: each item's move moves the stamp, and with it the list's own selection.
    const std::vector<CBoardItem*> selected = page->GetSelected();
    CRect joined;
    for (size_t n = 0; n < selected.size(); ++n) {
        CRect box;
        selected[n]->GetBoundRect(&box);
        joined =
            n == 0 ? box
                   : CRect(std::min(joined.left, box.left), std::min(joined.top, box.top),
                           std::max(joined.right, box.right), std::max(joined.bottom, box.bottom));
    }
    CRect bounds;
    pageSet->GetLayoutBounds(&bounds);
    int dx = x - attrs->m_ptLast.x;
    int dy = y - attrs->m_ptLast.y;
    if (joined.right + dx > bounds.right)
        dx = bounds.right - joined.right;
    if (joined.left + dx < bounds.left)
        dx = bounds.left - joined.left;
    if (joined.bottom + dy > bounds.bottom)
        dy = bounds.bottom - joined.bottom;
    if (joined.top + dy < bounds.top)
        dy = bounds.top - joined.top;
    for (CBoardItem* item : selected)
        item->Offset(dx, dy);
    attrs->m_ptLast = CPoint(x, y);
}

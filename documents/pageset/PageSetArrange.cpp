// The page set's layer moves and edge alignment of selected items, which the item commands and
// the keys without a caret use.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"

#include <algorithm>
#include <climits>

BOOL CPageSet::CanBringForward() {
    return HasSingleSelection() && GetItemList()->GetSelectedAt(0)->CanBringForward();
}

BOOL CPageSet::CanBringToFront() {
    return HasSingleSelection() && GetItemList()->GetSelectedAt(0)->CanBringToFront();
}

BOOL CPageSet::CanSendBackward() {
    return HasSingleSelection() && GetItemList()->GetSelectedAt(0)->CanSendBackward();
}

void CPageSet::MoveLayer(void (CBoardItem::*move)(), BOOL allowed) {
    if (!allowed)
        return;
    SaveUndo();
    (GetItemList()->GetSelectedAt(0)->*move)();
    AfterItemsChanged(FALSE);
}

void CPageSet::BringForward() {
    MoveLayer(&CBoardItem::BringForward, CanBringForward());
}

void CPageSet::BringToFront() {
    MoveLayer(&CBoardItem::BringToFront, CanBringToFront());
}

void CPageSet::SendBackward() {
    MoveLayer(&CBoardItem::SendBackward, CanSendBackward());
}

void CPageSet::SendToBack() {
    MoveLayer(&CBoardItem::SendToBack, CanSendBackward());
}

// Each alignment moves the selected items' left or top by the difference measured on their
// bounding rectangles: the chosen edge of every item goes to the smallest or largest such edge.
void CPageSet::AlignSelection(LONG CRect::*edge, bool largest, int limit) {
    CItemList* items = GetItemList();
    int target = largest ? INT_MIN : INT_MAX;
    for (int i = 0; i < items->GetSelectedCount(); ++i) {
        const int value = BoundOf(items->GetSelectedAt(i)).*edge;
        target = largest ? std::max(target, value) : std::min(target, value);
    }
    target = largest ? std::min(target, limit) : std::max(target, limit);
    const bool horizontal = edge == &CRect::left || edge == &CRect::right;
    for (int i = 0; i < items->GetSelectedCount(); ++i) {
        CBoardItem* item = items->GetSelectedAt(i);
        const int shift = target - BoundOf(item).*edge;
        item->Offset(horizontal ? shift : 0, horizontal ? 0 : shift);
    }
}

void CPageSet::AlignLeft() {
    if (!HasMultiSelection())
        return;
    SaveUndo();
    AlignSelection(&CRect::left, false, INT_MIN);
    AfterItemsChanged(TRUE);
}

// The right edges go no further than the layout bounds, and no item's left leaves them.
void CPageSet::AlignRight() {
    if (!HasMultiSelection())
        return;
    SaveUndo();
    CRect bounds;
    GetLayoutBounds(&bounds);
    AlignSelection(&CRect::right, true, bounds.right);
    CItemList* items = GetItemList();
    for (int i = 0; i < items->GetSelectedCount(); ++i) {
        CBoardItem* item = items->GetSelectedAt(i);
        item->SetOrigin(
            CPoint(std::max<int>(item->GetOrigin().x, bounds.left), item->GetOrigin().y));
    }
    AfterItemsChanged(TRUE);
}

void CPageSet::AlignTop() {
    if (!HasMultiSelection())
        return;
    SaveUndo();
    AlignSelection(&CRect::top, false, INT_MIN);
    AfterItemsChanged(TRUE);
}

void CPageSet::AlignBottom() {
    if (!HasMultiSelection())
        return;
    SaveUndo();
    AlignSelection(&CRect::bottom, true, INT_MAX);
    AfterItemsChanged(TRUE);
}

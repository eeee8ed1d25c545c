// CSelectBoxItem: the transient rectangle of a Ctrl+drag on the page; the items inside it are
// selected and it is deleted. It is never hit, has no handles and is never stored.
#pragma once

#include "objects/items/BoardItem.h"

class CSelectBoxItem : public CBoardItem {
public:
    CSelectBoxItem(CIkoDoc* document, CBoardObject* parent) : CBoardItem(document, parent) {
        m_nType = CBoardItem::typeSelectBox;
    }

    BOOL IsSelectBox() override { return TRUE; }
    int GetPointCount() override { return 2; }
};

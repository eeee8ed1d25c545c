// A board document for the item and shape tests: one page set whose page list is the parent
// of top-level items, with layout bounds of a page and no frame. Drawing tests take their
// canvas from TestCanvas.h.
#pragma once

#include "TestCanvas.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/items/ItemList.h"

namespace vzxtest {

class TestPageSet : public CPageSet {
public:
    explicit TestPageSet(CIkoDoc* doc) : m_list(doc, nullptr) {}
    CBoardObject* GetParent() override { return &m_list; }
    CRect* GetLayoutBounds(CRect* out) override {
        *out = m_bounds;
        return out;
    }

    CItemList m_list;
    CRect m_bounds{0, 0, 12000, 100000};
};

class TestDoc : public CIkoDoc {
public:
    TestDoc() : m_pageSet(this) {}
    CPageSet* GetPageSet() override { return &m_pageSet; }
    BOOL IsWordDoc() override { return TRUE; }

    CItemList& List() { return m_pageSet.m_list; }
    CPageAttributes& Attrs() { return *m_pageSet.GetPageAttributes(); }

    TestPageSet m_pageSet;
};

} // namespace vzxtest

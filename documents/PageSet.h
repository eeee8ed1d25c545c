// CPageSet: the body of a document. This base holds the page's editing state and answers the
// questions page objects ask of their page; board and web-page documents specialise it.
#pragma once

#include "objects/items/PageAttributes.h"
#include "platform/Rect.h"

class CBoardObject;

class CPageSet {
public:
    CPageSet() = default;
    CPageSet(const CPageSet&) = delete;
    CPageSet& operator=(const CPageSet&) = delete;
    virtual ~CPageSet() = default;

    // The page set's own attributes (never null).
    virtual CPageAttributes* GetPageAttributes() { return &m_pageAttributes; }
    // The container of the page's top-level items; the base has none.
    virtual CBoardObject* GetParent() { return nullptr; }
    // The area in twips in which items may lie; the base gives (0, 0, 1, 1).
    virtual CRect* GetLayoutBounds(CRect* out);
    // Records an undo step before an edit; the base keeps no undo.
    virtual void SaveUndo() {}

private:
    CPageAttributes m_pageAttributes;
};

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

    // Typing, deleting and caret movement, where the control routes keys and characters;
    // the board and web page sets give them their behaviour, the base does nothing.
    virtual BOOL HasActiveTextBlock() { return FALSE; }
    virtual void InsertText(const CString&, const CString&, const CString&, const CCharFormat&) {}
    virtual BOOL CanBackspace() { return FALSE; }
    virtual void Backspace() {}
    virtual BOOL CanDelete() { return FALSE; }
    virtual void Delete() {}
    // Scrolls and moves the caret by a page step in twips.
    virtual void PageUp(BOOL, int) {}
    virtual void PageDown(BOOL, int) {}
    // The flag extends the selection.
    virtual void MoveToDocStart(BOOL) {}
    virtual void MoveToDocEnd(BOOL) {}
    virtual void MoveToLineStart(BOOL) {}
    virtual void MoveToLineEnd(BOOL) {}
    virtual void MoveLeft(BOOL) {}
    virtual void MoveRight(BOOL) {}
    virtual void MoveUp(BOOL) {}
    virtual void MoveDown(BOOL) {}

private:
    CPageAttributes m_pageAttributes;
};

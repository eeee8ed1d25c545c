// CBoardObject: the root of everything that lives on a board page and takes mouse input there
// (page items, item lists, the table model, rich-text containers and inline elements). It
// holds its document, its parent container and a 16-bit type code, answers the context
// queries every object needs and defines the hit-test and mouse protocol of the page window.
#pragma once

#include "platform/Types.h"

class CElementBlock;
class CIkoDoc;
class CImageStore;
class CPageAttributes;
class CPageSet;
class CPageWnd;

class CBoardObject {
public:
    CBoardObject(CIkoDoc* document, CBoardObject* parent);
    CBoardObject(const CBoardObject&) = delete;
    CBoardObject& operator=(const CBoardObject&) = delete;
    virtual ~CBoardObject() = default;

    // Context queries through the document; each is null where the context does not exist.
    virtual CPageSet* GetPageSet();
    virtual CPageWnd* GetPageWnd();
    virtual CPageAttributes* GetPageAttributes();
    virtual CImageStore* GetImageStore();
    // The page's item list (the parent of top-level items), as the page set answers it.
    virtual CBoardObject* GetParent();

    // Hit test and mouse protocol; coordinates are page twips. The root is never hit: it
    // writes 0 to the code and returns null or 0.
    virtual CBoardObject* HitTest(int x, int y, int* hitCode);
    virtual int OnLButtonDown(int x, int y, int* hitCode);
    virtual int OnMouseMove(int x, int y, int hitCode);
    virtual int OnLButtonUp(int x, int y, int hitCode);
    virtual int OnLButtonDblClk(int x, int y, int* hitCode);

    // The object as a text container, or null: the layout asks it of every element it
    // measures, so it must cost less than a dynamic cast.
    virtual CElementBlock* AsElementBlock() { return nullptr; }

    // Something the object stores changed: the page item that holds it counts its revision
    // (the parent is asked in turn). An object that no item holds counts nothing.
    virtual void CountStoredChange() {
        if (m_pParent)
            m_pParent->CountStoredChange();
    }

    CIkoDoc* GetDocument() const { return m_pDocument; }
    CBoardObject* GetParentObject() const { return m_pParent; }
    void SetParent(CBoardObject* parent) { m_pParent = parent; }
    WORD GetType() const { return m_nType; }

protected:
    // Sets a stored field, counting the change when the value is not the same.
    template <typename T>
    void SetStoredField(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        CountStoredChange();
    }

    CIkoDoc* m_pDocument;    // not owned; fixed at construction (a page set drops it as it goes)
    CBoardObject* m_pParent; // not owned
    WORD m_nType;
};

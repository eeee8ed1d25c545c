// CElementContainer: a board object that owns an ordered list of child objects (the elements
// of a text block, the items of an item list). Slots may hold null.
#pragma once

#include "objects/items/BoardObject.h"

#include <memory>
#include <vector>

class CElementContainer : public CBoardObject {
public:
    CElementContainer(CIkoDoc* document, CBoardObject* parent);
    ~CElementContainer() override;
    CElementContainer(const CElementContainer&) = delete;
    CElementContainer& operator=(const CElementContainer&) = delete;

    // The container takes ownership of the added child.
    void Add(std::unique_ptr<CBoardObject> child);
    // Inserts before index; index == count appends.
    void InsertAt(int index, std::unique_ptr<CBoardObject> child);
    void DeleteAt(int index);
    // Deletes count children from first on and puts children in their place, in one move of
    // the slots behind them (0 <= first, first + count <= GetCount()).
    void ReplaceRange(int first, int count, std::vector<std::unique_ptr<CBoardObject>> children);
    // Gives up the first slot holding child without deleting it; the caller takes ownership.
    void Remove(CBoardObject* child);
    std::unique_ptr<CBoardObject> DetachAt(int index);
    // 0 <= index < count.
    CBoardObject* GetAt(int index) const { return m_children[static_cast<size_t>(index)]; }
    int GetCount() const { return static_cast<int>(m_children.size()); }
    // The first slot holding child, or -1.
    int IndexOf(const CBoardObject* child) const;
    void DeleteAll();
    // Exchanges the children of the two containers; every child's parent becomes the
    // container that now holds it.
    void SwapChildren(CElementContainer& other);

protected:
    // The children from index on were added, removed or replaced.
    virtual void ChildrenChanged(int /*index*/) {}

private:
    // Owned: plain pointers, so that an edit in a long text moves the slots after it in one
    // block copy rather than one by one.
    std::vector<CBoardObject*> m_children;
};

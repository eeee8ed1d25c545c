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
    CBoardObject* GetAt(int index) const {
        const auto slot = static_cast<size_t>(index);
        return m_slots[slot < m_gapStart ? slot : slot + m_gapLength];
    }
    int GetCount() const { return static_cast<int>(m_slots.size() - m_gapLength); }
    // The first slot holding child, or -1.
    int IndexOf(const CBoardObject* child) const;
    // Calls take with the children first, first + 1 ... (0 <= first <= count) while it returns
    // true; the index of the child it refused, or the count. A walk over many children without
    // an index to map for each one.
    template <typename Take>
    int TakeWhile(int first, Take take) const {
        CBoardObject* const* held = m_slots.data();
        const size_t gapStart = m_gapStart;
        const size_t gapLength = m_gapLength;
        const size_t size = m_slots.size();
        size_t i = static_cast<size_t>(first);
        for (; i < gapStart; ++i) {
            if (!take(held[i]))
                return static_cast<int>(i);
        }
        for (i += gapLength; i < size; ++i) {
            if (!take(held[i]))
                return static_cast<int>(i - gapLength);
        }
        return GetCount();
    }
    // Whether the children from first on are objects[0], objects[1] ... objects[count - 1]
    // (first + count <= count of children): compared as two blocks of slots at most.
    bool HoldsInOrder(int first, const CBoardObject* const* objects, size_t count) const;
    void DeleteAll();
    // Exchanges the children of the two containers; every child's parent becomes the
    // container that now holds it.
    void SwapChildren(CElementContainer& other);

protected:
    // The children from index on were added, removed or replaced.
    virtual void ChildrenChanged(int /*index*/) {}

private:
    // Makes room for extra more children without moving the gap; the only step that can fail.
    void Reserve(size_t extra);
    // Moves the gap so that it starts before the child at index.
    void MoveGap(size_t index);
    // Opens count empty slots before index and returns the first of them.
    CBoardObject** OpenSlots(size_t index, size_t count);
    template <typename Visit>
    void ForEachChild(Visit visit) const;

    // Owned children as plain pointers in a gap buffer: the unused slots sit at the last edit,
    // so a run of edits at one place (typing into a long text) moves no slot, and an edit
    // elsewhere moves the slots between the two places in one block copy.
    std::vector<CBoardObject*> m_slots;
    size_t m_gapStart = 0;
    size_t m_gapLength = 0;
};

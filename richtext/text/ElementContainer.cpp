/*
 * Keeps the owned children in one vector that has a movable stretch of unused slots, the gap. A
 * child before the gap has its index as its slot; a child behind it sits m_gapLength slots further
 * on, and each walk has to apply that mapping. Insertions go through OpenSlots, which makes room
 * with Reserve and then brings the gap to the place with MoveGap. Taking out a child or a range
 * brings the gap next to it and lets the gap swallow its slots. ChildrenChanged is called once the
 * slots are consistent again, so an override can read the list.
 */
#include "richtext/text/ElementContainer.h"

#include <algorithm>
#include <cstring>

CElementContainer::CElementContainer(CIkoDoc* document, CBoardObject* parent)
    : CBoardObject(document, parent) {}

CElementContainer::~CElementContainer() {
    // ChildrenChanged, called at the end of DeleteAll, runs in this class's empty version here:
    // the derived part is already destroyed.
    DeleteAll();
}

bool CElementContainer::HoldsInOrder(int first, const CBoardObject* const* objects,
                                     size_t count) const {
    const auto begin = static_cast<size_t>(first);
    // Splits the comparison at the gap: with the gap starting at slot 4, first 2 and count 5, two
    // pointers are compared before the gap and three behind it.
    const size_t before = begin < m_gapStart ? std::min(count, m_gapStart - begin) : 0;
    const CBoardObject* const* held = m_slots.data();
    if (before != 0 && std::memcmp(held + begin, objects, before * sizeof(*objects)) != 0)
        return false;
    const size_t after = count - before;
    return after == 0 || std::memcmp(held + begin + before + m_gapLength, objects + before,
                                     after * sizeof(*objects)) == 0;
}

template <typename Visit>
void CElementContainer::ForEachChild(Visit visit) const {
    for (size_t slot = 0; slot < m_gapStart; ++slot)
        visit(m_slots[slot]);
    for (size_t slot = m_gapStart + m_gapLength; slot < m_slots.size(); ++slot)
        visit(m_slots[slot]);
}

void CElementContainer::Reserve(size_t extra) {
    if (extra <= m_gapLength)
        return;
    // The gap grows with the list, so that appending or typing n children moves O(n) slots.
    const size_t count = m_slots.size() - m_gapLength;
    // One more child in a full list of 100 gives a gap of 1 + max(4, 50) = 51; in an empty list it
    // gives 5.
    const size_t gap = extra + std::max<size_t>(4, (count + extra) / 2);
    std::vector<CBoardObject*> grown(count + gap, nullptr);
    const auto after = m_slots.begin() + static_cast<std::ptrdiff_t>(m_gapStart + m_gapLength);
    std::copy(m_slots.begin(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_gapStart),
              grown.begin());
    std::copy(after, m_slots.end(), grown.begin() + static_cast<std::ptrdiff_t>(m_gapStart + gap));
    m_slots.swap(grown);
    m_gapLength = gap;
}

void CElementContainer::MoveGap(size_t index) {
    const auto base = m_slots.begin();
    const auto gap = static_cast<std::ptrdiff_t>(m_gapLength);
    const auto start = static_cast<std::ptrdiff_t>(m_gapStart);
    const auto to = static_cast<std::ptrdiff_t>(index);
    // The source and target ranges can overlap, so a move to the left copies from the back and a
    // move to the right from the front. The gap keeps stale pointer copies afterwards, so its
    // slots must not be read as children.
    if (to < start)
        std::copy_backward(base + to, base + start, base + start + gap);
    else if (to > start)
        std::copy(base + start + gap, base + to + gap, base + start);
    m_gapStart = index;
}

CBoardObject** CElementContainer::OpenSlots(size_t index, size_t count) {
    Reserve(count);
    MoveGap(index);
    m_gapStart += count;
    m_gapLength -= count;
    return m_slots.data() + index;
}

void CElementContainer::Add(std::unique_ptr<CBoardObject> child) {
    *OpenSlots(static_cast<size_t>(GetCount()), 1) = child.release();
    // The count already includes the new child, so count - 1 is its index.
    ChildrenChanged(GetCount() - 1);
}

void CElementContainer::InsertAt(int index, std::unique_ptr<CBoardObject> child) {
    *OpenSlots(static_cast<size_t>(index), 1) = child.release();
    ChildrenChanged(index);
}

void CElementContainer::DeleteAt(int index) {
    // The child is destroyed after it has left the list and ChildrenChanged has run.
    DetachAt(index).reset();
}

void CElementContainer::ReplaceRange(int first, int count,
                                     std::vector<std::unique_ptr<CBoardObject>> children) {
    const size_t added = children.size();
    const auto from = static_cast<size_t>(first);
    const auto removed = static_cast<size_t>(count);
    // The only step that can fail comes first, while the container is still as it was.
    if (added > removed)
        Reserve(added - removed);
    for (size_t i = from; i < from + removed; ++i) {
        const size_t slot = i < m_gapStart ? i : i + m_gapLength;
        delete m_slots[slot];
        m_slots[slot] = nullptr;
    }
    // The range joins the gap, and the new children fill the gap's start; an empty range
    // replaced by nothing leaves the gap where it is.
    if (removed == 0 && added == 0) {
        ChildrenChanged(first);
        return;
    }
    // With first 1 and count 2 the gap moves to index 3, then its start is set back to 1 and its
    // length grows by 2, which takes in the two emptied slots.
    MoveGap(from + removed);
    m_gapStart = from;
    m_gapLength += removed;
    // The gap now holds at least added slots, so this call does not reallocate.
    CBoardObject** filled = OpenSlots(from, added);
    for (size_t i = 0; i < added; ++i)
        filled[i] = children[i].release();
    ChildrenChanged(first);
}

void CElementContainer::Remove(CBoardObject* child) {
    const int index = IndexOf(child);
    if (index >= 0)
        static_cast<void>(DetachAt(index).release());
}

std::unique_ptr<CBoardObject> CElementContainer::DetachAt(int index) {
    // The child at index is now the first one behind the gap, so lengthening the gap by one
    // removes it from the list.
    MoveGap(static_cast<size_t>(index));
    std::unique_ptr<CBoardObject> child(m_slots[m_gapStart + m_gapLength]);
    m_slots[m_gapStart + m_gapLength] = nullptr;
    ++m_gapLength;
    ChildrenChanged(index);
    return child;
}

int CElementContainer::IndexOf(const CBoardObject* child) const {
    const auto before = m_slots.begin() + static_cast<std::ptrdiff_t>(m_gapStart);
    const auto found = std::find(m_slots.begin(), before, child);
    if (found != before)
        return static_cast<int>(found - m_slots.begin());
    const auto after = before + static_cast<std::ptrdiff_t>(m_gapLength);
    const auto behind = std::find(after, m_slots.end(), child);
    // With the gap at slot 2 and 5 long, a child in slot 8 is one past after (slot 7), so its
    // index is 2 + 1 = 3.
    return behind == m_slots.end()
               ? -1
               : static_cast<int>(m_gapStart + static_cast<size_t>(behind - after));
}

void CElementContainer::DeleteAll() {
    // In order, first to last, each child through its virtual destructor.
    for (size_t i = 0, count = static_cast<size_t>(GetCount()); i < count; ++i) {
        const size_t slot = i < m_gapStart ? i : i + m_gapLength;
        delete m_slots[slot];
        m_slots[slot] = nullptr;
    }
    m_slots.clear();
    m_gapStart = 0;
    m_gapLength = 0;
    ChildrenChanged(0);
}

void CElementContainer::SwapChildren(CElementContainer& other) {
    // The gap's start and length describe one particular vector, so the three members have to
    // change hands together.
    m_slots.swap(other.m_slots);
    std::swap(m_gapStart, other.m_gapStart);
    std::swap(m_gapLength, other.m_gapLength);
    ForEachChild([this](CBoardObject* child) {
        if (child)
            child->SetParent(this);
    });
    other.ForEachChild([&other](CBoardObject* child) {
        if (child)
            child->SetParent(&other);
    });
    ChildrenChanged(0);
    other.ChildrenChanged(0);
}

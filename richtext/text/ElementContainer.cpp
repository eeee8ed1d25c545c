#include "richtext/text/ElementContainer.h"

#include <algorithm>

CElementContainer::CElementContainer(CIkoDoc* document, CBoardObject* parent)
    : CBoardObject(document, parent) {}

CElementContainer::~CElementContainer() {
    DeleteAll();
}

void CElementContainer::Add(std::unique_ptr<CBoardObject> child) {
    m_children.push_back(child.get());
    static_cast<void>(child.release());
    ChildrenChanged(GetCount() - 1);
}

void CElementContainer::InsertAt(int index, std::unique_ptr<CBoardObject> child) {
    m_children.insert(m_children.begin() + index, child.get());
    static_cast<void>(child.release());
    ChildrenChanged(index);
}

void CElementContainer::DeleteAt(int index) {
    DetachAt(index).reset();
}

void CElementContainer::ReplaceRange(int first, int count,
                                     std::vector<std::unique_ptr<CBoardObject>> children) {
    const int added = static_cast<int>(children.size());
    // The only step that can fail comes first, while the container is still as it was.
    if (added > count)
        m_children.reserve(m_children.size() + static_cast<size_t>(added - count));
    const auto begin = m_children.begin() + first;
    for (auto slot = begin; slot != begin + count; ++slot) {
        delete *slot;
        *slot = nullptr;
    }
    // The children after the range move once (not at all when as many come as go).
    if (added < count)
        m_children.erase(begin + added, begin + count);
    else if (added > count)
        m_children.insert(begin + count, static_cast<size_t>(added - count), nullptr);
    const auto filled = m_children.begin() + first;
    for (int i = 0; i < added; ++i)
        filled[i] = children[static_cast<size_t>(i)].release();
    ChildrenChanged(first);
}

void CElementContainer::Remove(CBoardObject* child) {
    const int index = IndexOf(child);
    if (index >= 0)
        static_cast<void>(DetachAt(index).release());
}

std::unique_ptr<CBoardObject> CElementContainer::DetachAt(int index) {
    const auto slot = m_children.begin() + index;
    std::unique_ptr<CBoardObject> child(*slot);
    m_children.erase(slot);
    ChildrenChanged(index);
    return child;
}

int CElementContainer::IndexOf(const CBoardObject* child) const {
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    return found == m_children.end() ? -1 : static_cast<int>(found - m_children.begin());
}

void CElementContainer::DeleteAll() {
    // In order, first to last, each child through its virtual destructor.
    for (CBoardObject*& child : m_children) {
        delete child;
        child = nullptr;
    }
    m_children.clear();
    ChildrenChanged(0);
}

void CElementContainer::SwapChildren(CElementContainer& other) {
    m_children.swap(other.m_children);
    for (CBoardObject* child : m_children) {
        if (child)
            child->SetParent(this);
    }
    for (CBoardObject* child : other.m_children) {
        if (child)
            child->SetParent(&other);
    }
    ChildrenChanged(0);
    other.ChildrenChanged(0);
}

#include "richtext/text/ElementContainer.h"

#include <algorithm>
#include <iterator>

CElementContainer::CElementContainer(CIkoDoc* document, CBoardObject* parent)
    : CBoardObject(document, parent) {}

CElementContainer::~CElementContainer() {
    DeleteAll();
}

void CElementContainer::Add(std::unique_ptr<CBoardObject> child) {
    m_children.push_back(std::move(child));
    ChildrenChanged(GetCount() - 1);
}

void CElementContainer::InsertAt(int index, std::unique_ptr<CBoardObject> child) {
    m_children.insert(m_children.begin() + index, std::move(child));
    ChildrenChanged(index);
}

void CElementContainer::DeleteAt(int index) {
    m_children.erase(m_children.begin() + index);
    ChildrenChanged(index);
}

void CElementContainer::ReplaceRange(int first, int count,
                                     std::vector<std::unique_ptr<CBoardObject>> children) {
    // The children after the range move once (not at all when as many come as go).
    const int added = static_cast<int>(children.size());
    const auto begin = m_children.begin() + first;
    const int overwritten = std::min(added, count);
    std::move(children.begin(), children.begin() + overwritten, begin);
    if (added < count)
        m_children.erase(begin + added, begin + count);
    else if (added > count)
        m_children.insert(begin + count, std::make_move_iterator(children.begin() + count),
                          std::make_move_iterator(children.end()));
    ChildrenChanged(first);
}

void CElementContainer::Remove(CBoardObject* child) {
    const int index = IndexOf(child);
    if (index >= 0)
        static_cast<void>(DetachAt(index).release());
}

std::unique_ptr<CBoardObject> CElementContainer::DetachAt(int index) {
    auto slot = m_children.begin() + index;
    std::unique_ptr<CBoardObject> child = std::move(*slot);
    m_children.erase(slot);
    ChildrenChanged(index);
    return child;
}

int CElementContainer::IndexOf(const CBoardObject* child) const {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const auto& slot) { return slot.get() == child; });
    return found == m_children.end() ? -1 : static_cast<int>(found - m_children.begin());
}

void CElementContainer::DeleteAll() {
    // In order, first to last, each child through its virtual destructor.
    for (auto& child : m_children)
        child.reset();
    m_children.clear();
    ChildrenChanged(0);
}

void CElementContainer::SwapChildren(CElementContainer& other) {
    m_children.swap(other.m_children);
    for (auto& child : m_children) {
        if (child)
            child->SetParent(this);
    }
    for (auto& child : other.m_children) {
        if (child)
            child->SetParent(&other);
    }
    ChildrenChanged(0);
    other.ChildrenChanged(0);
}

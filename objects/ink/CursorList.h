// CCursorList: the small list container of the shape recognizer. Elements are reached by
// index; sequential walks cost one step per element. CSortedCursorList keeps a double key per
// element in ascending order.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class CCursorList {
public:
    void Add(T element) { m_items.push_back(std::move(element)); }
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // An index outside 0 ... count-1 is a programming error: no recognizer input makes one.
    T& GetAt(int index) {
        assert(index >= 0 && index < GetCount());
        return m_items[static_cast<size_t>(index)];
    }
    const T& GetAt(int index) const {
        assert(index >= 0 && index < GetCount());
        return m_items[static_cast<size_t>(index)];
    }
    T& GetHead() { return GetAt(0); }
    T& GetTail() { return GetAt(GetCount() - 1); }

private:
    std::vector<T> m_items;
};

template <typename T>
class CSortedCursorList {
public:
    explicit CSortedCursorList(bool allowEqualKeys) : m_allowEqual(allowEqualKeys) {}

    // Inserts before the first element whose key is greater than or equal to key, so the
    // newest of equal keys comes first. Without equal keys, an element with exactly that key
    // is returned instead and nothing is inserted; otherwise the result is null.
    T* Insert(T element, double key) {
        size_t pos = 0;
        while (pos < m_nodes.size() && m_nodes[pos].first < key)
            ++pos;
        if (!m_allowEqual && pos < m_nodes.size() && m_nodes[pos].first == key)
            return &m_nodes[pos].second;
        m_nodes.insert(m_nodes.begin() + static_cast<long>(pos), {key, std::move(element)});
        return nullptr;
    }

    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    bool IsEmpty() const { return m_nodes.empty(); }
    const T& GetAt(int index) const {
        assert(index >= 0 && index < GetCount());
        return m_nodes[static_cast<size_t>(index)].second;
    }
    double GetKey(int index) const {
        assert(index >= 0 && index < GetCount());
        return m_nodes[static_cast<size_t>(index)].first;
    }

private:
    bool m_allowEqual;
    std::vector<std::pair<double, T>> m_nodes;
};

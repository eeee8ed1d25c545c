// CPtrCollection: an owning, growable array of pointers in insertion order. The document's format
// table and the other owning collections of objects share its layout and operations.
#pragma once

#include <memory>
#include <vector>

template <typename T>
class CPtrCollection {
public:
    CPtrCollection() = default;
    CPtrCollection(const CPtrCollection&) = delete;
    CPtrCollection& operator=(const CPtrCollection&) = delete;
    virtual ~CPtrCollection() { DeleteAll(); }

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The entry at index, or null for an index outside 0 .. count-1.
    T* GetAt(int index) const {
        return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)].get()
                                                : nullptr;
    }
    // Appends the entry and takes ownership of it.
    void Add(std::unique_ptr<T> entry) { m_entries.push_back(std::move(entry)); }
    // Deletes every entry, the last one first, then empties the array.
    void DeleteAll() {
        while (!m_entries.empty())
            m_entries.pop_back();
    }

private:
    std::vector<std::unique_ptr<T>> m_entries;
};

// CPointList: the ordered, owning list of integer points behind shapes, text-box frames,
// pictures, creation trackers, ink strokes and point-list commands.
#pragma once

#include "platform/Archive.h"
#include "platform/Point.h"

#include <vector>

class CPointEntry {
public:
    CPointEntry() = default;
    CPointEntry(int px, int py) : x(px), y(py) {}
    virtual ~CPointEntry() = default;

    int x = 0;
    int y = 0;
};

// The points are kept by value in one array (no object per point); an entry is handed out as a
// CPointEntry copy, and GetPointPtr's address stays valid until the list changes.
class CPointList {
public:
    CPointList() = default;
    CPointList(const CPointList&) = default;
    CPointList& operator=(const CPointList&) = default;
    CPointList(CPointList&&) noexcept = default;
    CPointList& operator=(CPointList&&) noexcept = default;
    virtual ~CPointList() = default;

    void Add(int x, int y);
    void Add(const CPointEntry& entry) { Add(entry.x, entry.y); }
    // Inserts before index; index == GetCount() appends.
    void InsertAt(int index, int x, int y);
    // Copies the point at index to out (when given) and removes it.
    void RemoveAt(CPoint* out, int index);
    void RemoveAll();
    void GetAt(CPoint* out, int index) const;
    CPointEntry GetEntry(int index) const;
    // The entry's x, followed by its y, for editing in place; null for an index outside the
    // list.
    int* GetPointPtr(int index);
    int GetCount() const { return static_cast<int>(m_points.size()); }
    // All points in order (GetCount() of them), for walking the whole list without a call
    // per point.
    const CPoint* GetData() const { return m_points.data(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }

    // Stored form, the same in every schema: int count, then count pairs of int x, int y.
    // Loading replaces the contents; a count larger than the data raises endOfFile after the
    // points that were there, which the list keeps. A negative count reads no points.
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;

private:
    std::vector<CPoint> m_points;
};

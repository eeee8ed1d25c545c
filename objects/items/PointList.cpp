#include "objects/items/PointList.h"

#include <algorithm>

CPointList::CPointList(const CPointList& other) {
    *this = other;
}

CPointList& CPointList::operator=(const CPointList& other) {
    if (this == &other)
        return *this;
    m_entries.clear();
    m_entries.reserve(other.m_entries.size());
    for (const auto& e : other.m_entries)
        Add(e->x, e->y);
    return *this;
}

void CPointList::Add(int x, int y) {
    m_entries.push_back(std::make_unique<CPointEntry>(x, y));
}

void CPointList::InsertAt(int index, int x, int y) {
    if (index < 0 || index > GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_entries.insert(m_entries.begin() + index, std::make_unique<CPointEntry>(x, y));
}

void CPointList::RemoveAt(CPoint* out, int index) {
    if (!IsValidIndex(index))
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (out)
        GetAt(out, index);
    m_entries.erase(m_entries.begin() + index);
}

void CPointList::RemoveAll() {
    m_entries.clear();
}

void CPointList::GetAt(CPoint* out, int index) const {
    const CPointEntry e = GetEntry(index);
    out->SetPoint(e.x, e.y);
}

CPointEntry CPointList::GetEntry(int index) const {
    if (!IsValidIndex(index))
        AfxThrowArchiveException(CArchiveException::badIndex);
    return CPointEntry(m_entries[static_cast<size_t>(index)]->x,
                       m_entries[static_cast<size_t>(index)]->y);
}

int* CPointList::GetPointPtr(int index) {
    return IsValidIndex(index) ? &m_entries[static_cast<size_t>(index)]->x : nullptr;
}

void CPointList::Load(CArchive& ar) {
    int count = 0;
    ar >> count;
    // Reserve only what the remaining bytes can hold, so a hostile count cannot make us
    // allocate; reading then stops with endOfFile where the data ends. The points are read
    // into a list of their own, so a failed load leaves this one as it was.
    CPointList loaded;
    const auto fits = static_cast<long long>(ar.RemainingBytes() / 8);
    loaded.m_entries.reserve(static_cast<size_t>(std::clamp<long long>(count, 0, fits)));
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        ar >> x >> y;
        loaded.Add(x, y);
    }
    *this = std::move(loaded);
}

void CPointList::Store(CArchive& ar) const {
    ar << GetCount();
    for (const auto& e : m_entries)
        ar << e->x << e->y;
}

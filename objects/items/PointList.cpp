#include "objects/items/PointList.h"

#include <algorithm>
#include <climits>
#include <type_traits>

void CPointList::Add(int x, int y) {
    m_points.emplace_back(x, y);
}

void CPointList::InsertAt(int index, int x, int y) {
    if (index < 0 || index > GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_points.insert(m_points.begin() + index, CPoint(x, y));
}

void CPointList::RemoveAt(CPoint* out, int index) {
    if (!IsValidIndex(index))
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (out)
        GetAt(out, index);
    m_points.erase(m_points.begin() + index);
}

void CPointList::RemoveAll() {
    m_points.clear();
}

void CPointList::GetAt(CPoint* out, int index) const {
    const CPointEntry e = GetEntry(index);
    out->SetPoint(e.x, e.y);
}

CPointEntry CPointList::GetEntry(int index) const {
    if (!IsValidIndex(index))
        AfxThrowArchiveException(CArchiveException::badIndex);
    const CPoint& p = m_points[static_cast<size_t>(index)];
    return CPointEntry(p.x, p.y);
}

int* CPointList::GetPointPtr(int index) {
    return IsValidIndex(index) ? &m_points[static_cast<size_t>(index)].x : nullptr;
}

// The stored pairs are the array's own bytes (two little-endian ints per point, as the
// archive writes them), so whole lists move in one copy.
static_assert(sizeof(CPoint) == 2 * sizeof(int) && std::is_trivially_copyable_v<CPoint>);

void CPointList::Load(CArchive& ar) {
    int count = 0;
    ar >> count;
    // The points are read into a list of their own, so a failed load leaves this one as it
    // was. A count the remaining bytes cannot hold is read point by point up to the end of
    // the data, which raises endOfFile; nothing is allocated for it beyond what is there.
    CPointList loaded;
    const auto available = static_cast<long long>(ar.RemainingBytes() / sizeof(CPoint));
    if (count > 0 && count <= available &&
        count <= static_cast<long long>(UINT_MAX / sizeof(CPoint))) {
        loaded.m_points.resize(static_cast<size_t>(count));
        ar.ReadExact(loaded.m_points.data(), static_cast<UINT>(count * sizeof(CPoint)));
    } else {
        loaded.m_points.reserve(static_cast<size_t>(std::clamp<long long>(count, 0, available)));
        for (int i = 0; i < count; ++i) {
            int x = 0;
            int y = 0;
            ar >> x >> y;
            loaded.Add(x, y);
        }
    }
    *this = std::move(loaded);
}

void CPointList::Store(CArchive& ar) const {
    ar << GetCount();
    if (!m_points.empty())
        ar.Write(m_points.data(), static_cast<UINT>(m_points.size() * sizeof(CPoint)));
}

#include "objects/ink/InkStrokeIndex.h"

#include "objects/ink/InkStroke.h"

#include <algorithm>
#include <cmath>

namespace {

// A stroke covering more cells than this is kept in the list of wide strokes.
constexpr std::int64_t kMaxCellsPerStroke = 16;
// A query covering more cells than this (or than there are strokes) takes every stroke.
constexpr std::int64_t kMaxQueryCells = 4096;
constexpr std::int64_t kMinCellSize = 64;
// Strokes appended to an index built over few strokes before it is built again.
constexpr int kAppendsBeforeRebuild = 64;

} // namespace

std::int64_t CInkStrokeIndex::CellOf(std::int64_t coordinate) const {
    // Rounds toward minus infinity, so that negative coordinates get cells of their own.
    const std::int64_t q = coordinate / m_cellSize;
    return (coordinate % m_cellSize < 0) ? q - 1 : q;
}

std::uint64_t CInkStrokeIndex::Key(std::int64_t column, std::int64_t row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
           static_cast<std::uint32_t>(row);
}

void CInkStrokeIndex::Build(const std::vector<std::unique_ptr<CInkStroke>>& strokes) {
    m_cells.clear();
    m_wide.clear();
    m_reach.assign(strokes.size(), CRect());
    m_count = static_cast<int>(strokes.size());
    m_builtCount = m_count;

    // Cells of about twice the side of the area each stroke would have if the strokes shared
    // their common bounds evenly: a handful of strokes per cell however dense the page.
    CRect all;
    int inked = 0;
    for (const auto& stroke : strokes) {
        if (stroke->GetPoints().GetCount() == 0)
            continue;
        const CRect box = stroke->GetReachRect();
        all = inked++ == 0
                  ? box
                  : CRect(std::min(all.left, box.left), std::min(all.top, box.top),
                          std::max(all.right, box.right), std::max(all.bottom, box.bottom));
    }
    const double area = (static_cast<double>(all.right) - all.left + 1) *
                        (static_cast<double>(all.bottom) - all.top + 1);
    m_cellSize = std::max<std::int64_t>(
        kMinCellSize, static_cast<std::int64_t>(2 * std::sqrt(area / std::max(inked, 1))));

    for (int index = 0; index < m_count; ++index)
        Insert(index, *strokes[static_cast<size_t>(index)]);
}

bool CInkStrokeIndex::Append(int index, const CInkStroke& stroke) {
    // Built again when the strokes have doubled: the cells are sized for the strokes' number.
    if (index > 2 * m_builtCount + kAppendsBeforeRebuild)
        return false;
    m_count = index + 1;
    Insert(index, stroke);
    return true;
}

void CInkStrokeIndex::Insert(int index, const CInkStroke& stroke) {
    if (stroke.GetPoints().GetCount() == 0)
        return;
    const CRect box = stroke.GetReachRect();
    if (m_reach.size() <= static_cast<size_t>(index))
        m_reach.resize(static_cast<size_t>(index) + 1);
    m_reach[static_cast<size_t>(index)] = box;
    const std::int64_t c0 = CellOf(box.left), c1 = CellOf(box.right);
    const std::int64_t r0 = CellOf(box.top), r1 = CellOf(box.bottom);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerStroke) {
        m_wide.push_back(index);
        return;
    }
    for (std::int64_t r = r0; r <= r1; ++r)
        for (std::int64_t c = c0; c <= c1; ++c)
            m_cells[Key(c, r)].push_back(index);
}

void CInkStrokeIndex::Query(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom, std::vector<int>& out) const {
    out.clear();
    const std::int64_t c0 = CellOf(left), c1 = CellOf(right);
    const std::int64_t r0 = CellOf(top), r1 = CellOf(bottom);
    const std::int64_t columns = c1 - c0 + 1, rows = r1 - r0 + 1;
    if (columns <= 0 || rows <= 0)
        return;
    if (columns > kMaxQueryCells || rows > kMaxQueryCells || columns * rows > kMaxQueryCells ||
        columns * rows > m_count) {
        for (int index = 0; index < m_count; ++index)
            out.push_back(index);
        return;
    }
    out = m_wide;
    for (std::int64_t r = r0; r <= r1; ++r) {
        for (std::int64_t c = c0; c <= c1; ++c) {
            const auto cell = m_cells.find(Key(c, r));
            if (cell != m_cells.end())
                out.insert(out.end(), cell->second.begin(), cell->second.end());
        }
    }
    const auto away = [&](int index) {
        const CRect& reach = m_reach[static_cast<size_t>(index)];
        return reach.right < left || reach.left > right || reach.bottom < top || reach.top > bottom;
    };
    out.erase(std::remove_if(out.begin(), out.end(), away), out.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

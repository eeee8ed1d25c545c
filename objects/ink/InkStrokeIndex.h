// CInkStrokeIndex: a grid over the bounding rectangles of a page's ink strokes, so that the
// eraser examines only the strokes near it instead of every stroke of the page.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CInkStroke;

class CInkStrokeIndex {
public:
    // Indexes the strokes' current bounds; strokes without points are left out.
    void Build(const std::vector<std::unique_ptr<CInkStroke>>& strokes);
    // The indexes, ascending and without repeats, of every stroke whose bounds may meet the
    // rectangle from (left, top) to (right, bottom), both corners included.
    void Query(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
               std::vector<int>& out) const;

private:
    std::int64_t CellOf(std::int64_t coordinate) const;
    static std::uint64_t Key(std::int64_t column, std::int64_t row);

    std::int64_t m_cellSize = 1;
    int m_count = 0;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    // Strokes whose bounds cover too many cells to list in each: always candidates.
    std::vector<int> m_wide;
};

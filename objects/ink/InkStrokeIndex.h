// CInkStrokeIndex: a grid over the rectangles that a page's ink strokes may cover (their points'
// bounds widened by the pen), so that the eraser and a repaint of part of the page examine only
// the strokes near them instead of every stroke of the page.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CInkStroke;

class CInkStrokeIndex {
public:
    // Indexes the strokes' current reach; strokes without points are left out.
    void Build(const std::vector<std::unique_ptr<CInkStroke>>& strokes);
    // Indexes one more stroke, appended to the strokes at index (the strokes' count before);
    // FALSE, with nothing indexed, once the strokes have grown so much since the last Build
    // that its cells no longer fit them: the caller builds the index again.
    bool Append(int index, const CInkStroke& stroke);
    // The indexes, ascending and without repeats, of every stroke whose bounds may meet the
    // rectangle from (left, top) to (right, bottom), both corners included.
    void Query(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
               std::vector<int>& out) const;

private:
    std::int64_t CellOf(std::int64_t coordinate) const;
    void Insert(int index, const CInkStroke& stroke);
    static std::uint64_t Key(std::int64_t column, std::int64_t row);

    std::int64_t m_cellSize = 1;
    int m_count = 0;
    int m_builtCount = 0;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    // Each indexed stroke's reach, by its index: a query passes over the strokes of its cells
    // that lie beside it without looking at them.
    std::vector<CRect> m_reach;
    // Strokes whose bounds cover too many cells to list in each: always candidates.
    std::vector<int> m_wide;
};

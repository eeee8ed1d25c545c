// CInkStrokeEraser: all that one eraser position takes from one stroke. The list's eraser
// removes or cuts one stroke per call, and is called again until nothing under the eraser is
// left; a stroke crossing the eraser many times (a zig-zag) would then be cut, and its
// remaining points copied, once per crossing. This works the same cuts out on pieces that are
// ranges of the stroke's points, so a stroke of n points costs about n log n, and makes the
// strokes that are left only at the end. The pieces are those the repeated calls leave, in
// the same order and with the same points.
#pragma once

#include "objects/ink/InkStroke.h"

#include <optional>
#include <vector>

class CInkStrokeEraser {
public:
    // The eraser as the list's EraseAt takes it: its centre and its size (twips).
    CInkStrokeEraser(int x, int y, int width, int height);

    // The strokes left of stroke once nothing under the eraser is left to cut, in order:
    // nothing when the eraser leaves it as it is, an empty list when it takes all of it.
    std::optional<std::vector<std::unique_ptr<CInkStroke>>> Erase(const CInkStroke& stroke);

private:
    // Points of the stroke from first to last (none when first > last), after a head point
    // and before a tail point when they are set; its first segments, up to clean, are known
    // to meet the eraser in at most one position.
    struct Piece {
        std::optional<CPoint> head;
        int first = 0;
        int last = -1;
        std::optional<CPoint> tail;
        int clean = 0;
    };
    struct Box {
        int left;
        int top;
        int right;
        int bottom;
    };
    // What the eraser does with a piece: takes it, leaves it, or cuts it at segment.
    enum class Outcome { removed, kept, cut };

    int Count(const Piece& piece) const;
    CPoint PointAt(const Piece& piece, int k) const;
    Outcome Examine(const Piece& piece, int* segment, LineRun* run);
    CRect BoundsOf(const Piece& piece);
    // The smallest and largest x and y of the stroke's points first to last.
    Box RangeBox(int first, int last);
    void BuildRangeTree();
    // The points of q[from..to] of the piece, as a piece of the stroke.
    Piece Part(const Piece& piece, int from, int to) const;
    std::unique_ptr<CInkStroke> Make(const Piece& piece) const;

    int m_x;
    int m_y;
    int m_width;
    int m_height;
    CRect m_eraser;
    const CInkStroke* m_pStroke = nullptr;
    const CPoint* m_points = nullptr;
    // A tree of the boxes of ranges of the points (leaves from m_leaves on), made when a long
    // range's box is first asked for.
    std::vector<Box> m_tree;
    int m_leaves = 0;
    // Erase's pieces to examine and pieces left, kept between calls so that examining the many
    // strokes near one eraser position allocates nothing.
    std::vector<Piece> m_pending;
    std::vector<Piece> m_left;
};

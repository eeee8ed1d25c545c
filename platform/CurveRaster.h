// CCurveRaster: the pixels of a closed figure of cubic curves exactly as the aliased painter
// fills them, without building a painter path or running the paint engine. The painter halves
// each curve until its inner control points lie close enough to its chord and keeps the end
// points, rounds the polygon to 1/64 pixel, and scans it row by row: an edge crosses the rows
// whose centres lie below its upper end and not below its lower end, its crossing is kept in
// 16.16 fixed point from the row centre, and a pixel is filled from the crossing on its left
// (its centre at or right of it) up to the one on its right. The same steps in the same
// arithmetic give the same pixels; tests hold them to the painter's over many figures.
#pragma once

#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QRgb>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace curve_detail {

// A point's two coordinates worked on together (one SSE2 register on x86-64). Each lane takes
// exactly the operations of the scalar arithmetic, so the numbers are the same.
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::int64_t __attribute__((vector_size(16)));
using IntPair = int __attribute__((vector_size(8)));

inline Pair ToPair(QPointF p) {
    return Pair{p.x(), p.y()};
}

inline Pair Abs(Pair v) {
    return reinterpret_cast<Pair>(reinterpret_cast<PairBits>(v) & INT64_MAX);
}

} // namespace curve_detail

// Appends the points the painter's flattening gives for the cubic curve p1, p2, p3, p4 (p1
// itself not included) to out. The chord test compares the control points' distances from the
// chord (scaled by its Manhattan length) with tolerance; at most nine halvings deep. With
// coarse, the points of the same flattening with the larger coarseTolerance go there in the
// same walk: its halvings are the first ones of the finer flattening.
template <typename Fine, typename Coarse = std::vector<QPointF>>
void FlattenCubic(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double tolerance, Fine* out,
                  double coarseTolerance = 0, Coarse* coarse = nullptr) {
    using curve_detail::Abs;
    using curve_detail::Pair;
    // The curve worked on stays in registers; the second halves wait on a stack.
    struct Cubic {
        Pair p1, p2, p3, p4;
        int depth;
        bool coarseDone;
    };
    constexpr int kDepth = 9;
    Cubic pending[kDepth];
    int top = -1;
    Cubic k = {curve_detail::ToPair(p1),
               curve_detail::ToPair(p2),
               curve_detail::ToPair(p3),
               curve_detail::ToPair(p4),
               kDepth,
               coarse == nullptr};
    for (;;) {
        auto& [c1, c2, c3, c4, depth, coarseDone] = k;
        const Pair d = c4 - c1;
        const Pair a = c1 - c2;
        const Pair b = c1 - c3;
        double length = std::abs(d[0]) + std::abs(d[1]);
        double distance;
        if (length > 1.) {
            // dx * (y1 - y2) - dy * (x1 - x2), and the same for p3, side by side.
            const Pair ys = __builtin_shufflevector(a, b, 1, 3);
            const Pair xs = __builtin_shufflevector(a, b, 0, 2);
            const Pair cross = Abs(d[0] * ys - d[1] * xs);
            distance = cross[0] + cross[1];
        } else {
            const Pair absA = Abs(a), absB = Abs(b);
            distance = absA[0] + absA[1] + absB[0] + absB[1];
            length = 1.;
        }
        if (!coarseDone && (distance < coarseTolerance * length || depth == 0)) {
            coarse->push_back(QPointF(c4[0], c4[1]));
            coarseDone = true;
        }
        if (distance < tolerance * length || depth == 0) {
            out->push_back(QPointF(c4[0], c4[1]));
            if (top < 0)
                return;
            k = pending[top--];
            continue;
        }
        // Halves at the middle and goes on with the first half, so the points come out in
        // order.
        const Pair bc = (c2 + c3) * .5;
        const Pair first2 = (c1 + c2) * .5;
        const Pair first3 = (first2 + bc) * .5;
        const Pair second3 = (c3 + c4) * .5;
        const Pair second2 = (bc + second3) * .5;
        const Pair middle = (first3 + second2) * .5;
        --depth;
        pending[++top] = {middle, second2, second3, c4, depth, coarseDone};
        c2 = first2;
        c3 = first3;
        c4 = middle;
    }
}

class CCurveRaster {
public:
    // The flattening tolerances: the painter's fill and its polygons of a path.
    static constexpr double kFillTolerance = 0.25;
    static constexpr double kOutlineTolerance = 0.5;

    // One run of filled pixels: row y, columns left to right - 1.
    struct Span {
        int y, left, right;
    };

    // Flattens a closed figure of curves (its start, then three points per curve; device
    // units): for the fill as a closed painter path holds it (an end only near the start moved
    // onto it) and, with outline, for a thin outline as an open painter path flattens it. False
    // when the end is farther from the start (the painter path closes that with a line).
    bool FlattenFigure(const std::vector<QPointF>& points, bool outline);
    const std::vector<QPointF>& Outline() const { return m_outline; }
    // The spans of the flattened figure filled with the winding or the odd-even rule, within
    // the rows of clip. False, with no spans, when the figure does not lie inside the columns
    // of clip with room to spare: the painter cuts edges at the clip's sides by approximations
    // of its own, which are not repeated here.
    bool Scan(const QRect& clip, bool winding);
    const std::vector<Span>& Spans() const { return m_spans; }
    // The same, handing each span to fill(y, left, right) as it is found instead of keeping it.
    // A figure scanned before, moved by whole pixels, gives its kept spans moved alike.
    template <typename Fill>
    bool Scan(const QRect& clip, bool winding, Fill&& fill);

    // Buffers for the caller's points and its rounded outline, kept between calls.
    std::vector<QPointF>& Points() { return m_points; }
    QPolygon& RoundedOutline() { return m_roundedOutline; }

    // Sets the pixels of the closed one-pixel outline through the rounded points to color on a
    // 32-bit surface (the outline must lie on it), as StepThinFigure does. When the last scan
    // found a kept figure, the pixels are kept with it and given again when the same outline
    // comes back with it, moved by whole pixels, on a surface of the same stride: the walk
    // depends only on the points' differences.
    void StoreOutline(const QPolygon& outline, uchar* bits, qsizetype stride, QRgb color);

private:
    struct Edge {
        std::int64_t x;     // crossing of the current row, 16.16
        std::int64_t delta; // change per row
        int top, bottom;    // rows crossed
        int winding;
    };
    // The spans of a scanned figure, kept to be reused when the same figure comes again moved
    // by whole pixels. Everything is relative to the pixel holding the figure's first point:
    // rounded to 1/64 pixel, the moved figure's points are the kept ones moved by multiples of
    // 64, and every later step (edges, crossings, spans) is integer arithmetic on differences
    // of them, so it moves by the same whole pixels. Kept only for scans the clip did not cut:
    // the moved figure must again lie within the clip's rows, and its crossings strictly
    // inside the clip's columns. A figure seen for the first time is only remembered; its
    // spans are kept when it comes back, so figures drawn once do not pay for keeping them.
    struct KeptFigure {
        std::uint64_t key = 0;
        bool valid = false;
        bool scanned = false; // the rows, crossings and spans below are kept
        bool winding = false;
        QPoint within;                // the first point inside its pixel, 1/64
        std::vector<QPoint> relative; // every point from the first, 1/64
        int top = 0, bottom = 0;      // rows
        std::int64_t minCrossing = 0, maxCrossing = 0;
        std::vector<Span> spans;
        // The thin outline walked with it: its points from the first and its pixels as offsets
        // from the first point's pixel on a surface of outlineStride bytes per row (0: none).
        qsizetype outlineStride = 0;
        std::vector<QPoint> outline;
        std::vector<qsizetype> outlinePixels;
    };
    // Each figure has one slot, picked by its key, so that a page redrawing more figures than
    // there are slots still finds most of them. At most 16 x 36 KB.
    static constexpr size_t kKeptFigures = 16;
    static constexpr size_t kKeptPoints = 512;
    static constexpr size_t kKeptSpans = 1024;
    static constexpr size_t kKeptOutlinePixels = 2048;

    enum class EdgeKind { none, crossing, outside };
    // The rows scanned and the columns' limits (16.16), and the crossings' extremes found.
    struct Bounds {
        int top, bottom;
        std::int64_t left, right;
    };
    struct Crossings {
        std::int64_t min, max;
    };
    static EdgeKind MakeEdge(QPoint a, QPoint b, const Bounds& bounds, Edge* edge,
                             Crossings* crossings);
    bool RoundFigure(const QRect& clip, bool winding);
    bool Prepare(const QRect& clip);
    void SortByTop();
    template <typename Fill>
    void ScanRows(bool winding, Fill&& fill);
    bool Fits(const KeptFigure& figure, const QRect& clip) const;
    size_t KeptSlot() const { return static_cast<size_t>(m_key >> 60) % kKeptFigures; }
    KeptFigure* FindKept(bool winding);
    // Whether the prepared scan can be kept: the clip did not cut it (rows, or a crossing at
    // the columns' limits), it has edges and it is not too big.
    bool Keepable() const;
    void Remember(bool winding);
    void BeginKeeping(KeptFigure* figure);

    std::vector<QPointF> m_points;
    std::vector<QPointF> m_polygon;
    std::vector<QPointF> m_outline;
    QPolygon m_roundedOutline;
    std::vector<QPoint> m_fixed;
    std::vector<QPoint> m_relative; // m_fixed from its first point
    std::vector<Edge> m_edges;
    size_t m_edgeCount = 0;
    std::vector<size_t> m_rowStarts;
    std::vector<Edge*> m_byTop;
    std::vector<Edge*> m_active;
    std::vector<Span> m_spans;
    int m_top = 0, m_bottom = 0;
    std::int64_t m_leftLimit = 0, m_rightLimit = 0;
    // The rounded figure: its rows before the clip, its first pixel and its key.
    int m_figureTop = 0, m_figureBottom = 0;
    QPoint m_origin;
    std::uint64_t m_key = 0;
    // The leftmost and rightmost crossing of the edges made.
    std::int64_t m_minCrossing = 0, m_maxCrossing = 0;
    KeptFigure m_kept[kKeptFigures];
    // The kept figure of the last scan, once it has come back; its outline is kept with it.
    KeptFigure* m_current = nullptr;
};

template <typename Fill>
bool CCurveRaster::Scan(const QRect& clip, bool winding, Fill&& fill) {
    if (!RoundFigure(clip, winding))
        return false;
    const int dx = m_origin.x(), dy = m_origin.y();
    KeptFigure* const kept = FindKept(winding);
    if (kept && kept->scanned && Fits(*kept, clip)) {
        m_current = kept;
        for (const Span& s : kept->spans)
            fill(s.y + dy, s.left + dx, s.right + dx);
        return true;
    }
    if (!Prepare(clip))
        return false;
    const bool keepable = Keepable();
    if (keepable && !kept)
        Remember(winding);
    if (!keepable || !kept) {
        ScanRows(winding, fill);
        return true;
    }
    BeginKeeping(kept);
    m_current = kept;
    ScanRows(winding, [&](int y, int left, int right) {
        if (kept->spans.size() < kKeptSpans)
            kept->spans.push_back({y - dy, left - dx, right - dx});
        else
            kept->valid = false;
        fill(y, left, right);
    });
    return true;
}

// Walks the rows with the edges crossing each, ordered by crossing, and hands on the runs
// between crossings where the fill rule holds.
template <typename Fill>
void CCurveRaster::ScanRows(bool winding, Fill&& fill) {
    const size_t total = m_edgeCount;
    if (total == 0)
        return;
    Edge* const* const edges = m_byTop.data();
    const int mask = winding ? ~0 : 1;
    if (m_active.size() < total)
        m_active.resize(total);
    Edge** active = m_active.data();
    size_t count = 0;
    size_t next = 0;
    for (int y = edges[0]->top; y <= m_bottom; ++y) {
        if (count == 0) {
            if (next == total)
                break;
            y = edges[next]->top;
        }
        for (; next < total && edges[next]->top == y; ++next)
            active[count++] = edges[next];
        if (count == 2) {
            // The row of a convex figure: whatever the rule, the pixels between the two
            // crossings are inside.
            if (active[1]->x < active[0]->x)
                std::swap(active[0], active[1]);
            Edge* const a = active[0];
            Edge* const b = active[1];
            const auto left = static_cast<int>(a->x >> 16);
            const auto right = static_cast<int>(b->x >> 16);
            if (right > left)
                fill(y, left, right);
            count = 0;
            if (a->bottom != y) {
                a->x += a->delta;
                active[count++] = a;
            }
            if (b->bottom != y) {
                b->x += b->delta;
                active[count++] = b;
            }
            continue;
        }
        // Insertion sort: the order changes little from one row to the next.
        for (size_t i = 1; i < count; ++i) {
            Edge* e = active[i];
            size_t j = i;
            for (; j > 0 && e->x < active[j - 1]->x; --j)
                active[j] = active[j - 1];
            active[j] = e;
        }
        int x = 0;
        int inside = 0;
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            Edge* e = active[i];
            const auto crossing = static_cast<int>(e->x >> 16);
            if ((inside & mask) && crossing > x)
                fill(y, x, crossing);
            x = crossing;
            inside += e->winding;
            if (e->bottom != y) {
                e->x += e->delta;
                active[kept++] = e;
            }
        }
        count = kept;
    }
}

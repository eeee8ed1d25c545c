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
#include <QRect>
#include <cmath>
#include <cstdint>
#include <vector>

// Appends the points the painter's flattening gives for the cubic curve p1, p2, p3, p4 (p1
// itself not included) to out. The chord test compares the control points' distances from the
// chord (scaled by its Manhattan length) with tolerance; at most nine halvings deep. With
// coarse, the points of the same flattening with the larger coarseTolerance go there in the
// same walk: its halvings are the first ones of the finer flattening.
template <typename Fine, typename Coarse = std::vector<QPointF>>
void FlattenCubic(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double tolerance, Fine* out,
                  double coarseTolerance = 0, Coarse* coarse = nullptr) {
    // Plain numbers, so the stack costs nothing to set up.
    struct Cubic {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int depth;
        bool coarseDone;
    };
    constexpr int kDepth = 9;
    Cubic stack[kDepth + 1];
    stack[0] = {p1.x(), p1.y(), p2.x(), p2.y(), p3.x(),
                p3.y(), p4.x(), p4.y(), kDepth, coarse == nullptr};
    int top = 0;
    while (top >= 0) {
        Cubic& k = stack[top];
        const double dx = k.x4 - k.x1;
        const double dy = k.y4 - k.y1;
        double length = std::abs(dx) + std::abs(dy);
        double distance;
        if (length > 1.) {
            distance = std::abs(dx * (k.y1 - k.y2) - dy * (k.x1 - k.x2)) +
                       std::abs(dx * (k.y1 - k.y3) - dy * (k.x1 - k.x3));
        } else {
            distance = std::abs(k.x1 - k.x2) + std::abs(k.y1 - k.y2) + std::abs(k.x1 - k.x3) +
                       std::abs(k.y1 - k.y3);
            length = 1.;
        }
        if (!k.coarseDone && (distance < coarseTolerance * length || k.depth == 0)) {
            coarse->push_back(QPointF(k.x4, k.y4));
            k.coarseDone = true;
        }
        if (distance < tolerance * length || k.depth == 0) {
            out->push_back(QPointF(k.x4, k.y4));
            --top;
            continue;
        }
        // Halves at the middle; the first half goes on top, so the points come out in order.
        Cubic& first = stack[top + 1];
        const double bcx = (k.x2 + k.x3) * .5, bcy = (k.y2 + k.y3) * .5;
        first.x1 = k.x1;
        first.y1 = k.y1;
        first.x2 = (k.x1 + k.x2) * .5;
        first.y2 = (k.y1 + k.y2) * .5;
        first.x3 = (first.x2 + bcx) * .5;
        first.y3 = (first.y2 + bcy) * .5;
        k.x3 = (k.x3 + k.x4) * .5;
        k.y3 = (k.y3 + k.y4) * .5;
        k.x2 = (bcx + k.x3) * .5;
        k.y2 = (bcy + k.y3) * .5;
        k.x1 = first.x4 = (first.x3 + k.x2) * .5;
        k.y1 = first.y4 = (first.y3 + k.y2) * .5;
        first.depth = --k.depth;
        first.coarseDone = k.coarseDone;
        ++top;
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

    // A buffer for the caller's points, kept between calls.
    std::vector<QPointF>& Points() { return m_points; }

private:
    struct Edge {
        std::int64_t x;     // crossing of the current row, 16.16
        std::int64_t delta; // change per row
        int top, bottom;    // rows crossed
        int winding;
    };
    enum class EdgeKind { none, crossing, outside };
    EdgeKind MakeEdge(QPoint a, QPoint b, Edge* edge) const;
    void ScanRows(bool winding);

    std::vector<QPointF> m_points;
    std::vector<QPointF> m_polygon;
    std::vector<QPointF> m_outline;
    std::vector<QPoint> m_fixed;
    std::vector<Edge> m_edges;
    std::vector<Edge*> m_active;
    std::vector<Span> m_spans;
    int m_top = 0, m_bottom = 0;
    std::int64_t m_leftLimit = 0, m_rightLimit = 0;
};

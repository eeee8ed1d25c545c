/*
 * Collects strokes and derives from their points the polygons and the inner point count by which
 * shapes are judged. The convex hull comes first; the bounding box, largest triangle, largest
 * quadrilateral and enclosing rectangle are worked out from its vertices, and the inner points
 * from the triangle. Each of these polygons is built on first request and kept, so all strokes
 * must be added before the first request. Polygons normally end with a repeat of their first
 * vertex, and the searches depend on that.
 */
#include "objects/ink/Sketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Vertices = std::vector<CSketchPoint>;

// Hull vertices 5 pixels or less from the last kept one are dropped.
constexpr double kHullThinning = 5.0;

// The copy includes the closing repeat, so its size is usually one more than the number of
// distinct vertices.
Vertices VerticesOf(const CSketchPolygon& polygon) {
    Vertices v;
    v.reserve(static_cast<size_t>(polygon.GetCount()));
    for (int i = 0; i < polygon.GetCount(); ++i)
        v.push_back(polygon.GetAt(i));
    return v;
}

std::unique_ptr<CSketchPolygon> PolygonOf(std::initializer_list<CSketchPoint> points) {
    auto polygon = std::make_unique<CSketchPolygon>();
    for (const auto& p : points)
        polygon->AddVertex(p);
    return polygon;
}

// The given vertices followed by copies of the first up to `size` vertices.
std::unique_ptr<CSketchPolygon> Padded(const Vertices& v, int size) {
    // Lets callers read a fixed number of vertices however small the hull is: the hull a, b, a
    // padded to four becomes a, b, a, a. v must not be empty.
    auto polygon = std::make_unique<CSketchPolygon>();
    for (const auto& p : v)
        polygon->AddVertex(p);
    while (polygon->GetCount() < size)
        polygon->AddVertex(v.front());
    return polygon;
}

struct Climbed {
    double area = 0.0;
    int index = 0;
};

// Moves the last vertex forward while the area grows; v.size() counts the closing repeat.
template <typename AreaFn>
Climbed Climb(const Vertices& v, int start, AreaFn&& area) {
    // On a convex hull the area rises and then falls as the vertex moves on, so the first value
    // that does not grow ends the walk: areas 10, 30, 25 give 30. A start at or past the closing
    // repeat leaves the area at 0, which callers never accept because they ask for strictly more
    // than their best.
    Climbed best{0.0, start};
    const int n = static_cast<int>(v.size());
    for (int c = start; c < n - 1; ++c) {
        const double a = area(v[static_cast<size_t>(c)]);
        if (a <= best.area)
            break;
        best = {a, c};
    }
    return best;
}

Climbed ClimbTriangle(const Vertices& v, int i, int j, int k0) {
    return Climb(v, k0, [&](const CSketchPoint& c) {
        return TriangleArea(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)], c);
    });
}

Climbed ClimbQuad(const Vertices& v, int i, int j, int k, int l0) {
    return Climb(v, l0, [&](const CSketchPoint& m) {
        return QuadrilateralArea(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)],
                                 v[static_cast<size_t>(k)], m);
    });
}

// r holds the best triangle so far, while bj and bk keep the second and third vertices found from
// v[0], which bound the later searches. The starting indexes 0, 1, 2 remain when every triangle
// has area 0.
struct TriangleSearch {
    double best = 0.0;
    int r[3] = {0, 1, 2};
    int bj = 1;
    int bk = 2;
};

// First stage of the triangle search: the best triangle with a vertex at v[0].
TriangleSearch SearchFromFirstVertex(const Vertices& v) {
    TriangleSearch s;
    const int n = static_cast<int>(v.size());
    for (int j = 1; j <= n - 2; ++j) {
        const Climbed c = ClimbTriangle(v, 0, j, std::max(2, j + 1));
        if (c.area > s.best) {
            s.best = c.area;
            s.r[0] = 0;
            s.r[1] = j;
            s.r[2] = c.index;
            s.bj = j;
            s.bk = c.index;
        }
    }
    return s;
}

} // namespace

void CSketchStroke::AddPoint(int x, int y) {
    const CSketchPoint p{x, y};
    // The first point adds no length, as there is no previous point to measure from.
    if (m_points.GetCount() > 0)
        m_length += SketchDistance(m_previous, p);
    m_points.Add(p);
    m_previous = p;
}

// Keeps a pointer, so the stroke must outlive the sketch. The length is taken now: points added to
// the stroke later would be visited but not counted in the total.
void CSketch::AddStroke(CSketchStroke& stroke) {
    m_strokes.Add(&stroke);
    m_totalLength += stroke.GetLength();
}

template <typename Fn>
void CSketch::ForEachPoint(Fn&& fn) const {
    for (int s = 0; s < m_strokes.GetCount(); ++s) {
        const CSketchStroke& stroke = *m_strokes.GetAt(s);
        for (int i = 0; i < stroke.GetCount(); ++i)
            fn(stroke.GetAt(i));
    }
}

CSketchPolygon& CSketch::GetConvexHull() {
    if (!m_hull)
        m_hull = BuildHull();
    return *m_hull;
}

CSketchPolygon& CSketch::GetBoundingBox() {
    if (!m_box)
        m_box = BuildBoundingBox();
    return *m_box;
}

CSketchPolygon& CSketch::GetLargestTriangle() {
    if (!m_triangle)
        m_triangle = BuildLargestTriangle();
    return *m_triangle;
}

CSketchPolygon& CSketch::GetLargestQuadrilateral() {
    if (!m_quad)
        m_quad = BuildLargestQuadrilateral();
    return *m_quad;
}

CSketchPolygon& CSketch::GetEnclosingRectangle() {
    if (!m_rectangle)
        m_rectangle = BuildEnclosingRectangle();
    return *m_rectangle;
}

std::unique_ptr<CSketchPolygon> CSketch::BuildHull() const {
    // Pivot: the top-most point, the right-most of those.
    bool first = true;
    CSketchPoint pivot;
    ForEachPoint([&](const CSketchPoint& p) {
        // The flag makes the first point the pivot whatever its coordinates. Y grows downwards, so
        // the smallest y is the top.
        if (first || p.y < pivot.y || (p.y == pivot.y && p.x > pivot.x))
            pivot = p;
        first = false;
    });

    // Angular order around the pivot; of several points in one direction the farthest stays.
    CSortedCursorList<CSketchPoint> sorted(false);
    // The scan below expects the pivot at index 0, hence the smallest key.
    sorted.Insert(pivot, 0.0);
    ForEachPoint([&](const CSketchPoint& p) {
        if (CSketchPoint* present = sorted.Insert(p, PseudoAngle(pivot, p))) {
            // Replacing the entry in place keeps its key, so the angular order still holds.
            if (SketchDistance(pivot, *present) < SketchDistance(pivot, p))
                *present = p;
        }
    });
    const int n = sorted.GetCount();

    // Graham scan, starting from the point of largest angle so that the hull is closed.
    Vertices h{sorted.GetAt(n - 1), sorted.GetAt(0)};
    // With one or two distinct directions there is nothing to scan: h is already the last point
    // and the pivot.
    if (n > 2) {
        for (int i = 1; i < n;) {
            const CSketchPoint& s = sorted.GetAt(i);
            // A point that does not turn left removes the vertex before it and is then tested
            // again, as i stays. Below two vertices it is taken without a test, so h never runs
            // empty. The last step pushes the point h began with, which closes the hull.
            if (h.size() < 2 || IsLeftTurn(h[h.size() - 2], h.back(), s)) {
                h.push_back(s);
                ++i;
            } else {
                h.pop_back();
            }
        }
    }

    auto hull = std::make_unique<CSketchPolygon>();
    hull->AddVertex(h[0]);
    CSketchPoint q = h[0];
    const size_t last = h.size() - 1;
    for (size_t j = 1; j <= last; ++j) {
        // Distance is measured from the last kept vertex, not the last seen one: along a straight
        // run of vertices 4 pixels apart, the first is dropped and the next, 8 away, is kept.
        if (SketchDistance(q, h[j]) > kHullThinning) {
            hull->AddVertex(h[j]);
            q = h[j];
        } else if (j == last) {
            // A last vertex too close to be kept still has to close the polygon. This also gives a
            // hull of a single point two equal vertices, so no hull has fewer than two.
            hull->AddVertex(h[0]);
        }
    }
    return hull;
}

// Works from the thinned hull, so a side can fall up to 5 pixels short of the outermost point. The
// circle's figure depends on this corner order.
std::unique_ptr<CSketchPolygon> CSketch::BuildBoundingBox() {
    const Vertices v = VerticesOf(GetConvexHull());
    int minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (const auto& p : v) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return PolygonOf({{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX, minY}});
}

std::unique_ptr<CSketchPolygon> CSketch::BuildLargestTriangle() {
    const Vertices v = VerticesOf(GetConvexHull());
    if (v.size() <= 3)
        return Padded(v, 4);

    TriangleSearch s = SearchFromFirstVertex(v);
    const int bj = s.bj;
    const int bk = s.bk;
    // The best triangle from v[0] splits the hull, and each new vertex stays in its own part: a up
    // to bj, b from bj to bk, the third from bk on. That avoids trying every combination.
    for (int a = 1; a <= bj; ++a) {
        double cur = 0;
        int cand[3] = {0, 0, 0};
        // Steps past a shared boundary so that the three indexes stay different and ascending:
        // with bj 3 and bk 6, a = 3 starts b at 4, and b = 6 starts the third at 7.
        for (int b = (a == bj ? bj + 1 : bj); b <= bk; ++b) {
            const Climbed c = ClimbTriangle(v, a, b, b == bk ? bk + 1 : bk);
            if (c.area > cur) {
                cur = c.area;
                cand[0] = a;
                cand[1] = b;
                cand[2] = c.index;
            }
        }
        // Strictly greater, so among equal areas the triangle found first stays.
        if (cur > s.best) {
            s.best = cur;
            std::copy(cand, cand + 3, s.r);
        }
    }
    const auto& p = [&](int i) { return v[static_cast<size_t>(s.r[i])]; };
    return PolygonOf({p(0), p(1), p(2), p(0)});
}

std::unique_ptr<CSketchPolygon> CSketch::BuildLargestQuadrilateral() {
    const Vertices v = VerticesOf(GetConvexHull());
    if (v.size() <= 4)
        return Padded(v, 5);

    // The largest triangle from v[0] only serves to bound the first quadrilateral, which also
    // starts at v[0].
    const TriangleSearch t = SearchFromFirstVertex(v);
    const int bj = t.bj;
    const int bk = t.bk;
    double bestQ = 0;
    // Valid even if no area exceeds 0, since the hull has at least five entries here.
    int r[4] = {0, 1, 2, 3};
    for (int j = 1; j <= bj; ++j) {
        for (int b = (j == bj ? bj + 1 : bj); b <= bk; ++b) {
            const Climbed c = ClimbQuad(v, 0, j, b, b == bk ? bk + 1 : bk);
            if (c.area > bestQ) {
                bestQ = c.area;
                r[0] = 0;
                r[1] = j;
                r[2] = b;
                r[3] = c.index;
            }
        }
    }

    // Copied because r is overwritten whenever a better quadrilateral turns up, while the limits
    // of the loops below must not move.
    const int qb = r[1];
    const int qc = r[2];
    const int qd = r[3];
    for (int a = 1; a <= qb; ++a) {
        double cur = 0;
        int cand[4] = {0, 0, 0, 0};
        // The triangle's scheme with one more vertex: with qb 2, qc 5 and qd 7, a = 2 starts b at
        // 3, b = 5 starts c at 6, and c = 7 starts the last vertex at 8.
        for (int b = (a == qb ? qb + 1 : qb); b <= qc; ++b) {
            for (int c = (b == qc ? qc + 1 : qc); c <= qd; ++c) {
                const Climbed q = ClimbQuad(v, a, b, c, c == qd ? qd + 1 : qd);
                if (q.area > cur) {
                    cur = q.area;
                    cand[0] = a;
                    cand[1] = b;
                    cand[2] = c;
                    cand[3] = q.index;
                }
            }
        }
        if (cur > bestQ) {
            bestQ = cur;
            std::copy(cand, cand + 4, r);
        }
    }
    const auto& p = [&](int i) { return v[static_cast<size_t>(r[i])]; };
    return PolygonOf({p(0), p(1), p(2), p(3), p(0)});
}

std::unique_ptr<CSketchPolygon> CSketch::BuildEnclosingRectangle() {
    const Vertices v = VerticesOf(GetConvexHull());
    const int n = static_cast<int>(v.size());
    // A hull of two vertices has no width, so the rectangle collapses to the line there and back,
    // still with five vertices.
    if (n <= 2) {
        const CSketchPoint& v1 = v[n > 1 ? 1 : 0];
        return PolygonOf({v[0], v1, v1, v[0], v[0]});
    }

    CSketchPoint best[4];
    double bestArea = 0;
    // Tries a rectangle resting on each hull edge in turn and keeps the smallest.
    for (int t = 0; t + 1 < n; ++t) {
        const CSketchPoint& e0 = v[static_cast<size_t>(t)];
        const CSketchPoint& e1 = v[static_cast<size_t>(t + 1)];
        double minAlong = 0, maxAlong = 0, maxAcross = 0;
        int iMin = 0, iMax = 0, iAcross = 0;
        for (int k = 0; k < n; ++k) {
            const CSketchPoint& p = v[static_cast<size_t>(k)];
            // Turns each vertex into a distance along the edge and one across it. The two extremes
            // along give the rectangle's ends, the largest across its far side.
            const double phi = SegmentAngle(e0, e1, e0, p);
            const double len = SketchDistance(e0, p);
            const double along = len * std::cos(phi);
            const double across = len * std::sin(phi);
            if (k == 0 || along < minAlong) {
                minAlong = along;
                iMin = k;
            }
            if (k == 0 || along > maxAlong) {
                maxAlong = along;
                iMax = k;
            }
            if (k == 0 || across > maxAcross) {
                maxAcross = across;
                iAcross = k;
            }
        }
        const CSketchPoint f1 = PerpendicularFoot(e0, e1, v[static_cast<size_t>(iMin)]);
        const CSketchPoint f2 = PerpendicularFoot(e0, e1, v[static_cast<size_t>(iMax)]);
        const double psi = SegmentAngle(e0, {e0.x + 100, e0.y}, e0, e1) + 1.5707963267948966;
        const double ox = 100 * std::cos(psi);
        const double oy = 100 * std::sin(psi);
        // These points only give the direction of the two sides at right angles to the edge. An
        // offset of 100 pixels keeps the tilt from cutting to whole pixels small.
        const CSketchPoint g1{static_cast<int>(f1.x + ox), static_cast<int>(f1.y + oy)};
        const CSketchPoint g2{static_cast<int>(f2.x + ox), static_cast<int>(f2.y + oy)};
        // For an edge from (0, 0) to (100, 0) whose hull ends level with it and reaches farthest
        // at (60, 40), the far corners are (100, 40) and (0, 40).
        const CSketchPoint c3 = PerpendicularFoot(f2, g2, v[static_cast<size_t>(iAcross)]);
        const CSketchPoint c4 = PerpendicularFoot(f1, g1, v[static_cast<size_t>(iAcross)]);
        const double area = QuadrilateralArea(f1, f2, c3, c4);
        // The first edge is taken whatever its area, so best is always filled.
        if (t == 0 || area < bestArea) {
            bestArea = area;
            best[0] = f1;
            best[1] = f2;
            best[2] = c3;
            best[3] = c4;
        }
    }
    return PolygonOf({best[0], best[1], best[2], best[3], best[0]});
}

// Moves each corner toward the middle of the opposite side, keeping 0.6 of that distance: a corner
// (0, 0) with the middle at (100, 50) goes to (40, 20). The sides end up 0.4 as long. Unlike the
// other polygons it is built anew on each call.
std::unique_ptr<CSketchPolygon> CSketch::GetReducedTriangle() {
    CSketchPolygon& t = GetLargestTriangle();
    const CSketchPoint a = t.GetAt(0), b = t.GetAt(1), c = t.GetAt(2);
    auto middle = [](const CSketchPoint& p, const CSketchPoint& q) {
        return CSketchPoint{p.x + (q.x - p.x) / 2, p.y + (q.y - p.y) / 2};
    };
    auto toward = [](const CSketchPoint& p, const CSketchPoint& m) {
        return CSketchPoint{static_cast<int>((p.x - m.x) * 0.6 + m.x),
                            static_cast<int>((p.y - m.y) * 0.6 + m.y)};
    };
    const CSketchPoint a2 = toward(a, middle(b, c));
    const CSketchPoint b2 = toward(b, middle(c, a));
    const CSketchPoint c2 = toward(c, middle(a, b));
    return PolygonOf({a2, b2, c2, a2});
}

int CSketch::CountInnerPoints() {
    const std::unique_ptr<CSketchPolygon> reduced = GetReducedTriangle();
    const CSketchPoint v[3] = {reduced->GetAt(0), reduced->GetAt(1), reduced->GetAt(2)};
    double slope[3];
    for (int j = 0; j < 3; ++j) {
        const CSketchPoint& p = v[j];
        const CSketchPoint& q = v[(j + 1) % 3];
        // A vertical edge has no slope to divide out, so 1e30 marks it and is tested for below.
        slope[j] = p.x == q.x ? 1e30 : static_cast<double>(p.y - q.y) / (p.x - q.x);
    }
    const int minX = std::min({v[0].x, v[1].x, v[2].x});
    const int maxX = std::max({v[0].x, v[1].x, v[2].x});
    const int minY = std::min({v[0].y, v[1].y, v[2].y});
    const int maxY = std::max({v[0].y, v[1].y, v[2].y});

    int inside = 0;
    ForEachPoint([&](const CSketchPoint& p) {
        // Points on or outside the triangle's box are dismissed early. A triangle flattened to a
        // vertical or horizontal line therefore counts none.
        if (p.x <= minX || p.x >= maxX || p.y <= minY || p.y >= maxY)
            return;
        int crossings = 0;
        for (int j = 0; j < 3; ++j) {
            const CSketchPoint& a = v[j];
            const CSketchPoint& b = v[(j + 1) % 3];
            // A horizontal edge runs parallel to the ray, and solving for x would divide by 0.
            if (slope[j] == 0)
                continue;
            if (slope[j] == 1e30) {
                crossings += a.x >= p.x ? 1 : 0;
                continue;
            }
            // Where the edge's line reaches the point's height: from a = (0, 0) with slope 2, a
            // point at y = 10 gives x = 5.
            const double x = (p.y - a.y + a.x * slope[j]) / slope[j];
            if (x >= p.x && x < std::max(a.x, b.x))
                ++crossings;
        }
        // An odd number of crossings to the right adds one; a position stored twice in the strokes
        // counts twice.
        inside += crossings % 2;
    });
    return inside;
}

/*
 * Computes the corner points of the basic shapes and the path steps of flagged curves, without
 * drawing or keeping state. The box kinds start from a sorted ShapeBox; an adjusting point, when
 * given, replaces a default proportion and is clamped first. Open and closed curves share
 * AddCorner, which appends the steps for one corner and relies on the path having reached the
 * incoming side.
 */
#include "objects/shapes/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CPointVec PointsOf(const CPointList& list) {
    CPointVec out;
    out.reserve(static_cast<size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) {
        const CPointEntry e = list.GetEntry(i);
        out.emplace_back(e.x, e.y);
    }
    return out;
}

CRect BoundsOf(const CPointVec& pts) {
    // Starting from the first point keeps the box tight far from the origin, but requires the
    // caller to rule out an empty vector.
    CRect box(pts.front(), pts.front());
    for (const CPoint& p : pts) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

ShapeBox ShapeBox::Of(const CPoint& a, const CPoint& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

CPointVec PreviewScale::Apply(const CPointVec& points) const {
    CPointVec out;
    out.reserve(points.size());
    for (const CPoint& p : points)
        out.push_back(Apply(p));
    return out;
}

namespace ShapeOutline {

CPointVec Diamond(const ShapeBox& b) {
    return {{b.Cx(), b.top}, {b.left, b.Cy()}, {b.Cx(), b.bottom}, {b.right, b.Cy()}};
}

CPointVec Pentagon(const ShapeBox& b) {
    const int w = b.W();
    const int h = b.H();
    return {{b.Cx(), b.top},
            {b.left, b.top + h / 3},
            {b.left + w / 5, b.bottom},
            {b.right - w / 5, b.bottom},
            {b.right, b.top + h / 3}};
}

CPointVec Hexagon(const ShapeBox& b, std::optional<CPoint> adjust) {
    // t is the inset of the top and bottom sides. In a box from 0 to 100 it is 25 by default; an
    // adjusting x of 30 gives 30, and one of 80 is held at the centre, giving 50.
    int t = b.W() / 4;
    if (adjust)
        t = std::min(std::max(adjust->x, b.left), (b.left + b.right) / 2) - b.left;
    return {{b.left + t, b.top},     {b.left, b.Cy()},  {b.left + t, b.bottom},
            {b.right - t, b.bottom}, {b.right, b.Cy()}, {b.right - t, b.top}};
}

CPointVec Octagon(const ShapeBox& b, std::optional<CPoint> adjust) {
    int m = std::min(b.W() / 4, b.H() / 4);
    if (adjust) {
        // A point left of the box counts as one unit inside it. In a box at 0, 100 wide and 40
        // high, an x of 30 is capped to 20 by half the height.
        const int o = adjust->x < b.left ? b.left + 1 : adjust->x;
        m = std::min(std::min(b.Cx(), o) - b.left, b.H() / 2);
    }
    return {{b.left + m, b.top},    {b.left, b.top + m},     {b.left, b.bottom - m},
            {b.left + m, b.bottom}, {b.right - m, b.bottom}, {b.right, b.bottom - m},
            {b.right, b.top + m},   {b.right - m, b.top}};
}

CPointVec Cross(const ShapeBox& b, std::optional<CPoint> adjust) {
    int o = std::min(b.W() / 4, b.H() / 4);
    if (adjust) {
        const int x2 = std::min(std::max(adjust->x, b.left), b.Cx());
        o = std::min(x2 - b.left, b.H() / 2);
    }
    const int l = b.left, t = b.top, r = b.right, btm = b.bottom;
    return {{l + o, t},       {l + o, t + o}, {l, t + o},     {l, btm - o},
            {l + o, btm - o}, {l + o, btm},   {r - o, btm},   {r - o, btm - o},
            {r, btm - o},     {r, t + o},     {r - o, t + o}, {r - o, t}};
}

CPointVec IsoscelesTriangle(const CPoint& p0, const CPoint& p1) {
    return {p0, p1, {2 * p0.x - p1.x, p1.y}};
}

CPoint ParallelogramCorner(const CPointVec& p) {
    // Repeats the step from p1 to p0 at p2: x values 30, 0 and 100 give 130. TrapezoidCorner
    // mirrors that step and gives 70.
    return {p[2].x + p[0].x - p[1].x, p[0].y};
}

CPoint TrapezoidCorner(const CPointVec& p) {
    return {p[2].x + p[1].x - p[0].x, p[0].y};
}

CPointVec Parallelogram(const CPointVec& p) {
    if (p.size() >= 3)
        return {p[0], p[1], {p[2].x, p[1].y}, ParallelogramCorner(p)};
    // d keeps the sign of the drag, so a drag to the left works too: x from 100 to 0 gives 75,
    // 100, 25 and 0.
    const int d = (p[1].x - p[0].x) / 4;
    return {{p[0].x + d, p[0].y}, {p[0].x, p[1].y}, {p[1].x - d, p[1].y}, {p[1].x, p[0].y}};
}

CPointVec Trapezoid(const CPointVec& p) {
    if (p.size() >= 3)
        return {p[0], p[1], {p[2].x, p[1].y}, TrapezoidCorner(p)};
    const int l = (p[1].x - p[0].x) / 4;
    return {{p[0].x + l, p[0].y}, {p[0].x, p[1].y}, {p[1].x, p[1].y}, {p[1].x - l, p[0].y}};
}

int RoundRectRadius(const ShapeBox& b) {
    return std::min(b.W(), b.H()) / 6;
}

int PlaqueRadius(const ShapeBox& b, std::optional<int> adjustX) {
    int r = std::min(b.W() / 4, b.H() / 4);
    if (adjustX) {
        const int t = *adjustX < b.left ? b.left + 1 : *adjustX;
        r = std::min(std::min(b.Cx(), t) - b.left, b.H() / 2);
    }
    return r;
}

CRect RingInner(const ShapeBox& b, std::optional<int> adjustX) {
    const int cx = b.Cx();
    const int cy = b.Cy();
    int rx = (cx - b.left) / 2;
    int ry = (cy - b.top) / 2;
    if (adjustX) {
        const int a = std::min(std::max(*adjustX, b.left), cx);
        int half = (b.right - b.left) / 2;
        // A box less than two units wide would otherwise divide by zero below.
        if (half <= 0)
            half = 1;
        // The hole keeps the proportion of the box: 200 by 100 at 0 with an x of 40 gives rx 60
        // and ry 60 * 50 / 100 = 30.
        rx = std::abs(a - cx);
        ry = rx * ((b.bottom - b.top) / 2) / half;
    }
    return {cx - rx, cy - ry, cx + rx, cy + ry};
}

Cylinder CylinderOf(const ShapeBox& b, std::optional<int> adjustY) {
    Cylinder c;
    c.u = b.H() / 4;
    if (adjustY) {
        // The middle of the box is the upper limit, so the end ellipses cannot overlap. With a
        // height of 100 and y 30, u is 30, y1 15 and y2 85.
        const int v = std::max(*adjustY, b.top + 2);
        c.u = std::min(b.Cy(), v) - b.top;
    }
    c.y1 = b.top + c.u / 2;
    c.y2 = b.bottom - c.u / 2;
    return c;
}

Cube CubeOf(const ShapeBox& b, std::optional<int> adjustX) {
    Cube c;
    c.t = std::min(b.W() / 4, b.H() / 4);
    if (adjustX) {
        int u = *adjustX < b.left ? b.left + 1 : *adjustX;
        if (b.right < u)
            u = b.right - 1;
        // The second limit keeps the rise d within the height: at height 100 the depth stops at
        // 57, whose rise is 98.
        c.t = std::min(u - b.left, static_cast<int>(b.H() / std::sqrt(3.0)));
    }
    c.d = static_cast<int>(std::sqrt(3.0) * c.t);
    // From here t is the box's top; the depth is c.t.
    const int l = b.left, t = b.top, r = b.right, btm = b.bottom;
    c.front = {{l + c.t, t}, {l, t + c.d}, {l, btm}, {r - c.t, btm}, {r - c.t, t + c.d}, {r, t}};
    c.side = {{r, t}, {r - c.t, t + c.d}, {r - c.t, btm}, {r, btm - c.d}};
    return c;
}

} // namespace ShapeOutline

bool PathStep::operator==(const PathStep& o) const {
    if (kind != o.kind || p[0] != o.p[0])
        return false;
    // Move and Line use only p[0], so differences in the other points do not count.
    return kind != Bezier || (p[1] == o.p[1] && p[2] == o.p[2]);
}

namespace {

bool IsSmooth(const std::vector<BYTE>& flags, size_t i) {
    return i < flags.size() && flags[i] != 0;
}

// The corner at q between its neighbours: a line into q, or, for a smooth point, a line to
// the middle of the incoming side and a Bezier to the middle of the outgoing side.
void AddCorner(PathSteps& steps, const CPoint& p, const CPoint& q, const CPoint& n, bool smooth) {
    if (!smooth) {
        steps.push_back({PathStep::Line, {q}});
        return;
    }
    // The curve passes by q and joins both sides without a kink. With p (0, 0), q (100, 0) and n
    // (100, 100) it runs from (50, 0) to (100, 50) with controls (75, 0) and (100, 25).
    const CPoint m1((q.x + p.x) / 2, (p.y + q.y) / 2);
    const CPoint m2((q.x + n.x) / 2, (q.y + n.y) / 2);
    const CPoint c1((q.x + m1.x) / 2, (q.y + m1.y) / 2);
    const CPoint c2((m2.x + q.x) / 2, (m2.y + q.y) / 2);
    steps.push_back({PathStep::Line, {m1}});
    steps.push_back({PathStep::Bezier, {c1, c2, m2}});
}

} // namespace

PathSteps OpenCurvePath(const CPointVec& pts, const std::vector<BYTE>& flags) {
    PathSteps steps;
    if (pts.empty())
        return steps;
    const size_t n = pts.size();
    steps.push_back({PathStep::Move, {pts[0]}});
    for (size_t i = 1; i + 1 < n; ++i)
        AddCorner(steps, pts[i - 1], pts[i], pts[i + 1], IsSmooth(flags, i));
    steps.push_back({PathStep::Line, {pts[n - 1]}});
    return steps;
}

PathSteps ClosedCurvePath(const CPointVec& pts, const std::vector<BYTE>& flags) {
    PathSteps steps;
    const size_t n = pts.size();
    if (n < 3)
        return steps;
    // A smooth point 0 is rounded last and its curve ends in the middle of side 0-1, so the path
    // must start there too; otherwise the closing line would be visible.
    const CPoint start =
        IsSmooth(flags, 0) ? CPoint((pts[1].x + pts[0].x) / 2, (pts[1].y + pts[0].y) / 2) : pts[0];
    steps.push_back({PathStep::Move, {start}});
    for (size_t i = 1; i + 1 < n; ++i)
        AddCorner(steps, pts[i - 1], pts[i], pts[i + 1], IsSmooth(flags, i));
    AddCorner(steps, pts[n - 2], pts[n - 1], pts[0], IsSmooth(flags, n - 1));
    AddCorner(steps, pts[n - 1], pts[0], pts[1], IsSmooth(flags, 0));
    steps.push_back({PathStep::Line, {start}});
    return steps;
}

/*
 * Supplies the plane arithmetic for measuring and ordering sketch points: lengths, areas, turn
 * directions, angles and perpendicular feet. The functions are independent and stateless; the two
 * area functions share one cross term. Integer input is widened to 64 bits or double before it is
 * multiplied, and only the perpendicular foot goes back to ints.
 */
#include "objects/ink/SketchGeometry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Cross term x1*y2 - y1*x2 of two points, in 64 bits so that no input can overflow it.
std::int64_t Cross(const CSketchPoint& a, const CSketchPoint& b) {
    return static_cast<std::int64_t>(a.x) * b.y - static_cast<std::int64_t>(a.y) * b.x;
}

} // namespace

double SketchDistance(const CSketchPoint& p, const CSketchPoint& q) {
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    return std::sqrt(dy * dy + dx * dx);
}

double TriangleArea(const CSketchPoint& a, const CSketchPoint& b, const CSketchPoint& c) {
    const std::int64_t sum = Cross(a, b) + Cross(b, c) + Cross(c, a);
    // The sum's sign tells the winding and is dropped. For (0,0), (4,0), (0,3) the sum is 12 and
    // the area 6.
    return static_cast<double>(std::llabs(sum)) * 0.5;
}

double QuadrilateralArea(const CSketchPoint& a, const CSketchPoint& b, const CSketchPoint& c,
                         const CSketchPoint& d) {
    // The corners must come in order around the outline. A crossed order cancels out: (0,0),
    // (2,0), (0,2), (2,2) gives 0, not 4.
    const std::int64_t sum = Cross(a, b) + Cross(b, c) + Cross(c, d) + Cross(d, a);
    return static_cast<double>(std::llabs(sum)) * 0.5;
}

double PseudoAngle(const CSketchPoint& pivot, const CSketchPoint& p) {
    const int dx = p.x - pivot.x;
    const int dy = p.y - pivot.y;
    const double t = std::abs(static_cast<double>(dx)) + std::abs(static_cast<double>(dy));
    // A point equal to the pivot has no direction and gets 0. Otherwise u runs from -1 to 1 and
    // needs no trigonometry.
    const double u = t == 0 ? 0.0 : dy / t;
    // The left half maps to 90 to 270, the lower right quarter to 270 to 360. Offset (1,1) gives
    // 45, (-1,0) gives 180 and (0,-1) gives 270.
    if (dx < 0)
        return (2 - u) * 90;
    if (dy < 0)
        return (u + 4) * 90;
    return u * 90;
}

bool IsLeftTurn(const CSketchPoint& p1, const CSketchPoint& p2, const CSketchPoint& p3) {
    const std::int64_t a = static_cast<std::int64_t>(p2.x - p1.x) * (p3.y - p1.y);
    const std::int64_t b = static_cast<std::int64_t>(p2.y - p1.y) * (p3.x - p1.x);
    // Points on one line count as no left turn. Left is meant with y growing upward; with y
    // growing downward the same turn looks clockwise.
    return a - b > 0;
}

double SegmentAngle(const CSketchPoint& s0, const CSketchPoint& s1, const CSketchPoint& t0,
                    const CSketchPoint& t1) {
    const double sx = static_cast<double>(s1.x) - s0.x;
    const double sy = static_cast<double>(s1.y) - s0.y;
    const double tx = static_cast<double>(t1.x) - t0.x;
    const double ty = static_cast<double>(t1.y) - t0.y;
    // Cross and dot product give the full range from -pi to pi, in radians, without dividing by a
    // length.
    return std::atan2(sx * ty - sy * tx, sx * tx + sy * ty);
}

CSketchPoint PerpendicularFoot(const CSketchPoint& a, const CSketchPoint& b,
                               const CSketchPoint& p) {
    // A vertical line has no finite slope, so it is answered before the division below.
    if (a.x == b.x)
        return {a.x, p.y};
    if (p == a || p == b)
        return {p.x, p.y};
    const double m = static_cast<double>(b.y - a.y) / (b.x - a.x);
    // A level line is answered here because the formula below divides by m.
    if (m == 0)
        return {p.x, a.y};
    const double c = b.y - m * b.x;
    // Where y = m*x + c meets the perpendicular through p. For the line (0,0) to (2,2) and p =
    // (4,0), x = 4 / 2 = 2 and the foot is (2,2).
    const double x = (p.x / m + p.y - c) / (m + 1 / m);
    return {static_cast<int>(x), static_cast<int>(m * x + c)};
}

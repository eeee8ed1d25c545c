/*
 * Measures polygons and builds the outline of an ellipse that may be turned. Area and perimeter
 * are worked out on the first request and then kept in the polygon, with 0 standing for not yet
 * computed. The ellipse comes from one integer quarter arc, mirrored four times and rotated into
 * place.
 */
#include "objects/ink/SketchPolygon.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kDegenerate = 1e-30;

struct ArcPoint {
    int x;
    int y;
};

// One quarter of an axis-aligned ellipse by the midpoint method, from (0, ry) down to one
// step past the x axis (y = -1). The vector grows as needed, so any radii fit.
std::vector<ArcPoint> QuarterArc(double rx, double ry) {
    // With rx = 2 and ry = 1 the arc is (0,1), (1,1), (2,0), (2,-1).
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    int x = 0;
    int y = static_cast<int>(ry);
    std::vector<ArcPoint> arc{{x, y}};
    double d = ry2 - rx2 * ry + rx2 / 4;
    // The flat part of the arc: x advances on each step, and y drops only when the midpoint d is
    // not inside the ellipse.
    while (ry2 * (x + 1) < rx2 * y) {
        ++x;
        if (d < 0) {
            d += ry2 * (2 * x + 1);
        } else {
            d += ry2 * (2 * x + 1) + rx2 * (2 - 2 * y);
            --y;
        }
        arc.push_back({x, y});
    }
    // In the steep part y drops on each step instead, so d is set up afresh for the new midpoint
    // direction.
    d = ry2 * x * x + rx2 * (y - 1.0) * (y - 1.0) - rx2 * ry2;
    while (y >= 0) {
        if (d < 0) {
            ++x;
            d += rx2 * (3 - 2 * y) + ry2 * 2 * x;
        } else {
            d += rx2 * (3 - 2 * y);
        }
        --y;
        arc.push_back({x, y});
    }
    return arc;
}

} // namespace

double CSketchPolygon::GetArea() {
    // AddVertex does not clear the kept value, so all vertices must be in place before the first
    // measurement.
    if (m_area != 0)
        return std::abs(m_area);
    const int n = GetCount();
    if (n < 3) {
        m_area = kDegenerate;
        return m_area;
    }
    double sum = 0;
    // Only neighbouring vertices are paired; the closing edge counts because the first vertex is
    // repeated at the end. The closed square (0,0), (2,0), (2,2), (0,2), (0,0) sums to 8, an area
    // of 4.
    for (int i = 0; i + 1 < n; ++i) {
        const CSketchPoint& p = GetAt(i);
        const CSketchPoint& q = GetAt(i + 1);
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
    }
    // Kept with its winding sign, which is removed on return.
    m_area = sum * 0.5;
    if (m_area == 0)
        m_area = kDegenerate;
    return std::abs(m_area);
}

double CSketchPolygon::GetPerimeter() {
    if (m_perimeter != 0)
        return m_perimeter;
    const int n = GetCount();
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i)
        sum += SketchDistance(GetAt(i), GetAt(i + 1));
    if (sum == 0)
        sum = kDegenerate;
    // A two-vertex polygon is a segment walked there and back.
    if (n < 3)
        sum *= 2;
    m_perimeter = sum;
    return m_perimeter;
}

std::unique_ptr<CSketchPolygon> MakeEllipsePolygon(const CSketchPoint& c0, const CSketchPoint& c1,
                                                   const CSketchPoint& c2, const CSketchPoint& c3) {
    // a is half of side c0-c1 and b half of side c1-c2.
    const double a = SketchDistance(c0, c1) / 2;
    const double b = SketchDistance(c1, c2) / 2;
    const double theta =
        std::atan2(static_cast<double>(c3.y) - c0.y, static_cast<double>(c3.x) - c0.x);
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const std::vector<ArcPoint> q = QuarterArc(b, a);
    const int n = static_cast<int>(q.size());

    auto polygon = std::make_unique<CSketchPolygon>();
    // u runs from c1 along the direction of c0 to c3, and v at right angles to it; the centre lies
    // at u = b, v = a.
    auto place = [&](double u, double v) {
        polygon->AddVertex(
            {static_cast<int>(c1.x + u * cs - v * sn), static_cast<int>(c1.y + u * sn + v * cs)});
    };
    // The quarters alternate between reversed and forward order so that each starts where the one
    // before ended and the outline runs round without jumps.
    for (int k = 0; k < n; ++k)
        place(b - q[n - 1 - k].x, a + q[n - 1 - k].y);
    for (int k = 0; k < n; ++k)
        place(b + q[k].x, a + q[k].y);
    for (int k = 0; k < n; ++k)
        place(b + q[n - 1 - k].x, a - q[n - 1 - k].y);
    for (int k = 0; k < n; ++k)
        place(b - q[k].x, a - q[k].y);
    return polygon;
}

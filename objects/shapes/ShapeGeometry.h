// Pure geometry of the shape kinds: the box of two drag points, the resize preview scale,
// the outlines of the basic kinds and the paths of the flagged curves. Everything is in the
// units of the points given (device pixels when drawing, twips when normalising); every
// division truncates toward zero as the kinds' rules are written.
#pragma once

#include "objects/items/PointList.h"
#include "platform/Rect.h"

#include <optional>
#include <vector>

using CPointVec = std::vector<CPoint>;

CPointVec PointsOf(const CPointList& list);
// The smallest box holding every point (its right and bottom are the largest x and y); the
// points must not be empty.
CRect BoundsOf(const CPointVec& points);

// The box of points 0 and 1: left/right the smaller/larger x, top/bottom likewise.
struct ShapeBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static ShapeBox Of(const CPoint& a, const CPoint& b);
    int W() const { return right - left; }
    int H() const { return bottom - top; }
    int Cx() const { return (left + right) / 2; }
    int Cy() const { return (top + bottom) / 2; }
};

// Factors of the resize preview (new size / item size); identity when no preview runs.
struct PreviewScale {
    double fx = 1.0;
    double fy = 1.0;

    bool IsIdentity() const { return fx == 1.0 && fy == 1.0; }
    int X(int x) const { return static_cast<int>(x * fx); }
    int Y(int y) const { return static_cast<int>(y * fy); }
    CPoint Apply(const CPoint& p) const { return {X(p.x), Y(p.y)}; }
    CPointVec Apply(const CPointVec& points) const;
};

// Outlines of the polygonal basic kinds. `adjust` is point 2 when the shape has one.
namespace ShapeOutline {
CPointVec Diamond(const ShapeBox& b);
CPointVec Pentagon(const ShapeBox& b);
CPointVec Hexagon(const ShapeBox& b, std::optional<CPoint> adjust);
CPointVec Octagon(const ShapeBox& b, std::optional<CPoint> adjust);
CPointVec Cross(const ShapeBox& b, std::optional<CPoint> adjust);
// Apex p0, base corner p1, and the mirrored base corner.
CPointVec IsoscelesTriangle(const CPoint& p0, const CPoint& p1);
CPointVec Parallelogram(const CPointVec& points);
CPointVec Trapezoid(const CPointVec& points);
// The fourth corner of a parallelogram or trapezoid stored as three points.
CPoint ParallelogramCorner(const CPointVec& points);
CPoint TrapezoidCorner(const CPointVec& points);

int RoundRectRadius(const ShapeBox& b);
// Concave corner radius of the plaque; `adjustX` is point 2's x, already scaled.
int PlaqueRadius(const ShapeBox& b, std::optional<int> adjustX);
// Inner ellipse of the ring; `adjustX` is point 2's x, already scaled.
CRect RingInner(const ShapeBox& b, std::optional<int> adjustX);

struct Cylinder {
    int u = 0; // height of the end ellipses
    int y1 = 0;
    int y2 = 0;
};
Cylinder CylinderOf(const ShapeBox& b, std::optional<int> adjustY);

struct Cube {
    int t = 0; // depth
    int d = 0; // rise
    CPointVec front;
    CPointVec side;
};
Cube CubeOf(const ShapeBox& b, std::optional<int> adjustX);
} // namespace ShapeOutline

// A path step of a curve: move, line, or cubic Bezier (three points).
struct PathStep {
    enum Kind { Move, Line, Bezier };
    Kind kind = Move;
    CPoint p[3];

    bool operator==(const PathStep& o) const;
};
using PathSteps = std::vector<PathStep>;

// Path of an open curve: point 0, the corners of the inner points, the last point. A flag
// vector shorter than the points treats the missing flags as straight.
PathSteps OpenCurvePath(const CPointVec& points, const std::vector<BYTE>& flags);
// Path of a closed curve of at least three points, closing where it started.
PathSteps ClosedCurvePath(const CPointVec& points, const std::vector<BYTE>& flags);

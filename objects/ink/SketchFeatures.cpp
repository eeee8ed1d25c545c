/*
 * Boils a sketch down to single numbers that describe its shape. Apart from the point count, each
 * result is a ratio of like quantities, so the same shape drawn larger gives nearly the same
 * number. The functions keep no state, but they take the sketch by non-const reference because the
 * first request for a polygon builds it.
 */
#include "objects/ink/SketchFeatures.h"

#include "objects/ink/Sketch.h"

#include <algorithm>

// A convex outline drawn once gives about 1, and drawn twice about 2.
double StrokeToHullPerimeter(CSketch& sketch) {
    return sketch.GetTotalLength() / sketch.GetConvexHull().GetPerimeter();
}

double HullThinness(CSketch& sketch) {
    CSketchPolygon& hull = sketch.GetConvexHull();
    const double p = hull.GetPerimeter();
    // Squaring the perimeter cancels the size: a square of side 10 gives 40 * 40 / 100 = 16, and
    // flatter hulls give more.
    return p * p / hull.GetArea();
}

double HullPerimeterPerStroke(CSketch& sketch) {
    // The mean stroke length: three strokes of total length 150 make 50, so a hull perimeter of
    // 100 yields 2.
    const double perStroke = sketch.GetTotalLength() / sketch.GetStrokeCount();
    return sketch.GetConvexHull().GetPerimeter() / perStroke;
}

double InnerPoints(CSketch& sketch) {
    return sketch.CountInnerPoints();
}

double RectangleAspect(CSketch& sketch) {
    CSketchPolygon& r = sketch.GetEnclosingRectangle();
    const double first = SketchDistance(r.GetAt(1), r.GetAt(0));
    const double second = SketchDistance(r.GetAt(2), r.GetAt(1));
    // A flat rectangle ends here, before either division can meet a zero side.
    if (first == 0 || second == 0)
        return 0;
    const double s = first / second;
    // Sides of 40 and 10 give 0.25 in either order.
    return std::min(s, 1 / s);
}

double TriangleToHullArea(CSketch& sketch) {
    return sketch.GetLargestTriangle().GetArea() / sketch.GetConvexHull().GetArea();
}

double HullToRectangleArea(CSketch& sketch) {
    return sketch.GetConvexHull().GetArea() / sketch.GetEnclosingRectangle().GetArea();
}

double QuadToHullArea(CSketch& sketch) {
    return sketch.GetLargestQuadrilateral().GetArea() / sketch.GetConvexHull().GetArea();
}

double QuadToRectangleArea(CSketch& sketch) {
    return sketch.GetLargestQuadrilateral().GetArea() / sketch.GetEnclosingRectangle().GetArea();
}

double TriangleToQuadArea(CSketch& sketch) {
    return sketch.GetLargestTriangle().GetArea() / sketch.GetLargestQuadrilateral().GetArea();
}

double TriangleToHullPerimeter(CSketch& sketch) {
    return sketch.GetLargestTriangle().GetPerimeter() / sketch.GetConvexHull().GetPerimeter();
}

double HullToRectanglePerimeter(CSketch& sketch) {
    return sketch.GetConvexHull().GetPerimeter() / sketch.GetEnclosingRectangle().GetPerimeter();
}

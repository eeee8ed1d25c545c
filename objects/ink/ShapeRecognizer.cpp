/*
 * Replaces a freehand stroke by the points of the shape it resembles most. Recognize copies the
 * stroke into a sketch, has the shared classifier set rank the shapes, and appends the figure of
 * the best one, taken from the classifier, the stroke's ends or its extent. A stroke that matches
 * nothing is closed and classified once more, to catch an open angle. The classifiers keep their
 * results between calls, so each figure is read before the set is used again.
 */
#include "objects/ink/ShapeRecognizer.h"

#include "objects/gdi/Geometry.h"
#include "objects/ink/ShapeClassifier.h"
#include "objects/ink/Sketch.h"
#include "objects/items/PointList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A "Triangle" whose stroke ends lie this far apart or more is drawn open (a "V").
constexpr int kOpenTriangleGap = 50;
// An open triangle's apex must lie farther than this from both stroke ends.
constexpr int kApexClearance = 10;
// Slightly below pi / 180, so the sine at 360 degrees comes out just under 0, and a centre x of
// 100 would be cut to 99.
constexpr double kDegreesToRadians = 0.017453292222222222;

// Built on first use and kept until the process ends; only the user-interface thread
// recognises.
CShapeClassifierSet& ClassifierSet() {
    // With a cut of 0.0, any degree above 0 is accepted.
    static CShapeClassifierSet set(0.0);
    return set;
}

int Distance(const CPoint& a, const CPoint& b) {
    return PointDistance(a.x, a.y, b.x, b.y);
}

CPoint ToPoint(const CSketchPoint& p) {
    return {p.x, p.y};
}

// Takes the first vertex more than 10 pixels from both ends; one exactly 10 away is passed over.
// If none qualifies, the result is p0, and the open figure shrinks to the line from p0 to pL.
CPoint OpenTriangleApex(const CTriangleClassifier& triangle, const CPoint& p0, const CPoint& pL) {
    for (int i = 0; i < 3; ++i) {
        const CPoint v = ToPoint(triangle.GetVertex(i));
        if (Distance(v, p0) > kApexClearance && Distance(v, pL) > kApexClearance)
            return v;
    }
    return p0;
}

void AddAll(CPointList& shape, std::initializer_list<CPoint> points) {
    for (const auto& p : points)
        shape.Add(p.x, p.y);
}

// Uses the stroke's extent, so the diamond always stands upright however the stroke was tilted.
// Midpoints are whole pixels: 10 and 21 give 15. The stroke must hold a point, which Recognize has
// checked.
void AddDiamond(const CPointList& stroke, CPointList& shape) {
    CPoint p;
    stroke.GetAt(&p, 0);
    int minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
    for (int i = 1; i < stroke.GetCount(); ++i) {
        stroke.GetAt(&p, i);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int midX = (minX + maxX) / 2;
    const int midY = (minY + maxY) / 2;
    AddAll(shape, {{minX, midY}, {midX, maxY}, {maxX, midY}, {midX, minY}, {minX, midY}});
}

void AddCircle(const CCircleClassifier& circle, CPointList& shape) {
    const double r = circle.GetRadius();
    const CSketchPoint c = circle.GetCentre();
    // The shape may already hold points, so the circle's first point is not necessarily entry 0.
    const int first = shape.GetCount();
    for (int degrees = 0; degrees < 360; degrees += 10) {
        const double a = degrees * kDegreesToRadians;
        shape.Add(static_cast<int>(std::sin(a) * r + c.x), static_cast<int>(std::cos(a) * r + c.y));
    }
    // The 37th point, at 360 degrees, closes the circle on the first. Computed from the
    // angle it would miss by a pixel, since the angle step is not exactly pi / 18.
    shape.Add(shape.GetEntry(first));
}

// The casts in Recognize rest on this name alone, so a classifier's name must stay tied to its
// class.
bool IsShape(const CShapeClassifier* classifier, const char* name) {
    return std::strcmp(classifier->GetName(), name) == 0;
}

} // namespace

BOOL CShapeRecognizer::Recognize(const CPointList& stroke, CPointList& shape) {
    if (stroke.GetCount() == 0)
        return FALSE;
    CShapeClassifierSet& set = ClassifierSet();
    // Declared before the sketch, which keeps a pointer to it.
    CSketchStroke sketchStroke;
    for (int i = 0; i < stroke.GetCount(); ++i) {
        const CPointEntry e = stroke.GetEntry(i);
        sketchStroke.AddPoint(e.x, e.y);
    }
    CPoint p0;
    CPoint pL;
    stroke.GetAt(&p0, 0);
    stroke.GetAt(&pL, stroke.GetCount() - 1);

    CSketch sketch;
    sketch.AddStroke(sketchStroke);
    const auto candidates = set.Classify(sketch);
    CShapeClassifier* best = candidates->GetAt(0);

    if (IsShape(best, "Line")) {
        AddAll(shape, {p0, pL});
    } else if (IsShape(best, "Triangle")) {
        const auto& triangle = static_cast<const CTriangleClassifier&>(*best);
        // Ends 49 pixels apart give a closed triangle, 50 an open one.
        if (Distance(p0, pL) < kOpenTriangleGap) {
            const CPoint v1 = ToPoint(triangle.GetVertex(0));
            AddAll(shape, {v1, ToPoint(triangle.GetVertex(1)), ToPoint(triangle.GetVertex(2)), v1});
        } else {
            AddAll(shape, {p0, OpenTriangleApex(triangle, p0, pL), pL});
        }
    } else if (IsShape(best, "Rectangle")) {
        const auto& rectangle = static_cast<const CRectangleClassifier&>(*best);
        // Index 4 wraps to corner 0 and closes the rectangle.
        for (int i = 0; i <= 4; ++i)
            shape.Add(rectangle.GetCorner(i % 4).x, rectangle.GetCorner(i % 4).y);
    } else if (IsShape(best, "Diamond")) {
        AddDiamond(stroke, shape);
    } else if (IsShape(best, "Circle")) {
        AddCircle(static_cast<const CCircleClassifier&>(*best), shape);
    } else if (IsShape(best, "Ellipse")) {
        // The polygon exists here: an ellipse enters the list only with a degree above 0, and its
        // points are computed before that.
        const CSketchPolygon* polygon = static_cast<const CEllipseClassifier&>(*best).GetPolygon();
        for (int i = 0; i < polygon->GetCount(); ++i)
            shape.Add(polygon->GetAt(i).x, polygon->GetAt(i).y);
    } else {
        // Perhaps an open angle: close the stroke and ask again.
        sketchStroke.AddPoint(p0.x, p0.y);
        // A new sketch is needed because the first one keeps its old length and the polygons
        // already built. pL was read earlier, so it is still the stroke's real end.
        CSketch closed;
        closed.AddStroke(sketchStroke);
        const auto retry = set.Classify(closed);
        if (!IsShape(retry->GetAt(0), "Triangle"))
            return FALSE;
        const auto& triangle = static_cast<const CTriangleClassifier&>(*retry->GetAt(0));
        AddAll(shape, {p0, OpenTriangleApex(triangle, p0, pL), pL});
    }
    return TRUE;
}

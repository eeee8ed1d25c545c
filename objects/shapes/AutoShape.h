// CAutoShape: the common base of every gallery shape kind. It adds no state; it gives the
// kinds their shared drawing: arrowheads at line ends, closed polygon paths, and the
// dimension labels (millimetre rulers, lengths and angles) shown while a shape is created or
// one of its points is dragged. All points are device pixels.
#pragma once

#include "objects/shapes/ShapeGeometry.h"
#include "objects/shapes/ShapeItem.h"

#include <memory>

// 1 when a one-pixel line style (codes 2 to 6) carries an arrowhead of code 2, 3 or 4: such
// arrowheads are drawn one pixel larger. Text-box frames use the same rule.
int ArrowSizeExtra(WORD lineStyle, int arrowCode);

// The corners of the arrowheads at end point e of a line coming from f, of size h.
CPointVec ArrowheadTriangle(const CPoint& f, const CPoint& e, int h);      // code 4
CPointVec ShortArrowheadTriangle(const CPoint& f, const CPoint& e, int h); // code 6
CPointVec SquareMarkPolyline(const CPoint& f, const CPoint& e, int h);     // code 5

// Device pixels per millimetre at the DC's resolution and zoom, and the ruler's tick count
// for a segment of len pixels.
double RulerUnitsPerMm(int dpi, double zoom);
int RulerTickCount(int len, double upm);

// A kind class built for the factory with (document, parent).
template <typename T>
std::unique_ptr<CShapeItem> NewKind(CIkoDoc* document, CBoardObject* parent) {
    return std::make_unique<T>(document, parent);
}

// For families whose kind classes are Family<code>: the class of that code among Kinds, or null.
template <template <WORD> class Family, WORD... Kinds>
std::unique_ptr<CShapeItem> NewKindOf(WORD kind, CIkoDoc* document, CBoardObject* parent) {
    std::unique_ptr<CShapeItem> shape;
    (void)((kind == Kinds && (shape = std::make_unique<Family<Kinds>>(document, parent))) || ...);
    return shape;
}

class CAutoShape : public CShapeItem {
public:
    CAutoShape(CIkoDoc* document, CBoardObject* parent, WORD kind)
        : CShapeItem(document, parent, kind) {}

    int StartArrowExtra() const { return ArrowSizeExtra(GetLineStyle(), GetStartArrow()); }
    int EndArrowExtra() const { return ArrowSizeExtra(GetLineStyle(), GetEndArrow()); }

    // Codes 2 to 4 at (x0, y0), pointing away from (x1, y1); other codes draw nothing.
    static void DrawStartArrow(CDC* dc, double zoom, int x0, int y0, int x1, int y1, int code,
                               COLORREF color, int size);
    // Codes 2 to 6 at (x1, y1), pointing away from (x0, y0).
    static void DrawEndArrow(CDC* dc, double zoom, int x0, int y0, int x1, int y1, int code,
                             COLORREF color, int size);
    static void FillArrowPolygon(CDC* dc, double zoom, COLORREF color, const POINT* points, int n);
    // The closed polygon through the points as one path, outlined and filled (winding).
    static void DrawPolygonPath(CDC* dc, double zoom, WORD lineStyle, COLORREF lineColor,
                                WORD fillCode, COLORREF fillColor, const POINT* points, int n);
    static void DrawPointListPath(CDC* dc, double zoom, WORD lineStyle, COLORREF lineColor,
                                  WORD fillCode, COLORREF fillColor, CPointList* points);

    static int GetRulerWidth() { return 20; }
    void DrawRuler(CDC* dc, double zoom, int x1, int y1, int x2, int y2, BOOL withAngles);
    void DrawBoxDimensions(CDC* dc, double zoom, CPointList* points);
    void DrawTriangleDimensions(CDC* dc, double zoom, int x1, int y1, int x2, int y2, int x3,
                                int y3);
    void DrawDirectionLabel(CDC* dc, int x1, int y1, int x2, int y2);
    void DrawAngleLabel(CDC* dc, int x1, int y1, int cx, int cy, int x2, int y2);

protected:
    // The frame's show-dimensions option (always on; on as well without a frame).
    bool ShowsDimensions() const;
    // The option and the measuring flag: the kinds' labels are drawn.
    bool IsMeasuring() const { return m_bMeasuring && ShowsDimensions(); }
    void DrawPolygon(CDC* dc, double zoom, const CPointVec& points, WORD lineStyle,
                     COLORREF lineColor, WORD fillCode, COLORREF fillColor) {
        DrawPolygonPath(dc, zoom, lineStyle, lineColor, fillCode, fillColor, points.data(),
                        static_cast<int>(points.size()));
    }
    void DrawRuler(CDC* dc, double zoom, const CPoint& a, const CPoint& b, BOOL withAngles) {
        DrawRuler(dc, zoom, a.x, a.y, b.x, b.y, withAngles);
    }
    void DrawAngleLabel(CDC* dc, const CPoint& a, const CPoint& c, const CPoint& b) {
        DrawAngleLabel(dc, a.x, a.y, c.x, c.y, b.x, b.y);
    }
    // Replays path steps as drawing calls (lines and Beziers with the selected pen).
    static void TracePath(CDC* dc, const PathSteps& steps);
    // The steps as one closed path, outlined and filled (winding), with the kind's pen and
    // fill selected for the call.
    static void FillPathSteps(CDC* dc, double zoom, WORD lineStyle, COLORREF lineColor,
                              WORD fillCode, COLORREF fillColor, const PathSteps& steps);
    // The start and end arrowheads of an open line through the points, sized by the pen.
    void DrawLineEnds(CDC* dc, double zoom, const CPointVec& pts, COLORREF color, int penWidth);
    // Two points: a ruler with angles. More: a ruler along every segment (and the closing one
    // when closed) and an angle label at every inner point (every point when closed).
    void DrawPointDimensions(CDC* dc, double zoom, const CPointVec& pts, bool closed);
    // Rulers along every edge of a closed outline and an angle label at every corner.
    void DrawPolygonDimensions(CDC* dc, double zoom, const CPointVec& outline);
    // The resize preview factors (identity when no preview runs).
    PreviewScale Preview();
};

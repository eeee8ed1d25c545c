/*
 * Turns a kind code into a shape object and gives the basic closed shapes their drawing, their
 * stored points and the limits on those points. Drawing reads the point list it is passed, not the
 * stored one, builds an outline or a GDI path from it, paints that and then adds rulers and angle
 * labels. A list of two points is enough to draw, so the third point is optional there, and a
 * shorter list draws nothing. SetPointsFromInput lets CShapeItem take the drag first and only then
 * adds or derives further points. Normalize pulls derived points back into their rule before the
 * base class or NormalizeToBox finishes the work.
 */
#include "objects/shapes/BasicShapes.h"

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/Hls.h"
#include "objects/gdi/PenSelector.h"
#include "objects/items/HitCodes.h"
#include "objects/shapes/KindPaint.h"
#include "platform/DC.h"

#include <algorithm>

using namespace ShapeOutline;

namespace {

// Grows a thin box to the right and downwards only, so its left top corner stays put: left 10,
// right 11 becomes left 10, right 14. The triangle and quad Normalize methods use it so that a
// flat drag still leaves a box of some size.
CRect WithMin4(CRect box) {
    if (box.Width() < 4)
        box.right = box.left + 4;
    if (box.Height() < 4)
        box.bottom = box.top + 4;
    return box;
}

// The right-angle corner put back on the circle over the hypotenuse p0 p1, in its own
// direction from the hypotenuse's middle, so that the angle at it stays right.
CPoint RightAngleCorner(const CPoint& p0, const CPoint& p1, const CPoint& p2) {
    // By Thales' theorem a corner on the circle with diameter p0 p1 sees it at a right angle. For
    // p0 (0, 0) and p1 (6, 8) the centre is (3, 4) and the radius 5; p2 gives only the direction.
    // Integer halving can put the centre half a pixel off.
    const CPoint h((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    return RotateToward(h.x, h.y, p0.x, p0.y, p2.x, p2.y);
}

} // namespace

std::unique_ptr<CShapeItem> CreateBasicShape(WORD kind, CIkoDoc* d, CBoardObject* p) {
    switch (kind) {
    case SHAPE_ROUNDRECT:
        return NewKind<CShapeRoundRect>(d, p);
    case SHAPE_HEXAGON:
        return NewKind<CShapeHexagon>(d, p);
    case SHAPE_OCTAGON:
        return NewKind<CShapeOctagon>(d, p);
    case SHAPE_CROSS:
        return NewKind<CShapeCross>(d, p);
    case SHAPE_PENTAGON:
        return NewKind<CShapePentagon>(d, p);
    case SHAPE_CYLINDER:
        return NewKind<CShapeCylinder>(d, p);
    case SHAPE_CUBE:
        return NewKind<CShapeCube>(d, p);
    case SHAPE_PLAQUE:
        return NewKind<CShapePlaque>(d, p);
    case SHAPE_DIAMOND:
        return NewKind<CShapeDiamond>(d, p);
    case SHAPE_ISOSCELES_TRIANGLE:
        return NewKind<CShapeIsoscelesTriangle>(d, p);
    case SHAPE_ELLIPSE:
        return NewKind<CShapeEllipse>(d, p);
    case SHAPE_PARALLELOGRAM:
        return NewKind<CShapeParallelogram>(d, p);
    case SHAPE_RECTANGLE:
        return NewKind<CShapeRectangle>(d, p);
    case SHAPE_TRAPEZOID:
        return NewKind<CShapeTrapezoid>(d, p);
    case SHAPE_RING:
        return NewKind<CShapeRing>(d, p);
    case SHAPE_RIGHT_TRIANGLE:
        return NewKind<CShapeRightTriangle>(d, p);
    // A new kind needs its code in BasicShapeKind and a case above; without the case its code ends
    // here and yields null.
    default:
        return nullptr;
    }
}

// The callback runs while paint is alive, so it only issues the GDI call and need not select a pen
// or fill. The inner block ends paint before the dimensions are drawn, which keeps the shape's own
// pen and fill apart from the labels.
void CClosedAutoShape::DrawInBox(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                 WORD fc, COLORREF fcol,
                                 const std::function<void(const ShapeBox&)>& draw) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    {
        KindPaint paint(dc, zoom, ls, lc, fc, fcol);
        draw(ShapeBox::Of(pts[0], pts[1]));
    }
    DrawBoxDimensions(dc, zoom, points);
}

// Needs points 0 and 1 to be stored. The callers make sure of it: they come here after the base
// class has accepted the input, or after finding a point 2, which implies the two before it.
ShapeBox CClosedAutoShape::StoredBox() const {
    const CPointEntry a = GetPoints().GetEntry(0);
    const CPointEntry b = GetPoints().GetEntry(1);
    return ShapeBox::Of({a.x, a.y}, {b.x, b.y});
}

// ---- Box kinds drawn with GDI primitives ----

void CShapeRectangle::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                WORD fc, COLORREF fcol) {
    DrawInBox(dc, zoom, points, ls, lc, fc, fcol,
              [dc](const ShapeBox& b) { dc->Rectangle(b.left, b.top, b.right, b.bottom); });
}

void CShapeRoundRect::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                WORD fc, COLORREF fcol) {
    DrawInBox(dc, zoom, points, ls, lc, fc, fcol, [dc](const ShapeBox& b) {
        // The same value for the width and height of the corner ellipse keeps the corners circular
        // in a box that is not square.
        const int r = RoundRectRadius(b);
        dc->RoundRect(b.left, b.top, b.right, b.bottom, r, r);
    });
}

void CShapeEllipse::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                              WORD fc, COLORREF fcol) {
    DrawInBox(dc, zoom, points, ls, lc, fc, fcol,
              [dc](const ShapeBox& b) { dc->Ellipse(b.left, b.top, b.right, b.bottom); });
}

// ---- Polygon kinds ----

void CShapeDiamond::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                              WORD fc, COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    const CPointVec o = Diamond(b);
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    if (!IsMeasuring())
        return;
    DrawRuler(dc, zoom, b.left, b.top - 20, b.right, b.top - 20, FALSE);
    DrawRuler(dc, zoom, b.left, b.top, b.left, b.bottom, FALSE);
    // The middle argument is the vertex, so this labels the angle at o[1] between its neighbours
    // o[0] and o[2].
    DrawAngleLabel(dc, o[0], o[1], o[2]);
}

void CShapePentagon::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                               WORD fc, COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    const CPointVec o = Pentagon(ShapeBox::Of(pts[0], pts[1]));
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    if (IsMeasuring())
        DrawPolygonDimensions(dc, zoom, o);
}

void CShapeHexagon::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                              WORD fc, COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    // The outline is computed from the unscaled points and its finished corners are then scaled
    // for the resize preview. That works for a polygon, which is nothing but corners. With only
    // two points Adjust yields no value and Hexagon has to do without it.
    const CPointVec o = Preview().Apply(Hexagon(b, Adjust(pts)));
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    if (!IsMeasuring())
        return;
    // 21 is the ruler width of 20 plus one pixel, which keeps the ruler clear of the outline.
    DrawRuler(dc, zoom, b.left - 1, b.top - 21, b.right, b.top - 21, FALSE);
    DrawRuler(dc, zoom, b.left - 1, b.top, b.left - 1, b.bottom, FALSE);
    DrawAngleLabel(dc, o[0], o[1], o[2]);
}

int CShapeHexagon::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const ShapeBox b = StoredBox();
    // The new point has to land at index 2, where Adjust and AdjustPoint look for it. It starts a
    // quarter of the width in, on the bottom edge: a box from 0 to 100 gives x = 25.
    ChangePoints().Add(b.left + b.W() / 4, b.bottom);
    return 1;
}

int CShapeHexagon::Normalize() {
    if (int* p2 = AdjustPoint()) {
        const ShapeBox b = StoredBox();
        // Keeps x between 10 pixels from the left and the middle: 10 to 50 in a box from 0 to 100.
        // The upper limit is applied last and so wins in a box narrower than 20: from 0 to 12, x =
        // 3 is first raised to 10 and then cut to 6.
        p2[0] = std::min(std::max(p2[0], b.left + 10), (b.left + b.right) / 2);
        // Pinning y to the bottom edge means that only the horizontal part of a drag has an
        // effect.
        p2[1] = b.bottom;
    }
    return CShapeItem::Normalize();
}

int CInsetAutoShape::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const ShapeBox b = StoredBox();
    // A quarter of the shorter side, so that a long flat box does not start with an oversized
    // inset: 200 by 80 gives 20, not 50.
    ChangePoints().Add(b.left + std::min(b.W() / 4, b.H() / 4), b.bottom);
    return 1;
}

int CInsetAutoShape::Normalize() {
    if (int* p2 = AdjustPoint()) {
        const ShapeBox b = StoredBox();
        // The limits are 10 pixels and half the width, the half width winning in a box narrower
        // than 20. The height plays no part here, although it does in the starting value.
        p2[0] = std::min(std::max(p2[0], b.left + 10), b.left + (b.right - b.left) / 2);
        p2[1] = b.bottom;
    }
    return CShapeItem::Normalize();
}

void CShapeOctagon::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                              WORD fc, COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    const CPointVec o = Preview().Apply(Octagon(ShapeBox::Of(pts[0], pts[1]), Adjust(pts)));
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    DrawBoxDimensions(dc, zoom, points);
}

void CShapeCross::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD fc,
                            COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    const CPointVec o = Preview().Apply(Cross(ShapeBox::Of(pts[0], pts[1]), Adjust(pts)));
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    DrawBoxDimensions(dc, zoom, points);
}

// ---- Kinds with arcs: they scale their input points for the resize preview ----

void CShapePlaque::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                             WORD fc, COLORREF fcol) {
    const CPointVec raw = Pts(points);
    if (raw.size() < 2)
        return;
    // The points are scaled before the radius is worked out. Scaling a finished outline corner by
    // corner, as the polygon kinds do, would not work for arcs, which are given by bounding boxes
    // and a radius.
    const PreviewScale preview = Preview();
    const CPointVec pts = preview.Apply(raw);
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    const std::optional<CPoint> adjust = Adjust(pts);
    const int r = PlaqueRadius(b, adjust ? std::optional<int>(adjust->x) : std::nullopt);
    const int l = b.left, t = b.top, rt = b.right, bt = b.bottom;
    {
        KindPaint paint(dc, zoom, ls, lc, fc, fcol);
        PathModes modes(dc, AD_CLOCKWISE);
        dc->BeginPath();
        dc->MoveTo(l + r, t);
        // The arcs are quarters of circles centred on the box corners, which makes them curve
        // inwards. With l = t = 0 and r = 10 this one runs from (10, 0) to (0, 10) around (0, 0).
        // The outline goes down the left side and round counterclockwise, yet its arcs must be
        // clockwise: the other direction would take the three quarters outside the box.
        dc->ArcTo(l - r, t - r, l + r, t + r, l + r, t, l, t + r);
        dc->LineTo(l, bt - r);
        dc->ArcTo(l - r, bt - r, l + r, bt + r, l, bt - r, l + r, bt);
        dc->LineTo(rt - r, bt);
        dc->ArcTo(rt - r, bt - r, rt + r, bt + r, rt - r, bt, rt, bt - r);
        dc->LineTo(rt, t + r);
        dc->ArcTo(rt - r, t - r, rt + r, t + r, rt, t + r, rt - r, t);
        dc->LineTo(l + r, t);
        dc->EndPath();
        dc->StrokeAndFillPath();
    }
    DrawBoxDimensions(dc, zoom, points);
}

void CShapeRing::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD fc,
                           COLORREF fcol) {
    const CPointVec raw = Pts(points);
    if (raw.size() < 2)
        return;
    const CPointVec pts = Preview().Apply(raw);
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    const std::optional<CPoint> adjust = Adjust(pts);
    const CRect inner = RingInner(b, adjust ? std::optional<int>(adjust->x) : std::nullopt);
    {
        KindPaint paint(dc, zoom, ls, lc, fc, fcol);
        PathModes modes(dc, AD_CLOCKWISE);
        dc->BeginPath();
        dc->Ellipse(inner.left, inner.top, inner.right, inner.bottom);
        // The outer ellipse must run against the inner one. Under a winding fill the two turns
        // then cancel inside the inner ellipse and the hole stays empty; with equal directions
        // they would add up and the hole would be filled.
        dc->SetArcDirection(AD_COUNTERCLOCKWISE);
        dc->Ellipse(b.left, b.top, b.right, b.bottom);
        dc->EndPath();
        dc->StrokeAndFillPath();
    }
    if (!IsMeasuring())
        return;
    // The two rulers measure from the centre to the right edge and to the top, so they show the
    // half axes and not the full width and height.
    DrawRuler(dc, zoom, b.Cx(), b.Cy(), b.right, b.Cy(), FALSE);
    DrawRuler(dc, zoom, b.Cx(), b.Cy(), b.Cx(), b.top, FALSE);
}

int CShapeRing::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const ShapeBox b = StoredBox();
    // Halfway between the left edge and the centre, on the horizontal middle line: a box from 0 to
    // 100 gives x = 25.
    ChangePoints().Add((b.left + b.Cx()) / 2, b.Cy());
    return 1;
}

int CShapeRing::Normalize() {
    if (int* p2 = AdjustPoint()) {
        const ShapeBox b = StoredBox();
        // Unlike the hexagon and inset kinds there is no 10 pixel margin, so x may reach the left
        // edge itself as well as the centre.
        p2[0] = std::min(std::max(p2[0], b.left), b.Cx());
        p2[1] = b.Cy();
    }
    return CShapeItem::Normalize();
}

void CShapeCylinder::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                               WORD fc, COLORREF fcol) {
    const CPointVec raw = Pts(points);
    if (raw.size() < 2)
        return;
    const CPointVec pts = Preview().Apply(raw);
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    const std::optional<CPoint> adjust = Adjust(pts);
    // The cylinder is adjusted vertically, so the y of point 2 is passed on, where the ring,
    // plaque and cube pass x.
    const Cylinder c = CylinderOf(b, adjust ? std::optional<int>(adjust->y) : std::nullopt);
    const int l = b.left, t = b.top, r = b.right, bt = b.bottom;
    {
        KindPaint paint(dc, zoom, ls, lc, fc, fcol);
        PathModes modes(dc, AD_COUNTERCLOCKWISE);
        dc->BeginPath();
        dc->MoveTo(l, c.y1);
        dc->LineTo(l, c.y2);
        // Counterclockwise from the left end to the right end passes through the lowest point, so
        // this is the front half of the bottom ellipse. The later arc inside the path goes from
        // right to left over the highest point and closes the outline along the back rim.
        dc->ArcTo(l, bt - c.u, r, bt, l, c.y2, r, c.y2);
        dc->LineTo(r, c.y2);
        dc->LineTo(r, c.y1);
        dc->ArcTo(l, t, r, t + c.u, r, c.y1, l, c.y1);
        dc->EndPath();
        dc->StrokeAndFillPath();
        // The front half of the top rim, drawn outside the path so that it is stroked but does not
        // shape the fill. It has to follow StrokeAndFillPath, which would otherwise paint over it,
        // and stay in this block while the pen is selected.
        dc->ArcTo(l, t, r, t + c.u, l, c.y1, r, c.y1);
    }
    if (!IsMeasuring())
        return;
    // From the left edge to the centre only: this ruler shows the radius, the next one the
    // straight part of the side.
    DrawRuler(dc, zoom, l, t - 21, b.Cx(), t - 21, FALSE);
    DrawRuler(dc, zoom, l - 1, c.y1, l - 1, c.y2, FALSE);
}

int CShapeCylinder::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const ShapeBox b = StoredBox();
    // A quarter of the height below the top, on the vertical middle line: a height of 80 puts it
    // 20 pixels down.
    ChangePoints().Add(b.Cx(), b.top + b.H() / 4);
    return 1;
}

int CShapeCylinder::Normalize() {
    if (int* p2 = AdjustPoint()) {
        const ShapeBox b = StoredBox();
        p2[0] = b.Cx();
        // Between 10 pixels below the top and the middle of the box. The middle is applied last
        // and so wins when the box is lower than 20 pixels.
        p2[1] = std::min(std::max(p2[1], b.top + 10), b.Cy());
    }
    return CShapeItem::Normalize();
}

void CShapeCube::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD fc,
                           COLORREF fcol) {
    const CPointVec raw = Pts(points);
    if (raw.size() < 2)
        return;
    const CPointVec pts = Preview().Apply(raw);
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    const std::optional<CPoint> adjust = Adjust(pts);
    const Cube c = CubeOf(b, adjust ? std::optional<int>(adjust->x) : std::nullopt);
    DrawPolygon(dc, zoom, c.front, ls, lc, fc, fcol);
    // Painted after the front, in the fill colour at 0.6 of its lightness so that the side looks
    // shaded. The fill code is fixed here, so the side does not follow the shape's own fc.
    DrawPolygon(dc, zoom, c.side, ls, lc, 1001, ScaleLightness(fcol, 0.6));
    {
        CPenSelector pen(dc, zoom, ls, lc);
        // This edge is drawn separately after both polygons, so that neither fill can cover it.
        // The pen is selected again just for this line and put back explicitly.
        dc->MoveTo(b.left, b.top + c.d);
        dc->LineTo(b.right - c.t, b.top + c.d);
        pen.Restore(dc);
    }
    if (!IsMeasuring())
        return;
    DrawRuler(dc, zoom, b.left + c.t, b.top - 21, b.right, b.top - 21, FALSE);
    DrawRuler(dc, zoom, b.left - 1, b.top + c.d, b.left - 1, b.bottom, FALSE);
    DrawRuler(dc, zoom, b.left + c.t - 1, b.top, b.left - 1, b.top + c.d, FALSE);
}

int CShapeCube::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const ShapeBox b = StoredBox();
    // The box was read above because StoredBox depends on the points dropped here. Points 0 and 1
    // are written back from the box's corners, and point 2 goes on the top edge, a quarter of the
    // shorter side in: 20 pixels for 200 by 80.
    ChangePoints().RemoveAll();
    ChangePoints().Add(b.left, b.top);
    ChangePoints().Add(b.right, b.bottom);
    ChangePoints().Add(b.left + std::min(b.W() / 4, b.H() / 4), b.top);
    return 1;
}

int CShapeCube::Normalize() {
    if (int* p2 = AdjustPoint()) {
        const ShapeBox b = StoredBox();
        // Only a point beyond an edge is moved, to one pixel inside it; a point exactly on the
        // edge stays. With b.left = 100, x = 95 becomes 101 while x = 100 is kept.
        if (p2[0] < b.left)
            p2[0] = b.left + 1;
        if (p2[0] > b.right)
            p2[0] = b.right - 1;
        p2[1] = b.top;
    }
    return CShapeItem::Normalize();
}

// ---- Triangles ----

void CShapeIsoscelesTriangle::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls,
                                        COLORREF lc, WORD fc, COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    const CPointVec o = IsoscelesTriangle(pts[0], pts[1]);
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    if (!IsMeasuring())
        return;
    const CPoint p0 = o[0], p1 = o[1], m = o[2];
    const int baseLeft = std::min(p1.x, m.x);
    DrawRuler(dc, zoom, baseLeft, std::min(p0.y, p1.y), baseLeft, std::max(p0.y, p1.y), FALSE);
    // Keeps the base ruler outside the triangle: at the base line when the base lies below p0, and
    // a ruler width of 20 higher when it lies above.
    const int baseY = p0.y < p1.y ? p1.y : p1.y - 20;
    DrawRuler(dc, zoom, baseLeft, baseY, std::max(p1.x, m.x), baseY, FALSE);
    // Both label calls measure the angle at m; the order of the other two points picks the side it
    // is read from. Mirroring the triangle in one axis reverses the order, mirroring in both
    // restores it. For p0 (50, 0), p1 (0, 80) and m (100, 80) the test is false and the label runs
    // from p1 to p0.
    const bool order = p0.y >= p1.y ? m.x >= p1.x : m.x < p1.x;
    if (order)
        DrawAngleLabel(dc, p0, m, p1);
    else
        DrawAngleLabel(dc, p1, m, p0);
}

int CShapeIsoscelesTriangle::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    return Normalize();
}

int CShapeIsoscelesTriangle::Normalize() {
    if (GetPoints().GetCount() < 2)
        return CShapeItem::Normalize();
    const CPointVec pts = PointsOf(GetPoints());
    // The box is taken from the whole outline, because the third corner is not stored and may lie
    // outside the box of the two stored points.
    NormalizeToBox(WithMin4(BoundsOf(IsoscelesTriangle(pts[0], pts[1]))));
    return 1;
}

void CShapeRightTriangle::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                    WORD fc, COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    // With two points the right angle sits below or above p0 at the level of p1: (0, 0) and (60,
    // 80) give (0, 80). A third point counts only for its direction, so the angle stays right
    // while any corner is being dragged.
    const CPoint corner =
        pts.size() >= 3 ? RightAngleCorner(pts[0], pts[1], pts[2]) : CPoint(pts[0].x, pts[1].y);
    const CPointVec o = Preview().Apply(CPointVec{pts[0], pts[1], corner});
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    DrawTriangleDimensions(dc, zoom, o[0].x, o[0].y, o[1].x, o[1].y, o[2].x, o[2].y);
}

int CShapeRightTriangle::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    // Both points are copied out before RemoveAll empties the list they come from.
    const CPointEntry p0 = GetPoints().GetEntry(0);
    const CPointEntry p1 = GetPoints().GetEntry(1);
    ChangePoints().RemoveAll();
    ChangePoints().Add(p0.x, p0.y);
    ChangePoints().Add(p1.x, p1.y);
    ChangePoints().Add(p0.x, p1.y);
    return Normalize();
}

int CShapeRightTriangle::Normalize() {
    // Dragging any of the three points can break the right angle, so point 2 is recomputed from
    // the current hypotenuse and stored before the base class normalizes.
    if (GetPoints().GetCount() >= 3) {
        const CPointVec pts = PointsOf(GetPoints());
        const CPoint corner = RightAngleCorner(pts[0], pts[1], pts[2]);
        int* p2 = ChangePoints().GetPointPtr(2);
        p2[0] = corner.x;
        p2[1] = corner.y;
    }
    return CShapeItem::Normalize();
}

// ---- Parallelogram and trapezoid ----

int CQuadAutoShape::OnMouseMove(int x, int y, int hitCode) {
    // Only point handles whose top byte is 0x20 are handled here; any other hit goes to the base
    // class.
    if (!(HitCode::IsPointHandle(hitCode) && (hitCode >> 24) == 0x20))
        return CShapeItem::OnMouseMove(x, y, hitCode);
    const int index = hitCode - HitCode::shapePoint;
    int* pt = ChangePoints().GetPointPtr(index);
    if (!pt)
        return 1;
    CPoint p;
    PageToLocal(&p, x, y);
    pt[0] = p.x;
    pt[1] = p.y;
    // Points 1 and 2 are the ends of the base. Moving one hands its y to the other, whose x stays:
    // dragging point 1 to (30, 90) sets the y of point 2 to 90. Point 0 has no partner; the code
    // counts on GetPointPtr answering null for -1.
    const int partner = index == 1 ? 2 : (index == 2 ? 1 : -1);
    if (int* other = ChangePoints().GetPointPtr(partner))
        other[1] = p.y;
    return 1;
}

int CQuadAutoShape::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const CPointVec drag = PointsOf(GetPoints());
    // Outline gets exactly two points here so that it builds its two-point form. Only three
    // corners are kept, as FourthCorner derives the last one from them whenever it is needed.
    CPointVec corners = Outline({drag[0], drag[1]});
    corners.resize(3);
    ChangePoints().RemoveAll();
    for (const CPoint& c : corners)
        ChangePoints().Add(c.x, c.y);
    // The parallelogram is normalized at once, while the trapezoid keeps the corners just stored.
    return NormalizesAfterInput() ? Normalize() : 1;
}

void CQuadAutoShape::DrawBaseAngle(CDC* dc, const CPointVec& o, bool forward) {
    if (forward)
        DrawAngleLabel(dc, o[0], o[1], o[2]);
    else
        DrawAngleLabel(dc, o[2], o[1], o[0]);
}

int CQuadAutoShape::Normalize() {
    if (GetPoints().GetCount() < 3)
        return CShapeItem::Normalize();
    CPointVec pts = PointsOf(GetPoints());
    pts.resize(3);
    CPointVec all = pts;
    // The derived corner can reach beyond the stored three. A parallelogram with (20, 0), (0, 50)
    // and (80, 50) has its fourth corner at (100, 0), so without it the box would end at 80.
    all.push_back(FourthCorner(pts));
    NormalizeToBox(WithMin4(BoundsOf(all)));
    return 1;
}

void CQuadAutoShape::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                               WORD fc, COLORREF fcol) {
    const CPointVec pts = Pts(points);
    if (pts.size() < 2)
        return;
    const CPointVec o = Preview().Apply(Outline(pts));
    DrawPolygon(dc, zoom, o, ls, lc, fc, fcol);
    if (IsMeasuring())
        DrawDimensions(dc, zoom, o);
}

void CQuadAutoShape::DrawTopAndHeightRulers(CDC* dc, double zoom, const CPointVec& o) {
    const CRect box = BoundsOf(o);
    const bool topHighest = o[0].y == box.top;
    // The ruler of the edge from o[0] to o[3] stays outside the shape even when that is upside
    // down: with o[0].y = 100 it is placed at 79 if the edge is the upper one and at 101 if it is
    // the lower one.
    const int topY = topHighest ? o[0].y - 21 : o[0].y + 1;
    DrawRuler(dc, zoom, std::min(o[0].x, o[3].x), topY, std::max(o[0].x, o[3].x), topY, FALSE);
    // The height ruler stands at the larger x of the left-hand side's two corners. That side is
    // o[0] o[1] when o[0] is left of o[3], otherwise o[3] o[2]. For (20, 0), (0, 50), (80, 50),
    // (100, 0) it stands at 20.
    const int hx = o[0].x < o[3].x ? std::max(o[1].x, o[0].x) : std::max(o[3].x, o[2].x);
    DrawRuler(dc, zoom, hx, box.top, hx, box.bottom, FALSE);
}

CPointVec CShapeParallelogram::Outline(const CPointVec& pts) const {
    return Parallelogram(pts);
}

CPoint CShapeParallelogram::FourthCorner(const CPointVec& pts) const {
    return ParallelogramCorner(pts);
}

void CShapeParallelogram::DrawDimensions(CDC* dc, double zoom, const CPointVec& o) {
    DrawTopAndHeightRulers(dc, zoom, o);
    // A flip in one axis reverses the order in which the angle must be read, a flip in both
    // restores it. With o[0] (20, 0), o[1] (0, 50) and o[3] (100, 0) the second test applies, 20 <
    // 100, and the angle runs from o[0] over o[1] to o[2].
    DrawBaseAngle(dc, o, o[0].y >= o[1].y ? o[0].x >= o[3].x : o[0].x < o[3].x);
}

CPointVec CShapeTrapezoid::Outline(const CPointVec& pts) const {
    return Trapezoid(pts);
}

CPoint CShapeTrapezoid::FourthCorner(const CPointVec& pts) const {
    return TrapezoidCorner(pts);
}

void CShapeTrapezoid::DrawDimensions(CDC* dc, double zoom, const CPointVec& o) {
    DrawTopAndHeightRulers(dc, zoom, o);
    const CRect box = BoundsOf(o);
    // Same rule as for the other parallel edge: 21 pixels above when this edge is the upper one,
    // one pixel below when it is the lower one.
    const int bottomY = o[1].y == box.top ? o[1].y - 21 : o[1].y + 1;
    DrawRuler(dc, zoom, std::min(o[1].x, o[2].x), bottomY, std::max(o[1].x, o[2].x), bottomY,
              FALSE);
    // The direction comes from the base edge o[1] o[2], which is an arm of the measured angle. The
    // parallelogram can test o[0] and o[3] instead because its two level edges run the same way.
    DrawBaseAngle(dc, o, o[0].y >= o[1].y ? o[1].x >= o[2].x : o[1].x < o[2].x);
}

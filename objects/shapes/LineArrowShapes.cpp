/*
 * Draws arrows that are built from the two drag points: equilibrium pairs, filled straight arrows,
 * curved bands and elbows. Free functions compute the geometry, and the Draw methods select pen
 * and brush and put it on the device context. Straight arrows are laid out along the line itself
 * and carry their own ruler, while bands and elbows follow the drag box and get box dimensions.
 * Signed distances let a band mirror itself when the drag runs left or up.
 */
#include "objects/shapes/LineArrowShapes.h"

#include "objects/gdi/Geometry.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "objects/shapes/KindPaint.h"

#include <algorithm>

namespace {

// OffsetFromLineEnd of the line a -> b.
CPoint O(const CPoint& a, const CPoint& b, int along, int across) {
    // The outlines below rely on along 0 lying at b and minus the length at a. Exchanging a and b
    // also reverses the side of across, so O(p0, p1, ..., g) and O(p1, p0, ..., -g) are on the
    // same side.
    return OffsetFromLineEnd(a.x, a.y, b.x, b.y, along, across);
}

struct Arc {
    CRect rect; // normalized
    CPoint from;
    CPoint to;
};

Arc MakeArc(int l, int t, int r, int b, const CPoint& from, const CPoint& to) {
    // A leftward or upward drag delivers the corners in reverse, so they are sorted here; from and
    // to keep their order because they give the arc's course.
    return {CRect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)), from, to};
}

bool IsEmpty(const Arc& arc) {
    return arc.rect.Width() == 0 || arc.rect.Height() == 0;
}

// One curved band: the outline up to the first arc, the first arc, the outline between the
// arcs, the second arc (the other way round), and the rest of the outline.
struct Band {
    CPointVec before;
    // The arc traced first, which is not always the larger: in the vertical curved arrow it is the
    // smaller one.
    Arc outer;
    CPointVec between;
    Arc inner;
    CPointVec after;
    bool outerClockwise;
};

Band CurvedBand(WORD kind, const CPoint& p0, const CPoint& p1) {
    const int x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const int dx = x1 - x0, dy = y1 - y0;
    // These steps keep the sign of the drag, which mirrors the figure. Mirroring along one axis
    // reverses the turn of the arcs, and same tells the two cases apart.
    const int q = dy / 4, q2 = q / 2, r = dx / 4, r2 = r / 2;
    const bool same = (y1 > y0) == (x1 > x0);
    switch (kind) {
    case SHAPE_CURVED_ARROW_HORZ: {
        // Both arcs are quarters of ellipses centred on (xe, ye); 2 * ye - y reflects one edge to
        // get the opposite one. For (0,0) to (80,80) the centre is (60,40), the outer arc runs
        // from (0,40) to (60,70), the head has its tip at (80,60), and the inner arc returns from
        // (60,50) to (20,40).
        const int xe = x1 - r, ye = y1 - 2 * q;
        return {{{x0, y0}, {x0, ye}},
                MakeArc(x0, 2 * ye - (y1 - q + q2), 2 * xe - x0, y1 - q + q2, {x0, ye},
                        {xe, y1 - q + q2}),
                {{xe, y1}, {x1, y1 - q}, {xe, ye}, {xe, y1 - q - q2}},
                MakeArc(x0 + r, 2 * ye - (y1 - q - q2), 2 * xe - (x0 + r), y1 - q - q2,
                        {xe, y1 - q - q2}, {x0 + r, ye}),
                {{x0 + r, y0}},
                !same};
    }
    case SHAPE_UTURN_ARROW: {
        // Two upper half ellipses, both ending at height ya. For (0,0) to (80,60) they reach up to
        // y 0 and y 12, and the head points down to (60,40).
        const int xc = x0 + 3 * dx / 4, ya = y0 + dy / 3, yi = y0 + dy / 5;
        return {{{x0, y1}, {x0, ya}},
                MakeArc(x0, y0, xc + r2, 2 * ya - y0, {x0, ya}, {xc + r2, ya}),
                {{xc + r, ya}, {xc, y0 + 2 * dy / 3}, {xc - r, ya}, {xc - r2, ya}},
                MakeArc(x0 + r, yi, xc - r2, 2 * ya - yi, {xc - r2, ya}, {x0 + r, ya}),
                {{x0 + r, ya}, {x0 + r, y1}},
                same};
    }
    case SHAPE_CURVED_ARROW_VERT: {
        // Quarter ellipses around (cx, cy), from the top to the side. For (0,0) to (80,80) the
        // centre is (40,60) and the tip is at (60,80).
        const int cx = x1 - 2 * r, cy = y1 - q;
        return {{{x0, y0}, {x0, y0 + q}, {cx, y0 + q}},
                MakeArc(2 * cx - (x1 - r - r2), y0 + q, x1 - r - r2, 2 * cy - (y0 + q),
                        {cx, y0 + q}, {x1 - r - r2, cy}),
                {{cx, cy}, {x1 - r, y1}, {x1, cy}, {x1 - r + r2, cy}},
                MakeArc(2 * cx - (x1 - r + r2), y0, x1 - r + r2, 2 * cy - y0, {x1 - r + r2, cy},
                        {cx, y0}),
                {{cx, y0}, {x0, y0}},
                same};
    }
    default: {
        // Half ellipses on the x0 side, with the head on the upper arm and the tail running to x1.
        // For (0,0) to (60,80) the tip is at (40,20).
        const int xa = x0 + dx / 3, xb = x0 + 2 * dx / 3, xs = x0 + dx / 5;
        return {{{x1, y1}, {xa, y1}},
                MakeArc(x0, y0 + q - q2, 2 * xa - x0, y1, {xa, y1}, {xa, y0 + q - q2}),
                {{xa, y0}, {xb, y0 + q}, {xa, y0 + 2 * q}, {xa, y0 + q + q2}},
                MakeArc(xs, y0 + q + q2, 2 * xa - xs, y1 - q, {xa, y0 + q + q2}, {xa, y1 - q}),
                {{xa, y1 - q}, {x1, y1 - q}},
                same};
    }
    }
}

void LinesTo(CDC* dc, const CPointVec& pts) {
    for (const CPoint& p : pts)
        dc->LineTo(p);
}

void ArcTo(CDC* dc, const Arc& arc) {
    dc->ArcTo(&arc.rect, arc.from, arc.to);
}

} // namespace

std::unique_ptr<CShapeItem> CreateLineArrowShape(WORD kind, CIkoDoc* d, CBoardObject* p) {
    return NewKindOf<CLineArrowKind, SHAPE_EQUILIBRIUM_ARROW, SHAPE_EQUILIBRIUM_ARROW2,
                     SHAPE_FILLED_ARROW_LINE, SHAPE_FILLED_DOUBLE_ARROW_LINE,
                     SHAPE_CURVED_ARROW_HORZ, SHAPE_UTURN_ARROW, SHAPE_CURVED_ARROW_VERT,
                     SHAPE_CURVED_ARROW_BACK, SHAPE_ELBOW_ARROW_HORZ, SHAPE_ELBOW_ARROW_VERT>(kind,
                                                                                              d, p);
}

std::pair<CPointVec, CPointVec> EquilibriumPolylines(WORD kind, const CPoint& p0, const CPoint& p1,
                                                     int d) {
    const int len = PointDistanceXY(p0.x, p0.y, p1.x, p1.y);
    if (kind == SHAPE_EQUILIBRIUM_ARROW) {
        return {{O(p0, p1, -len, -3 * d), O(p1, p0, -len, 3 * d), O(p1, p0, 12 * d - len, 9 * d)},
                {O(p0, p1, 12 * d - len, 9 * d), O(p0, p1, -len, 3 * d), O(p1, p0, -len, -3 * d)}};
    }
    // The same two lines with their half heads at the opposite ends.
    return {{O(p1, p0, -12 * d, 9 * d), O(p0, p1, -len, -3 * d), O(p1, p0, -len, 3 * d)},
            {O(p0, p1, -12 * d, 9 * d), O(p1, p0, -len, -3 * d), O(p0, p1, -len, 3 * d)}};
}

CPointVec FilledArrowOutline(WORD kind, const CPoint& p0, const CPoint& p1, int g) {
    const int len = PointDistanceXY(p0.x, p0.y, p1.x, p1.y);
    // Measured from the far end, this lies 6 * g from the tip. With g 3 and length 100 it is -82:
    // the head is 18 long and 9 to each side, the shaft 3 to each side. The points run round the
    // outline in order.
    const int f = 6 * g - len;
    if (kind == SHAPE_FILLED_ARROW_LINE) {
        return {p1,
                O(p1, p0, f, 3 * g),
                O(p1, p0, f, g),
                O(p1, p0, 0, g),
                O(p1, p0, 0, -g),
                O(p1, p0, f, -g),
                O(p1, p0, f, -3 * g)};
    }
    return {p1, O(p1, p0, f, 3 * g), O(p1, p0, f, g), O(p0, p1, f, -g), O(p0, p1, f, -3 * g),
            p0, O(p0, p1, f, 3 * g), O(p0, p1, f, g), O(p1, p0, f, -g), O(p1, p0, f, -3 * g)};
}

CPointVec ElbowPolyline(WORD kind, const CPoint& p0, const CPoint& p1) {
    // Three sides of the drag box. From (0,0) to (100,40) the horizontal kind runs (0,40), (0,0),
    // (100,0), (100,40); the vertical kind runs (100,0), (0,0), (0,40), (100,40).
    if (kind == SHAPE_ELBOW_ARROW_HORZ)
        return {{p0.x, p1.y}, p0, {p1.x, p0.y}, p1};
    return {{p1.x, p0.y}, p0, {p0.x, p1.y}, p1};
}

CLineArrowShape::CLineArrowShape(CIkoDoc* document, CBoardObject* parent, WORD kind)
    : CAutoShape(document, parent, kind) {
    if (kind == SHAPE_ELBOW_ARROW_HORZ || kind == SHAPE_ELBOW_ARROW_VERT) {
        SetArrows(1, 4);
    }
}

BOOL CLineArrowShape::CanFill() const {
    // These four kinds are the ones DrawShape draws without passing on a fill, so the two lists
    // must agree.
    return m_nKind != SHAPE_EQUILIBRIUM_ARROW && m_nKind != SHAPE_EQUILIBRIUM_ARROW2 &&
           m_nKind != SHAPE_ELBOW_ARROW_HORZ && m_nKind != SHAPE_ELBOW_ARROW_VERT;
}

void CLineArrowShape::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                WORD fc, COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    switch (m_nKind) {
    case SHAPE_EQUILIBRIUM_ARROW:
    case SHAPE_EQUILIBRIUM_ARROW2:
        DrawEquilibrium(dc, zoom, pts[0], pts[1], ls, lc);
        // Returns past the box dimensions, because this arrow draws a ruler along its own line
        // when measuring.
        return;
    case SHAPE_FILLED_ARROW_LINE:
    case SHAPE_FILLED_DOUBLE_ARROW_LINE:
        DrawFilledArrow(dc, zoom, pts[0], pts[1], ls, lc, fc, fcol);
        return;
    case SHAPE_ELBOW_ARROW_HORZ:
    case SHAPE_ELBOW_ARROW_VERT:
        DrawElbow(dc, zoom, pts[0], pts[1], ls, lc);
        break;
    default:
        DrawCurvedBand(dc, zoom, pts[0], pts[1], ls, lc, fc, fcol);
        break;
    }
    DrawBoxDimensions(dc, zoom, points);
}

void CLineArrowShape::DrawEquilibrium(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1,
                                      WORD ls, COLORREF lc) {
    CPenSelector pen(dc, zoom, ls, lc);
    // Offsets and heads are multiples of the pen width, so the pen must exist before the geometry
    // is computed.
    const int d = pen.GetWidth();
    const auto [a, b] = EquilibriumPolylines(m_nKind, p0, p1, d);
    dc->Polyline(a.data(), static_cast<int>(a.size()));
    dc->Polyline(b.data(), static_cast<int>(b.size()));
    pen.Restore(dc);
    if (m_bMeasuring) {
        const int len = PointDistanceXY(p0.x, p0.y, p1.x, p1.y);
        DrawRuler(dc, zoom, O(p0, p1, -len, 9 * d), O(p1, p0, -len, -9 * d), TRUE);
    }
}

void CLineArrowShape::DrawFilledArrow(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1,
                                      WORD ls, COLORREF lc, WORD fc, COLORREF fcol) {
    const int g = ScreenPixelsToDevice(dc, zoom, 3);
    DrawPolygon(dc, zoom, FilledArrowOutline(m_nKind, p0, p1, g), ls, lc, fc, fcol);
    if (m_bMeasuring) {
        const int len = PointDistanceXY(p0.x, p0.y, p1.x, p1.y);
        DrawRuler(dc, zoom, O(p0, p1, -len, 3 * g), O(p1, p0, -len, -3 * g), TRUE);
    }
}

void CLineArrowShape::DrawCurvedBand(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1,
                                     WORD ls, COLORREF lc, WORD fc, COLORREF fcol) {
    const Band band = CurvedBand(m_nKind, p0, p1);
    // A flat drag leaves an arc without height or width: there is no band to draw.
    if (IsEmpty(band.outer) || IsEmpty(band.inner))
        return;
    const int outer = band.outerClockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE;
    const int inner = band.outerClockwise ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
    KindPaint paint(dc, zoom, ls, lc, fc, fcol);
    PathModes modes(dc, outer);
    dc->BeginPath();
    dc->MoveTo(band.before.front());
    LinesTo(dc, CPointVec(band.before.begin() + 1, band.before.end()));
    ArcTo(dc, band.outer);
    LinesTo(dc, band.between);
    // The second arc runs back along the band and needs the opposite turn; without this switch it
    // would take the other part of its ellipse.
    dc->SetArcDirection(inner);
    ArcTo(dc, band.inner);
    LinesTo(dc, band.after);
    dc->CloseFigure();
    dc->EndPath();
    dc->StrokeAndFillPath();
    dc->AbortPath();
}

void CLineArrowShape::DrawElbow(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1, WORD ls,
                                COLORREF lc) {
    const CPointVec line = ElbowPolyline(m_nKind, p0, p1);
    CPenSelector pen(dc, zoom, ls, lc);
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    DrawLineEnds(dc, zoom, line, lc, pen.GetWidth());
    pen.Restore(dc);
}

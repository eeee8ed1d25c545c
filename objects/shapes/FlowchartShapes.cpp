/*
 * Draws a flowchart symbol into the box of its first two points. DrawShape picks one of four
 * routes by kind: polygons from FlowchartPolygons, line and Bezier steps, an ellipse with inner
 * lines, or a device context path with elliptic arcs. Proportions are integer fractions of the
 * box, so they scale with it. Inner lines come after the filled outline, which would otherwise
 * cover them, and the dimensions come last.
 */
#include "objects/shapes/FlowchartShapes.h"

#include "objects/gdi/PenSelector.h"
#include "objects/shapes/KindPaint.h"

#include <cmath>

namespace {

CPointVec Rect(const ShapeBox& b) {
    return {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}};
}

void Segment(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace

std::unique_ptr<CShapeItem> CreateFlowchartShape(WORD kind, CIkoDoc* d, CBoardObject* p) {
    return NewKindOf<CFlowchartKind, SHAPE_FLOW_PREDEFINED_PROCESS, SHAPE_FLOW_INTERNAL_STORAGE,
                     SHAPE_FLOW_DOCUMENT, SHAPE_FLOW_MULTI_DOCUMENT, SHAPE_FLOW_TERMINATOR,
                     SHAPE_FLOW_PREPARATION, SHAPE_FLOW_MANUAL_INPUT, SHAPE_FLOW_MANUAL_OPERATION,
                     SHAPE_FLOW_OFF_PAGE_CONNECTOR, SHAPE_FLOW_CARD, SHAPE_FLOW_PUNCHED_TAPE,
                     SHAPE_FLOW_SUMMING_JUNCTION, SHAPE_FLOW_OR, SHAPE_FLOW_COLLATE,
                     SHAPE_FLOW_SORT, SHAPE_FLOW_EXTRACT, SHAPE_FLOW_MERGE, SHAPE_FLOW_STORED_DATA,
                     SHAPE_FLOW_DELAY, SHAPE_FLOW_SEQUENTIAL_STORAGE, SHAPE_FLOW_DIRECT_STORAGE,
                     SHAPE_FLOW_DISPLAY>(kind, d, p);
}

// Slants and notches are a fifth of the width or height: a preparation symbol 100 wide has its
// corners 20 in from each side. Kinds drawn by other routes get an empty list, so the loop in
// DrawShape draws nothing for them.
std::vector<CPointVec> FlowchartPolygons(WORD kind, const ShapeBox& b) {
    const int W = b.W(), H = b.H(), xm = b.Cx(), ym = b.Cy();
    const int l = b.left, t = b.top, r = b.right, bt = b.bottom;
    switch (kind) {
    case SHAPE_FLOW_PREDEFINED_PROCESS:
    case SHAPE_FLOW_INTERNAL_STORAGE:
        return {Rect(b)};
    case SHAPE_FLOW_PREPARATION: {
        const int m = W / 5;
        return {{{l, ym}, {l + m, bt}, {r - m, bt}, {r, ym}, {r - m, t}, {l + m, t}}};
    }
    case SHAPE_FLOW_MANUAL_INPUT:
        return {{{l, t + H / 5}, {l, bt}, {r, bt}, {r, t}}};
    case SHAPE_FLOW_MANUAL_OPERATION:
        return {{{l, t}, {l + W / 5, bt}, {r - W / 5, bt}, {r, t}}};
    case SHAPE_FLOW_OFF_PAGE_CONNECTOR:
        return {{{l, t}, {l, bt - H / 5}, {xm, bt}, {r, bt - H / 5}, {r, t}}};
    case SHAPE_FLOW_CARD:
        return {{{l, t + H / 5}, {l, bt}, {r, bt}, {r, t}, {l + W / 5, t}}};
    case SHAPE_FLOW_COLLATE:
        // Two separate triangles that touch only in the centre; sort below also uses two, sharing
        // the horizontal middle line, which both outline.
        return {{{l, t}, {xm, ym}, {r, t}}, {{xm, ym}, {l, bt}, {r, bt}}};
    case SHAPE_FLOW_SORT:
        return {{{xm, t}, {l, ym}, {r, ym}}, {{l, ym}, {xm, bt}, {r, ym}}};
    case SHAPE_FLOW_EXTRACT:
        return {{{xm, t}, {l, bt}, {r, bt}}};
    case SHAPE_FLOW_MERGE:
        return {{{l, t}, {xm, bt}, {r, t}}};
    default:
        return {};
    }
}

// The lower edge is a single S-shaped Bezier. In a box with y 0 to 100 it starts at 90, has
// control points at 110 and 80 and ends at 80. The first control point lies below the box, but the
// curve itself gets no lower than about 97. The second has the same y as the end, so the curve
// arrives there level.
PathSteps FlowDocumentPath(const ShapeBox& b) {
    const int H = b.H(), xm = b.Cx();
    return {{PathStep::Move, {{b.left, b.top}}},
            {PathStep::Line, {{b.left, b.bottom - H / 10}}},
            {PathStep::Bezier,
             {{xm, b.bottom + H / 10}, {xm, b.bottom - H / 5}, {b.right, b.bottom - H / 5}}},
            {PathStep::Line, {{b.right, b.top}}},
            {PathStep::Line, {{b.left, b.top}}}};
}

PathSteps FlowPunchedTapePath(const ShapeBox& b) {
    // Here t is the wave size, not the top. With y 0 to 100 it is 10: the bottom edge swings
    // around 90 between about 81 and 99, and the top edge around 10 in step with it, so the tape
    // keeps its height of 80 across the whole width.
    const int t = b.H() / 10, xm = b.Cx();
    return {{PathStep::Move, {{b.left, b.top + t}}},
            {PathStep::Line, {{b.left, b.bottom - t}}},
            {PathStep::Bezier,
             {{xm, b.bottom + 2 * t}, {xm, b.bottom - 4 * t}, {b.right, b.bottom - t}}},
            {PathStep::Line, {{b.right, b.top + t}}},
            {PathStep::Bezier, {{xm, b.top - 2 * t}, {xm, b.top + 4 * t}, {b.left, b.top + t}}}};
}

void CFlowchartShape::DrawDocument(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                   WORD fc, COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() >= 2)
        FillPathSteps(dc, zoom, ls, lc, fc, fcol, FlowDocumentPath(ShapeBox::Of(pts[0], pts[1])));
}

void CFlowchartShape::DrawMultiDocument(CDC* dc, double zoom, const ShapeBox& b, WORD ls,
                                        COLORREF lc, WORD fc, COLORREF fcol) {
    // Without a fill the back sheets would show through the front ones.
    if (fc == 1000) {
        fc = 1001;
        fcol = 0xFFFFFF;
    }
    const int l = b.W() / 10, m = b.H() / 10;
    // Ordered from back to front, since each sheet's fill must cover part of the one before. In a
    // box of 100 by 100 every sheet is 80 by 80, shifted by 10 to the left and down each time.
    const CRect sheets[] = {{b.left + 2 * l, b.top, b.right, b.bottom - 2 * m},
                            {b.left + l, b.top + m, b.right - l, b.bottom - m},
                            {b.left, b.top + 2 * m, b.right - 2 * l, b.bottom}};
    for (const CRect& r : sheets) {
        CPointList corners;
        corners.Add(r.left, r.top);
        corners.Add(r.right, r.bottom);
        DrawDocument(dc, zoom, &corners, ls, lc, fc, fcol);
    }
}

void CFlowchartShape::DrawCircleSymbol(CDC* dc, double zoom, const ShapeBox& b, WORD ls,
                                       COLORREF lc, WORD fc, COLORREF fcol) {
    KindPaint paint(dc, zoom, ls, lc, fc, fcol);
    dc->Ellipse(b.left, b.top, b.right, b.bottom);
    const int xm = b.Cx(), ym = b.Cy();
    if (m_nKind == SHAPE_FLOW_SUMMING_JUNCTION) {
        // The point of the ellipse at 45 degrees is half the width times the root of a half from
        // the centre, which is W * sqrt(2) / 4. The diagonals thus end on the outline: a width of
        // 100 gives 35.
        const int m = static_cast<int>(b.W() * std::sqrt(2.0) / 4);
        const int r = static_cast<int>(b.H() * std::sqrt(2.0) / 4);
        Segment(dc, xm + m, ym + r, xm - m, ym - r);
        Segment(dc, xm - m, ym + r, xm + m, ym - r);
    } else {
        Segment(dc, xm, b.top, xm, b.bottom);
        Segment(dc, b.left, ym, b.right, ym);
    }
}

void CFlowchartShape::DrawArcSymbol(CDC* dc, double zoom, const ShapeBox& b, WORD ls, COLORREF lc,
                                    WORD fc, COLORREF fcol) {
    const int l = b.left, t = b.top, r = b.right, bt = b.bottom;
    const int W = b.W(), xm = b.Cx();
    KindPaint paint(dc, zoom, ls, lc, fc, fcol);
    // The arcs below rely on the counterclockwise direction. On leaving, the previous modes return
    // even where a case has changed the direction.
    PathModes modes(dc, AD_COUNTERCLOCKWISE);
    // The left end rounded by a half ellipse e wide, from the top to the bottom.
    auto roundLeft = [&](int e) {
        // Begins the figure; the closing LineTo leaves the current position at the exact bottom
        // point, from which the rest of the outline goes on.
        dc->MoveTo(l + e, t);
        dc->ArcTo(l, t, l + 2 * e, bt, l + e, t, l + e, bt);
        dc->LineTo(l + e, bt);
    };
    // Along the bottom to a right end rounded by a half ellipse e wide, then back along the
    // top to x.
    auto roundRight = [&](int e, int x) {
        dc->LineTo(r - e, bt);
        dc->ArcTo(r - 2 * e, t, r, bt, r - e, bt, r - e, t);
        dc->LineTo(r - e, t);
        dc->LineTo(x, t);
    };
    dc->BeginPath();
    switch (m_nKind) {
    case SHAPE_FLOW_TERMINATOR:
        roundLeft(W / 5);
        roundRight(W / 5, l + W / 5);
        break;
    case SHAPE_FLOW_STORED_DATA: {
        const int e = W / 5;
        roundLeft(e);
        dc->LineTo(r, bt);
        // Turning clockwise from bottom to top, the arc passes through r - e, so the right side
        // curves inwards. The ellipse is centred on the right edge, and its other half would lie
        // outside the box.
        dc->SetArcDirection(AD_CLOCKWISE);
        dc->ArcTo(r - e, t, r + e, bt, r, bt, r, t);
        dc->LineTo(r, t);
        dc->LineTo(l + e, t);
        break;
    }
    case SHAPE_FLOW_DELAY:
        dc->MoveTo(l, t);
        dc->LineTo(l, bt);
        dc->LineTo(xm, bt);
        dc->ArcTo(l, t, r, bt, xm, bt, xm, t);
        dc->LineTo(xm, t);
        dc->LineTo(l, t);
        break;
    case SHAPE_FLOW_SEQUENTIAL_STORAGE: {
        // Where the ellipse is a third of the height below its centre, its x offset is W / 2 *
        // sqrt(1 - 4 / 9), or W * sqrt(5) / 6. For a box of 120 by 120 that is 44 across and 40
        // down. From there the arc runs the long way round to the bottom, and the lines add the
        // foot at the right.
        const int a = xm + static_cast<int>(W * std::sqrt(5.0) / 6);
        const int y = b.Cy() + b.H() / 3;
        dc->MoveTo(a, y);
        dc->ArcTo(l, t, r, bt, a, y, xm, bt);
        dc->LineTo(xm, bt);
        dc->LineTo(r, bt);
        dc->LineTo(r, y);
        dc->LineTo(a, y);
        break;
    }
    case SHAPE_FLOW_DIRECT_STORAGE: {
        const int q = W / 4, e = q / 2;
        dc->MoveTo(l + e, bt);
        dc->LineTo(r - e, bt);
        dc->ArcTo(r - q, t, r, bt, r - e, bt, r - e, t);
        dc->LineTo(r - e, t);
        dc->LineTo(l + e, t);
        dc->ArcTo(l, t, l + q, bt, l + e, t, l + e, bt);
        break;
    }
    case SHAPE_FLOW_DISPLAY: {
        const int d = W / 5;
        dc->MoveTo(l + d, t);
        dc->LineTo(l, b.Cy());
        dc->LineTo(l + d, bt);
        roundRight(d, l + d);
        break;
    }
    default:
        break;
    }
    dc->EndPath();
    // Fills with the current brush, strokes with the current pen and closes a figure left open.
    dc->StrokeAndFillPath();
    dc->AbortPath();
    if (m_nKind == SHAPE_FLOW_DIRECT_STORAGE) {
        // The visible inner edge of the right end, with the pen only.
        const int q = W / 4, e = q / 2;
        // Drawn after the path is painted, so that this edge does not become part of the filled
        // outline. Counterclockwise from top to bottom gives the left half of the end ellipse,
        // still under the direction set by modes.
        dc->MoveTo(r - e, t);
        dc->ArcTo(r - q, t, r, bt, r - e, t, r - e, bt);
    }
}

void CFlowchartShape::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                WORD fc, COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    switch (m_nKind) {
    case SHAPE_FLOW_DOCUMENT:
        FillPathSteps(dc, zoom, ls, lc, fc, fcol, FlowDocumentPath(b));
        break;
    case SHAPE_FLOW_MULTI_DOCUMENT:
        DrawMultiDocument(dc, zoom, b, ls, lc, fc, fcol);
        break;
    case SHAPE_FLOW_PUNCHED_TAPE:
        FillPathSteps(dc, zoom, ls, lc, fc, fcol, FlowPunchedTapePath(b));
        break;
    case SHAPE_FLOW_SUMMING_JUNCTION:
    case SHAPE_FLOW_OR:
        DrawCircleSymbol(dc, zoom, b, ls, lc, fc, fcol);
        break;
    case SHAPE_FLOW_TERMINATOR:
    case SHAPE_FLOW_STORED_DATA:
    case SHAPE_FLOW_DELAY:
    case SHAPE_FLOW_SEQUENTIAL_STORAGE:
    case SHAPE_FLOW_DIRECT_STORAGE:
    case SHAPE_FLOW_DISPLAY:
        DrawArcSymbol(dc, zoom, b, ls, lc, fc, fcol);
        break;
    default:
        for (const CPointVec& polygon : FlowchartPolygons(m_nKind, b))
            DrawPolygon(dc, zoom, polygon, ls, lc, fc, fcol);
        break;
    }
    if (m_nKind == SHAPE_FLOW_PREDEFINED_PROCESS || m_nKind == SHAPE_FLOW_INTERNAL_STORAGE) {
        // The polygon route has already released its pen, so the inner lines select their own.
        CPenSelector pen(dc, zoom, ls, lc);
        if (m_nKind == SHAPE_FLOW_PREDEFINED_PROCESS) {
            Segment(dc, b.left + b.W() / 10, b.top, b.left + b.W() / 10, b.bottom);
            Segment(dc, b.right - b.W() / 10, b.top, b.right - b.W() / 10, b.bottom);
        } else {
            Segment(dc, b.left + b.W() / 5, b.top, b.left + b.W() / 5, b.bottom);
            Segment(dc, b.left, b.top + b.H() / 5, b.right, b.top + b.H() / 5);
        }
        pen.Restore(dc);
    }
    DrawBoxDimensions(dc, zoom, points);
}

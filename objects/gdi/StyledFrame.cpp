/*
 * Draws one of eight frame styles around a rectangle, choosing between plain pen drawing, the
 * context's own control and edge routines, and a bevel built from five filled polygons. The bevel
 * derives its shades from one colour through ScaleLightness. Pens, brushes and the fill mode are
 * put back after use, so the caller's context keeps its own.
 */
#include "objects/gdi/StyledFrame.h"

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/Hls.h"
#include "objects/gdi/PenSelector.h"

namespace {

void FillFace(CDC* dc, const POINT (&points)[4], COLORREF fill, COLORREF outline) {
    CBrushSelector brush(dc, fill);
    CPenSelector pen(dc, PS_SOLID, 1, outline);
    dc->Polygon(points, 4);
    // Both objects are restored before the guards end and delete them.
    pen.Restore(dc);
    brush.Restore(dc);
}

void DrawBevel(CDC* dc, CRect r, COLORREF color, int bevel) {
    // The insets below assume left <= right and top <= bottom; on a reversed rectangle they would
    // point outwards.
    r.NormalizeRect();
    const int X0 = r.left, X1 = r.right, Y0 = r.top, Y1 = r.bottom;
    // These are the edges of the inner face. A rectangle 0, 0, 100, 60 with bevel 10 gives gx =
    // 10, lx = 90, ty = 10 and hy = 50.
    const int gx = X0 + bevel, lx = X1 - bevel, ty = Y0 + bevel, hy = Y1 - bevel;
    const int oldMode = dc->SetPolyFillMode(WINDING);
    // The faces follow in the order left, top, bottom, right and centre. Lightness falls from 0.9
    // on the left to 0.5 on the right, while the centre and all outlines keep the full colour.
    FillFace(dc, {CPoint(X0, Y0), CPoint(X0, Y1), CPoint(gx, hy), CPoint(gx, ty)},
             ScaleLightness(color, 0.9), color);
    FillFace(dc, {CPoint(X0, Y0), CPoint(gx, ty), CPoint(lx, ty), CPoint(X1, Y0)},
             ScaleLightness(color, 0.8), color);
    FillFace(dc, {CPoint(gx, hy), CPoint(X0, Y1), CPoint(X1, Y1), CPoint(lx, hy)},
             ScaleLightness(color, 0.6), color);
    FillFace(dc, {CPoint(lx, hy), CPoint(X1, Y1), CPoint(X1, Y0), CPoint(lx, ty)},
             ScaleLightness(color, 0.5), color);
    FillFace(dc, {CPoint(gx, ty), CPoint(gx, hy), CPoint(lx, hy), CPoint(lx, ty)}, color, color);
    dc->SetPolyFillMode(oldMode);
}

} // namespace

void DrawStyledFrame(CDC* dc, int style, int left, int top, int right, int bottom, COLORREF color,
                     int x1, int, int x2, int y2, int bevel) {
    if (!dc)
        return;
    CRect rect(left, top, right, bottom);
    switch (style) {
    case 1: {
        CPenSelector pen(dc, PS_SOLID, 1, color);
        // The null brush leaves the interior as it was; otherwise Rectangle would fill it with the
        // current brush.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&rect);
        dc->SelectObject(oldBrush);
        pen.Restore(dc);
        break;
    }
    case 2: {
        CPenSelector pen(dc, PS_SOLID, 2, color);
        dc->MoveTo(x1, y2);
        dc->LineTo(x2, y2);
        pen.Restore(dc);
        break;
    }
    case 3:
        dc->DrawFocusRect(&rect);
        break;
    case 4:
        dc->DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH);
        break;
    case 5:
        dc->DrawEdge(&rect, EDGE_BUMP, BF_RECT);
        break;
    case 6:
        dc->DrawEdge(&rect, EDGE_RAISED, BF_RECT);
        break;
    case 7:
        dc->DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
        break;
    case 8:
        DrawBevel(dc, rect, color, bevel);
        break;
    default:
        break;
    }
}

void DrawBevelFrame(CDC* dc, int left, int top, int right, int bottom, COLORREF color, int bevel) {
    // The line's end points are passed as zeros because style 8 does not read them.
    DrawStyledFrame(dc, 8, left, top, right, bottom, color, 0, 0, 0, 0, bevel);
}

// The frame painter of text boxes: the 18 frame kinds, the side a tail or leader leaves from,
// the line-end marks of leaders, and the text rectangle of each kind.
#include "objects/boxes/TextBoxItem.h"

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/StyledFrame.h"
#include "objects/gdi/Units.h"
#include "objects/shapes/AutoShape.h"
#include "objects/shapes/KindPaint.h"
#include "platform/DC.h"

#include <algorithm>
#include <cmath>

namespace {

// The numbers of these values mean nothing: the code that walks the outline names its own order,
// Left, Bottom, Right, Top, and everything else only compares sides.
enum class Side { Top, Left, Bottom, Right };

// The box of points 0 and 1 and the figures built on it, in the units of the points.
struct FrameBox {
    int l, t, r, b;
    int w, h;
    CPoint c;

    static FrameBox Of(const CPoint& a, const CPoint& z) {
        FrameBox f{};
        f.l = std::min(a.x, z.x);
        f.t = std::min(a.y, z.y);
        f.r = std::max(a.x, z.x);
        f.b = std::max(a.y, z.y);
        f.w = f.r - f.l;
        f.h = f.b - f.t;
        f.c = CPoint((f.l + f.r) / 2, (f.t + f.b) / 2);
        return f;
    }
};

// The side of the box a tail or leader towards T leaves from.
Side SideToward(const FrameBox& f, const CPoint& tip) {
    // Angles grow counter-clockwise from the right, with straight up at a quarter turn. D is the
    // direction of the top-right corner, and the other corners lie at pi - d, pi + d and 2 pi - d,
    // so the diagonals cut the plane into one sector for each side. In a box 300 wide and 100 high
    // d is about 18 degrees: a tip at 10 degrees leaves from the right, one at 45 degrees from the
    // top.
    const double a = LineAngle(f.c.x, f.c.y, tip.x, tip.y);
    const double d = LineAngle(f.c.x, f.c.y, f.r, f.t);
    // The comparisons settle ties so that each direction gets exactly one side: a tip in line with
    // either upper corner goes to the top, with the lower-left corner to the bottom, with the
    // lower-right corner to the right.
    if (a < kHalfPi)
        return a < d ? Side::Right : Side::Top;
    if (a < kPi)
        return a <= kPi - d ? Side::Top : Side::Left;
    if (a < kThreeHalfPi)
        return a >= d + kPi ? Side::Bottom : Side::Left;
    return a < kTwoPi - d ? Side::Bottom : Side::Right;
}

// The two ends of a side, in the order the frame's outline runs (counter-clockwise on screen
// from the top-left corner).
void SideEnds(const FrameBox& f, Side side, CPoint* from, CPoint* to) {
    // TailBase orders its two points by the same direction. If one side ran the other way, its
    // tail would be joined far end first and the outline would cross itself.
    switch (side) {
    case Side::Left:
        *from = {f.l, f.t};
        *to = {f.l, f.b};
        break;
    case Side::Bottom:
        *from = {f.l, f.b};
        *to = {f.r, f.b};
        break;
    case Side::Right:
        *from = {f.r, f.b};
        *to = {f.r, f.t};
        break;
    case Side::Top:
        *from = {f.r, f.t};
        *to = {f.l, f.t};
        break;
    }
}

// Where the line from the centre through the tip crosses the side's line.
CPoint SideCrossing(const FrameBox& f, Side side, const CPoint& tip) {
    CPoint a, z;
    SideEnds(f, side, &a, &z);
    // Only the direction of the tip counts, not its distance. With the centre at (150, 50) and the
    // top side at y = 0, a tip at (150, -80) gives (150, 0).
    return LineIntersection(f.c.x, f.c.y, tip.x, tip.y, a.x, a.y, z.x, z.y);
}

bool IsVertical(Side side) {
    return side == Side::Left || side == Side::Right;
}

// The tail's base on the side, centred on P and kept inside the side's straight part, which
// ends `inset` from each corner. The two base points come in the outline's running order.
void TailBase(const FrameBox& f, Side side, const CPoint& p, int inset, CPoint* first,
              CPoint* second) {
    const bool vertical = IsVertical(side);
    // The base takes a fifth of the side it stands on, so a tail on a long side is wider than one
    // on a short side.
    const int len = vertical ? f.h / 5 : f.w / 5;
    const int lo = (vertical ? f.t : f.l) + inset;
    const int hi = (vertical ? f.b : f.r) - inset;
    int start = (vertical ? p.y : p.x) - len / 2;
    int end = (vertical ? p.y : p.x) + len / 2;
    // A base that sticks out is slid back at its full length, not cut. On a side from 0 to 100
    // with inset 0 and P at 5, the base of 20 would run from -5 to 15 and becomes 0 to 20. Sliding
    // cannot push out the other end, because the callers' inset is at most a sixth of the shorter
    // side and leaves two thirds of the side straight.
    if (start < lo) {
        start = lo;
        end = lo + len;
    } else if (end > hi) {
        end = hi;
        start = hi - len;
    }
    const CPoint s = vertical ? CPoint(p.x, start) : CPoint(start, p.y);
    const CPoint e = vertical ? CPoint(p.x, end) : CPoint(end, p.y);
    // Left and bottom run towards larger coordinates, right and top towards smaller ones.
    const bool rising = side == Side::Left || side == Side::Bottom;
    *first = rising ? s : e;
    *second = rising ? e : s;
}

// The path is filled but not stroked, so the box gets no edge whatever pen is in the DC. The lines
// of the kinds painted this way are added afterwards by DrawFrame.
void FillBoxWithoutOutline(CDC* dc, const FrameBox& f, WORD fillCode, COLORREF fillColor) {
    CBrushSelector brush(dc, static_cast<int>(fillCode), fillColor);
    dc->BeginPath();
    dc->MoveTo(f.l, f.t);
    dc->LineTo(f.l, f.b);
    dc->LineTo(f.r, f.b);
    dc->LineTo(f.r, f.t);
    dc->CloseFigure();
    dc->EndPath();
    dc->FillPath();
    brush.Restore(dc);
}

// The rounded callout: quarter arcs of radius r at the corners, the tail in the chosen side.
void DrawRoundCallout(CDC* dc, const FrameBox& f, const CPoint& tip) {
    // A box 300 by 120 gets a radius of 20. The same value is the inset of TailBase, which keeps
    // the tail off the arcs.
    const int r = std::min(f.w, f.h) / 6;
    const Side side = SideToward(f, tip);
    CPoint first, second;
    TailBase(f, side, SideCrossing(f, side, tip), r, &first, &second);
    // Draws one straight part up to its end. On the tail's side it first goes out to the tip and
    // back, so tail and body are one figure and no line separates them.
    auto straight = [&](Side s, const CPoint& end) {
        if (s == side) {
            dc->LineTo(first);
            dc->LineTo(tip);
            dc->LineTo(second);
        }
        dc->LineTo(end);
    };
    // A tiny box has radius 0 and gets square corners without an arc. The closing line puts the
    // pen exactly on the corner's end, where the rounded end of the arc may be a unit off.
    auto corner = [&](int cx, int cy, const CPoint& from, const CPoint& to) {
        if (r > 0)
            dc->ArcTo(cx - r, cy - r, cx + r, cy + r, from.x, from.y, to.x, to.y);
        dc->LineTo(to);
    };
    const int oldMode = dc->SetPolyFillMode(WINDING);
    // The outline runs counter-clockwise, so the arcs must too. With the other direction each
    // corner would be drawn as the remaining three quarters of its circle. Both DC modes are put
    // back at the end for the next painter.
    const int oldArc = dc->SetArcDirection(AD_COUNTERCLOCKWISE);
    dc->BeginPath();
    // Starts just below the top-left corner, where the last corner call ends, so the figure closes
    // without a visible step.
    dc->MoveTo(f.l, f.t + r);
    straight(Side::Left, {f.l, f.b - r});
    corner(f.l + r, f.b - r, {f.l, f.b - r}, {f.l + r, f.b});
    straight(Side::Bottom, {f.r - r, f.b});
    corner(f.r - r, f.b - r, {f.r - r, f.b}, {f.r, f.b - r});
    straight(Side::Right, {f.r, f.t + r});
    corner(f.r - r, f.t + r, {f.r, f.t + r}, {f.r - r, f.t});
    straight(Side::Top, {f.l + r, f.t});
    corner(f.l + r, f.t + r, {f.l + r, f.t}, {f.l, f.t + r});
    dc->CloseFigure();
    dc->EndPath();
    dc->StrokeAndFillPath();
    dc->SetArcDirection(oldArc);
    dc->SetPolyFillMode(oldMode);
}

void DrawEllipseCallout(CDC* dc, const FrameBox& f, const CPoint& tip) {
    if (f.w == 0 || f.h == 0)
        return;
    const double p = f.w / 2;
    const double q = f.h / 2;
    const double a = LineAngle(f.c.x, f.c.y, tip.x, tip.y);
    constexpr double kTenDegrees = 0.17453292222222222;
    // The tail's base spans ten degrees to each side of the tip's direction. The angles go into
    // the ellipse's cosine and sine form, so in a flat ellipse the base is not exactly centred on
    // the line to the tip.
    double a1 = a + kTenDegrees;
    if (a1 > kTwoPi)
        a1 -= kTwoPi;
    double a2 = a - kTenDegrees;
    if (a2 < 0)
        a2 += kTwoPi;
    // The sine is subtracted because angles grow upwards while y grows downwards.
    const CPoint s(f.c.x + static_cast<int>(std::cos(a1) * p),
                   f.c.y - static_cast<int>(std::sin(a1) * q));
    const CPoint e(f.c.x + static_cast<int>(std::cos(a2) * p),
                   f.c.y - static_cast<int>(std::sin(a2) * q));
    const int oldMode = dc->SetPolyFillMode(WINDING);
    dc->BeginPath();
    dc->MoveTo(s);
    // Runs counter-clockwise, the default arc direction of a DC, from s the long way round to e,
    // about 340 degrees. The gap of 20 degrees is where the two lines to the tip and back close
    // the figure.
    dc->ArcTo(f.l, f.t, f.r, f.b, s.x, s.y, e.x, e.y);
    dc->LineTo(tip);
    dc->LineTo(s);
    dc->EndPath();
    dc->StrokeAndFillPath();
    dc->SetPolyFillMode(oldMode);
}

void DrawRectCallout(CDC* dc, double scale, const FrameBox& f, const CPoint& tip, WORD ls,
                     COLORREF lc, WORD fc, COLORREF fcol) {
    const Side side = SideToward(f, tip);
    CPoint first, second;
    TailBase(f, side, SideCrossing(f, side, tip), 0, &first, &second);
    // Corner i is where side i begins, so the two arrays must stay in step. The finished outline
    // has seven points, the four corners and the three of the tail.
    const CPoint corners[] = {{f.l, f.t}, {f.l, f.b}, {f.r, f.b}, {f.r, f.t}};
    const Side sides[] = {Side::Left, Side::Bottom, Side::Right, Side::Top};
    std::vector<CPoint> outline;
    for (int i = 0; i < 4; ++i) {
        outline.push_back(corners[i]);
        if (sides[i] == side) {
            outline.push_back(first);
            outline.push_back(tip);
            outline.push_back(second);
        }
    }
    CTextBoxItem::DrawPolygonPath(dc, scale, ls, lc, fc, fcol, outline.data(),
                                  static_cast<int>(outline.size()));
}

} // namespace

// The fixed margins of 40 and 80 are twips, so the box must be given in twips and not in device
// pixels.
CRect CTextBoxItem::TextRectOf(WORD kind, const CRect& box) {
    const int l = box.left, t = box.top, r = box.right, b = box.bottom;
    const int w = box.Width(), h = box.Height();
    switch (kind) {
    case frameRectangle:
    case frameRectCallout:
        return {l + 40, t + 80, r - 40, b};
    case frameRoundRect:
    case frameRoundCallout: {
        // Enough to clear the curve: with a shorter side of 180 the callout's radius is 30, its
        // arc cuts about 9 off the corner along each axis, and the inset is 10.
        const int inset = std::min(w, h) / 18;
        return {l + inset, t + inset, r - inset, b - inset};
    }
    case frameEllipse:
    case frameEllipseCallout: {
        // The largest rectangle of the ellipse's own proportions that fits inside: half the width
        // times half the root of two. A width of 200 gives 70 to each side of the centre.
        const int e = static_cast<int>(w / 2 * 1.4142135623730950488 * 0.5);
        const int f = static_cast<int>(h / 2 * 1.4142135623730950488 * 0.5);
        return {l + w / 2 - e, t + h / 2 - f, l + w / 2 + e, t + h / 2 + f};
    }
    case frameDiamond:
        // Half the width and half the height, centred, which puts the four corners on the
        // diamond's edges. A width of 200 leaves the text from 50 to 150.
        return {l + w / 2 - w / 2 / 2, t + h / 2 - h / 2 / 2, l + w / 2 + w / 2 / 2,
                t + h / 2 + h / 2 / 2};
    case frameBevel: {
        // The bevel takes a sixth of the shorter side in DrawFrame, and this inset leaves some
        // space beyond it: with 180 the bevel is 30 and the text starts at 50.
        const int inset = 5 * std::min(w, h) / 18;
        return {l + inset, t + inset, r - inset, b - inset};
    }
    default:
        if (kind >= frameLabel && kind <= frameLeaderLast)
            return {l + 40, t, r - 40, b};
        return box;
    }
}

void CTextBoxItem::DrawPolygonPath(CDC* pDC, double scale, WORD lineStyle, COLORREF lineColor,
                                   WORD fillCode, COLORREF fillColor, const POINT* points, int n) {
    CAutoShape::DrawPolygonPath(pDC, scale, lineStyle, lineColor, fillCode, fillColor, points, n);
}

void CTextBoxItem::FillPolygon(CDC* pDC, double scale, COLORREF color, const POINT* points, int n) {
    DrawPolygonPath(pDC, scale, 2, color, 1001, color, points, n);
}

void CTextBoxItem::DrawLineStart(CDC* pDC, double scale, int x0, int y0, int x1, int y1, int code,
                                 COLORREF color, int size) {
    CAutoShape::DrawStartArrow(pDC, scale, x0, y0, x1, y1, code, color, size);
}

void CTextBoxItem::DrawLineEnd(CDC* pDC, double scale, int x0, int y0, int x1, int y1, int code,
                               COLORREF color, int size) {
    // Leaders know the marks up to the square corner; the short arrowhead is the shapes' own.
    if (code >= 2 && code <= 5)
        CAutoShape::DrawEndArrow(pDC, scale, x0, y0, x1, y1, code, color, size);
}

void CTextBoxItem::DrawLeader(CDC* pDC, double scale, const std::vector<CPoint>& pts,
                              WORD lineStyle, COLORREF lineColor) {
    // Needs at least three points; DrawFrame checks this before the call.
    const FrameBox f = FrameBox::Of(pts[0], pts[1]);
    const Side side = SideToward(f, pts[2]);
    const CPoint p = SideCrossing(f, side, pts[2]);
    CPenSelector pen(pDC, scale, lineStyle, lineColor);
    // These three kinds show the whole side of the box that the leader leaves from, and no other
    // edge.
    if (m_nFrameKind >= 13 && m_nFrameKind <= 15) {
        CPoint a, z;
        SideEnds(f, side, &a, &z);
        pDC->MoveTo(a);
        pDC->LineTo(z);
    }
    pDC->MoveTo(p);
    for (size_t i = 2; i < pts.size(); ++i)
        pDC->LineTo(pts[i]);
    // Read while the pen is still selected, as the size of both end marks grows with the line's
    // width.
    const int width = pen.GetWidth();
    pen.Restore(pDC);
    const CPoint& last = pts.back();
    // The end mark points along the last segment. With a single segment that one starts at the
    // box, so p stands in for the point before.
    const CPoint& before = pts.size() > 3 ? pts[pts.size() - 2] : p;
    DrawLineStart(pDC, scale, p.x, p.y, pts[2].x, pts[2].y, m_nStartLineEnd, lineColor,
                  width + ArrowSizeExtra(lineStyle, m_nStartLineEnd));
    DrawLineEnd(pDC, scale, before.x, before.y, last.x, last.y, m_nEndLineEnd, lineColor,
                width + ArrowSizeExtra(lineStyle, m_nEndLineEnd));
}

void CTextBoxItem::DrawFrame(CDC* pDC, double scale, CPointList* points, WORD ls, COLORREF lc,
                             WORD fc, COLORREF fcol) {
    const std::vector<CPoint> pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    const FrameBox f = FrameBox::Of(pts[0], pts[1]);
    // Kinds that reach for point 2 draw only their body without it (a record the system
    // itself never writes).
    const bool hasTip = pts.size() >= 3;
    const WORD kind = m_nFrameKind;
    if (kind == frameBevel) {
        // A line colour of 0, black, is taken as no choice of its own, and the bevel is then
        // shaded from the fill colour.
        const COLORREF edge = lc == 0 ? fcol : lc;
        const int e = std::min(f.w, f.h) / 6;
        DrawBevelFrame(pDC, f.l, f.t, f.r, f.b, edge, e);
        // The flat panel inside the bevel, drawn after it with the same width e, so the two meet
        // without a gap.
        const POINT inner[] = {
            {f.l + e, f.t + e}, {f.l + e, f.b - e}, {f.r - e, f.b - e}, {f.r - e, f.t + e}};
        DrawPolygonPath(pDC, scale, ls, edge, fc, fcol, inner, 4);
        return;
    }
    if (kind == frameRectCallout && hasTip) {
        DrawRectCallout(pDC, scale, f, pts[2], ls, lc, fc, fcol);
        return;
    }
    if (kind == frameDiamond) {
        const POINT diamond[] = {{f.c.x, f.t}, {f.l, f.c.y}, {f.c.x, f.b}, {f.r, f.c.y}};
        DrawPolygonPath(pDC, scale, ls, lc, fc, fcol, diamond, 4);
        return;
    }
    if (kind == frameLabel || (kind >= 13 && kind <= frameLeaderLast)) {
        FillBoxWithoutOutline(pDC, f, fc, fcol);
        if (kind == frameLabel && hasTip) {
            // The dot keeps its size on screen at each zoom, since its radius is converted from 4
            // screen pixels.
            const int radius = ScreenPixelsToDevice(pDC, scale, 4);
            KindPaint dot(pDC, scale, 2, lc, 1001, lc);
            pDC->Ellipse(pts[2].x - radius, pts[2].y - radius, pts[2].x + radius,
                         pts[2].y + radius);
        }
    } else if (kind >= 1 && kind <= 12) {
        // Of kinds 1 to 12 the diamond, bevel and label are already dealt with. A callout without
        // its tip falls through to the plain shape of its body.
        KindPaint paint(pDC, scale, ls, lc, fc, fcol);
        if (kind == frameRoundCallout && hasTip) {
            DrawRoundCallout(pDC, f, pts[2]);
        } else if (kind == frameEllipseCallout && hasTip) {
            DrawEllipseCallout(pDC, f, pts[2]);
        } else if (kind == frameRoundRect || kind == frameRoundCallout) {
            // RoundRect takes the full width of the corner ellipse, not the radius. A third of the
            // shorter side therefore matches the radius of a sixth in DrawRoundCallout: 120 gives
            // 40, a radius of 20.
            const int corner = std::min(f.w, f.h) / (kind == frameRoundRect ? 6 : 3);
            pDC->RoundRect(f.l, f.t, f.r, f.b, corner, corner);
        } else if (kind == frameEllipse || kind == frameEllipseCallout) {
            pDC->Ellipse(f.l, f.t, f.r, f.b);
        } else {
            pDC->Rectangle(f.l, f.t, f.r, f.b);
        }
    }
    // Comes last, so the leader lies on top of the filled box.
    if (kind >= frameLeaderFirst && kind <= frameLeaderLast && hasTip)
        DrawLeader(pDC, scale, pts, ls, lc);
}

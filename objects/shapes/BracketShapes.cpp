/*
 * Turns a kind or form into an open path and strokes it with a pen. Single figures go through
 * FigureOf to BracketFigure, which makes a Span, has one upright builder produce the steps and
 * turns them if the figure lies. The pair sends two point lists down the same route, the
 * right-hand one running leftwards so that its bracket faces the other way. Its third point is
 * placed on input, limited by Normalize and limited again while drawing.
 */
#include "objects/shapes/BracketShapes.h"

#include "objects/gdi/PenSelector.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdlib>

namespace {

PathStep Move(int x, int y) {
    return {PathStep::Move, {CPoint(x, y)}};
}

PathStep Line(int x, int y) {
    return {PathStep::Line, {CPoint(x, y)}};
}

PathStep Bezier(const CPoint& c1, const CPoint& c2, const CPoint& end) {
    return {PathStep::Bezier, {c1, c2, end}};
}

struct Span {
    int x0, x1, top, bottom, m;

    // x keeps its order because the sign of x1 - x0 tells which way the figure opens; y is sorted,
    // so the builders can rely on top <= bottom.
    static Span Of(const CPoint& p0, const CPoint& p1) {
        return {p0.x, p1.x, std::min(p0.y, p1.y), std::max(p0.y, p1.y), (p0.y + p1.y) / 2};
    }
};

// Each half has two bends joined by a straight piece. A bend is r high, half the figure's depth,
// but at most half of its half, so bends never overlap. With x 0 to 20 and y 0 to 100 the
// straights run from 10 to 40 and from 60 to 90; with y 0 to 20, a1 and a2 are both 5 and the
// straight has no length.
PathSteps Brace(const Span& s) {
    const int xm = (s.x0 + s.x1) / 2;
    const int r = std::abs(s.x1 - xm);
    const int a1 = std::min(s.top + r, (s.m + s.top) / 2);
    const int a2 = std::max(s.m - r, (s.m + s.top) / 2);
    const int b1 = std::min(s.m + r, (s.bottom + s.m) / 2);
    const int b2 = std::max(s.bottom - r, (s.bottom + s.m) / 2);
    return {Move(s.x1, s.top),
            Bezier({(xm + s.x1) / 2, s.top}, {xm, (s.top + a1) / 2}, {xm, a1}),
            Line(xm, a2),
            Bezier({xm, (a2 + s.m) / 2}, {(xm + s.x0) / 2, s.m}, {s.x0, s.m}),
            Bezier({(xm + s.x0) / 2, s.m}, {xm, (s.m + b1) / 2}, {xm, b1}),
            Line(xm, b2),
            Bezier({xm, (b2 + s.bottom) / 2}, {(xm + s.x1) / 2, s.bottom}, {s.x1, s.bottom})};
}

PathSteps Bracket(const Span& s) {
    return {Move(s.x1, s.top), Line(s.x0, s.top), Line(s.x0, s.bottom), Line(s.x1, s.bottom)};
}

PathSteps Paren(const Span& s) {
    const int d = std::abs(s.x1 - s.x0);
    // The bend takes the full depth, capped at a quarter of the height: with depth 20, a height of
    // 100 gives a straight from 20 to 80, and a height of 40 gives one from 10 to 30.
    const int a1 = std::min(s.top + d, (s.top + s.m) / 2);
    const int a2 = std::max(s.bottom - d, (s.bottom + s.m) / 2);
    const int xh = (s.x1 + s.x0) / 2;
    return {Move(s.x1, s.top), Bezier({xh, s.top}, {s.x0, (s.top + a1) / 2}, {s.x0, a1}),
            Line(s.x0, a2), Bezier({s.x0, (a2 + s.bottom) / 2}, {xh, s.bottom}, {s.x1, s.bottom})};
}

CPoint Swapped(const CPoint& p) {
    return {p.y, p.x};
}

// The figure and whether it lies, by single kind.
struct SingleFigure {
    WORD form;
    bool lying;
};

SingleFigure FigureOf(WORD kind) {
    switch (kind) {
    case SHAPE_BRACE_HORZ:
        return {SHAPE_BRACE, true};
    case SHAPE_BRACKET:
        return {SHAPE_BRACKET, false};
    case SHAPE_BRACKET_HORZ:
        return {SHAPE_BRACKET, true};
    case SHAPE_PAREN:
        return {SHAPE_PAREN, false};
    case SHAPE_PAREN_HORZ:
        return {SHAPE_PAREN, true};
    // The upright brace has no case of its own, so an unlisted kind also draws as one.
    default:
        return {SHAPE_BRACE, false};
    }
}

} // namespace

std::unique_ptr<CShapeItem> CreateBracketShape(WORD kind, CIkoDoc* document, CBoardObject* parent) {
    if (kind == SHAPE_BRACKET_PAIR)
        return std::make_unique<CShapeBracketPair>(document, parent, short{0});
    return NewKindOf<CBracketKind, SHAPE_BRACE, SHAPE_BRACE_HORZ, SHAPE_BRACKET, SHAPE_BRACKET_HORZ,
                     SHAPE_PAREN, SHAPE_PAREN_HORZ>(kind, document, parent);
}

PathSteps BracketFigure(WORD form, bool lying, const CPoint& p0, const CPoint& p1) {
    // A lying figure is built upright with x and y exchanged, and the loop below exchanges them
    // back; one swap without the other would misplace it.
    const Span s = lying ? Span::Of(Swapped(p0), Swapped(p1)) : Span::Of(p0, p1);
    PathSteps steps;
    if (form == SHAPE_BRACE)
        steps = Brace(s);
    else if (form == SHAPE_BRACKET)
        steps = Bracket(s);
    else if (form == SHAPE_PAREN)
        steps = Paren(s);
    if (lying) {
        for (PathStep& step : steps) {
            for (CPoint& p : step.p)
                p = Swapped(p);
        }
    }
    return steps;
}

void CBracketShape::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD,
                              COLORREF) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    const SingleFigure figure = FigureOf(m_nKind);
    CPenSelector pen(dc, zoom, ls, lc);
    TracePath(dc, BracketFigure(figure.form, figure.lying, pts[0], pts[1]));
    pen.Restore(dc);
    DrawBoxDimensions(dc, zoom, points);
}

// ---- Pair ----

void CShapeBracketPair::Load(CArchive& ar, int schema) {
    const ShapeRecord shape = ReadShape(ar, schema);
    // The form follows the shape's record, as in Store. It waits in a local until the shape is
    // committed.
    short form = 0;
    ar >> form;
    CommitShape(shape, schema);
    SetStored(m_nForm, form);
}

void CShapeBracketPair::Store(CArchive& ar, int schema) {
    CShapeItem::Store(ar, schema);
    ar << m_nForm;
}

int CShapeBracketPair::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const CPointVec pts = PointsOf(GetPoints());
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    // The adjust point starts an eighth of the width in, on the bottom edge: a box from 100 to 180
    // puts it at x 110.
    ChangePoints().Add(b.left + b.W() / 8, b.bottom);
    return 1;
}

int CShapeBracketPair::Normalize() {
    if (int* p2 = ChangePoints().GetPointPtr(2)) {
        const CPointVec pts = PointsOf(GetPoints());
        const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
        // The upper limit is applied last and wins in narrow boxes: at width 12 the limits are
        // left + 10 and left + 6, and the point lands on left + 6.
        p2[0] = std::min(std::max(p2[0], b.left + 10), b.left + b.W() / 2);
        p2[1] = b.bottom;
    }
    return CShapeItem::Normalize();
}

void CShapeBracketPair::DrawFigure(CDC* dc, double zoom, WORD form, CPointList* points,
                                   WORD lineStyle, COLORREF lineColor) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    CPenSelector pen(dc, zoom, lineStyle, lineColor);
    TracePath(dc, BracketFigure(form, false, pts[0], pts[1]));
    pen.Restore(dc);
}

void CShapeBracketPair::DrawBrace(CDC* dc, double zoom, CPointList* points, WORD lineStyle,
                                  COLORREF lineColor) {
    DrawFigure(dc, zoom, SHAPE_BRACE, points, lineStyle, lineColor);
}

void CShapeBracketPair::DrawBracket(CDC* dc, double zoom, CPointList* points, WORD lineStyle,
                                    COLORREF lineColor) {
    DrawFigure(dc, zoom, SHAPE_BRACKET, points, lineStyle, lineColor);
}

void CShapeBracketPair::DrawParen(CDC* dc, double zoom, CPointList* points, WORD lineStyle,
                                  COLORREF lineColor) {
    DrawFigure(dc, zoom, SHAPE_PAREN, points, lineStyle, lineColor);
}

void CShapeBracketPair::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                  WORD, COLORREF) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    const PreviewScale preview = Preview();
    const ShapeBox b = ShapeBox::Of(preview.Apply(pts[0]), preview.Apply(pts[1]));
    int l = b.left + b.W() / 8;
    if (pts.size() >= 3) {
        // The depth is limited here too: for a box from 100 to 180, x 95 becomes 101, and x 170
        // becomes 140, where both brackets meet.
        l = preview.X(pts[2].x);
        if (l < b.left || l > b.right)
            l = b.left + 1;
        if (l > (b.left + b.right) / 2)
            l = b.left + b.W() / 2;
    }
    const int inset = l - b.left;
    void (*draw)(CDC*, double, CPointList*, WORD, COLORREF) = nullptr;
    switch (m_nForm) {
    case SHAPE_BRACE:
        draw = DrawBrace;
        break;
    case SHAPE_BRACKET:
        draw = DrawBracket;
        break;
    case SHAPE_PAREN:
        draw = DrawParen;
        break;
    default:
        break;
    }
    if (draw) {
        CPointList left;
        left.Add(b.left, b.top);
        left.Add(b.left + inset, b.bottom);
        CPointList right;
        // The first point carries the back, so it stands on the outer edge and the ends reach
        // inwards.
        right.Add(b.right, b.top);
        right.Add(b.right - inset, b.bottom);
        draw(dc, zoom, &left, ls, lc);
        draw(dc, zoom, &right, ls, lc);
    }
    DrawBoxDimensions(dc, zoom, points);
}

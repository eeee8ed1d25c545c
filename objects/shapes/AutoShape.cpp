#include "objects/shapes/AutoShape.h"

#include "documents/document/IkoDoc.h"
#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/FontSelector.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/PenSelector.h"
#include "platform/DC.h"

#include <cstring>

namespace {

constexpr double kDegrees = 57.295780490442965;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRulerFill = 0xFFF1D6;

CPoint OffsetPt(const CPoint& a, const CPoint& b, int along, int across) {
    return OffsetFromLineEnd(a.x, a.y, b.x, b.y, along, across);
}

void DrawCircleMark(CDC* dc, const CPoint& e, int penWidth, COLORREF penColor, COLORREF fillColor,
                    int h) {
    CPenSelector pen(dc, PS_SOLID, penWidth, penColor);
    CBrushSelector brush(dc, 1001, fillColor);
    dc->Ellipse(e.x - 2 * h, e.y - 2 * h, e.x + 2 * h, e.y + 2 * h);
    brush.Restore(dc);
    pen.Restore(dc);
}

// Text of the labels: Arial at 16 pixels, transparent, aligned at its top left; the DC's
// text state is put back when the label is done.
class LabelText {
public:
    explicit LabelText(CDC* dc) : m_dc(dc), m_font(dc, LabelFont()) {
        m_bkMode = dc->SetBkMode(TRANSPARENT);
        m_align = dc->SetTextAlign(0);
        m_color = dc->GetTextColor();
    }
    ~LabelText() {
        m_dc->SetBkMode(m_bkMode);
        m_dc->SetTextAlign(m_align);
        m_dc->SetTextColor(m_color);
        m_font.Restore(m_dc);
    }
    LabelText(const LabelText&) = delete;
    LabelText& operator=(const LabelText&) = delete;

    void Out(int x, int y, COLORREF color, const CString& text) {
        m_dc->SetTextColor(color);
        m_dc->TextOut(x, y, text);
    }

private:
    static LOGFONT LabelFont() {
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfWeight = 400;
        lf.lfCharSet = 1;
        const char16_t face[] = u"Arial";
        std::memcpy(lf.lfFaceName, face, sizeof(face));
        return lf;
    }

    CDC* m_dc;
    CFontSelector m_font;
    int m_bkMode;
    UINT m_align;
    COLORREF m_color;
};

CString DirectionText(const CPoint& a, const CPoint& b) {
    CString text;
    text.Format(u"%.1f; %.1f", LineAngle(a.x, a.y, b.x, b.y) * kDegrees,
                LineAngle(b.x, b.y, a.x, a.y) * kDegrees);
    return text;
}

} // namespace

int ArrowSizeExtra(WORD lineStyle, int arrowCode) {
    const bool thin = lineStyle >= 2 && lineStyle <= 6;
    const bool round = arrowCode >= 2 && arrowCode <= 4;
    return thin && round ? 1 : 0;
}

CPointVec ArrowheadTriangle(const CPoint& f, const CPoint& e, int h) {
    return {OffsetPt(f, e, h, 0), OffsetPt(f, e, -4 * h, -2 * h), OffsetPt(f, e, -4 * h, 2 * h)};
}

CPointVec ShortArrowheadTriangle(const CPoint& f, const CPoint& e, int h) {
    return {OffsetPt(f, e, -2 * h, 0), OffsetPt(f, e, -7 * h, -(3 * h / 2)),
            OffsetPt(f, e, -7 * h, 3 * h / 2)};
}

CPointVec SquareMarkPolyline(const CPoint& f, const CPoint& e, int h) {
    return {e, OffsetPt(f, e, -6 * h, 0), OffsetPt(f, e, -6 * h, -6 * h), OffsetPt(f, e, 0, -6 * h),
            e};
}

double RulerUnitsPerMm(int dpi, double zoom) {
    return dpi * zoom * 0.03937007874015748;
}

int RulerTickCount(int len, double upm) {
    return static_cast<int>((len + upm - 1) / upm);
}

void CAutoShape::DrawStartArrow(CDC* dc, double zoom, int x0, int y0, int x1, int y1, int code,
                                COLORREF color, int size) {
    if (code >= 2 && code <= 4)
        DrawEndArrow(dc, zoom, x1, y1, x0, y0, code, color, size);
}

void CAutoShape::DrawEndArrow(CDC* dc, double zoom, int x0, int y0, int x1, int y1, int code,
                              COLORREF color, int size) {
    const CPoint f(x0, y0);
    const CPoint e(x1, y1);
    const int h = size;
    switch (code) {
    case 2:
        DrawCircleMark(dc, e, h, color, 0xFFFFFF, h);
        break;
    case 3:
        DrawCircleMark(dc, e, 1, color, color, h);
        break;
    case 4: {
        const CPointVec tri = ArrowheadTriangle(f, e, h);
        FillArrowPolygon(dc, zoom, color, tri.data(), 3);
        break;
    }
    case 5: {
        const CPointVec mark = SquareMarkPolyline(f, e, h);
        CPenSelector pen(dc, PS_SOLID, h, color);
        dc->Polyline(mark.data(), static_cast<int>(mark.size()));
        pen.Restore(dc);
        break;
    }
    case 6: {
        const CPointVec tri = ShortArrowheadTriangle(f, e, h);
        FillArrowPolygon(dc, zoom, color, tri.data(), 3);
        break;
    }
    default:
        break;
    }
}

void CAutoShape::FillArrowPolygon(CDC* dc, double zoom, COLORREF color, const POINT* points,
                                  int n) {
    DrawPolygonPath(dc, zoom, 2, color, 1001, color, points, n);
}

void CAutoShape::DrawPolygonPath(CDC* dc, double zoom, WORD lineStyle, COLORREF lineColor,
                                 WORD fillCode, COLORREF fillColor, const POINT* points, int n) {
    if (n <= 0)
        return;
    PathSteps steps;
    steps.push_back({PathStep::Move, {points[0]}});
    for (int i = 1; i < n; ++i)
        steps.push_back({PathStep::Line, {points[i]}});
    steps.push_back({PathStep::Line, {points[0]}});
    FillPathSteps(dc, zoom, lineStyle, lineColor, fillCode, fillColor, steps);
}

void CAutoShape::TracePath(CDC* dc, const PathSteps& steps) {
    for (const PathStep& s : steps) {
        switch (s.kind) {
        case PathStep::Move:
            dc->MoveTo(s.p[0]);
            break;
        case PathStep::Line:
            dc->LineTo(s.p[0]);
            break;
        case PathStep::Bezier:
            dc->PolyBezierTo(s.p, 3);
            break;
        }
    }
}

void CAutoShape::FillPathSteps(CDC* dc, double zoom, WORD lineStyle, COLORREF lineColor,
                               WORD fillCode, COLORREF fillColor, const PathSteps& steps) {
    CBrushSelector brush(dc, static_cast<int>(fillCode), fillColor);
    CPenSelector pen(dc, zoom, lineStyle, lineColor);
    const int oldMode = dc->SetPolyFillMode(WINDING);
    dc->BeginPath();
    TracePath(dc, steps);
    dc->EndPath();
    dc->StrokeAndFillPath();
    dc->AbortPath();
    dc->SetPolyFillMode(oldMode);
    brush.Restore(dc);
    pen.Restore(dc);
}

void CAutoShape::DrawLineEnds(CDC* dc, double zoom, const CPointVec& pts, COLORREF color,
                              int penWidth) {
    const size_t n = pts.size();
    if (n < 2)
        return;
    DrawStartArrow(dc, zoom, pts[0].x, pts[0].y, pts[1].x, pts[1].y, GetStartArrow(), color,
                   penWidth + StartArrowExtra());
    DrawEndArrow(dc, zoom, pts[n - 2].x, pts[n - 2].y, pts[n - 1].x, pts[n - 1].y, GetEndArrow(),
                 color, penWidth + EndArrowExtra());
}

void CAutoShape::DrawPointListPath(CDC* dc, double zoom, WORD lineStyle, COLORREF lineColor,
                                   WORD fillCode, COLORREF fillColor, CPointList* points) {
    const CPointVec pts = PointsOf(*points);
    DrawPolygonPath(dc, zoom, lineStyle, lineColor, fillCode, fillColor, pts.data(),
                    static_cast<int>(pts.size()));
}

bool CAutoShape::ShowsDimensions() const {
    CIkoDoc* doc = GetDocument();
    return !doc || doc->ShowsDimensions();
}

void CAutoShape::DrawRuler(CDC* dc, double zoom, int x1, int y1, int x2, int y2, BOOL withAngles) {
    if (!ShowsDimensions())
        return;
    const CPoint p1(x1, y1);
    const CPoint p2(x2, y2);
    const int len = PointDistanceXY(x1, y1, x2, y2);
    const int h = withAngles ? 40 : 0;
    const CPoint a = OffsetPt(p2, p1, h, 0);
    const CPoint b = OffsetPt(p2, p1, h, -GetRulerWidth());
    const CPoint c = OffsetPt(p2, p1, -len - 40, 0);
    const CPoint d = OffsetPt(p2, p1, -len - 40, -GetRulerWidth());
    const CPoint band[] = {a, b, d, c};
    DrawPolygonPath(dc, 1.0, 2, 0, 1001, kRulerFill, band, 4);

    const double upm = RulerUnitsPerMm(dc->GetDeviceCaps(LOGPIXELSX), zoom);
    const int ticks = RulerTickCount(len, upm);
    {
        CPenSelector pen(dc, 1.0, WORD{2}, COLORREF{0});
        for (int i = 0; i < ticks; ++i) {
            const int along = static_cast<int>(i * upm) - len;
            const int t = i % 10 == 0 ? 8 : (i % 10 == 5 ? 5 : 3);
            dc->MoveTo(OffsetPt(p1, p2, along, 0));
            dc->LineTo(OffsetPt(p1, p2, along, t));
        }
        pen.Restore(dc);
    }
    LabelText text(dc);
    if (withAngles)
        text.Out(a.x, a.y, kRed, DirectionText(p1, p2));
    CString length;
    length.Format(u"%.1f", len / upm);
    text.Out(c.x, c.y, kBlue, length);
}

void CAutoShape::DrawBoxDimensions(CDC* dc, double zoom, CPointList* points) {
    if (!IsMeasuring() || points->GetCount() < 2)
        return;
    const CPointVec pts = PointsOf(*points);
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    DrawRuler(dc, zoom, b.left - 1, b.top - 21, b.right, b.top - 21, FALSE);
    DrawRuler(dc, zoom, b.left - 1, b.top - 1, b.left - 1, b.bottom, FALSE);
}

void CAutoShape::DrawTriangleDimensions(CDC* dc, double zoom, int x1, int y1, int x2, int y2,
                                        int x3, int y3) {
    if (!IsMeasuring())
        return;
    CPoint v[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    int top = 0;
    for (int i = 1; i < 3; ++i) {
        if (v[i].y < v[top].y || (v[i].y == v[top].y && v[i].x < v[top].x))
            top = i;
    }
    const CPoint t = v[top];
    CPoint a = v[top == 0 ? 1 : 0];
    CPoint b = v[top == 2 ? 1 : 2];
    if (AngleBetween(b.x, b.y, t.x, t.y, a.x, a.y) * kDegrees > 180.0)
        std::swap(a, b);
    DrawRuler(dc, zoom, a, t, FALSE);
    DrawRuler(dc, zoom, t, b, FALSE);
    DrawRuler(dc, zoom, b, a, FALSE);
    DrawAngleLabel(dc, a, t, b);
    DrawAngleLabel(dc, t, b, a);
    DrawAngleLabel(dc, b, a, t);
}

void CAutoShape::DrawDirectionLabel(CDC* dc, int x1, int y1, int x2, int y2) {
    if (!ShowsDimensions())
        return;
    const CPoint p1(x1, y1);
    const CPoint p2(x2, y2);
    const CPoint at = OffsetPt(p2, p1, 40, 0);
    LabelText text(dc);
    text.Out(at.x, at.y, kRed, DirectionText(p1, p2));
}

void CAutoShape::DrawAngleLabel(CDC* dc, int x1, int y1, int cx, int cy, int x2, int y2) {
    if (!ShowsDimensions())
        return;
    CString label;
    label.Format(u"%.1f", AngleBetween(x2, y2, cx, cy, x1, y1) * kDegrees);
    LabelText text(dc);
    const CSize extent = dc->GetTextExtent(label);
    text.Out(cx - extent.cx - 10, cy - extent.cy / 2, kRed, label);
}

void CAutoShape::DrawPolygonDimensions(CDC* dc, double zoom, const CPointVec& outline) {
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
        DrawRuler(dc, zoom, outline[i], outline[(i + 1) % n], FALSE);
    for (size_t i = 0; i < n; ++i)
        DrawAngleLabel(dc, outline[(i + n - 1) % n], outline[i], outline[(i + 1) % n]);
}

void CAutoShape::DrawPointDimensions(CDC* dc, double zoom, const CPointVec& pts, bool closed) {
    const size_t n = pts.size();
    if (n < 2)
        return;
    if (n == 2) {
        DrawRuler(dc, zoom, pts[0], pts[1], TRUE);
    } else if (closed) {
        DrawPolygonDimensions(dc, zoom, pts);
    } else {
        for (size_t i = 1; i < n; ++i)
            DrawRuler(dc, zoom, pts[i - 1], pts[i], FALSE);
        for (size_t i = 1; i + 1 < n; ++i)
            DrawAngleLabel(dc, pts[i - 1], pts[i], pts[i + 1]);
    }
}

PreviewScale CAutoShape::Preview() {
    PreviewScale scale;
    GetPreviewScale(&scale.fx, &scale.fy);
    return scale;
}

// Drawing of ink strokes: whole strokes on repaint, and the growing stroke while it is drawn.
#include "objects/ink/InkStroke.h"

#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"

#include <algorithm>
#include <vector>

namespace {

// Sets a raster operation and puts the previous one back when it goes out of scope.
class CRop2Scope {
public:
    CRop2Scope(CDC* dc, int rop2) : m_dc(dc), m_previous(dc->SetROP2(rop2)) {}
    ~CRop2Scope() { m_dc->SetROP2(m_previous); }
    CRop2Scope(const CRop2Scope&) = delete;
    CRop2Scope& operator=(const CRop2Scope&) = delete;

private:
    CDC* m_dc;
    int m_previous;
};

} // namespace

int CInkStroke::DeviceWidth(CDC* dc, double zoom) const {
    return ScreenPixelsToDevice(dc, zoom, m_width);
}

void CInkStroke::DrawFrom(CDC* dc, double zoom, int originX, int originY, int first, int penWidth,
                          COLORREF color) const {
    const int n = m_points.GetCount();
    if (n < 2)
        return;
    if (first < 0)
        first = n + first;
    // One polyline, so that a wide pen is stroked once along the whole stroke.
    std::vector<POINT> device;
    device.reserve(static_cast<size_t>(n - first));
    const CPoint* points = m_points.GetData();
    for (int i = first; i < n; ++i) {
        CPoint d = TwipsToPixelsPt(dc, zoom, points[i].x, points[i].y);
        d.Offset(originX, originY);
        device.push_back(d);
    }
    CPenSelector pen(dc, PS_SOLID, penWidth, color);
    dc->Polyline(device.data(), static_cast<int>(device.size()));
    // The current position ends where segment-by-segment drawing would leave it.
    dc->MoveTo(device.back());
    pen.Restore(dc);
}

bool CInkStroke::MayTouch(CDC* dc, double zoom, int originX, int originY, const CRect& r) const {
    const CRect box = GetBoundingRect();
    CRect drawn = TwipsToPixelsRect(dc, zoom, box.left, box.top, box.right, box.bottom);
    drawn.OffsetRect(originX, originY);
    // The pen reaches half its width past the points; a thin line one pixel.
    const int margin = std::max(DeviceWidth(dc, zoom), 1) + 2;
    drawn.InflateRect(margin, margin);
    return drawn.left < r.right && r.left < drawn.right && drawn.top < r.bottom &&
           r.top < drawn.bottom;
}

void CLiveInkPen::Begin(CDC* dc, int width, COLORREF color, int x, int y) {
    m_pen = std::make_unique<CPen>(PS_SOLID, width, color);
    m_previous = dc->SelectObject(m_pen.get());
    dc->MoveTo(x, y);
}

void CLiveInkPen::End(CDC* dc) {
    if (m_previous && dc) {
        dc->SelectObject(m_previous);
        m_previous = nullptr;
    }
    m_pen.reset();
}

void CPenStroke::Draw(CDC* dc, double zoom, int originX, int originY) {
    DrawFrom(dc, zoom, originX, originY, 0, std::max(DeviceWidth(dc, zoom), 1), GetColor());
}

void CPenStroke::DrawLastSegment(CDC* dc, double zoom, int originX, int originY) {
    DrawFrom(dc, zoom, originX, originY, -2, std::max(DeviceWidth(dc, zoom), 1), GetColor());
}

void CPenStroke::DrawMask(CDC* dc, double zoom, int originX, int originY) {
    DrawFrom(dc, zoom, originX, originY, 0, std::max(DeviceWidth(dc, zoom), 1), RGB(0, 0, 0));
}

void CPenStroke::BeginDraw(CDC* dc, double zoom, int x, int y) {
    m_live.Begin(dc, std::max(DeviceWidth(dc, zoom), 1), GetColor(), x, y);
}

void CPenStroke::DrawTo(CDC* dc, int x, int y) {
    dc->LineTo(x, y);
}

void CPenStroke::EndDraw(CDC* dc) {
    m_live.End(dc);
}

void CHighlighterStroke::Draw(CDC* dc, double zoom, int originX, int originY) {
    CRop2Scope mask(dc, R2_MASKPEN);
    // A zero width is GDI's one-pixel pen.
    DrawFrom(dc, zoom, originX, originY, 0, DeviceWidth(dc, zoom), GetColor());
}

void CHighlighterStroke::DrawLastSegment(CDC* dc, double zoom, int originX, int originY) {
    CRop2Scope mask(dc, R2_MASKPEN);
    DrawFrom(dc, zoom, originX, originY, -2, DeviceWidth(dc, zoom), GetColor());
}

void CHighlighterStroke::DrawMask(CDC* dc, double zoom, int originX, int originY) {
    Draw(dc, zoom, originX, originY);
}

void CHighlighterStroke::BeginDraw(CDC* dc, double zoom, int x, int y) {
    m_live.Begin(dc, std::max(DeviceWidth(dc, zoom), 1), GetColor(), x, y);
    m_previousRop = dc->SetROP2(R2_MASKPEN);
}

void CHighlighterStroke::DrawTo(CDC* dc, int x, int y) {
    dc->LineTo(x, y);
}

void CHighlighterStroke::EndDraw(CDC* dc) {
    m_live.End(dc);
    if (dc)
        dc->SetROP2(m_previousRop);
}

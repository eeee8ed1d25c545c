// Drawing of ink strokes: whole strokes on repaint, and the growing stroke while it is drawn.
#include "objects/ink/InkStroke.h"

#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"

#include <algorithm>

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

void CInkStroke::DrawFrom(CDC* dc, double zoom, int originX, int originY, int first,
                          int penWidth) const {
    const int n = m_points.GetCount();
    if (n < 2)
        return;
    if (first < 0)
        first = n + first;
    CPenSelector pen(dc, PS_SOLID, penWidth, m_color);
    for (int i = first; i < n; ++i) {
        const CPointEntry p = m_points.GetEntry(i);
        CPoint d = TwipsToPixelsPt(dc, zoom, p.x, p.y);
        d.Offset(originX, originY);
        if (i == first)
            dc->MoveTo(d.x, d.y);
        else
            dc->LineTo(d.x, d.y);
    }
    pen.Restore(dc);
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
    DrawFrom(dc, zoom, originX, originY, 0, std::max(DeviceWidth(dc, zoom), 1));
}

void CPenStroke::DrawLastSegment(CDC* dc, double zoom, int originX, int originY) {
    DrawFrom(dc, zoom, originX, originY, -2, std::max(DeviceWidth(dc, zoom), 1));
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
    DrawFrom(dc, zoom, originX, originY, 0, DeviceWidth(dc, zoom));
}

void CHighlighterStroke::DrawLastSegment(CDC* dc, double zoom, int originX, int originY) {
    CRop2Scope mask(dc, R2_MASKPEN);
    DrawFrom(dc, zoom, originX, originY, -2, DeviceWidth(dc, zoom));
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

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

void CInkStroke::DrawPolyline(CDC* dc, double zoom, int originX, int originY, int first) const {
    for (int i = first; i < m_points.GetCount(); ++i) {
        const CPointEntry p = m_points.GetEntry(i);
        CPoint d = TwipsToPixelsPt(dc, zoom, p.x, p.y);
        d.Offset(originX, originY);
        if (i == first)
            dc->MoveTo(d.x, d.y);
        else
            dc->LineTo(d.x, d.y);
    }
}

CPenStroke::~CPenStroke() = default;

void CPenStroke::Draw(CDC* dc, double zoom, int originX, int originY) {
    if (GetPoints().GetCount() < 2)
        return;
    CPenSelector pen(dc, PS_SOLID, std::max(DeviceWidth(dc, zoom), 1), GetColor());
    DrawPolyline(dc, zoom, originX, originY, 0);
    pen.Restore(dc);
}

void CPenStroke::DrawLastSegment(CDC* dc, double zoom, int originX, int originY) {
    const int n = GetPoints().GetCount();
    if (n < 2)
        return;
    CPenSelector pen(dc, PS_SOLID, std::max(DeviceWidth(dc, zoom), 1), GetColor());
    DrawPolyline(dc, zoom, originX, originY, n - 2);
    pen.Restore(dc);
}

void CPenStroke::BeginDraw(CDC* dc, double zoom, int x, int y) {
    m_livePen = std::make_unique<CPen>(PS_SOLID, std::max(DeviceWidth(dc, zoom), 1), GetColor());
    m_previousPen = dc->SelectObject(m_livePen.get());
    dc->MoveTo(x, y);
}

void CPenStroke::DrawTo(CDC* dc, int x, int y) {
    dc->LineTo(x, y);
}

void CPenStroke::EndDraw(CDC* dc) {
    if (m_previousPen && dc) {
        dc->SelectObject(m_previousPen);
        m_previousPen = nullptr;
    }
    m_livePen.reset();
}

CHighlighterStroke::~CHighlighterStroke() = default;

void CHighlighterStroke::Draw(CDC* dc, double zoom, int originX, int originY) {
    if (GetPoints().GetCount() < 2)
        return;
    CRop2Scope mask(dc, R2_MASKPEN);
    // A zero width is GDI's one-pixel pen.
    CPenSelector pen(dc, PS_SOLID, DeviceWidth(dc, zoom), GetColor());
    DrawPolyline(dc, zoom, originX, originY, 0);
    pen.Restore(dc);
}

void CHighlighterStroke::DrawLastSegment(CDC* dc, double zoom, int originX, int originY) {
    const int n = GetPoints().GetCount();
    if (n < 2)
        return;
    CRop2Scope mask(dc, R2_MASKPEN);
    CPenSelector pen(dc, PS_SOLID, DeviceWidth(dc, zoom), GetColor());
    DrawPolyline(dc, zoom, originX, originY, n - 2);
    pen.Restore(dc);
}

void CHighlighterStroke::BeginDraw(CDC* dc, double zoom, int x, int y) {
    m_livePen = std::make_unique<CPen>(PS_SOLID, std::max(DeviceWidth(dc, zoom), 1), GetColor());
    m_previousPen = dc->SelectObject(m_livePen.get());
    m_previousRop = dc->SetROP2(R2_MASKPEN);
    dc->MoveTo(x, y);
}

void CHighlighterStroke::DrawTo(CDC* dc, int x, int y) {
    dc->LineTo(x, y);
}

void CHighlighterStroke::EndDraw(CDC* dc) {
    if (m_previousPen && dc) {
        dc->SelectObject(m_previousPen);
        m_previousPen = nullptr;
    }
    m_livePen.reset();
    if (dc)
        dc->SetROP2(m_previousRop);
}

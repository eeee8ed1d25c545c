// Scoped drawing state of the shape kinds: a kind's pen and brush selected for one drawing call,
// and the fill mode and arc direction of a path. Each puts back what it changed when it goes.
#pragma once

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/PenSelector.h"
#include "platform/DC.h"

class KindPaint {
public:
    KindPaint(CDC* dc, double zoom, WORD lineStyle, COLORREF lineColor, WORD fillCode,
              COLORREF fillColor)
        : m_dc(dc), m_brush(dc, static_cast<int>(fillCode), fillColor),
          m_pen(dc, zoom, lineStyle, lineColor) {}
    ~KindPaint() {
        m_brush.Restore(m_dc);
        m_pen.Restore(m_dc);
    }
    KindPaint(const KindPaint&) = delete;
    KindPaint& operator=(const KindPaint&) = delete;

    int PenWidth() const { return m_pen.GetWidth(); }

private:
    CDC* m_dc;
    CBrushSelector m_brush;
    CPenSelector m_pen;
};

class PathModes {
public:
    PathModes(CDC* dc, int arcDirection)
        : m_dc(dc), m_fill(dc->SetPolyFillMode(WINDING)), m_arc(dc->SetArcDirection(arcDirection)) {
    }
    ~PathModes() {
        m_dc->SetArcDirection(m_arc);
        m_dc->SetPolyFillMode(m_fill);
    }
    PathModes(const PathModes&) = delete;
    PathModes& operator=(const PathModes&) = delete;

private:
    CDC* m_dc;
    int m_fill;
    int m_arc;
};

/*
 * Creates a pen, selects it into a context and keeps the displaced object for Restore. Line-style
 * codes are first turned into a pen style and a width multiplier, then follow the same path.
 */
#include "objects/gdi/PenSelector.h"

#include "objects/gdi/Units.h"

CPenSelector::CPenSelector(CDC* dc, int penStyle, int width, COLORREF color) {
    Select(dc, penStyle, width, color);
}

CPenSelector::CPenSelector(CDC* dc, double zoom, WORD lineStyle, COLORREF color) {
    int style = PS_NULL;
    int multiplier = 1;
    LineStyleToPen(lineStyle, &style, &multiplier);
    // Code 8 has multiplier 4, which is 4 pixels at 96 dpi and zoom 1. At zoom 0.1 it truncates to
    // 0 and is raised to 1.
    Select(dc, style, std::max(1, ScreenPixelsToDevice(dc, zoom, multiplier)), color);
}

// Nothing is deselected here, so Restore must run while the guard still lives.
CPenSelector::~CPenSelector() = default;

void CPenSelector::Select(CDC* dc, int penStyle, int width, COLORREF color) {
    m_pen = std::make_unique<CPen>(penStyle, width, color);
    m_previous = dc ? dc->SelectObject(m_pen.get()) : nullptr;
    m_width = width;
}

void CPenSelector::Restore(CDC* dc) {
    if (m_previous && dc)
        dc->SelectObject(m_previous);
    m_previous = nullptr;
}

void CPenSelector::LineStyleToPen(WORD lineStyle, int* penStyle, int* multiplier) {
    static constexpr int kStyles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    static constexpr int kWidths[] = {2, 4, 6, 8, 10, 12, 16};
    *penStyle = PS_NULL;
    *multiplier = 1;
    if (lineStyle == 2) {
        *penStyle = PS_SOLID;
    } else if (lineStyle >= 3 && lineStyle <= 6) {
        *penStyle = kStyles[lineStyle - 3];
    } else if (lineStyle >= 7 && lineStyle <= 13) {
        *penStyle = PS_SOLID;
        *multiplier = kWidths[lineStyle - 7];
    }
}

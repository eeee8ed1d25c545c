// CRectTracker: the rubber-band frame drawn while an item is dragged out or a selection
// rectangle is pulled: a thin line and, optionally, a hatched band around a rectangle in device
// pixels.
#pragma once

#include "platform/Rect.h"

class CDC;

class CRectTracker {
public:
    enum StyleFlags : UINT {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    static constexpr int kDefaultHandleSize = 4;

    CRectTracker() = default;
    CRectTracker(const CRect& rect, UINT style) : m_rect(rect), m_nStyle(style) {}

    // Draws the frame of the normalised rectangle: a black line (solid or dotted), a black
    // hatched band of the handle size outside the rectangle (resizeOutside) or inside it,
    // and with hatchInside black hatching over the inside. The context's pen, brush and
    // background mode are restored afterwards.
    void Draw(CDC* pDC) const;

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = kDefaultHandleSize;
};

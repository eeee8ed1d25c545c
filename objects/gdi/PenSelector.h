// CPenSelector: creates a pen, selects it and restores the previous object on Restore; the
// pen is deleted with the guard. Also translates the drawing model's line-style codes.
#pragma once

#include "platform/DC.h"
#include "platform/ResourceException.h"

#include <memory>

class CPenSelector {
public:
    // Throws CResourceException when the pen cannot be made.
    CPenSelector(CDC* dc, int penStyle, int width, COLORREF color);
    // The drawing model's pen: style and width multiplier (1/96 inch) from the line-style
    // code, the width scaled to the context and zoom and raised to at least 1.
    CPenSelector(CDC* dc, double zoom, WORD lineStyle, COLORREF color);
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;
    virtual ~CPenSelector();

    // Width of the pen in device pixels.
    int GetWidth() const { return m_width; }
    void Restore(CDC* dc);

    // Pen style and width multiplier of a line-style code (codes outside 2..13 give PS_NULL).
    static void LineStyleToPen(WORD lineStyle, int* penStyle, int* multiplier);

private:
    void Select(CDC* dc, int penStyle, int width, COLORREF color);

    std::unique_ptr<CPen> m_pen;
    CGdiObject* m_previous = nullptr;
    int m_width = 0;
};

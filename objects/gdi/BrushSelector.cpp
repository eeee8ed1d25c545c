/*
 * Puts a brush into a DC for a stretch of drawing and hands the earlier object back through
 * Restore. Call Restore before the guard ends: the destructor deletes the created brush but does
 * not deselect it.
 */
#include "objects/gdi/BrushSelector.h"

CBrushSelector::CBrushSelector(CDC* dc, COLORREF color) : m_brush(std::make_unique<CBrush>(color)) {
    m_previous = dc ? dc->SelectObject(m_brush.get()) : nullptr;
}

CBrushSelector::CBrushSelector(CDC* dc, int fillCode, COLORREF color) {
    if (!dc)
        return;
    if (fillCode == FILL_NONE) {
        m_previous = dc->SelectStockObject(NULL_BRUSH);
        return;
    }
    if (fillCode >= HS_HORIZONTAL && fillCode <= HS_DIAGCROSS) {
        m_brush = std::make_unique<CBrush>();
        m_brush->CreateHatchBrush(fillCode, color);
    } else if (fillCode == FILL_SOLID) {
        m_brush = std::make_unique<CBrush>();
        m_brush->CreateSolidBrush(color);
    }
    if (m_brush)
        m_previous = dc->SelectObject(m_brush.get());
}

CBrushSelector::~CBrushSelector() = default;

void CBrushSelector::Restore(CDC* dc) {
    // After a null DC or an unknown fill code there is nothing to put back.
    if (m_previous && dc)
        dc->SelectObject(m_previous);
    m_previous = nullptr;
}

/*
 * Paints a tracker frame through a device context in layers: the outline, then hatching over the
 * inside, then the hatched band. Separate bits of m_nStyle choose the layers, so they can be
 * combined.
 */
#include "platform/RectTracker.h"

#include "platform/DC.h"

namespace {

void HatchBand(CDC* pDC, const CRect& outer, const CRect& inner, CBrush* brush) {
    // The top and bottom strips span the full width and the side strips only the height between
    // them, so no corner is filled twice.
    const CRect strips[] = {{outer.left, outer.top, outer.right, inner.top},
                            {outer.left, inner.bottom, outer.right, outer.bottom},
                            {outer.left, inner.top, inner.left, inner.bottom},
                            {inner.right, inner.top, outer.right, inner.bottom}};
    for (const CRect& strip : strips) {
        if (!strip.IsRectEmpty())
            pDC->FillRect(&strip, brush);
    }
}

} // namespace

void CRectTracker::Draw(CDC* pDC) const {
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));

    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen(m_nStyle & dottedLine ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = pDC->SelectObject(&pen);
        CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
        const int oldRop = pDC->SetROP2(R2_COPYPEN);
        pDC->Rectangle(&rect);
        pDC->SetROP2(oldRop);
        // The pen is local to this block, so the old one must be back in the context before the
        // block ends.
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    if (m_nStyle & hatchInside)
        pDC->FillRect(&rect, &hatch);
    if (m_nStyle & hatchedBorder) {
        CRect outer = rect;
        CRect inner = rect;
        if (m_nStyle & resizeOutside)
            outer.InflateRect(m_nHandleSize, m_nHandleSize);
        else
            inner.DeflateRect(m_nHandleSize, m_nHandleSize);
        // A 6 by 6 rectangle deflated by 4 is -2 wide: no inside is left and the band covers
        // everything.
        if (inner.IsRectEmpty())
            pDC->FillRect(&outer, &hatch);
        else
            HatchBand(pDC, outer, inner, &hatch);
    }
    pDC->SetBkMode(oldBkMode);
}

/*
 * Paints three nested fills, each inset by one pixel, so the earlier ones survive as rings.
 */
#include "objects/gdi/ColorCell.h"

#include "platform/DC.h"

void DrawSelectedColorCell(CDC* dc, const CRect& rect, COLORREF color) {
    CRect r = rect;
    dc->FillSolidRect(&r, 0xFFFFFF);
    r.DeflateRect(1, 1);
    dc->FillSolidRect(&r, color);
    // Inverting the fill gives its complement: pure red becomes cyan.
    dc->InvertRect(&r);
    r.DeflateRect(1, 1);
    dc->FillSolidRect(&r, color);
}

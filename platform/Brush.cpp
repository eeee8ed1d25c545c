/*
 * Fills in and reads back the values that describe a brush. Each Create method refuses an object
 * that is already created, stores its values and only then marks it created, so a failed call
 * changes nothing.
 */
#include "platform/Brush.h"

#include "platform/ResourceException.h"

CBrush::CBrush(COLORREF color) {
    if (!CreateSolidBrush(color))
        AfxThrowResourceException();
}

CBrush::CBrush(int hatchIndex, COLORREF color) {
    if (!CreateHatchBrush(hatchIndex, color))
        AfxThrowResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    if (IsCreated())
        return FALSE;
    m_style = BS_SOLID;
    // Keeps the low three bytes: 0xFF102030 is stored as 0x102030.
    m_color = color & 0x00FFFFFF;
    SetCreated();
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatchIndex, COLORREF color) {
    if (IsCreated() || hatchIndex < HS_HORIZONTAL || hatchIndex > HS_DIAGCROSS)
        return FALSE;
    m_style = BS_HATCHED;
    m_hatch = hatchIndex;
    m_color = color & 0x00FFFFFF;
    SetCreated();
    return TRUE;
}

// Sets the style alone; colour and hatch keep the values Clear leaves.
BOOL CBrush::CreateNullBrush() {
    if (IsCreated())
        return FALSE;
    m_style = BS_NULL;
    SetCreated();
    return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    if (!IsCreated() || !logBrush)
        return 0;
    logBrush->lbStyle = m_style;
    logBrush->lbColor = m_color;
    logBrush->lbHatch = m_hatch;
    return static_cast<int>(sizeof(LOGBRUSH));
}

void CBrush::Clear() {
    m_style = BS_SOLID;
    m_hatch = 0;
    m_color = 0;
}

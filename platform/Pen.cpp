/*
 * Checks and stores a pen's style, width and colour, and hands them back as a LOGPEN. Every way of
 * creating one ends in CreatePen, whose FALSE the constructor turns into an exception.
 */
#include "platform/Pen.h"

#include "platform/ResourceException.h"

CPen::CPen(int penStyle, int width, COLORREF color) {
    if (!CreatePen(penStyle, width, color))
        AfxThrowResourceException();
}

BOOL CPen::CreatePen(int penStyle, int width, COLORREF color) {
    // Only the style bits are checked; end cap and join bits are stored along with them.
    if (IsCreated() || (penStyle & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return FALSE;
    m_style = penStyle;
    m_width = width < 0 ? 0 : width;
    m_color = color & 0x00FFFFFF;
    SetCreated();
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) {
    return logPen ? CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x,
                              logPen->lopnColor)
                  : FALSE;
}

int CPen::GetLogPen(LOGPEN* logPen) const {
    if (!IsCreated() || !logPen)
        return 0;
    logPen->lopnStyle = static_cast<UINT>(m_style);
    // The width travels in x alone.
    logPen->lopnWidth = POINT(m_width, 0);
    logPen->lopnColor = m_color;
    return static_cast<int>(sizeof(LOGPEN));
}

void CPen::Clear() {
    m_style = PS_SOLID;
    m_width = 1;
    m_color = 0;
}

// The look of the control's user interface: two fixed colours (style blue and style pale) and
// the small drawing functions of colour cells and boxes.
#pragma once

#include "objects/gdi/ColorCell.h" // DrawSelectedColorCell, shared with the table dialog
#include "platform/Rect.h"
#include "platform/Types.h"

#include <QColor>

class CDC;

inline constexpr COLORREF kStyleBlue = 0xEED0BB;
inline constexpr COLORREF kStylePale = 0xF5EFEA;
inline constexpr COLORREF kStyleGrey = 0x808080;

QColor StyleBlue();
QColor StylePale();
QColor ToQColor(COLORREF color);

// A box filled with style blue, lit at the top left (raised) or at the bottom right (sunken).
void DrawRaisedBox(CDC* dc, const CRect& rect);
void DrawSunkenBox(CDC* dc, const CRect& rect);
// A light grey ring, a black ring and a core in the colour.
void DrawColorCell(CDC* dc, const CRect& rect, COLORREF color);

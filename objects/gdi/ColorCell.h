// The look of a selected colour cell: a white outer ring, a ring in the inverted colour and a
// core in the colour; shared by the colour buttons and pickers.
#pragma once

#include "platform/Rect.h"

class CDC;

void DrawSelectedColorCell(CDC* dc, const CRect& rect, COLORREF color);

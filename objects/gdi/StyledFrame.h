// Framed rectangles: outline, underline, focus frame, push button, edges and the bevelled frame
// of five shaded faces.
#pragma once

#include "platform/Types.h"

class CDC;

// Styles: 1 outline, 2 horizontal line from (x1, y2) to (x2, y2), 3 focus frame, 4 push
// button, 5 bump edge, 6 raised edge, 7 sunken edge, 8 bevelled frame of width bevel; any
// other style draws nothing.
void DrawStyledFrame(CDC* dc, int style, int left, int top, int right, int bottom, COLORREF color,
                     int x1, int y1, int x2, int y2, int bevel);
void DrawBevelFrame(CDC* dc, int left, int top, int right, int bottom, COLORREF color, int bevel);

// The canvas size and colours the direct-paint, raster-operation and wide-pen tests share.
#pragma once

#include "platform/Types.h"

inline constexpr int kPaintSize = 96;
inline constexpr COLORREF kPaintPenColor = RGB(200, 30, 60);
inline constexpr COLORREF kPaintBrushColor = RGB(40, 160, 90);

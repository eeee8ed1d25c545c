// HLS colour arithmetic on the 0..240 scale (RGB channels 0..255).
#pragma once

#include "platform/Types.h"

void RgbToHls(int r, int g, int b, int* hue, int* saturation, int* lightness);
COLORREF HlsToRgb(int hue, int saturation, int lightness);
// The colour with its lightness multiplied by factor (truncated).
COLORREF ScaleLightness(COLORREF color, double factor);

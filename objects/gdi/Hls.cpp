/*
 * Converts colours between RGB and hue, saturation and lightness, and uses the round trip to
 * lighten or darken a colour. Hue runs around six sectors of 40 steps, and in each sector one
 * channel is highest, one lowest and the third ramps between them. Both directions truncate, so a
 * converted colour can come back slightly changed.
 */
#include "objects/gdi/Hls.h"

#include <algorithm>

namespace {

int Channel(double v) {
    return std::clamp(static_cast<int>(v), 0, 255);
}
int Nearest(double v) {
    return static_cast<int>(v + 0.5);
}

} // namespace

void RgbToHls(int r, int g, int b, int* hue, int* saturation, int* lightness) {
    // Black, white and greys leave here, so the divisions by m, 255 - m and max - min below never
    // meet a zero.
    if (r == g && g == b) {
        *hue = 0;
        *saturation = 0;
        *lightness = r * 240 / 255;
        return;
    }
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const double m = (max + min) / 2.0;
    const int light = std::min(240, static_cast<int>(m * 0.9411764705882353));
    const double sat = light < 120 ? (m - min) * 240 / m : (m - min) * 240 / (255 - m);
    // The base is where the sector starts and t is how far the middle channel has moved through
    // it. For (255, 128, 0) red is highest and blue lowest, so t is 128 and the hue is 0 + 128 *
    // 40 / 255 = 20.
    int base = 0;
    int t = 0;
    if (r == max) {
        if (b == min) {
            base = 0;
            t = g - min;
        } else {
            base = 200;
            t = max - b;
        }
    } else if (b == max) {
        if (r == min) {
            base = 120;
            t = max - g;
        } else {
            base = 160;
            t = r - min;
        }
    } else if (r == min) {
        base = 80;
        t = b - r;
    } else {
        base = 40;
        t = max - r;
    }
    *lightness = light;
    *saturation = std::clamp(static_cast<int>(sat), 0, 240);
    *hue = std::min(239, base + t * 40 / (max - min));
}

COLORREF HlsToRgb(int hue, int saturation, int lightness) {
    const double d = lightness * 1.0625;
    const double x = (lightness < 120 ? saturation * d : (255 - d) * saturation) / 240;
    // These are the lowest and highest channels, placed evenly around d. Lightness 120 with
    // saturation 240 gives d = x = 127.5, so m1 is 0 and m2 is 255.
    const int m1 = static_cast<int>(d - x);
    const int m2 = static_cast<int>(2 * d) - m1;
    const double f = (m2 - m1) * (hue % 40) * 0.025;
    double r = m2, g = m2, b = m2;
    switch (hue / 40) {
    case 0:
        r = m2, g = m1 + Nearest(f), b = m1;
        break;
    case 1:
        r = Nearest(m2 - f), g = m2, b = m1;
        break;
    case 2:
        r = m1, g = m2, b = m1 + Nearest(f);
        break;
    case 3:
        r = m1, g = Nearest(m2 - f), b = m2;
        break;
    case 4:
        r = m1 + Nearest(f), g = m1, b = m2;
        break;
    case 5:
        r = m2, g = m1, b = Nearest(m2 - f);
        break;
    // A hue of 240 or more keeps all three channels at m2, which is a grey.
    default:
        break;
    }
    // A lightness above 240 pushes channels past 255, so they are clamped before the cast to BYTE
    // can wrap them.
    return RGB(static_cast<BYTE>(Channel(r)), static_cast<BYTE>(Channel(g)),
               static_cast<BYTE>(Channel(b)));
}

COLORREF ScaleLightness(COLORREF color, double factor) {
    int h = 0, s = 0, l = 0;
    RgbToHls(GetRValue(color), GetGValue(color), GetBValue(color), &h, &s, &l);
    return HlsToRgb(h, s, static_cast<int>(l * factor));
}

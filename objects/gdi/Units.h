// Conversions between twips (1440 per inch), device pixels and millimetres, screen metrics,
// fitting a picture into a box and the handle box of a point. A context's resolution is its
// LOGPIXELSY, used for both axes; every real-to-int conversion truncates toward zero and
// saturates at the int range (loaded items can lie far out), computed in double precision.
#pragma once

#include "platform/Rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

class CDC;
class CWnd;

// Truncates toward zero, saturating at the int range; NaN gives 0.
inline int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

int TwipsToPixels(CDC* dc, double zoom, int twips);
int PixelsToTwips(CDC* dc, double zoom, int pixels);
CPoint TwipsToPixelsPt(CDC* dc, double zoom, int x, int y);
CPoint PixelsToTwipsPt(CDC* dc, double zoom, int x, int y);
CRect TwipsToPixelsRect(CDC* dc, double zoom, int left, int top, int right, int bottom);
// The window forms measure on the window's context; every context has 96 pixels per inch, so
// the window itself is not consulted.
int PixelsToTwipsWnd(CWnd* window, double zoom, int pixels);
CSize PixelsToTwipsSizeWnd(CWnd* window, double zoom, int cx, int cy);
CRect TwipsToPixelsRectWnd(CWnd* window, double zoom, int left, int top, int right, int bottom);

int TwipsToMm(int twips);
CPoint TwipsToMmPt(int a, int b);
int MmToTwips(int mm);
CPoint MmToTwipsPt(int a, int b);
CRect MmToTwipsRect(int left, int top, int right, int bottom);
// A width in 1/96 inch (pen and ink widths) in device pixels.
int ScreenPixelsToDevice(CDC* dc, double zoom, int value);

// TwipsToPixels and ScreenPixelsToDevice for one context and zoom, the context's resolution
// read once: for a walk that converts a value per element. Same arithmetic, same results.
class CTwipsToPixels {
public:
    CTwipsToPixels(CDC* dc, double zoom);
    int operator()(int twips) const {
        return TruncateToInt(static_cast<double>(twips) * m_dpi * m_zoom * (1.0 / 1440));
    }
    int ScreenPixels(int value) const {
        return TruncateToInt(static_cast<double>(value) * m_dpi * m_zoom * 0.010416666666666666);
    }
    // About how many device pixels a twip stands for.
    double PixelsPerTwip() const { return m_dpi * m_zoom * (1.0 / 1440); }

private:
    int m_dpi;
    double m_zoom;
};

// The screen's size in pixels, read once (again while it reads as 0 by 0).
CSize GetScreenSize();
// The screen's logical resolution: always 96.
int GetScreenDpi();

// Centres a source that fits, otherwise scales it down into the box keeping its aspect;
// origin is moved by the centring offset and size receives the result.
void FitSizeInBox(int srcW, int srcH, int boxW, int boxH, CPoint* origin, CSize* size);
// The handle box of a point: 60 twips on every side.
CRect RectAroundPoint(int x, int y);
BOOL IsPointNear(int x, int y, int cx, int cy);

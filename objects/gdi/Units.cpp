/*
 * Converts lengths between twips, pixels and millimetres, reads the screen's metrics, and does the
 * small layout sums for fitting pictures and hitting point handles. The point, rectangle and
 * window forms all reduce to the scalar conversions, which end in TruncateToInt. Because each
 * conversion truncates, converting there and back can lose a little.
 */
#include "objects/gdi/Units.h"

#include "platform/DC.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Resolution of a context; a missing context counts as the screen.
int Dpi(CDC* dc) {
    return dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
}

} // namespace

int TwipsToPixels(CDC* dc, double zoom, int twips) {
    // The product is formed in double, so large twips cannot overflow an int. At 96 dpi and zoom
    // 1, 1440 twips give 96 pixels, and 100 twips give 6.67, cut to 6.
    return TruncateToInt(static_cast<double>(twips) * Dpi(dc) * zoom * (1.0 / 1440));
}

CTwipsToPixels::CTwipsToPixels(CDC* dc, double zoom) : m_dpi(Dpi(dc)), m_zoom(zoom) {}

int PixelsToTwips(CDC* dc, double zoom, int pixels) {
    // Six pixels at 96 dpi and zoom 1 come back as 90 twips. A zoom of 0 yields infinity or NaN,
    // which TruncateToInt turns into an int limit or 0.
    return TruncateToInt((pixels / zoom * 1440) / Dpi(dc));
}

CPoint TwipsToPixelsPt(CDC* dc, double zoom, int x, int y) {
    return {TwipsToPixels(dc, zoom, x), TwipsToPixels(dc, zoom, y)};
}

CPoint PixelsToTwipsPt(CDC* dc, double zoom, int x, int y) {
    return {PixelsToTwips(dc, zoom, x), PixelsToTwips(dc, zoom, y)};
}

CRect TwipsToPixelsRect(CDC* dc, double zoom, int left, int top, int right, int bottom) {
    // Each edge is converted by itself, so rectangles sharing an edge in twips still share it in
    // pixels, though equal widths may come out a pixel apart.
    return {TwipsToPixels(dc, zoom, left), TwipsToPixels(dc, zoom, top),
            TwipsToPixels(dc, zoom, right), TwipsToPixels(dc, zoom, bottom)};
}

int PixelsToTwipsWnd(CWnd*, double zoom, int pixels) {
    return PixelsToTwips(nullptr, zoom, pixels);
}

CSize PixelsToTwipsSizeWnd(CWnd*, double zoom, int cx, int cy) {
    const CPoint p = PixelsToTwipsPt(nullptr, zoom, cx, cy);
    return {p.x, p.y};
}

CRect TwipsToPixelsRectWnd(CWnd*, double zoom, int left, int top, int right, int bottom) {
    return TwipsToPixelsRect(nullptr, zoom, left, top, right, bottom);
}

int TwipsToMm(int twips) {
    return TruncateToInt(twips * 0.017638888888888888);
}

CPoint TwipsToMmPt(int a, int b) {
    return {TwipsToMm(a), TwipsToMm(b)};
}

int MmToTwips(int mm) {
    // The factor is 1440 / 25.4. Truncation makes 10 mm 566 twips, which TwipsToMm turns into 9
    // mm.
    return TruncateToInt(mm * 56.69291338582677);
}

CPoint MmToTwipsPt(int a, int b) {
    return {MmToTwips(a), MmToTwips(b)};
}

CRect MmToTwipsRect(int left, int top, int right, int bottom) {
    return {MmToTwips(left), MmToTwips(top), MmToTwips(right), MmToTwips(bottom)};
}

int ScreenPixelsToDevice(CDC* dc, double zoom, int value) {
    return TruncateToInt(static_cast<double>(value) * Dpi(dc) * zoom * 0.010416666666666666);
}

CSize GetScreenSize() {
    static CSize size;
    if (size.cx == 0 && size.cy == 0) {
        CDC screen;
        if (screen.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr))
            size = CSize(screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES));
    }
    return size;
}

int GetScreenDpi() {
    // The first call settles the value for good, including the fallback of 96, whereas
    // GetScreenSize tries again after a failure.
    static const int dpi = [] {
        CDC screen;
        return screen.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr)
                   ? screen.GetDeviceCaps(LOGPIXELSX)
                   : 96;
    }();
    return dpi;
}

void FitSizeInBox(int srcW, int srcH, int boxW, int boxH, CPoint* origin, CSize* size) {
    if (boxW >= srcW && boxH >= srcH) {
        *size = CSize(srcW, srcH);
        // The origin is moved, not set, so the caller must pass in the box's own corner.
        origin->Offset((boxW - srcW) / 2, (boxH - srcH) / 2);
        return;
    }
    // Products in 64 bits: picture sizes times box sizes can pass 2^31.
    const long long wide = static_cast<long long>(srcH) * boxW;
    const long long tall = static_cast<long long>(srcW) * boxH;
    // Comparing the cross products compares the aspect ratios without division. A 200 by 100
    // source in a 100 by 100 box gives wide = 10000 and tall = 20000, so the width limits it: the
    // height is 10000 / 200 = 50 and the origin moves down by 25.
    if (wide == tall) {
        *size = CSize(boxW, boxH);
    } else if (wide < tall) {
        const int height = srcW ? static_cast<int>(wide / srcW) : boxH;
        *size = CSize(boxW, height);
        origin->Offset(0, (boxH - height) / 2);
    } else {
        const int width = srcH ? static_cast<int>(tall / srcH) : boxW;
        *size = CSize(width, boxH);
        origin->Offset((boxW - width) / 2, 0);
    }
}

CRect RectAroundPoint(int x, int y) {
    // Sixty twips are 4 pixels at 96 dpi and zoom 1. The box is fixed in twips, so on screen it
    // grows with the zoom.
    return {x - 60, y - 60, x + 60, y + 60};
}

BOOL IsPointNear(int x, int y, int cx, int cy) {
    return RectAroundPoint(cx, cy).PtInRect(CPoint(x, y)) ? TRUE : FALSE;
}

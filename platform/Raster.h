// Per-pixel helpers of the drawing context: colour conversion between COLORREF and the 32-bit
// surface, the binary and ternary raster operations, hatch patterns and pen style patterns.
#pragma once

#include "platform/GdiDefs.h"

#include <QPoint>
#include <QRgb>
#include <cstdlib>

namespace gdiraster {

inline QRgb ToRgb(COLORREF c) {
    return 0xFF000000u | (static_cast<QRgb>(GetRValue(c)) << 16) |
           (static_cast<QRgb>(GetGValue(c)) << 8) | GetBValue(c);
}

inline COLORREF ToColorRef(QRgb p) {
    return RGB(static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)),
               static_cast<BYTE>(qBlue(p)));
}

// Nearest of black and white, as colours reach a monochrome surface.
inline COLORREF ToMonochrome(COLORREF c) {
    return GetRValue(c) + GetGValue(c) + GetBValue(c) >= 384 ? RGB(255, 255, 255) : 0;
}

// R2_* codes: bit ((pen << 1) | dst) of (code - 1) gives each result bit.
inline QRgb Rop2(int rop2, QRgb pen, QRgb dst) {
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 15;
    QRgb r = 0;
    if (t & 8)
        r |= pen & dst;
    if (t & 4)
        r |= pen & ~dst;
    if (t & 2)
        r |= ~pen & dst;
    if (t & 1)
        r |= ~pen & ~dst;
    return r | 0xFF000000u;
}

// Ternary operation index (bits 16..23 of a ROP3 code): bit ((pat << 2) | (src << 1) | dst).
inline QRgb Rop3(BYTE index, QRgb pat, QRgb src, QRgb dst) {
    switch (index) {
    case 0xCC:
        return src | 0xFF000000u;
    case 0x88:
        return (src & dst) | 0xFF000000u;
    case 0xEE:
        return (src | dst) | 0xFF000000u;
    case 0x66:
        return (src ^ dst) | 0xFF000000u;
    case 0xF0:
        return pat | 0xFF000000u;
    case 0xAA: // the destination kept, as where a transparency mask lets the page show
        return dst | 0xFF000000u;
    case 0xBB: // MERGEPAINT, which builds transparency masks
        return ~src | dst | 0xFF000000u;
    default:
        break;
    }
    QRgb r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(index & (1u << i)))
            continue;
        r |= ((i & 4) ? pat : ~pat) & ((i & 2) ? src : ~src) & ((i & 1) ? dst : ~dst);
    }
    return r | 0xFF000000u;
}

// The source pixel that destination pixel d samples when source pixels stretch over
// destination pixels (nearest pixel, counted from the left or top edge).
inline int StretchedIndex(int d, int source, int destination) {
    return static_cast<int>(static_cast<long long>(d) * source / destination);
}

// Whether a ternary operation reads the source, the pattern or the destination.
inline bool Rop3UsesSource(BYTE index) {
    return ((index >> 2) & 0x33) != (index & 0x33);
}
inline bool Rop3UsesPattern(BYTE index) {
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}

// Hatch line pixels of the 8 by 8 patterns, aligned to the device origin.
inline bool HatchBit(int hatch, int x, int y) {
    const int hx = x & 7;
    const int hy = y & 7;
    const bool horizontal = hy == 4;
    const bool vertical = hx == 4;
    const bool forward = hx == hy;      // top left to bottom right
    const bool backward = hx + hy == 7; // bottom left to top right
    switch (hatch) {
    case HS_HORIZONTAL:
        return horizontal;
    case HS_VERTICAL:
        return vertical;
    case HS_FDIAGONAL:
        return forward;
    case HS_BDIAGONAL:
        return backward;
    case HS_CROSS:
        return horizontal || vertical;
    case HS_DIAGCROSS:
        return forward || backward;
    default:
        return true;
    }
}

// Calls plot(x, y) for every pixel of the line from (x1, y1) to (x2, y2) except the last one,
// in the order and with the pixels LineTo draws. 64-bit steps and error: coordinates anywhere
// in the int range cannot overflow.
template <typename Plot>
inline void WalkLine(int x1, int y1, int x2, int y2, Plot&& plot) {
    const long long dx =
        x2 > x1 ? static_cast<long long>(x2) - x1 : static_cast<long long>(x1) - x2;
    const long long dy =
        y2 > y1 ? static_cast<long long>(y2) - y1 : static_cast<long long>(y1) - y2;
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    long long err = 0;
    int x = x1;
    int y = y1;
    const long long steps = dx >= dy ? dx : dy;
    // Walks the major axis one pixel at a time; the minor axis steps when the error passes
    // half a pixel (ties step late, the same in both directions of a line).
    for (long long i = 0; i < steps; ++i) {
        plot(x, y);
        if (dx >= dy) {
            x += sx;
            err += 2 * dy;
            if (err > dx) {
                y += sy;
                err -= 2 * dx;
            }
        } else {
            y += sy;
            err += 2 * dx;
            if (err > dy) {
                x += sx;
                err -= 2 * dy;
            }
        }
    }
}

// The pixels of the one-pixel line from a to b but its last one, as WalkLine visits them, as
// pointers into a 32-bit surface of stride bytes per row: visit(pixel), starting at a's pixel.
// The line must lie on the surface.
template <typename Visit>
[[gnu::always_inline]] inline void StepLine(uchar* bits, qsizetype stride, QPoint a, QPoint b,
                                            Visit&& visit) {
    const long long dx = std::llabs(static_cast<long long>(b.x()) - a.x());
    const long long dy = std::llabs(static_cast<long long>(b.y()) - a.y());
    const qsizetype row = stride / static_cast<qsizetype>(sizeof(QRgb));
    const qsizetype sx = a.x() < b.x() ? 1 : -1;
    const qsizetype sy = a.y() < b.y() ? row : -row;
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    const qsizetype majorStep = xMajor ? sx : sy;
    const qsizetype minorStep = xMajor ? sy : sx;
    QRgb* pixel = reinterpret_cast<QRgb*>(bits + a.y() * stride) + a.x();
    long long err = 0;
    for (long long i = 0; i < major; ++i) {
        visit(pixel);
        pixel += majorStep;
        err += 2 * minor;
        if (err > major) {
            pixel += minorStep;
            err -= 2 * major;
        }
    }
}

// The pixels of a solid one-pixel figure through its n points (closed back to the first
// point when closed), in the order a walk of its segments visits them; a closed figure of one
// point is that point's pixel. The figure must lie on the surface.
template <typename Visit>
void StepThinFigure(uchar* bits, qsizetype stride, const QPoint* points, qsizetype n, bool closed,
                    Visit&& visit) {
    if (n <= 1) {
        if (n == 1 && closed)
            visit(reinterpret_cast<QRgb*>(bits + points[0].y() * stride) + points[0].x());
        return;
    }
    for (qsizetype i = 0; i + 1 < n; ++i)
        StepLine(bits, stride, points[i], points[i + 1], visit);
    if (closed && points[0] != points[n - 1])
        StepLine(bits, stride, points[n - 1], points[0], visit);
}

// On and off run lengths in pixels of the styled one-pixel pens; null for solid styles.
const int* PenStylePattern(int style, int* count);

} // namespace gdiraster

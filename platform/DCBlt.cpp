// The device context's blits: BitBlt, StretchBlt, MaskBlt, PatBlt and DIB output, evaluated
// per pixel with the ternary raster operation (pattern = the selected brush, source, and
// destination). Monochrome sources take the destination's text colour for black and its
// background colour for white; colour sources reaching a monochrome surface become white
// where they match the source's background colour and black elsewhere.
#include "platform/DC.h"

#include "platform/DibImage.h"
#include "platform/Raster.h"

#include <cmath>
#include <vector>

using namespace gdiraster;

namespace {

BYTE RopIndex(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}

// Larger smooth stretches fall back to the nearest pixel.
constexpr long long kMaxSmoothPixels = 64LL * 1024 * 1024;

constexpr BYTE kCopyIndex = 0xCC; // SRCCOPY
constexpr BYTE kKeepIndex = 0xAA; // the destination unchanged

// The source pixels of a blit: pixels placed at offset inside an extent, black elsewhere.
struct StretchSource {
    const QImage& pixels;
    QPoint offset;
    QSize extent;
    bool mirrorX;
    bool mirrorY;
};

// The column of source.pixels that each column of bounds samples, or -1 where the extent lies
// outside the pixels.
std::vector<int> SourceColumns(const QRect& dest, const QRect& bounds,
                               const StretchSource& source) {
    std::vector<int> columns(static_cast<size_t>(bounds.width()));
    const int sw = source.extent.width();
    for (int x = bounds.left(); x <= bounds.right(); ++x) {
        int sx = StretchedIndex(x - dest.left(), sw, dest.width());
        if (source.mirrorX)
            sx = sw - 1 - sx;
        const int column = sx - source.offset.x();
        columns[static_cast<size_t>(x - bounds.left())] =
            column >= 0 && column < source.pixels.width() ? column : -1;
    }
    return columns;
}

// The source row that destination row y samples; null where the extent lies outside the pixels.
const QRgb* SourceRow(const QRect& dest, int y, const StretchSource& source) {
    const int sh = source.extent.height();
    int sy = StretchedIndex(y - dest.top(), sh, dest.height());
    if (source.mirrorY)
        sy = sh - 1 - sy;
    const int row = sy - source.offset.y();
    if (row < 0 || row >= source.pixels.height())
        return nullptr;
    return reinterpret_cast<const QRgb*>(source.pixels.constScanLine(row));
}

// Combines the source, stretched onto dest by the nearest pixel, with the destination pixels of
// area (which lies inside dest) by an operation that reads no pattern, one row at a time
// through a table of source columns: the result of the per-pixel blit, without its per-pixel
// scaling arithmetic.
void StretchRows(QImage* surface, const QRegion& area, const QRect& dest,
                 const StretchSource& source, BYTE op) {
    const QRect bounds = area.boundingRect();
    const std::vector<int> columns = SourceColumns(dest, bounds, source);
    for (const QRect& r : area) {
        const int* column = columns.data() + (r.left() - bounds.left());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb* from = SourceRow(dest, y, source);
            QRgb* to = reinterpret_cast<QRgb*>(surface->scanLine(y)) + r.left();
            const auto at = [&](int i) { return from && column[i] >= 0 ? from[column[i]] : 0u; };
            if (op == kCopyIndex) {
                for (int i = 0; i < r.width(); ++i)
                    to[i] = at(i) | 0xFF000000u;
            } else {
                for (int i = 0; i < r.width(); ++i)
                    to[i] = Rop3(op, 0, at(i) | 0xFF000000u, to[i]);
            }
        }
    }
}

// Combines a source of the destination's size, unstretched and unmirrored, with the destination
// pixels of area by an operation that reads no pattern, one row at a time: the result of the
// per-pixel blit, without its per-pixel scaling arithmetic and pattern.
void SameSizeRows(QImage* surface, const QRegion& area, const QRect& dest, const QImage& pixels,
                  BYTE op) {
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(y - dest.top())) +
                               (r.left() - dest.left());
            auto* to = reinterpret_cast<QRgb*>(surface->scanLine(y)) + r.left();
            if (op == kCopyIndex) {
                for (int i = 0; i < r.width(); ++i)
                    to[i] = from[i] | 0xFF000000u;
            } else {
                for (int i = 0; i < r.width(); ++i)
                    to[i] = Rop3(op, 0, from[i], to[i]);
            }
        }
    }
}

// A mask over the destination: a pixel is set where the mask's pixel is not black; rows and
// columns count from origin at the destination's top left, and past the mask nothing is set.
struct BlitMask {
    const QImage& image;
    QPoint origin;
};

// As SameSizeRows, with each pixel combined as combine(whether the mask is set there, source
// pixel, destination pixel) gives.
template <typename Combine>
void MaskedRows(QImage* surface, const QRegion& area, const QRect& dest, const QImage& pixels,
                const BlitMask& mask, Combine combine) {
    const int maskWidth = mask.image.width();
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(y - dest.top())) +
                               (r.left() - dest.left());
            auto* to = reinterpret_cast<QRgb*>(surface->scanLine(y)) + r.left();
            const int my = mask.origin.y() + (y - dest.top());
            const auto* maskLine = my >= 0 && my < mask.image.height()
                                       ? reinterpret_cast<const QRgb*>(mask.image.constScanLine(my))
                                       : nullptr;
            const int mx = mask.origin.x() + (r.left() - dest.left());
            for (int i = 0; i < r.width(); ++i) {
                const bool on =
                    maskLine && mx + i >= 0 && mx + i < maskWidth && (maskLine[mx + i] & 0xFFFFFF);
                to[i] = combine(on, from[i], to[i]);
            }
        }
    }
}

// MaskedRows with the foreground operation where the mask is set and the background one
// elsewhere, neither reading the pattern. The source where set and the page elsewhere (a
// transparent copy) has a loop of its own.
void MaskedRows(QImage* surface, const QRegion& area, const QRect& dest, const QImage& pixels,
                const BlitMask& mask, BYTE fore, BYTE back) {
    if (fore == kCopyIndex && back == kKeepIndex) {
        MaskedRows(surface, area, dest, pixels, mask,
                   [](bool on, QRgb s, QRgb d) { return (on ? s : d) | 0xFF000000u; });
        return;
    }
    MaskedRows(surface, area, dest, pixels, mask,
               [fore, back](bool on, QRgb s, QRgb d) { return Rop3(on ? fore : back, 0, s, d); });
}

// The pixels of area on a monochrome surface, each made black or white.
void MakeMonochrome(QImage* surface, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(surface->scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = ToRgb(ToMonochrome(ToColorRef(line[x])));
    }
}

} // namespace

// Device rectangle of a logical rectangle given by origin and signed size; sets the mirror
// flags for negative extents.
QRect CDC::DeviceBlitRect(int x, int y, int width, int height, bool* mirrorX, bool* mirrorY) const {
    const QPointF a = ToDevice(x, y);
    const QPointF b = ToDevice(static_cast<double>(x) + width, static_cast<double>(y) + height);
    *mirrorX = b.x() < a.x();
    *mirrorY = b.y() < a.y();
    // A negative extent covers the pixels from the origin back: (x + width, x].
    const int shiftX = *mirrorX ? 1 : 0;
    const int shiftY = *mirrorY ? 1 : 0;
    const int left = static_cast<int>(std::lround(std::min(a.x(), b.x()))) + shiftX;
    const int top = static_cast<int>(std::lround(std::min(a.y(), b.y()))) + shiftY;
    const int right = static_cast<int>(std::lround(std::max(a.x(), b.x()))) + shiftX;
    const int bottom = static_cast<int>(std::lround(std::max(a.y(), b.y()))) + shiftY;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

CDC::BlitSource CDC::BlitSource::Of(const QImage& image, const QRect& extent,
                                    const QImage* target) {
    BlitSource source;
    source.extent = extent.size();
    const QRect available = extent & image.rect();
    if (!available.isEmpty()) {
        // A whole image is shared, not copied, as the blit only reads it; but not the target's
        // own pixels, which writing to them while shared would move.
        const bool share =
            available == image.rect() && !(target && target->constBits() == image.constBits());
        source.pixels = share ? image : image.copy(available);
        source.offset = available.topLeft() - extent.topLeft();
    }
    return source;
}

// Pixel (sx, sy) of the extent; black where the extent lies outside the source.
QRgb CDC::BlitSource::At(int sx, int sy) const {
    const int x = sx - offset.x();
    const int y = sy - offset.y();
    if (x < 0 || y < 0 || x >= pixels.width() || y >= pixels.height())
        return 0xFF000000u;
    return reinterpret_cast<const QRgb*>(pixels.constScanLine(y))[x];
}

// Source pixels as the destination sees them (colour conversion between monochrome and
// colour surfaces applied). Only the part of srcRect inside the source surface is copied.
CDC::BlitSource CDC::SourceFor(const CDC* src, const QRect& srcRect) const {
    const QImage* surface = src->GetSurface();
    if (!surface)
        return {};
    BlitSource source = BlitSource::Of(*surface, srcRect, GetSurface());
    QImage& pixels = source.pixels;
    const bool srcMono = src->IsMonochrome();
    const bool dstMono = IsMonochrome();
    if (srcMono == dstMono)
        return source;
    const QRgb white = 0xFFFFFFFFu;
    const QRgb text = ToRgb(m_state.textColor);
    const QRgb bk = ToRgb(m_state.bkColor);
    const QRgb srcBk = ToRgb(src->m_state.bkColor);
    const int width = pixels.width();
    const int height = pixels.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (srcMono)
                line[x] = (line[x] | 0xFF000000u) == white ? bk : text;
            else
                line[x] = (line[x] | 0xFF000000u) == (srcBk | 0xFF000000u) ? white : 0xFF000000u;
        }
    }
    return source;
}

// Combines the destination rectangle with the source image scaled onto it (nearest pixel;
// mirrored when asked), the brush pattern and, when given, a mask choosing between the
// foreground and background operations.
void CDC::Blit(const QRect& dest, const BlitSource* source, bool mirrorX, bool mirrorY, DWORD rop,
               const QImage* mask, QPoint maskOrigin, DWORD backRop) {
    QImage* surface = GetSurface();
    if (!surface || dest.isEmpty())
        return;
    const QRect visible = dest & VisibleBounds();
    if (visible.isEmpty())
        return;
    const BYTE fore = RopIndex(rop);
    const BYTE back = RopIndex(backRop);
    const QRgb brush = ToRgb(SurfaceColor(m_state.brushColor));
    const QRgb bk = ToRgb(SurfaceColor(m_state.bkColor));
    const bool hatched = m_state.brushStyle == BS_HATCHED;
    const bool nullBrush = m_state.brushStyle == BS_NULL;
    const QRegion area = m_state.clip ? m_state.clip->intersected(visible) : QRegion(visible);
    const int sw = source ? source->extent.width() : 0;
    const int sh = source ? source->extent.height() : 0;
    // A whole source at the same size, or any source without a mask, combined by operations
    // without the pattern (a copy, a mask), goes row by row.
    const bool rowWise =
        source && !Rop3UsesPattern(fore) && !(mask && Rop3UsesPattern(back)) && sw > 0 && sh > 0;
    if (rowWise && !mirrorX && !mirrorY && sw == dest.width() && sh == dest.height() &&
        source->pixels.size() == source->extent) {
        if (mask)
            MaskedRows(surface, area, dest, source->pixels, BlitMask{*mask, maskOrigin}, fore,
                       back);
        else
            SameSizeRows(surface, area, dest, source->pixels, fore);
        if (IsMonochrome())
            MakeMonochrome(surface, visible);
        return;
    }
    if (rowWise && !mask) {
        StretchRows(surface, area, dest,
                    StretchSource{source->pixels, source->offset, source->extent, mirrorX, mirrorY},
                    fore);
        if (IsMonochrome())
            MakeMonochrome(surface, visible);
        return;
    }
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* dst = reinterpret_cast<QRgb*>(surface->scanLine(y));
            const int dy = y - dest.top();
            int sy = 0;
            if (source && sh > 0) {
                sy = StretchedIndex(dy, sh, dest.height());
                if (mirrorY)
                    sy = sh - 1 - sy;
            }
            const uchar* maskLine = nullptr;
            const int my = maskOrigin.y() + dy;
            if (mask && my >= 0 && my < mask->height())
                maskLine = mask->constScanLine(my);
            for (int x = r.left(); x <= r.right(); ++x) {
                const int dx = x - dest.left();
                QRgb s = 0xFF000000u;
                if (source && sw > 0 && sh > 0) {
                    int sx = StretchedIndex(dx, sw, dest.width());
                    if (mirrorX)
                        sx = sw - 1 - sx;
                    s = source->At(sx, sy);
                }
                QRgb p = brush;
                if (nullBrush)
                    p = 0xFF000000u;
                else if (hatched && !HatchBit(m_state.brushHatch, x, y))
                    p = bk;
                BYTE index = fore;
                if (mask) {
                    const int mx = maskOrigin.x() + dx;
                    const bool on = maskLine && mx >= 0 && mx < mask->width() &&
                                    (reinterpret_cast<const QRgb*>(maskLine)[mx] & 0xFFFFFF);
                    index = on ? fore : back;
                }
                dst[x] = Rop3(index, p, s, dst[x]);
            }
        }
    }
    if (IsMonochrome())
        MakeMonochrome(surface, visible);
}

// HALFTONE: scale smoothly to the destination size first (only a source that lies wholly on
// its surface, and a destination of sensible size, is scaled).
void CDC::Smooth(BlitSource* source, const QSize& size) const {
    if (m_state.stretchMode != HALFTONE || source->extent == size || size.isEmpty() ||
        source->pixels.size() != source->extent ||
        static_cast<long long>(size.width()) * size.height() > kMaxSmoothPixels)
        return;
    source->pixels = source->pixels.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    source->extent = size;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, DWORD rop) {
    if (!GetSurface())
        return FALSE;
    bool mx = false, my = false;
    const QRect dest = DeviceBlitRect(x, y, width, height, &mx, &my);
    if (!Rop3UsesSource(RopIndex(rop))) {
        Blit(dest, nullptr, false, false, rop, nullptr, {}, 0);
        return TRUE;
    }
    if (!src || !src->GetSurface())
        return FALSE;
    bool smx = false, smy = false;
    const QRect from = src->DeviceBlitRect(xSrc, ySrc, srcWidth, srcHeight, &smx, &smy);
    if (from.isEmpty() || dest.isEmpty())
        return TRUE;
    BlitSource pixels = SourceFor(src, from);
    Smooth(&pixels, dest.size());
    Blit(dest, &pixels, mx != smx, my != smy, rop, nullptr, {}, 0);
    return TRUE;
}

BOOL CDC::MaskBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, CBitmap* mask,
                  int xMask, int yMask, DWORD rop4) {
    const DWORD fore = rop4 & 0x00FFFFFF;
    if (!mask || !mask->IsCreated())
        return BitBlt(x, y, width, height, src, xSrc, ySrc, fore);
    if (!mask->IsMonochrome() || !GetSurface())
        return FALSE;
    const DWORD back = (rop4 >> 8) & 0x00FF0000;
    bool mx = false, my = false;
    const QRect dest = DeviceBlitRect(x, y, width, height, &mx, &my);
    BlitSource pixels;
    bool usesSource = false;
    if (Rop3UsesSource(RopIndex(fore)) || Rop3UsesSource(RopIndex(back))) {
        usesSource = true;
        if (!src || !src->GetSurface())
            return FALSE;
        bool smx = false, smy = false;
        const QRect from = src->DeviceBlitRect(xSrc, ySrc, width, height, &smx, &smy);
        pixels = SourceFor(src, from);
    }
    Blit(dest, usesSource ? &pixels : nullptr, false, false, fore, &mask->Image(),
         QPoint(xMask, yMask), back);
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (!GetSurface() || Rop3UsesSource(RopIndex(rop)))
        return FALSE;
    bool mx = false, my = false;
    Blit(DeviceBlitRect(x, y, width, height, &mx, &my), nullptr, false, false, rop, nullptr, {}, 0);
    return TRUE;
}

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                           UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                           UINT) {
    DibLayout layout;
    if (!GetSurface() || !info || !ReadDibLayout(info, &layout) || startScan != 0)
        return 0;
    const QImage image = DibToImage(info, bits);
    if (image.isNull())
        return 0;
    const int lines = std::min(static_cast<int>(scanLines), layout.height);
    // Bottom-up DIBs count ySrc from the bottom row.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int top = layout.topDown ? ySrc : layout.height - ySrc - h;
    const BlitSource part = BlitSource::Of(image, QRect(xSrc, top, w, h), GetSurface());
    bool mx = false, my = false;
    Blit(DeviceBlitRect(x, y, w, h, &mx, &my), &part, mx, my, SRCCOPY, nullptr, {}, 0);
    return lines;
}

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
    DibLayout layout;
    if (!GetSurface() || !info || !ReadDibLayout(info, &layout))
        return 0;
    const QImage image = DibToImage(info, bits);
    if (image.isNull())
        return 0;
    const int top = layout.topDown ? ySrc : layout.height - ySrc - std::abs(srcHeight);
    StretchImage(x, y, width, height, image, xSrc, top, srcWidth, srcHeight, rop);
    return std::abs(srcHeight);
}

void CDC::StretchImage(int x, int y, int width, int height, const QImage& image, int xSrc, int top,
                       int srcWidth, int srcHeight, DWORD rop) {
    if (!GetSurface())
        return;
    bool mx = false, my = false;
    const QRect dest = DeviceBlitRect(x, y, width, height, &mx, &my);
    // Where none of the destination shows (a picture outside the part being repainted), the
    // blit would change nothing: the source is not taken up.
    if ((dest & VisibleBounds()).isEmpty())
        return;
    BlitSource part = BlitSource::Of(
        image, QRect(xSrc, top, std::abs(srcWidth), std::abs(srcHeight)), GetSurface());
    Smooth(&part, dest.size());
    Blit(dest, &part, mx != (srcWidth < 0), my != (srcHeight < 0), rop, nullptr, {}, 0);
}

// CMaskCanvas: the one-byte-per-pixel mask a shape is rendered into before it is combined with
// the surface, kept between drawing calls together with an aliased painter open on it, so a
// masked shape costs neither an image allocation nor a new paint engine. It grows to the
// largest shape it has held (never more than the visible part of the surface) and is used over
// a device rectangle at a time: cleared there, painted there through a clip, read there.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

class CMaskCanvas {
public:
    CMaskCanvas() = default;
    CMaskCanvas(const CMaskCanvas&) = delete;
    CMaskCanvas& operator=(const CMaskCanvas&) = delete;
    ~CMaskCanvas();

    // Whether a path with this control point box can be painted on the canvas: the painter's
    // rasterizer clips paths far past its coordinate range against its device, so those go
    // through a mask of their own size.
    static bool Holds(const QRectF& controlBox, const QRect& bounds);

    // Starts a shape over bounds (device units, not empty): every mask value there is 0.
    void Begin(const QRect& bounds);
    const QRect& Bounds() const { return m_bounds; }
    // The mask values of device row y (inside the bounds), from the bounds' left edge on.
    uchar* Row(int y) { return m_bits + (y - m_bounds.top()) * m_stride; }
    const uchar* Row(int y) const { return m_bits + (y - m_bounds.top()) * m_stride; }
    void Set(int x, int y, uchar value) {
        if (m_bounds.contains(x, y))
            Row(y)[x - m_bounds.left()] = value;
    }
    // Sets the pixels the aliased fill of path (device units) covers inside the bounds.
    void FillPath(const QPainterPath& path, uchar value);
    // Sets the pixels the painter's aliased stroke of path with pen covers inside the bounds,
    // to the alpha of the pen's colour.
    void StrokePath(const QPainterPath& path, const QPen& pen);
    // Frees the mask and ends its painter.
    void Release();

private:
    // The painter, placed and clipped to draw device units inside the bounds.
    QPainter& PaintInBounds();

    QImage m_image;
    QPainter m_painter;
    QRect m_bounds;
    // The image's pixels, taken once: the painter keeps the image from being shared.
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
};

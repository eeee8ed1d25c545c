/*
 * Keeps one 8-bit image and a painter open on it from shape to shape. Begin sizes and clears the
 * part in use, then fills and strokes paint there in device units. Begin must come first, because
 * the translation, the clip and the row addresses all follow from its bounds.
 */
#include "platform/MaskCanvas.h"

#include <algorithm>
#include <cstring>

CMaskCanvas::~CMaskCanvas() {
    Release();
}

bool CMaskCanvas::Holds(const QRectF& controlBox, const QRect& bounds) {
    // Well inside the rasterizer's coordinate range, with the canvas origin at the bounds'
    // corner.
    constexpr double kLimit = 1 << 14;
    const QRectF local = controlBox.translated(-bounds.left(), -bounds.top());
    return local.left() > -kLimit && local.top() > -kLimit && local.right() < kLimit &&
           local.bottom() < kLimit;
}

void CMaskCanvas::Begin(const QRect& bounds) {
    m_bounds = bounds;
    // Each side grows separately: a 100 by 20 image asked for 40 by 50 becomes 100 by 50, so
    // neither shape forces another allocation later.
    if (bounds.width() > m_image.width() || bounds.height() > m_image.height()) {
        Release();
        m_image = QImage(std::max(bounds.width(), m_image.width()),
                         std::max(bounds.height(), m_image.height()), QImage::Format_Alpha8);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        // Source mode stores the value instead of blending it, so filling with 0 clears pixels set
        // earlier.
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
        m_bits = m_image.bits();
        m_stride = m_image.bytesPerLine();
        // Release has just emptied the bounds.
        m_bounds = bounds;
    }
    for (int y = 0; y < bounds.height(); ++y)
        std::memset(m_bits + y * m_stride, 0, static_cast<size_t>(bounds.width()));
}

void CMaskCanvas::FillPath(const QPainterPath& path, uchar value) {
    PaintInBounds().fillPath(path, QColor(0, 0, 0, value));
}

void CMaskCanvas::StrokePath(const QPainterPath& path, const QPen& pen) {
    PaintInBounds().strokePath(path, pen);
}

QPainter& CMaskCanvas::PaintInBounds() {
    m_painter.setTransform(QTransform::fromTranslate(-m_bounds.left(), -m_bounds.top()));
    // The clip is given in device units, so it must follow the transform that maps them to the
    // image.
    m_painter.setClipRect(m_bounds);
    return m_painter;
}

void CMaskCanvas::Release() {
    if (m_painter.isActive())
        m_painter.end();
    m_image = QImage();
    m_bounds = QRect();
    m_bits = nullptr;
    m_stride = 0;
}

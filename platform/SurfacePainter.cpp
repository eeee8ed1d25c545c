/*
 * Keeps one painter open on a view of an image's pixels and remembers the last clip rectangle and
 * pen, so that repeated draws skip their setup. Open comes before clipping and drawing; a reopened
 * painter starts without transform or clip.
 */
#include "platform/SurfacePainter.h"

CSurfacePainter::~CSurfacePainter() {
    Close();
}

QPainter& CSurfacePainter::Open(QImage* image) {
    // bits() detaches shared pixels first, so the comparison uses the address that will be painted
    // on.
    uchar* bits = image->bits();
    if (m_painter.isActive() && m_view.constBits() == bits && m_view.size() == image->size() &&
        m_view.bytesPerLine() == image->bytesPerLine() && m_view.format() == image->format())
        return m_painter;
    Close();
    m_view = QImage(bits, image->width(), image->height(), image->bytesPerLine(), image->format());
    m_painter.begin(&m_view);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    return m_painter;
}

void CSurfacePainter::Close() {
    if (m_painter.isActive())
        m_painter.end();
    m_view = QImage();
    m_clipRect.reset();
}

void CSurfacePainter::ClipTo(const QRect& r) {
    if (m_clipRect == r)
        return;
    m_painter.setClipRect(r);
    m_clipRect = r;
}

void CSurfacePainter::ClipTo(const QRegion& region) {
    m_painter.setClipRegion(region);
    // Forgets the rectangle, so that the next ClipTo with one is applied.
    m_clipRect.reset();
}

const QPen& CSurfacePainter::Pen(QRgb color, double width, Qt::PenCapStyle cap,
                                 Qt::PenJoinStyle join) {
    const PenKey key{color, width, cap, join};
    if (m_penKey != key) {
        m_pen = QPen(QColor::fromRgb(color), width, Qt::SolidLine, cap, join);
        m_penKey = key;
    }
    return m_pen;
}

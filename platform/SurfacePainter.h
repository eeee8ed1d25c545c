// CSurfacePainter: an aliased painter kept open over the pixels of an image between drawing
// calls, because opening a painter costs more than filling a small shape with it. It paints
// through an image of its own that shares the pixels, so the image itself stays free for any
// other painter, and it opens again whenever the pixels move (a detach, another image) or the
// image changes shape.
#pragma once

#include <QImage>
#include <QPainter>
#include <optional>

class CSurfacePainter {
public:
    CSurfacePainter() = default;
    CSurfacePainter(const CSurfacePainter&) = delete;
    CSurfacePainter& operator=(const CSurfacePainter&) = delete;
    ~CSurfacePainter();

    // The painter over image's pixels (detached first, as any writer detaches them), aliased,
    // with the transform and clip the caller last gave it (clipped only through ClipTo, which
    // keeps track of the clip). The image must stay alive and unchanged in shape while the
    // painter is used.
    QPainter& Open(QImage* image);
    // Ends the painter, so nothing refers to the pixels any more.
    void Close();
    // Clips the painter to r, or to region. The rectangle the painter already clips to is not
    // set again, because every new clip makes the painter set up its pen and brush again.
    void ClipTo(const QRect& r);
    void ClipTo(const QRegion& region);
    // A solid pen with these properties. It stays the same object while they stay the same,
    // because the painter skips setting up a pen it was last given.
    const QPen& Pen(QRgb color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join);

private:
    QImage m_view;
    QPainter m_painter;
    // The pen last asked for, and what it was made of.
    struct PenKey {
        QRgb color;
        double width;
        Qt::PenCapStyle cap;
        Qt::PenJoinStyle join;
        bool operator==(const PenKey&) const = default;
    };
    QPen m_pen;
    std::optional<PenKey> m_penKey;
    // The rectangle the painter clips to, when it clips to one.
    std::optional<QRect> m_clipRect;
};

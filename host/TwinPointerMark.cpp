/*
 * Draws a red, white-edged arrow as a child widget that stays hidden until MoveTo first places it.
 */
#include "host/TwinPointerMark.h"

#include <QPainter>
#include <QPolygon>

namespace {

// An arrow 12 by 19 pixels with its tip at the top-left corner.
constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 19;

} // namespace

CTwinPointerMark::CTwinPointerMark(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kArrowWidth, kArrowHeight);
    // Without this, showing the parent window would show the mark too.
    hide();
}

void CTwinPointerMark::MoveTo(const QPoint& point) {
    move(point);
    raise();
    show();
}

void CTwinPointerMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPolygon arrow;
    // The largest coordinates, 11 and 18, just fit the 12 by 19 widget.
    arrow << QPoint(0, 0) << QPoint(0, 15) << QPoint(4, 11) << QPoint(7, 18) << QPoint(9, 17)
          << QPoint(6, 10) << QPoint(11, 10);
    painter.setPen(Qt::white);
    painter.setBrush(QColor(0xC0, 0, 0));
    painter.drawPolygon(arrow);
}

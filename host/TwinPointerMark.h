// CTwinPointerMark: the peer's pointer as the twin host shows it. Both sides of the twin host
// share one display and one system pointer, so a side that follows the peer's pointer must not
// move the system pointer (it would pull the pointer of the person working on the other side
// into whatever that person is drawing). Each side shows the followed pointer on its own page
// instead, as a second display would: an arrow in the window, which lets every mouse event
// through to the window under it.
#pragma once

#include <QWidget>

class CTwinPointerMark : public QWidget {
public:
    // A hidden mark inside the window it points into, which owns it.
    explicit CTwinPointerMark(QWidget* window);

    // Shows the arrow with its tip at a point of the window, above the window's children.
    void MoveTo(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
};

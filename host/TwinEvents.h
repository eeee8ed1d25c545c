// Input events of the twin host's scripts, delivered as the window system delivers a person's.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace twin {

// An event as the window system delivers it: spontaneous, through the application, so that
// what the receiver leaves goes on to its parents.
inline void Deliver(QWidget* receiver, QEvent* event) {
    QSpontaneKeyEvent::setSpontaneous(event);
    QCoreApplication::instance()->notify(receiver, event);
}

// A left click (press and release) at a point of a window.
inline void Click(QWidget* window, const QPoint& point) {
    const QPointF local(point);
    QMouseEvent press(QEvent::MouseButtonPress, local, window->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    Deliver(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, window->mapToGlobal(local),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    Deliver(window, &release);
}

} // namespace twin

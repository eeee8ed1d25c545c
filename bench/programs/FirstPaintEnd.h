// The end point of the start-up benchmarks, shared by every program they start: the program
// ends once its first paint is done. The end is queued from the paint event, so the rest of the
// paint (the window's children, the copy to the screen) runs before it. On the way it calls
// vzx_first_paint_done, where bench/startup-callgrind.sh stops counting, so what a program does
// after its first paint (closing its windows, its exit) is not counted.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

extern "C" [[gnu::noinline]] inline void vzx_first_paint_done() {
    // Keeps the empty call from being folded away: callgrind needs a real call to stop at.
    asm volatile("");
}

inline void EndAfterThisPaint() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            vzx_first_paint_done();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

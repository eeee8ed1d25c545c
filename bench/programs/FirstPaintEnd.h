// The end point of the start-up benchmarks, shared by every program they start: the program
// ends once its first paint is done. The end is queued from the paint event, so the rest of the
// paint (the window's children, the copy to the screen) runs before it. On the way it calls
// vzx_first_paint_done, where bench/startup-callgrind.sh stops counting, so what a program does
// after its first paint (closing its windows, its exit) is not counted. For the same reason the
// processor time the process has used by then (user and system, every thread) is written to the
// file that VZX_FIRST_PAINT_TIME names, when it is set, for bench_StartUp to read.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

extern "C" [[gnu::noinline]] inline void vzx_first_paint_done() {
    // Keeps the empty call from being folded away: callgrind needs a real call to stop at.
    asm volatile("");
}

inline void WriteFirstPaintTime() {
    const char* path = std::getenv("VZX_FIRST_PAINT_TIME");
    rusage used{};
    if (!path || getrusage(RUSAGE_SELF, &used) != 0)
        return;
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%.6f\n", seconds(used.ru_utime) + seconds(used.ru_stime));
        std::fclose(file);
    }
}

inline void EndAfterThisPaint() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            vzx_first_paint_done();
            WriteFirstPaintTime();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

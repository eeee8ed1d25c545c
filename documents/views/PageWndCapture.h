// The nested event loop of the pen's and the eraser's capture (internal to the page window):
// the window's mouse moves go to its move handler and the left button's release ends it.
#pragma once

#include "documents/views/PageWnd.h"

#include <QEventLoop>

#include <functional>

struct CPageWnd::CCaptureLoop {
    QEventLoop loop;
    std::function<void(const CPoint&)> onMove;
    bool ended = false;

    void Move(const CPoint& point) {
        if (!ended && onMove)
            onMove(point);
    }
    void End() {
        ended = true;
        loop.quit();
    }
};

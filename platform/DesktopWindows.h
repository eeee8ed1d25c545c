// CDesktopWindows: the desktop's top-level windows, as the window capture sees them. On an X11
// desktop they are the window manager's client list (EWMH, read through xcb), topmost first;
// on any other platform (the headless one of the tests) they are this program's own top-level
// widgets. A window is named by an opaque id that stays valid only while the window exists:
// every call checks it again and fails cleanly for a window that has gone.
#pragma once

#include "platform/Rect.h"
#include "platform/String.h"

#include <QImage>

#include <memory>
#include <vector>

struct CDesktopWindow {
    quintptr id = 0;
    CString title;
    // Shown, or minimised (a window the user can bring back).
    bool shownOrMinimised = false;
    int clientWidth = 0;
    int clientHeight = 0;
    // The desktop's own background window (EWMH type "desktop").
    bool desktop = false;
};

class CDesktopWindows {
public:
    virtual ~CDesktopWindows() = default;

    // The desktop of the running application's platform.
    static CDesktopWindows& Get();

    // Every top-level window, topmost first; windows without a title included.
    virtual std::vector<CDesktopWindow> List() = 0;
    // Restores a hidden or minimised window, keeps it above the others and moves it to the
    // screen's top-left corner with its size unchanged. FALSE when the window is gone.
    virtual bool BringToCorner(quintptr id) = 0;
    // The window's outer rectangle in screen pixels (empty when it is gone).
    virtual CRect GetWindowRect(quintptr id) = 0;
    // The window's pixels over its whole outer rectangle; a null image when it cannot be read.
    virtual QImage Grab(quintptr id) = 0;
    // Puts the window below every other one, neither moving nor resizing it.
    virtual void SendToBottom(quintptr id) = 0;
};

#include "RealDisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace vzxtest {

namespace {

// How long the event queue must stay empty before what the server sent counts as handled.
constexpr int kQuietMilliseconds = 40;

} // namespace

RealDisplay::RealDisplay() : m_pDisplay(XOpenDisplay(nullptr)) {}

RealDisplay::~RealDisplay() {
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

QString RealDisplay::Unavailable() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("no X server: these tests drive the program through a real one "
                              "(run them with scripts/with-xvfb.sh; Xvfb comes with "
                              "scripts/install-deps.sh)");
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return QStringLiteral("the X server named by DISPLAY does not answer");
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    const bool xtest = XTestQueryExtension(display, &event, &error, &major, &minor);
    XCloseDisplay(display);
    return xtest ? QString() : QStringLiteral("the X server has no XTEST extension");
}

bool RealDisplay::WaitForWindowManager(int milliseconds) const {
    const Atom check = XInternAtom(m_pDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status =
            XGetWindowProperty(m_pDisplay, DefaultRootWindow(m_pDisplay), check, 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data);
        if (data)
            XFree(data);
        if (status == Success && count == 1)
            return true;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}

void RealDisplay::Flush() const {
    XSync(m_pDisplay, False);
}

void RealDisplay::MoveTo(const QPoint& global) {
    XTestFakeMotionEvent(m_pDisplay, DefaultScreen(m_pDisplay), global.x(), global.y(),
                         CurrentTime);
    Flush();
}

void RealDisplay::Press(int button) {
    XTestFakeButtonEvent(m_pDisplay, static_cast<unsigned>(button), True, CurrentTime);
    Flush();
}

void RealDisplay::Release(int button) {
    XTestFakeButtonEvent(m_pDisplay, static_cast<unsigned>(button), False, CurrentTime);
    Flush();
}

void RealDisplay::Click(const QPoint& global, int button) {
    MoveTo(global);
    Settle();
    Press(button);
    Release(button);
}

void RealDisplay::KeyCode(unsigned code, bool down) {
    XTestFakeKeyEvent(m_pDisplay, code, down ? True : False, CurrentTime);
}

void RealDisplay::Key(const char* name, bool control, bool shift) {
    const unsigned code = XKeysymToKeycode(m_pDisplay, XStringToKeysym(name));
    const unsigned controlCode = XKeysymToKeycode(m_pDisplay, XK_Control_L);
    const unsigned shiftCode = XKeysymToKeycode(m_pDisplay, XK_Shift_L);
    if (control)
        KeyCode(controlCode, true);
    if (shift)
        KeyCode(shiftCode, true);
    KeyCode(code, true);
    KeyCode(code, false);
    if (shift)
        KeyCode(shiftCode, false);
    if (control)
        KeyCode(controlCode, false);
    Flush();
}

void RealDisplay::Type(const QString& text) {
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ')) {
            Key("space");
            continue;
        }
        const char name[2] = {static_cast<char>(ch.toLower().toLatin1()), 0};
        Key(name, false, ch.isUpper());
    }
}

QImage RealDisplay::Grab(const QRect& global) const {
    XImage* image = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), global.x(), global.y(),
                              static_cast<unsigned>(global.width()),
                              static_cast<unsigned>(global.height()), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage picture(global.size(), QImage::Format_RGB32);
    for (int y = 0; y < global.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < global.width(); ++x)
            row[x] = 0xFF000000u | static_cast<QRgb>(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return picture;
}

void Settle() {
    QGuiApplication::sync();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < kQuietMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents))
            quiet.restart();
    }
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void PlaySteps(const std::vector<std::function<void()>>& steps, int intervalMilliseconds) {
    QEventLoop done;
    QTimer timer;
    size_t next = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next == steps.size()) {
            timer.stop();
            done.quit();
            return;
        }
        // The step may not return before the last one ran (a press that holds the mouse).
        steps[next++]();
    });
    timer.start(intervalMilliseconds);
    done.exec();
}

} // namespace vzxtest

#include "RealDisplay.h"

#include <QAbstractEventDispatcher>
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

// Xlib's event type macros would replace the names of Qt's event types.
#undef KeyPress
#undef KeyRelease

#include <algorithm>
#include <memory>

namespace vzxtest {

namespace {

// How long the program gets to handle what followed from the input that reached it.
constexpr int kQuietMilliseconds = 40;
// The longest a wait for a condition sleeps before it looks again.
constexpr int kPollMilliseconds = 10;
// The longest an input event given may take to reach the program (through the window manager,
// which sees a click first and lets it through when it gets to it).
constexpr int kInputMilliseconds = 5000;
// The wheel's buttons, whose press Qt reports as one wheel event and whose release as nothing.
constexpr int kFirstWheelButton = 4;
constexpr int kLastWheelButton = 7;

// The button, wheel and key events given through the server, and those that reached a window
// of the program. A window manager that passes clicks on asynchronously (openbox grabs a
// click to raise and focus the window, then replays it) can delay a click past any quiet
// time, so waiting counts them in.
int g_nGiven = 0;
int g_nArrived = 0;

class InputCounter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Each event reaches its window first; the widgets it goes on to are not counted.
            if (receiver->isWindowType() && event->spontaneous())
                ++g_nArrived;
            break;
        case QEvent::InputMethod:
            // A composed text goes to the keyboard's widget alone, in place of the key presses
            // the input method took.
            if (receiver == QGuiApplication::focusObject())
                ++g_nArrived;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

RealDisplay::RealDisplay()
    : m_pDisplay(XOpenDisplay(nullptr)), m_pCounter(std::make_unique<InputCounter>()) {
    g_nGiven = 0;
    g_nArrived = 0;
    QCoreApplication::instance()->installEventFilter(m_pCounter.get());
}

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

namespace {

// A window's title, or its first titled child's (a window manager's frame holds the client).
QString TitleOf(Display* display, Window window, int depth = 0) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const QString title = QString::fromUtf8(name);
        XFree(name);
        return title;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    QString title;
    if (depth < 2 && XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && title.isEmpty(); ++i)
            title = TitleOf(display, children[i], depth + 1);
    }
    if (children)
        XFree(children);
    return title;
}

} // namespace

QString RealDisplay::Stacking() const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    QString text;
    if (!XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &children, &count))
        return text;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_pDisplay, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        text += QStringLiteral("\n  0x%1 %2x%3+%4+%5 %6")
                    .arg(children[i], 0, 16)
                    .arg(attributes.width)
                    .arg(attributes.height)
                    .arg(attributes.x)
                    .arg(attributes.y)
                    .arg(TitleOf(m_pDisplay, children[i]));
    }
    if (children)
        XFree(children);
    return text;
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
    ++g_nGiven;
    Flush();
}

void RealDisplay::Release(int button) {
    XTestFakeButtonEvent(m_pDisplay, static_cast<unsigned>(button), False, CurrentTime);
    if (button < kFirstWheelButton || button > kLastWheelButton)
        ++g_nGiven;
    Flush();
}

void RealDisplay::Click(const QPoint& global, int button) {
    MoveTo(global);
    Settle();
    Press(button);
    Release(button);
}

void RealDisplay::DoubleClick(int button) {
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(m_pDisplay, static_cast<unsigned>(button), True, CurrentTime);
        XTestFakeButtonEvent(m_pDisplay, static_cast<unsigned>(button), False, CurrentTime);
        g_nGiven += 2;
    }
    Flush();
}

void RealDisplay::KeyCode(unsigned code, bool down) {
    XTestFakeKeyEvent(m_pDisplay, code, down ? True : False, CurrentTime);
    ++g_nGiven;
}

unsigned RealDisplay::MapSpareKey(unsigned long keysym) {
    int first = 0;
    int last = 0;
    XDisplayKeycodes(m_pDisplay, &first, &last);
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(m_pDisplay, static_cast<::KeyCode>(first), last - first + 1, &perCode);
    unsigned spare = 0;
    for (int code = last; map && code >= first && !spare; --code) {
        const KeySym* syms = map + (code - first) * perCode;
        if (std::all_of(syms, syms + perCode, [](KeySym sym) { return sym == NoSymbol; }))
            spare = static_cast<unsigned>(code);
    }
    XFree(map);
    if (spare) {
        KeySym sym = keysym;
        XChangeKeyboardMapping(m_pDisplay, static_cast<int>(spare), 1, &sym, 1);
        XSync(m_pDisplay, False);
    }
    return spare;
}

void RealDisplay::Key(const char* name, bool control, bool shift) {
    const KeySym keysym = XStringToKeysym(name);
    unsigned code = XKeysymToKeycode(m_pDisplay, keysym);
    if (!code && keysym != NoSymbol)
        code = MapSpareKey(keysym);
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

void RealDisplay::Compose(const char* deadKey, const char* letter) {
    Key(deadKey);
    Key(letter);
    --g_nGiven;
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

namespace {

// Handles the events that have come, or sleeps until one comes or the time has passed: waiting
// costs no CPU.
void HandleOrSleep(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(milliseconds);
    QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents |
                                                                   QEventLoop::WaitForMoreEvents);
}

} // namespace

// A fixed time rather than "until nothing comes": timers (a dialog answer's polling, the
// bars' refresh) would keep it from ever ending.
void Settle() {
    QGuiApplication::sync();
    if (!WaitUntil([] { return g_nArrived >= g_nGiven; }, kInputMilliseconds))
        g_nArrived = g_nGiven; // lost (no window took it): the test's checks will say so
    QEventLoop loop;
    QTimer::singleShot(kQuietMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QGuiApplication::sync();
        HandleOrSleep(kPollMilliseconds);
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

// The X server the test process's Qt runs on (scripts/with-xvfb.sh starts one for the test),
// seen through a connection of the test's own: input as a person gives it, through the XTEST
// extension (the server moves its pointer, grabs it for a pressed button, sends keys to the
// window that has the focus), and pictures of the screen through XGetImage.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct _XDisplay;

namespace vzxtest {

class RealDisplay {
public:
    RealDisplay();
    ~RealDisplay();
    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

    // Why input cannot be given here (no X server, no XTEST), or an empty text.
    static QString Unavailable();
    // TRUE once a window manager runs on the screen (it sets the focus and stacks windows).
    bool WaitForWindowManager(int milliseconds) const;

    void MoveTo(const QPoint& global);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(const QPoint& global, int button = 1);
    // Two clicks where the pointer is, handed to the server together: it gives them times
    // within the double-click interval however long this process waits between calls.
    void DoubleClick(int button = 1);
    // A key by its X name ("Tab", "Return", "a"...), with Control and Shift held if asked. A
    // key the keyboard map lacks ("dead_acute") is first given a spare key code, as a layout
    // with that key would have it.
    void Key(const char* name, bool control = false, bool shift = false);
    // A dead key and a letter, which the keyboard's input method composes: it takes both
    // presses and gives the composed letter as an input method's text.
    void Compose(const char* deadKey, const char* letter);
    // ASCII letters, digits and spaces, each a key pressed and released.
    void Type(const QString& text);
    // What the screen shows in a rectangle of global coordinates.
    QImage Grab(const QRect& global) const;
    // The server's top-level windows from the bottom up, with their places, whether they are
    // mapped and their titles: what a failed click was given to.
    QString Stacking() const;

private:
    void KeyCode(unsigned code, bool down);
    unsigned MapSpareKey(unsigned long keysym);
    void Flush() const;

    _XDisplay* m_pDisplay;
    // Counts the input events that reach the program, for Settle.
    std::unique_ptr<QObject> m_pCounter;
};

// Lets everything the server has sent so far arrive and be handled: a round trip on Qt's own
// connection, a wait for every button and key given to reach a window, then a moment's event
// handling for what follows from them.
void Settle();
// Handles events until the condition holds; FALSE when it still fails after the time.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
// Runs the steps one after another, the given time apart, from a timer: a step may start a
// nested loop (the pen holds the mouse from its press to its release) while the later steps
// still come, as a person's hand goes on moving.
void PlaySteps(const std::vector<std::function<void()>>& steps, int intervalMilliseconds);

} // namespace vzxtest

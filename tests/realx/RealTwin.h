// The twin host's window on a real X server, driven as a person drives it: the pointer moves
// and the buttons and keys are pressed through the server, so the window manager, the focus,
// the pointer grabs and the stacking of windows all take part.
#pragma once

#include "RealDisplay.h"

#include "host/TwinRelay.h"
#include "host/TwinWindow.h"
#include "platform/Types.h"

#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class CIkoMain;
class CPageWnd;
class CVornaZxCtrl;
class QWidget;

namespace vzxtest {

// Acts on the next popup or modal dialog once the server shows it. It waits on a timer, which
// also runs inside the dialog's own loop, so the statement that opens the dialog can be given
// as usual. A dialog still open after the time is closed, so that a test fails instead of
// hanging.
class DialogAnswer : public QObject {
public:
    explicit DialogAnswer(std::function<void(QWidget*)> act, int milliseconds = 10000);
    bool Answered() const { return m_bAnswered; }

private:
    void Poll();

    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
    int m_nLeft;
    bool m_bAnswered = false;
};

class RealTwin : public ::testing::Test {
protected:
    using Side = CTwinRelay::Side;
    static constexpr Side kLeft = CTwinRelay::left;
    static constexpr Side kRight = CTwinRelay::right;

    void SetUp() override;
    void TearDown() override;

    CVornaZxCtrl* Ctrl(Side side) const;
    CIkoMain* Frame(Side side) const;
    CPageWnd* Page(Side side) const;
    RealDisplay& Display() { return *m_pDisplay; }
    CTwinWindow& Window() { return *m_pWindow; }

    // A point of a side's page window on the screen.
    QPoint OnPage(Side side, int x, int y) const;
    // The widget of a button of the side's main toolbar or pen panel.
    QWidget* Button(Side side, UINT id) const;
    // A click on the main part of a toolbar button (the middle of its left part).
    void ClickButton(Side side, UINT id);
    // Waits until a button can be clicked: shown and enabled.
    bool WaitUntilUsable(QWidget* button);
    // A button's state and the screen's windows, for a click that cannot be given.
    QString Describe(QWidget* button) const;
    // Where a window is on the screen with its window manager's frame, as the native window
    // knows it (QWidget keeps the frame from its first reading, which may be the window
    // manager's frame while it is still being made).
    static QRect ScreenPlace(const QWidget* window);
    // A click on the drop-down part of a split button.
    void ClickArrow(Side side, UINT id);
    // A left-button drag on a side's page, in steps, as a hand moves the mouse.
    void DragOnPage(Side side, const QPoint& from, const QPoint& to);
    // The holder's page made several screens long, as a person would: the paragraph typed,
    // then doubled six times by select all, copy and paste; the caret back at the start.
    void FillLongPage(const QString& paragraph);
    // Waits until what was given has been handled and the relay has carried everything.
    void Settle();
    // With VZX_REALX_PICTURES naming a folder, saves what the screen shows of the twin window
    // (or of a rectangle of global coordinates) there as NAME.png, for a person to look at.
    void SavePicture(const QString& name, const QRect& global = QRect());
    // Both sides' current documents have the same stored form.
    ::testing::AssertionResult BothSidesAlike() const;

private:
    std::unique_ptr<RealDisplay> m_pDisplay;
    std::unique_ptr<CTwinWindow> m_pWindow;
};

} // namespace vzxtest

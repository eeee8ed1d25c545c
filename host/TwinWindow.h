// CTwinWindow: the twin host's window: the left and right sides of a conversation, each a
// control of 710 x 500 pixels, joined by the relay, with a button that passes the operating
// right to the other side. The two sides share one display as if each had its own: a side
// that follows the peer's pointer shows it on its own page instead of moving the system
// pointer, and a side's full screen covers its half of this window.
#pragma once

#include "host/TwinPointerMark.h"
#include "host/TwinRelay.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

class CTwinWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlWidth = 710;
    static constexpr int kControlHeight = 500;

    CTwinWindow();
    ~CTwinWindow() override;

    // The interactive host's start-up: the module set up, both controls created, the window
    // shown and the operating right given to the left side. Null when a control cannot be
    // created.
    static std::unique_ptr<CTwinWindow> Open();

    CVornaZxCtrl* Ctrl(CTwinRelay::Side side) const { return m_ctrls[side]; }
    CTwinRelay* Relay() const { return m_pRelay; }
    // Creates both controls' pages; false when one cannot be created.
    bool CreateControls();
    void UpdateStatus();
    // The screen area a side's full screen covers: its half of this window.
    QRect ScreenArea(CTwinRelay::Side side) const;
    // The peer's pointer that a side follows, shown on that side only; null before the first.
    CTwinPointerMark* PointerMark(CTwinRelay::Side side) const { return m_marks[side]; }

private:
    void ShowPeerPointer(CTwinRelay::Side side, QWidget* window, const QPoint& point);

    CVornaZxCtrl* m_ctrls[2] = {nullptr, nullptr};
    CTwinRelay* m_pRelay = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pPass = nullptr;
    QPointer<CTwinPointerMark> m_marks[2];
};

// CTwinWindow: the twin host's window: the left and right sides of a conversation, each a
// control of 710 x 500 pixels, joined by the relay, with a button that passes the operating
// right to the other side.
#pragma once

#include "host/TwinRelay.h"

#include <QWidget>

class QLabel;
class QPushButton;

class CTwinWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlWidth = 710;
    static constexpr int kControlHeight = 500;

    CTwinWindow();
    ~CTwinWindow() override;

    CVornaZxCtrl* Ctrl(CTwinRelay::Side side) const { return m_ctrls[side]; }
    CTwinRelay* Relay() const { return m_pRelay; }
    // Creates both controls' pages; false when one cannot be created.
    bool CreateControls();
    void UpdateStatus();

private:
    CVornaZxCtrl* m_ctrls[2] = {nullptr, nullptr};
    CTwinRelay* m_pRelay = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pPass = nullptr;
};

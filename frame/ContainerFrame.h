// CContainerFrame: the window inside the control that holds every inner frame and shows only
// the current one, each sized to its client area. In full screen it becomes a top-level
// window of its own.
#pragma once

#include "platform/Size.h"

#include <QWidget>

class CVornaZxCtrl;

class CContainerFrame : public QWidget {
    Q_OBJECT
public:
    explicit CContainerFrame(QWidget* parent = nullptr);

    void SetOwnerCtrl(CVornaZxCtrl* ctrl) { m_pOwnerCtrl = ctrl; }
    CVornaZxCtrl* GetOwnerCtrl() const { return m_pOwnerCtrl; }
    // The area the pages fill: the whole window, less the caption at its top while it has one.
    CSize GetClientSize() const;
    // That area in the window's coordinates: every page is placed on it.
    QRect GetClientArea() const;
    // The caption strip of the full-screen window; it shows the window title.
    void SetCaption(bool shown);
    bool HasCaption() const { return m_bCaption; }

    // Hides every page, sizes it to the client area and shows the current one.
    void OnSize();
    // A click on the full-screen window's caption: the side with the operating right ends
    // full screen on both sides; the other side ignores it.
    void OnNcLButtonDown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int CaptionHeight() const { return m_bCaption ? kCaptionHeight : 0; }

    static constexpr int kCaptionHeight = 24;
    CVornaZxCtrl* m_pOwnerCtrl = nullptr;
    bool m_bCaption = false;
};

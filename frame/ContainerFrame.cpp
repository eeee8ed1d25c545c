/*
 * Keeps the owner control's frames stacked on one area and shows the active one. A resize and a
 * change of the caption both lead to OnSize, which does nothing until the owner control is set and
 * has a frame list. The caption strip is painted here, and a left click on it can toggle the
 * control's full screen.
 */
#include "frame/ContainerFrame.h"

#include "control/VornaZxCtrl.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"

#include <QMouseEvent>
#include <QPainter>

CContainerFrame::CContainerFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

CSize CContainerFrame::GetClientSize() const {
    return CSize(width(), height() - CaptionHeight());
}

QRect CContainerFrame::GetClientArea() const {
    const CSize client = GetClientSize();
    return QRect(0, CaptionHeight(), client.cx, client.cy);
}

// The caption changes the client area without a resize event, so the frames are laid out again
// here. In a window of 800 by 600, showing it leaves 800 by 576 starting at y = 24.
void CContainerFrame::SetCaption(bool shown) {
    m_bCaption = shown;
    OnSize();
    update();
}

void CContainerFrame::OnSize() {
    if (!m_pOwnerCtrl || !m_pOwnerCtrl->GetFrameList())
        return;
    const CFrameList* list = m_pOwnerCtrl->GetFrameList();
    for (int i = 0; i < list->GetCount(); ++i) {
        CIkoMain* frame = list->GetAt(i);
        // Frames that stay hidden are sized too, so they already fit when one of them becomes the
        // active frame.
        frame->ShowFrame(SW_HIDE);
        frame->setGeometry(GetClientArea());
    }
    if (CIkoMain* current = m_pOwnerCtrl->GetActiveFrame())
        current->ShowFrame(SW_SHOW);
}

void CContainerFrame::OnNcLButtonDown() {
    if (m_pOwnerCtrl && m_pOwnerCtrl->GetEnableMode())
        m_pOwnerCtrl->ToggleFullScreen();
}

void CContainerFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize();
}

void CContainerFrame::paintEvent(QPaintEvent*) {
    if (!m_bCaption)
        return;
    QPainter painter(this);
    const QRect strip(0, 0, width(), kCaptionHeight);
    painter.fillRect(strip, QColor(0xBB, 0xD0, 0xEE));
    painter.setPen(Qt::black);
    painter.drawText(strip.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
}

void CContainerFrame::mousePressEvent(QMouseEvent* event) {
    if (m_bCaption && event->button() == Qt::LeftButton && event->position().y() < kCaptionHeight) {
        OnNcLButtonDown();
        return;
    }
    QWidget::mousePressEvent(event);
}

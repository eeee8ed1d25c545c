// The operating right, the handshake it starts, and the shared full screen.
#include "control/VornaZxCtrl.h"

#include "control/VornaZxModule.h"

#include "documents/document/WordDoc.h"
#include "documents/views/PageWnd.h"
#include "frame/ContainerFrame.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "protocol/CmdFullScreen.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CommandQueue.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

BOOL CVornaZxCtrl::SetEnable(long bEnable) {
    const BOOL value = bEnable ? TRUE : FALSE;
    if (value == m_bEnableMode)
        return TRUE;
    QPointer<CVornaZxCtrl> alive(this);
    if (!WaitForFrame() || !alive)
        return FALSE;
    m_bEnableMode = value;
    ForgetPeerPointer();
    if (value) {
        m_dwGrantTick = CCmdHandshake::NextGrantTick(m_dwGrantTick);
        m_eHandover = m_bPeerAnswers ? Handover::awaitingAnswer : Handover::done;
        if (m_eHandover == Handover::awaitingAnswer)
            m_handoverTimer.start();
        // Queued whatever the hand-over's state: it is what the peer answers.
        m_pQueue->Append(new CCmdHandshake(GetScreenAreaSize(), m_dwGrantTick));
        emit Message();
        return TRUE;
    }
    m_eHandover = Handover::done;
    m_handoverTimer.stop();
    CancelDragTrack();
    for (int i = 0; i < m_pFrameList->GetCount(); ++i) {
        CIkoMain* frame = m_pFrameList->GetAt(i);
        frame->HideResourceDir();
        frame->HidePenPanel();
    }
    // The peer's grant that came while this side still held the right is answered now, after
    // everything this side did with it.
    if (m_bAnswerDue) {
        m_bAnswerDue = false;
        AnswerHandshake(m_dwPeerGrantTick);
    }
    return TRUE;
}

void CVornaZxCtrl::OnPeerHandshake(const CCmdHandshake& handshake) {
    m_bPeerAnswers = true;
    if (handshake.IsAnswer()) {
        if (!m_bEnableMode)
            return;
        ReportPeerVersion(handshake.m_strVersion);
        if (handshake.m_bEndsHandover && m_eHandover == Handover::answerArrived) {
            m_eHandover = Handover::done;
            // The peer's pointer came up to its answer.
            ForgetPeerPointer();
            Activate();
        }
        return;
    }
    // The peer was granted the right. A side that still holds it (the host has not taken it
    // yet) answers once it lets it go: the answer must come after all it did with the right.
    if (m_bEnableMode) {
        ReportPeerVersion(handshake.m_strVersion);
        m_dwPeerGrantTick = handshake.GetTick();
        m_bAnswerDue = true;
        return;
    }
    AnswerHandshake(handshake.GetTick());
}

// The answer bypasses the operating right: this side does not hold it.
void CVornaZxCtrl::AnswerHandshake(DWORD grantTick) {
    m_pQueue->Append(new CCmdHandshake(GetScreenAreaSize(), CCmdHandshake::AnswerTo(grantTick)));
    FireMessageAndActivate();
}

void CVornaZxCtrl::ReportPeerVersion(const CString& version) {
    const CString own = GetVersionString();
    if (version == own || m_bVersionReported)
        return;
    m_bVersionReported = true;
    ShowMessage(CCmdHandshake::MismatchText(own, version));
    Activate();
}

void CVornaZxCtrl::OnHandoverTimeout() {
    if (!m_bEnableMode || m_eHandover != Handover::awaitingAnswer)
        return;
    m_eHandover = Handover::done;
    ForgetPeerPointer();
    ShowMessage(u"对方没有回应操作权的交接：现在由您操作，对方此后发来的改动不再接收。");
    Activate();
}

void CVornaZxCtrl::RequestControlSwitch() {
    emit Disabled();
    Activate();
}

CSize CVornaZxCtrl::ClampScreenSize(int peerWidth, int peerHeight) {
    const CSize own = GetScreenAreaSize();
    m_cxFullScreen = std::min<int>(peerWidth, own.cx);
    m_cyFullScreen = std::min<int>(peerHeight, own.cy);
    return CSize(m_cxFullScreen, m_cyFullScreen);
}

void CVornaZxCtrl::ToggleFullScreen() {
    if (m_bFullScreen) {
        SendCommand(new CCmdFullScreenOff);
        LeaveFullScreen();
    } else {
        SendCommand(new CCmdFullScreenOn);
        EnterFullScreen();
    }
}

int CVornaZxCtrl::SwitchToFullScreen() {
    if (m_bFullScreen)
        return 0;
    ToggleFullScreen();
    return 1;
}

void CVornaZxCtrl::MovePointer(QWidget* window, const QPoint& point) {
    if (m_movePointer)
        m_movePointer(window, point);
    else
        QCursor::setPos(window->mapToGlobal(point));
}

void CVornaZxCtrl::ForgetPeerPointer() {
    if (m_hidePointer)
        m_hidePointer();
    CPageWnd* wnd = GetActivePageWnd();
    if (wnd && !wnd->GetPointerMark().IsRectEmpty())
        wnd->ShowPointerMark(CRect());
}

QRect CVornaZxCtrl::GetScreenArea() const {
    if (m_screenArea)
        return m_screenArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

CSize CVornaZxCtrl::GetScreenAreaSize() const {
    const QRect area = GetScreenArea();
    return CSize(area.width(), area.height());
}

// The container becomes a top-level window on top of the others, centred in the screen area
// and sized to the size both sides share (never larger than the area). There is no portable
// way to hide a desktop's task bar, so it stays. A tooltip of the bars would stay behind at
// its old place, so it goes.
void CVornaZxCtrl::EnterFullScreen() {
    if (!m_pContainerFrame || m_bFullScreen)
        return;
    m_bFullScreen = 1;
    QToolTip::hideText();
    const QRect area = GetScreenArea();
    const int cx = std::min(m_cxFullScreen > 0 ? m_cxFullScreen : area.width(), area.width());
    const int cy = std::min(m_cyFullScreen > 0 ? m_cyFullScreen : area.height(), area.height());
    m_pContainerFrame->setParent(nullptr,
                                 Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_pContainerFrame->SetCaption(true);
    m_pContainerFrame->setGeometry(area.left() + (area.width() - cx) / 2,
                                   area.top() + (area.height() - cy) / 2, cx, cy);
    m_pContainerFrame->show();
    m_pContainerFrame->raise();
    KeepPenPanelsAbove();
    UpdateFullScreenTitle();
    update();
    Activate();
}

void CVornaZxCtrl::LeaveFullScreen() {
    if (!m_pContainerFrame || !m_bFullScreen)
        return;
    m_bFullScreen = 0;
    QToolTip::hideText();
    // A web page's browser engine draws through OpenGL. When its page first comes back from
    // full screen, Qt makes the host's window anew with a surface of that kind, and the window
    // manager would place the new window as it places any new one: it keeps its place.
    window()->setAttribute(Qt::WA_Moved);
    m_pContainerFrame->setParent(this, Qt::Widget);
    m_pContainerFrame->SetCaption(false);
    m_pContainerFrame->setGeometry(rect());
    m_pContainerFrame->show();
    m_pContainerFrame->raise();
    KeepPenPanelsAbove();
    update();
    Activate();
}

void CVornaZxCtrl::KeepPenPanelsAbove() {
    for (int i = 0; i < m_pFrameList->GetCount(); ++i)
        m_pFrameList->GetAt(i)->KeepPenPanelAbove();
}

void CVornaZxCtrl::UpdateFullScreenTitle() {
    if (!m_bFullScreen || !m_pContainerFrame)
        return;
    CString title(u"Vorna远程电子白板 -- ");
    if (CIkoMain* frame = GetActiveFrame(); frame && frame->GetDocument()) {
        CIkoDoc* document = frame->GetDocument();
        title += document->GetName();
        if (document->IsWordDoc() && document->IsModified())
            title += u"*";
    }
    m_pContainerFrame->setWindowTitle(title.ToQString());
    m_pContainerFrame->update();
}

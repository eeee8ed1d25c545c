#include "frame/IkoMain.h"

#include "control/VornaZxCtrl.h"
#include "documents/IkoDoc.h"
#include "documents/PageSet.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace {
const auto kFrameCommandEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CFrameCommandEvent : public QEvent {
public:
    explicit CFrameCommandEvent(UINT id) : QEvent(kFrameCommandEvent), m_nId(id) {}
    UINT m_nId;
};
} // namespace

CIkoMain::CIkoMain() {
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
}

CIkoMain::~CIkoMain() {
    KillRefreshTimer();
    delete m_pDocument;
    m_pDocument = nullptr;
}

void CIkoMain::SetDocument(CIkoDoc* document) {
    if (m_pDocument != document)
        delete m_pDocument;
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->SetMainFrame(this);
}

BOOL CIkoMain::LoadFrame(UINT resourceId, QWidget* parent) {
    if (resourceId != kResourceId)
        return FALSE;
    setParent(parent);
    setObjectName(QStringLiteral("IkoMain%1").arg(resourceId));
    return OnCreate() == 0 ? TRUE : FALSE;
}

int CIkoMain::OnCreate() {
    SetRefreshTimer();
    return 0;
}

void CIkoMain::OnDestroy() {
    KillRefreshTimer();
}

CPageSet* CIkoMain::GetActivePageSet() const {
    return m_pDocument ? m_pDocument->GetPageSet() : nullptr;
}

CPageAttributes* CIkoMain::GetPageAttributes() const {
    CPageSet* pageSet = GetActivePageSet();
    return pageSet ? pageSet->GetPageAttributes() : nullptr;
}

BOOL CIkoMain::IsControlEnabled() const {
    return m_pOwnerCtrl ? m_pOwnerCtrl->GetEnableMode() : FALSE;
}

int CIkoMain::GetShowDimensions() const {
    return m_pOwnerCtrl ? m_pOwnerCtrl->m_bShowDimensions : 1;
}

void CIkoMain::ReactivateControl() {
    if (m_pOwnerCtrl && m_pOwnerCtrl->GetEnableMode())
        m_pOwnerCtrl->Activate();
}

void CIkoMain::ShowFrame(int nCmdShow) {
    setVisible(nCmdShow != SW_HIDE);
}

void CIkoMain::PostCommand(UINT id) {
    QCoreApplication::postEvent(this, new CFrameCommandEvent(id));
}

BOOL CIkoMain::OnCommand(UINT id) {
    emit CommandRouted(id);
    return TRUE;
}

bool CIkoMain::event(QEvent* event) {
    if (event->type() == kFrameCommandEvent) {
        OnCommand(static_cast<CFrameCommandEvent*>(event)->m_nId);
        return true;
    }
    return QWidget::event(event);
}

void CIkoMain::SetRefreshTimer() {
    KillRefreshTimer();
    m_nTimer = startTimer(kRefreshMilliseconds);
}

void CIkoMain::KillRefreshTimer() {
    if (m_nTimer)
        killTimer(m_nTimer);
    m_nTimer = 0;
}

void CIkoMain::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_nTimer)
        OnTimer(kRefreshTimerId);
    else
        QWidget::timerEvent(event);
}

void CIkoMain::OnTimer(UINT id) {
    if (id != kRefreshTimerId)
        return;
    // The timer stops while it works, so that a nested loop inside an update cannot run it
    // again; the bars' update pass joins here when the frame has bars.
    KillRefreshTimer();
    SetRefreshTimer();
}

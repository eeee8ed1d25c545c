#include "documents/views/PageCaret.h"

#include "platform/DC.h"

#include <QCoreApplication>
#include <QTimer>

CPageCaret::CPageCaret() = default;

CPageCaret::~CPageCaret() = default;

void CPageCaret::Create(int width, int height) {
    Destroy();
    m_bCreated = TRUE;
    m_bShown = FALSE;
    m_bPhaseOn = TRUE;
    m_pos = CPoint(0, 0);
    m_size = CSize(width, height);
}

void CPageCaret::Destroy() {
    if (!m_bCreated)
        return;
    const bool wasVisible = IsVisible();
    StopBlinking();
    m_bCreated = FALSE;
    m_bShown = FALSE;
    if (wasVisible)
        Changed();
}

void CPageCaret::Show() {
    if (!m_bCreated || m_bShown)
        return;
    m_bShown = TRUE;
    m_bPhaseOn = TRUE;
    StartBlinking();
    Changed();
}

void CPageCaret::Hide() {
    if (!m_bCreated || !m_bShown)
        return;
    const bool wasVisible = IsVisible();
    m_bShown = FALSE;
    StopBlinking();
    if (wasVisible)
        Changed();
}

void CPageCaret::SetPos(int x, int y) {
    if (!m_bCreated)
        return;
    if (IsVisible())
        Changed();
    m_pos = CPoint(x, y);
    // A moved caret shows at once and for a whole half period, as typing expects: keys typed
    // faster than the blink keep it steady, and no blink repaint falls between two of them.
    m_bPhaseOn = TRUE;
    if (m_bShown)
        StartBlinking();
    if (IsVisible())
        Changed();
}

void CPageCaret::Draw(CDC* dc) const {
    if (!IsVisible())
        return;
    const CRect rect = GetRect();
    dc->InvertRect(&rect);
}

void CPageCaret::Blink() {
    if (!m_bCreated || !m_bShown)
        return;
    m_bPhaseOn = !m_bPhaseOn;
    Changed();
}

void CPageCaret::SetInvalidate(std::function<void(const CRect&)> invalidate) {
    m_invalidate = std::move(invalidate);
}

void CPageCaret::Changed() {
    if (m_invalidate)
        m_invalidate(GetRect());
}

void CPageCaret::StartBlinking() {
    // Without an application there is no event loop to run a timer; the caret then stays on.
    if (!QCoreApplication::instance())
        return;
    if (!m_pTimer) {
        m_pTimer = std::make_unique<QTimer>();
        m_pTimer->setInterval(kBlinkMs);
        QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { Blink(); });
    }
    m_pTimer->start();
}

void CPageCaret::StopBlinking() {
    if (m_pTimer)
        m_pTimer->stop();
    m_bPhaseOn = TRUE;
}

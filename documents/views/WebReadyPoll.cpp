#include "documents/views/WebReadyPoll.h"

#include "platform/WebBrowser.h"

#include <QWidget>

#include <algorithm>

namespace {

int g_nReadyPollPeriod = CWebReadyPoll::kDefaultMilliseconds;

} // namespace

CWebReadyPoll::CWebReadyPoll(CWebBrowser* browser, std::function<void(CSize)> measured)
    : m_pBrowser(browser), m_measured(std::move(measured)) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, browser, [this] {
        Stop();
        ++m_nPolls;
        m_pBrowser->MeasureBody(
            [measured = m_measured](QSize size) { measured(CSize(size.width(), size.height())); });
    });
}

CWebReadyPoll::~CWebReadyPoll() {
    Stop();
}

void CWebReadyPoll::SetCursorWindow(QWidget* window) {
    if (m_bWaitCursor && m_pCursorWindow)
        m_pCursorWindow->unsetCursor();
    m_pCursorWindow = window;
    if (m_bWaitCursor && window)
        window->setCursor(Qt::WaitCursor);
}

void CWebReadyPoll::Start(int ms) {
    m_timer.start(ms);
    if (!m_bWaitCursor && m_pCursorWindow)
        m_pCursorWindow->setCursor(Qt::WaitCursor);
    m_bWaitCursor = true;
}

void CWebReadyPoll::Stop() {
    m_timer.stop();
    if (m_bWaitCursor && m_pCursorWindow)
        m_pCursorWindow->unsetCursor();
    m_bWaitCursor = false;
}

void CWebReadyPoll::Restart() {
    Stop();
    m_nPolls = 0;
    Start(g_nReadyPollPeriod);
}

int CWebReadyPoll::GetPeriod() {
    return g_nReadyPollPeriod;
}

void CWebReadyPoll::SetPeriod(int ms) {
    g_nReadyPollPeriod = std::max(ms, 1);
}

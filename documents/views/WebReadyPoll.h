// CWebReadyPoll: the poll that tells when a page has stopped growing. Each poll measures the
// page body; the owner compares the size with the previous one and polls again or settles.
// While the poll runs a window shows the wait cursor. A page whose size never settles gets
// kMaxPolls polls and then counts as settled, so no wait polls for ever.
#pragma once

#include "platform/Size.h"

#include <QPointer>
#include <QTimer>

#include <functional>

class CWebBrowser;
class QWidget;

class CWebReadyPoll {
public:
    static constexpr int kDefaultMilliseconds = 3000;
    static constexpr int kMaxPolls = 20;

    // measured gets the body size of each poll of the page.
    CWebReadyPoll(CWebBrowser* browser, std::function<void(CSize size)> measured);
    ~CWebReadyPoll();
    CWebReadyPoll(const CWebReadyPoll&) = delete;
    CWebReadyPoll& operator=(const CWebReadyPoll&) = delete;

    // The window that shows the wait cursor while the poll runs.
    void SetCursorWindow(QWidget* window);
    // The next poll after ms milliseconds.
    void Start(int ms);
    void Stop();
    BOOL IsRunning() const { return m_timer.isActive(); }
    // A new load: the polls are counted from 0 again, the first one after the period.
    void Restart();
    // The bound is reached: the page counts as settled whatever its size.
    BOOL IsExhausted() const { return m_nPolls >= kMaxPolls; }

    // The period every poll uses; tests shorten it.
    static int GetPeriod();
    static void SetPeriod(int ms);

private:
    CWebBrowser* m_pBrowser;
    std::function<void(CSize)> m_measured;
    QTimer m_timer;
    int m_nPolls = 0;
    QPointer<QWidget> m_pCursorWindow;
    bool m_bWaitCursor = false;
};

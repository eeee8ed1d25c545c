// CHtmlPreviewBrowser: the browser inside the open-web-page dialog. The first navigation of
// each load gives the dialog its address, its status texts become the dialog's status, a
// page asking for a new window is replaced by that window, and the dialog stays in its
// loading state until the page body stops growing (or the poll gives up).
#pragma once

#include "platform/Size.h"
#include "platform/String.h"

#include <QWidget>

#include <memory>

class COpenWebPageDlg;
class CWebReadyPoll;
class CWebBrowser;

class CHtmlPreviewBrowser : public QWidget {
public:
    explicit CHtmlPreviewBrowser(QWidget* parent = nullptr);
    ~CHtmlPreviewBrowser() override;

    // The dialog also shows the poll's wait cursor.
    void SetOwner(COpenWebPageDlg* dialog);
    COpenWebPageDlg* GetOwner() const { return m_pOwner; }
    CWebBrowser* GetBrowser() const { return m_pBrowser; }
    void Navigate(const CString& url);

    // The dialog goes to its loading state while the poll runs.
    void StartReadyPoll(int ms);
    void StopReadyPoll();
    BOOL IsReadyPollRunning() const;

    // The browser's events; OnBeforeNavigate2 never cancels.
    void OnBeforeNavigate2(const CString& url);
    void OnStatusTextChange(const CString& text);
    CWebBrowser* OnNewWindow2();
    void OnDocumentComplete(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnReadyPoll(CSize size);
    // The load has settled: the dialog is shown and enabled again.
    void Settle();

    COpenWebPageDlg* m_pOwner = nullptr;
    CWebBrowser* m_pBrowser = nullptr;
    int m_bUrlTaken = 0;
    CSize m_szLast;
    std::unique_ptr<CWebReadyPoll> m_pPoll;
};

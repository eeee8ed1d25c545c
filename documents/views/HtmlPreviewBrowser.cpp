/*
 * Wires the browser's callbacks to the dialog and to a poll of the page size. A navigation stops
 * the poll, the finished load restarts it, and each reading either arms the next one or settles
 * the load. The dialog pointer may be null, so events that need it check it first.
 */
#include "documents/views/HtmlPreviewBrowser.h"

#include "documents/views/OpenWebPageDlg.h"
#include "documents/views/WebReadyPoll.h"
#include "platform/WebBrowser.h"

CHtmlPreviewBrowser::CHtmlPreviewBrowser(QWidget* parent) : QWidget(parent) {
    m_pBrowser = CWebBrowser::Create(this);
    m_pBrowser->onNavigate = [this](const QUrl& url, bool) {
        OnBeforeNavigate2(CString::FromQString(url.toString()));
        return true;
    };
    m_pBrowser->onNewWindow = [this] { return OnNewWindow2(); };
    m_pBrowser->onLinkHovered = [this](const QString& url) {
        OnStatusTextChange(CString::FromQString(url));
    };
    m_pBrowser->onLoadFinished = [this](bool ok) { OnDocumentComplete(ok); };
    m_pPoll =
        std::make_unique<CWebReadyPoll>(m_pBrowser, [this](CSize size) { OnReadyPoll(size); });
}

// The browser, a child, outlives this body: its events must not reach the preview any more.
CHtmlPreviewBrowser::~CHtmlPreviewBrowser() {
    m_pPoll.reset();
    m_pBrowser->onNavigate = nullptr;
    m_pBrowser->onNewWindow = nullptr;
    m_pBrowser->onLinkHovered = nullptr;
    m_pBrowser->onLoadFinished = nullptr;
}

void CHtmlPreviewBrowser::Navigate(const CString& url) {
    m_pBrowser->Navigate(QUrl(url.ToQString()));
}

void CHtmlPreviewBrowser::resizeEvent(QResizeEvent*) {
    m_pBrowser->setGeometry(rect());
}

void CHtmlPreviewBrowser::SetOwner(COpenWebPageDlg* dialog) {
    m_pOwner = dialog;
    m_pPoll->SetCursorWindow(dialog);
}

void CHtmlPreviewBrowser::StartReadyPoll(int ms) {
    if (m_pOwner)
        m_pOwner->SetLoading(TRUE);
    m_pPoll->Start(ms);
}

// The dialog stays in its loading state and the last size is kept; Settle is what clears both.
void CHtmlPreviewBrowser::StopReadyPoll() {
    m_pPoll->Stop();
}

BOOL CHtmlPreviewBrowser::IsReadyPollRunning() const {
    return m_pPoll->IsRunning();
}

// Two equal readings in a row end the wait: with heights 600, 1400, 1400 the third call settles.
void CHtmlPreviewBrowser::OnReadyPoll(CSize size) {
    if (size == m_szLast || m_pPoll->IsExhausted()) {
        Settle();
        return;
    }
    m_szLast = size;
    StartReadyPoll(CWebReadyPoll::GetPeriod());
}

void CHtmlPreviewBrowser::Settle() {
    m_szLast = CSize(0, 0);
    // Lets the next navigation hand its address to the dialog again.
    m_bUrlTaken = 0;
    if (m_pOwner)
        m_pOwner->SetLoading(FALSE);
}

void CHtmlPreviewBrowser::OnBeforeNavigate2(const CString& url) {
    StopReadyPoll();
    // A redirect from A to B before the load settles leaves A in the dialog.
    if (m_bUrlTaken || url == u"about:blank" || !m_pOwner)
        return;
    m_pOwner->m_strUrl = url;
    m_pOwner->UpdateData(FALSE);
    m_bUrlTaken = 1;
}

void CHtmlPreviewBrowser::OnStatusTextChange(const CString& text) {
    if (!m_pOwner)
        return;
    m_pOwner->m_strStatus = text;
    m_pOwner->UpdateData(FALSE);
}

CWebBrowser* CHtmlPreviewBrowser::OnNewWindow2() {
    COpenWebPageDlg* owner = m_pOwner;
    if (!owner)
        return nullptr;
    CHtmlPreviewBrowser* pending = owner->CreatePreviewBrowser();
    owner->SetPendingPreview(pending);
    // The swap is queued so that it runs after this callback has returned the new browser. The
    // lambda captures the dialog, not this preview, and Qt drops the call if the dialog is
    // destroyed first.
    QMetaObject::invokeMethod(
        owner, [owner] { owner->OnSwapPreview(); }, Qt::QueuedConnection);
    return pending->GetBrowser();
}

void CHtmlPreviewBrowser::OnDocumentComplete(bool) {
    if (m_pOwner)
        m_pOwner->SetLoading(TRUE);
    m_pPoll->Restart();
}

#include "documents/views/HtmlPreviewBrowser.h"

#include "documents/views/OpenWebPageDlg.h"
#include "documents/views/WebBrowserPage.h"
#include "documents/views/WebReadyPoll.h"

#include <QWebEngineView>

CHtmlPreviewBrowser::CHtmlPreviewBrowser(QWidget* parent) : QWidget(parent) {
    m_pBrowser = new QWebEngineView(this);
    m_pPage = new CWebBrowserPage(m_pBrowser);
    m_pBrowser->setPage(m_pPage);
    m_pPage->onNavigate = [this](const QUrl& url) {
        OnBeforeNavigate2(CString::FromQString(url.toString()));
        return true;
    };
    m_pPage->onNewWindow = [this] { return OnNewWindow2(); };
    connect(m_pPage, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { OnStatusTextChange(CString::FromQString(url)); });
    connect(m_pPage, &QWebEnginePage::loadFinished, this,
            [this](bool ok) { OnDocumentComplete(ok); });
    m_pPoll = std::make_unique<CWebReadyPoll>(m_pPage, [this](CSize size) { OnReadyPoll(size); });
}

CHtmlPreviewBrowser::~CHtmlPreviewBrowser() {
    m_pPoll.reset();
    m_pPage->onNavigate = nullptr;
    m_pPage->onNewWindow = nullptr;
}

void CHtmlPreviewBrowser::Navigate(const CString& url) {
    m_pBrowser->setUrl(QUrl(url.ToQString()));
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

void CHtmlPreviewBrowser::StopReadyPoll() {
    m_pPoll->Stop();
}

BOOL CHtmlPreviewBrowser::IsReadyPollRunning() const {
    return m_pPoll->IsRunning();
}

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
    m_bUrlTaken = 0;
    if (m_pOwner)
        m_pOwner->SetLoading(FALSE);
}

void CHtmlPreviewBrowser::OnBeforeNavigate2(const CString& url) {
    StopReadyPoll();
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

QWebEnginePage* CHtmlPreviewBrowser::OnNewWindow2() {
    COpenWebPageDlg* owner = m_pOwner;
    if (!owner)
        return nullptr;
    CHtmlPreviewBrowser* pending = owner->CreatePreviewBrowser();
    owner->SetPendingPreview(pending);
    QMetaObject::invokeMethod(
        owner, [owner] { owner->OnSwapPreview(); }, Qt::QueuedConnection);
    return pending->GetPage();
}

void CHtmlPreviewBrowser::OnDocumentComplete(bool) {
    if (m_pOwner)
        m_pOwner->SetLoading(TRUE);
    m_pPoll->Restart();
}

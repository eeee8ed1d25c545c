/*
 * Wraps a web engine view and its page as a browser widget. Commands and queries go down to the
 * view or the page; the page's questions and signals come back up through the base class's
 * callbacks, which are read at each call, so the owner may set them after construction. The
 * browser owns the view and the view owns the page, and the destructor cuts the ways back up
 * before it deletes them.
 */
#include "platform/webengine/EngineBrowser.h"

#include "platform/webengine/WebBrowserPage.h"

#include <QWebEngineView>

CEngineBrowser::CEngineBrowser(QWidget* parent)
    : CWebBrowser(parent), m_pView(new QWebEngineView(this)),
      m_pPage(new CWebBrowserPage(m_pView)) {
    m_pView->setPage(m_pPage);
    setFocusProxy(m_pView);
    m_pPage->onNavigate = [this](const QUrl& url, bool followed) {
        return !onNavigate || onNavigate(url, followed);
    };
    m_pPage->onNewWindow = [this]() -> QWebEnginePage* { return TakeNewWindow(); };
    m_pPage->onRequest = [this](const QUrl& url) { return !onRequest || onRequest(url); };
    connect(m_pPage, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        if (onTitleChanged)
            onTitleChanged(title);
    });
    connect(m_pPage, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        if (onLinkHovered)
            onLinkHovered(url);
    });
    connect(m_pPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (onLoadFinished)
            onLoadFinished(ok);
    });
    connect(m_pPage, &QWebEnginePage::scrollPositionChanged, this, [this] {
        if (onScrolled)
            onScrolled();
    });
}

// The view and its page go first, while the callbacks they might still call exist.
CEngineBrowser::~CEngineBrowser() {
    disconnect(m_pPage, nullptr, this, nullptr);
    m_pPage->onNavigate = nullptr;
    m_pPage->onNewWindow = nullptr;
    m_pPage->onRequest = nullptr;
    // Deletes the page too, as the view's child. Left to ~QWidget, this would happen after the
    // base class's callbacks are gone.
    delete m_pView;
}

CWebBrowserPage* CEngineBrowser::TakeNewWindow() {
    CWebBrowser* taker = onNewWindow ? onNewWindow() : nullptr;
    // Only a browser of this class has an engine page to offer; null or another kind of
    // CWebBrowser gives null, which refuses the window.
    auto* browser = dynamic_cast<CEngineBrowser*>(taker);
    return browser ? browser->m_pPage : nullptr;
}

void CEngineBrowser::Navigate(const QUrl& url) {
    m_pView->setUrl(url);
}

QUrl CEngineBrowser::GetUrl() const {
    return m_pPage->url();
}

QUrl CEngineBrowser::GetRequestedUrl() const {
    return m_pPage->requestedUrl();
}

QString CEngineBrowser::GetTitle() const {
    return m_pPage->title();
}

void CEngineBrowser::Reload(bool bypassCache) {
    m_pPage->triggerAction(bypassCache ? QWebEnginePage::ReloadAndBypassCache
                                       : QWebEnginePage::Reload);
}

void CEngineBrowser::RunJavaScript(const QString& script,
                                   std::function<void(const QVariant&)> done) {
    m_pPage->RunJavaScript(script, std::move(done));
}

void CEngineBrowser::MeasureBody(std::function<void(QSize)> done) {
    m_pPage->MeasureBody(std::move(done));
}

void CEngineBrowser::ScrollWindowTo(int x, int y) {
    m_pPage->ScrollWindowTo(x, y);
}

QPointF CEngineBrowser::GetScrollPosition() const {
    return m_pPage->scrollPosition();
}

void CEngineBrowser::resizeEvent(QResizeEvent*) {
    // No layout manages the view, so it is fitted here at each resize.
    m_pView->setGeometry(rect());
}

// The loader looks this up by its name, so it needs C linkage and default visibility. Its
// signature must match VzxCreateWebBrowser, to which the caller casts the symbol unchecked.
extern "C" __attribute__((visibility("default"))) CWebBrowser*
vzx_create_web_browser(QWidget* parent) {
    return new CEngineBrowser(parent);
}

/*
 * Implements an engine page that asks its owner before it navigates its main frame, opens a window
 * or sends a request. Requests go through a filter object that the page owns and installs on
 * itself, the other two through overridden engine hooks. Script results come back later, guarded
 * by a shared flag that the destructor clears. All pages share one profile, made on first use.
 */
#include "platform/webengine/WebBrowserPage.h"

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// The page body's scroll size; a page without a body measures (0, 0).
const char* const kMeasureBody =
    "(function(){var b=document.body;return b?[b.scrollWidth,b.scrollHeight]:[0,0];})()";

int ListEntry(const QVariantList& list, int index) {
    // A script result that is not a list becomes an empty one, so a missing entry reads as 0.
    return index < list.size() ? list.at(index).toInt() : 0;
}

} // namespace

// The engine asks it, on the user interface thread, before each request of the page leaves.
class CWebBrowserPage::CRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    explicit CRequestFilter(CWebBrowserPage* page) : m_pPage(page) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (m_pPage->onRequest && !m_pPage->onRequest(info.requestUrl()))
            info.block(true);
    }

private:
    CWebBrowserPage* m_pPage;
};

CWebBrowserPage::CWebBrowserPage(QObject* parent)
    : QWebEnginePage(Profile(), parent), m_pFilter(std::make_unique<CRequestFilter>(this)) {
    setUrlRequestInterceptor(m_pFilter.get());
}

CWebBrowserPage::~CWebBrowserPage() {
    *m_pAlive = false;
    // The filter is a member and is destroyed before the base class, so the engine must let go of
    // it first.
    setUrlRequestInterceptor(nullptr);
}

QWebEngineProfile* CWebBrowserPage::Profile() {
    // Made once, with the application object as its parent, so that object must exist before the
    // first page.
    static QWebEngineProfile* profile = [] {
        // No storage name: nothing the sites set is kept on disk.
        auto* made = new QWebEngineProfile(QCoreApplication::instance());
        QObject::connect(made, &QWebEngineProfile::downloadRequested, made,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
        made->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        return made;
    }();
    return profile;
}

void CWebBrowserPage::RunJavaScript(const QString& script,
                                    std::function<void(const QVariant&)> done) {
    if (!done) {
        runJavaScript(script);
        return;
    }
    // The callback holds its own reference to the flag, which can then be read even after the
    // page's members are gone.
    std::shared_ptr<bool> alive = m_pAlive;
    runJavaScript(script, [alive, done = std::move(done)](const QVariant& result) {
        if (*alive)
            done(result);
    });
}

// done must be set, as it is called unchecked. A script result of [800, 1200] arrives as
// QSize(800, 1200).
void CWebBrowserPage::MeasureBody(std::function<void(QSize)> done) {
    RunJavaScript(QString::fromLatin1(kMeasureBody),
                  [done = std::move(done)](const QVariant& result) {
                      const QVariantList list = result.toList();
                      done(QSize(ListEntry(list, 0), ListEntry(list, 1)));
                  });
}

void CWebBrowserPage::ScrollWindowTo(int x, int y) {
    runJavaScript(QStringLiteral("window.scrollTo(%1,%2)").arg(x).arg(y));
}

bool CWebBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                              bool isMainFrame) {
    // Navigations of inner frames pass here without a question; their requests still meet the
    // request filter.
    if (!isMainFrame || !onNavigate)
        return true;
    return onNavigate(url,
                      type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted);
}

QWebEnginePage* CWebBrowserPage::createWindow(WebWindowType) {
    return onNewWindow ? onNewWindow() : nullptr;
}

// CWebBrowserPage: the engine's page behind a browser. It hands navigation requests and
// new-window requests to its owner, which may refuse them, and measures and scrolls the page
// body. Every page uses one off-the-record profile that refuses all downloads: a web page of
// the board shows sites, it never saves their files.
#pragma once

#include <QSize>
#include <QWebEnginePage>

#include <functional>
#include <memory>

class QWebEngineProfile;

class CWebBrowserPage : public QWebEnginePage {
public:
    explicit CWebBrowserPage(QObject* parent = nullptr);
    ~CWebBrowserPage() override;

    // The shared profile: nothing kept on disk, every download request cancelled.
    static QWebEngineProfile* Profile();

    // A navigation of the main frame to an address; FALSE cancels it. Unset: accepted.
    std::function<bool(const QUrl& url, bool followed)> onNavigate;
    // A request of the page for a new window: the page that takes it, or null to refuse.
    std::function<QWebEnginePage*()> onNewWindow;
    // Every request the page makes; FALSE blocks it. Unset: every request goes.
    std::function<bool(const QUrl& url)> onRequest;

    // Runs a script; done, when set, gets its result later, unless the page is gone by then.
    void RunJavaScript(const QString& script, std::function<void(const QVariant& result)> done);
    // Reads the scroll width and height of the page body and hands them to done, later;
    // (0, 0) when the page has no body. done is not called once the page is gone.
    void MeasureBody(std::function<void(QSize size)> done);
    // Scrolls the page's window to (x, y) in page pixels.
    void ScrollWindowTo(int x, int y);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    class CRequestFilter;

    std::unique_ptr<CRequestFilter> m_pFilter;
    // Cleared when the page goes: the engine answers pending scripts while it is destroyed.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

// CWebBrowser: one browser view with its page, as the board's web views and the open-web-page
// dialog use it. The browser engine is large and slow to load, and most boards never show a
// web page, so it lives in a module of its own (platform/webengine) that the first browser
// loads; nothing else of the program links it. When the module cannot be loaded, the browser
// made instead shows why and loads nothing.
#pragma once

#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class CWebBrowser : public QWidget {
public:
    // The browser, as a child of parent (which owns it). Never null.
    static CWebBrowser* Create(QWidget* parent);

    ~CWebBrowser() override = default;

    virtual void Navigate(const QUrl& url) = 0;
    virtual QUrl GetUrl() const = 0;
    // The address asked for, before any redirection.
    virtual QUrl GetRequestedUrl() const = 0;
    virtual QString GetTitle() const = 0;
    // A reload; with bypassCache nothing comes from the cache.
    virtual void Reload(bool bypassCache) = 0;
    // Runs a script in the page; done, when set, gets its result later, unless the browser is
    // gone by then.
    virtual void RunJavaScript(const QString& script,
                               std::function<void(const QVariant& result)> done = {}) = 0;
    // Reads the scroll width and height of the page body and hands them to done, later;
    // (0, 0) when the page has no body. done is not called once the browser is gone.
    virtual void MeasureBody(std::function<void(QSize size)> done) = 0;
    // Scrolls the page's window to (x, y) in page pixels.
    virtual void ScrollWindowTo(int x, int y) = 0;
    // The page's scroll position, in page pixels.
    virtual QPointF GetScrollPosition() const = 0;

    // A navigation of the main frame to an address; false cancels it. followed: a link taken
    // or a form sent (by a click, a key or a script), not the load of an address the browser
    // was given, a reload or a redirect. Unset: accepted.
    std::function<bool(const QUrl& url, bool followed)> onNavigate;
    // A request of the page for a new window: the browser whose page takes it, or null to refuse.
    std::function<CWebBrowser*()> onNewWindow;
    std::function<void(const QString& title)> onTitleChanged;
    // The pointer entered a link (its address) or left it (empty).
    std::function<void(const QString& url)> onLinkHovered;
    std::function<void(bool ok)> onLoadFinished;
    // The page's scroll position changed, whatever moved it: ScrollWindowTo, or the page itself
    // (its keys, a link to a place in it, a script).
    std::function<void()> onScrolled;
    // Every request the page makes (its own address, redirects, frames, pictures, scripts, a
    // script's own requests); false blocks it. Unset: every request goes.
    std::function<bool(const QUrl& url)> onRequest;

protected:
    explicit CWebBrowser(QWidget* parent) : QWidget(parent) {}
};

// The module's one entry point, a C function of this name: makes its browser as a child of parent.
using VzxCreateWebBrowser = CWebBrowser* (*)(QWidget* parent);
inline constexpr char kCreateWebBrowserSymbol[] = "vzx_create_web_browser";
// The module's file name; the loader finds it on the run path of the library or program that
// holds the control, which names the module's folder.
inline constexpr char kWebEngineModuleName[] = "VornaZxWeb.so";

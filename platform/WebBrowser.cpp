#include "platform/WebBrowser.h"

#include "platform/LoadableModule.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>

namespace {

// Loaded once, on the first browser, and never unloaded: the engine keeps threads and global
// state to the end of the process.
const ModuleEntry& Module() {
    static const ModuleEntry module =
        LoadModuleEntry(kWebEngineModuleName, kCreateWebBrowserSymbol, "web pages cannot be shown");
    return module;
}

// The browser made when the engine module cannot be loaded: it shows why, and every load
// finishes at once, failed, on an empty page, so no wait for a page hangs.
class CUnavailableBrowser : public CWebBrowser {
public:
    CUnavailableBrowser(QWidget* parent, QString reason)
        : CWebBrowser(parent), m_strReason(std::move(reason)) {}

    void Navigate(const QUrl& url) override {
        m_url = url;
        Later([this] {
            if (onLoadFinished)
                onLoadFinished(false);
        });
    }
    QUrl GetUrl() const override { return m_url; }
    QUrl GetRequestedUrl() const override { return m_url; }
    QString GetTitle() const override { return {}; }
    void Reload(bool) override { Navigate(m_url); }
    void RunJavaScript(const QString&, std::function<void(const QVariant&)> done) override {
        if (done)
            Later([done = std::move(done)] { done(QVariant()); });
    }
    void MeasureBody(std::function<void(QSize)> done) override {
        Later([done = std::move(done)] { done(QSize(0, 0)); });
    }
    void ScrollWindowTo(int, int) override {}
    QPointF GetScrollPosition() const override { return {}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("The web page cannot be shown: the browser module "
                                        "could not be loaded (%1).")
                             .arg(m_strReason));
    }

private:
    // Answers come from the event loop, as the engine's do; not once the browser is gone.
    template <typename Call>
    void Later(Call call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    }

    QString m_strReason;
    QUrl m_url;
};

} // namespace

CWebBrowser* CWebBrowser::Create(QWidget* parent) {
    // The engine needs contexts shared with the application's, asked for before the
    // application was made; without them it crashes as its first page is drawn.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return new CUnavailableBrowser(
            parent, QStringLiteral("the application was made without Qt::AA_ShareOpenGLContexts"));
    const ModuleEntry& module = Module();
    if (module.entry)
        if (CWebBrowser* browser = reinterpret_cast<VzxCreateWebBrowser>(module.entry)(parent))
            return browser;
    return new CUnavailableBrowser(parent, module.error);
}

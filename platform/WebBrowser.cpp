#include "platform/WebBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPainter>
#include <QtDebug>

#include <cstddef>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace {

struct EngineModule {
    VzxCreateWebBrowser create = nullptr;
    QString error;
};

// The folders the dynamic loader searches for the libraries of the program or library this
// code is part of: its run path first ($ORIGIN expanded), then the system's. They are read and
// the module is loaded by its full path because a bare name is looked up on the run path of
// whoever calls dlopen, and a sanitizer's runtime takes that call over.
std::vector<QString> SearchFolders() {
    Dl_info info{};
    void* self = nullptr;
    Dl_serinfo size{};
    if (!::dladdr1(reinterpret_cast<void*>(&SearchFolders), &info, &self, RTLD_DL_LINKMAP) ||
        !self || ::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* folders = reinterpret_cast<Dl_serinfo*>(buffer.data());
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, folders) != 0 ||
        ::dlinfo(self, RTLD_DI_SERINFO, folders) != 0)
        return {};
    std::vector<QString> result;
    for (unsigned i = 0; i < folders->dls_cnt; ++i)
        result.push_back(QFile::decodeName(folders->dls_serpath[i].dls_name));
    return result;
}

// The module in the first folder that holds it, loaded; what went wrong otherwise.
EngineModule LoadModule() {
    EngineModule loaded;
    const QString name = QLatin1String(kWebEngineModuleName);
    for (const QString& folder : SearchFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            loaded.create =
                reinterpret_cast<VzxCreateWebBrowser>(::dlsym(handle, kCreateWebBrowserSymbol));
        if (!loaded.create) {
            const char* reason = ::dlerror();
            loaded.error = reason ? QString::fromLocal8Bit(reason)
                                  : QStringLiteral("%1 is not a browser module").arg(path);
        }
        return loaded;
    }
    loaded.error = QStringLiteral("%1 was not found").arg(name);
    return loaded;
}

// Loaded once, on the first browser, and never unloaded: the engine keeps threads and global
// state to the end of the process.
const EngineModule& Module() {
    static const EngineModule module = [] {
        EngineModule loaded = LoadModule();
        if (!loaded.create)
            qWarning("web pages cannot be shown: %s", qPrintable(loaded.error));
        return loaded;
    }();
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
    const EngineModule& module = Module();
    if (module.create)
        if (CWebBrowser* browser = module.create(parent))
            return browser;
    return new CUnavailableBrowser(parent, module.error);
}

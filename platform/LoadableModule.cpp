#include "platform/LoadableModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstddef>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace {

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

// The module in the first folder that holds it, loaded, and its entry; what went wrong
// otherwise.
ModuleEntry FindModuleEntry(const char* fileName, const char* symbol) {
    ModuleEntry loaded;
    const QString name = QString::fromLatin1(fileName);
    for (const QString& folder : SearchFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            loaded.entry = ::dlsym(handle, symbol);
        if (!loaded.entry) {
            const char* reason = ::dlerror();
            loaded.error = reason ? QString::fromLocal8Bit(reason)
                                  : QStringLiteral("%1 has no %2").arg(path, QLatin1String(symbol));
        }
        return loaded;
    }
    loaded.error = QStringLiteral("%1 was not found").arg(name);
    return loaded;
}

} // namespace

ModuleEntry LoadModuleEntry(const char* fileName, const char* symbol, const char* unavailable) {
    ModuleEntry loaded = FindModuleEntry(fileName, symbol);
    if (!loaded.entry)
        qWarning("%s: %s", unavailable, qPrintable(loaded.error));
    return loaded;
}

/*
 * Installs into the folder that a registry value names and reports the outcome in one message.
 * InitInstance runs the steps in a fixed order: find the folder, write the modules and then the
 * control library, load and register it, write the activity entry and the help page. Each step
 * returns a BOOL and the first failure ends the run; files written up to then stay where they are.
 * The files are all written through WriteFile, which replaces what it finds, so a second run
 * overwrites the first. The carried bytes, the message and the page opener come from the functions
 * in m_env.
 */
#include "installer/SetupApp.h"

#include "installer/ActivityEntry.h"
#include "platform/LoadableModule.h"
#include "platform/Registry.h"
#include "platform/WebBrowser.h"

#include <QFile>
#include <QWidget>

#include <cerrno>
#include <cstdint>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

const char16_t kMessengerKey[] = u"SOFTWARE\\Microsoft\\MSNMessenger";
const char16_t kLiveMessengerKey[] = u"SOFTWARE\\Microsoft\\Windows Live\\Messenger";

const char16_t kNotFoundText[] = u"没有找到MSN Messenger";
const char16_t kControlFailedText[] = u"IkoBoard Remote on MSN 安装失败。请退出MSN再进行安装。";
const char16_t kFailedText[] = u"IkoBoard Remote on MSN 安装失败";
const char16_t kCompletedText[] = u"IkoBoard Remote on MSN (V1.0.2.0) 安装完成";

// The library's exports the installer calls (control/VornaZxModule.h, control/VornaZxApi.h).
using RegisterServer = std::int32_t (*)();
using CreateControl = void* (*)(void* parent);
using ControlWidget = void* (*)(void* control);
using DestroyControl = void (*)(void* control);

// An existing activity file larger than this is not merged but replaced.
constexpr off_t kMaxActivityFileBytes = 16 * 1024 * 1024;

// Encodes a path for the POSIX calls. The result is a temporary, so a constData() taken directly
// from it is valid just for the call it is passed to.
QByteArray LocalPath(const CString& path) {
    return QFile::encodeName(path.ToQString());
}

} // namespace

CString CSetupApp::JoinPath(const CString& folder, const CString& name) {
    // The empty test must come first, because the index would be -1 for an empty folder. "/a" and
    // "/a/" both give "/a/b" for "b"; an empty folder gives the bare name, which is a relative
    // path.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] == u'/')
        return folder + name;
    return folder + u"/" + name;
}

CString CSetupApp::QueryInstallationDirectory(const CString& key) {
    const CRegistry registry;
    CString value;
    // An unusable registry and a missing value both end as an empty string, so callers cannot tell
    // them apart.
    if (!registry.IsValid() ||
        !registry.GetValue(CString(u"HKEY_LOCAL_MACHINE\\") + key, u"InstallationDirectory", value))
        return CString();
    return value;
}

CString CSetupApp::FindMessengerDir() const {
    const CString folder = QueryInstallationDirectory(kMessengerKey);
    // The second key is read only when the first names no folder; with both present the first
    // wins.
    return folder.IsEmpty() ? QueryInstallationDirectory(kLiveMessengerKey) : folder;
}

BOOL CSetupApp::FileExists(const CString& path) {
    struct stat info {};
    // lstat looks at the name itself, so a link whose target is gone still counts as existing, and
    // so does a directory.
    return ::lstat(LocalPath(path).constData(), &info) == 0 ? TRUE : FALSE;
}

BOOL CSetupApp::DeleteExistingFile(const CString& path) {
    if (!FileExists(path))
        return FALSE;
    const QByteArray local = LocalPath(path);
    struct stat info {};
    // Only a regular file gets the owner's write bit (0444 becomes 0644), since chmod on a link
    // would change the file it points to. The chmod result is not checked; unlink decides the
    // outcome.
    if (::lstat(local.constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::chmod(local.constData(), (info.st_mode & 07777) | S_IWUSR);
    return ::unlink(local.constData()) == 0 ? TRUE : FALSE;
}

BOOL CSetupApp::WriteFile(const CString& path, const QByteArray& bytes) {
    // A carried file that is missing from the program is not installed as an empty one.
    if (bytes.isEmpty())
        return FALSE;
    // The result is ignored because FALSE also means that there was nothing to delete. Once the
    // old name is unlinked, the new bytes go into a new file, so a process that has the old
    // library mapped keeps its old contents.
    DeleteExistingFile(path);
    // If a link is still at that name, O_NOFOLLOW makes the open fail instead of writing to its
    // target.
    const int fd = ::open(LocalPath(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return FALSE;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than offered: if 60 of 100 are taken, the loop goes on with the
    // remaining 40. An interrupted call is repeated; any other error leaves left above zero, which
    // becomes the failure below.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    // The descriptor is closed after a failed write too. close can itself report a write error, so
    // success needs both conditions.
    const bool closed = ::close(fd) == 0;
    return left == 0 && closed ? TRUE : FALSE;
}

// The library is never unloaded: what it registered stays in the process until it ends.
BOOL CSetupApp::RegisterAndCreateControl(const CString& path) {
    // RTLD_NOW resolves the library's functions at load, so an unresolved one fails here and not
    // in the middle of a later call.
    void* library = ::dlopen(LocalPath(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return FALSE;
    auto registerServer = reinterpret_cast<RegisterServer>(::dlsym(library, "DllRegisterServer"));
    auto create = reinterpret_cast<CreateControl>(::dlsym(library, "VornaZx_Create"));
    auto widget = reinterpret_cast<ControlWidget>(::dlsym(library, "VornaZx_Widget"));
    auto destroy = reinterpret_cast<DestroyControl>(::dlsym(library, "VornaZx_Destroy"));
    // All four exports are checked before the first is called, so a library lacking one of them is
    // not registered.
    if (!registerServer || !create || !widget || !destroy)
        return FALSE;
    // A registration that did not reach the registry leaves a control nobody can create.
    if (registerServer() < 0)
        return FALSE;
    void* control = create(nullptr);
    if (!control)
        return FALSE;
    // A control without a widget is no failure: it is destroyed like any other and the result is
    // TRUE. The widget pointer must not be used after destroy.
    if (auto* window = static_cast<QWidget*>(widget(control))) {
        window->setGeometry(0, 0, 100, 100);
        window->setFocus();
    }
    destroy(control);
    return TRUE;
}

BOOL CSetupApp::InstallControl(const CString& folder) {
    const CString path = JoinPath(folder, kControlFileName);
    // The control library finds its modules by these names in its own folder.
    const std::pair<int, const char*> modules[] = {{kWebModuleResource, kWebEngineModuleName},
                                                   {kWordModuleResource, kWordParserModuleName},
                                                   {kPdfModuleResource, kPdfWriterModuleName},
                                                   {kTiffModuleResource, kTiffReaderModuleName},
                                                   {kJpegModuleResource, kJpegCoderModuleName}};
    for (const auto& [resource, name] : modules)
        if (!WriteFile(JoinPath(folder, CString::FromQString(QLatin1String(name))),
                       m_env.resource(resource)))
            return FALSE;
    // The library comes after its modules, so they are in place when it is loaded. Registration is
    // skipped when the library could not be written completely.
    return WriteFile(path, m_env.resource(kControlResource)) && RegisterAndCreateControl(path);
}

BOOL CSetupApp::WriteActivityFile(const CString& folder) {
    const CString path = JoinPath(folder, kActivityFileName);
    // A file of that name may list other activities too; they stay. (A link there is not
    // read: it is replaced like any file.)
    struct stat info {};
    QFile existing(path.ToQString());
    // The type and size are tested before the file is opened. The old contents are read and merged
    // before WriteFile deletes the file. Whatever fails a test here, such as an unreadable file,
    // falls through to the plain entry below.
    if (::lstat(LocalPath(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size <= kMaxActivityFileBytes && existing.open(QIODevice::ReadOnly))
        return WriteFile(path, MergeActivityEntry(existing.readAll()));
    return WriteFile(path, ActivityEntryFile());
}

BOOL CSetupApp::WriteHelpFile(const CString& folder) {
    return WriteFile(GetHelpFilePath(folder), m_env.resource(kHelpResource));
}

CString CSetupApp::GetHelpFilePath(const CString& folder) {
    return JoinPath(folder, kHelpFileName);
}

void CSetupApp::OpenHelpFile(const CString& path) {
    m_env.openFile(path);
}

BOOL CSetupApp::InitInstance() {
    const CString folder = FindMessengerDir();
    if (folder.IsEmpty()) {
        m_env.message(kNotFoundText);
        return FALSE;
    }
    if (!InstallControl(folder)) {
        m_env.message(kControlFailedText);
        return FALSE;
    }
    // The help page is not attempted when the activity entry fails; both failures share one text.
    if (!WriteActivityFile(folder) || !WriteHelpFile(folder)) {
        m_env.message(kFailedText);
        return FALSE;
    }
    m_env.message(kCompletedText);
    OpenHelpFile(GetHelpFilePath(folder));
    return TRUE;
}

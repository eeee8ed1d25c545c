/*
 * Finds or makes the user's private temporary folder and caches its path, checking the folder
 * again on each call and making another when the check fails.
 */
#include "platform/TempFolder.h"

#include "platform/Exception.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string& CachedFolder() {
    static std::string folder;
    return folder;
}

std::string BaseFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

bool IsOurPrivateFolder(const std::string& path) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails S_ISDIR. 077 covers the group and
    // other permission bits, so mode 0750 fails.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

std::string MakeFolder() {
    const std::string prefix = BaseFolder() + "/vornazx-" + std::to_string(::getuid());
    // A folder that already exists must pass the same check as a new one.
    if (::mkdir(prefix.c_str(), 0700) == 0 || errno == EEXIST) {
        if (IsOurPrivateFolder(prefix))
            return prefix;
    }
    std::string pattern = prefix + "-XXXXXX";
    // mkdtemp writes the unique name over the X characters in place.
    if (!::mkdtemp(pattern.data()))
        AfxThrowFileException(CFileException::accessDenied, CString::FromUtf8(prefix));
    return pattern;
}

} // namespace

CString PrivateTempFolder() {
    std::string& folder = CachedFolder();
    if (folder.empty() || !IsOurPrivateFolder(folder))
        folder = MakeFolder();
    return CString::FromUtf8(folder);
}

void ResetPrivateTempFolderForTests() {
    CachedFolder().clear();
}

/*
 * Builds unique paths in the private temporary folder, takes file names apart and queries or
 * deletes files through POSIX calls. Paths are converted to UTF-8 for those calls. Failures come
 * back as FALSE, 0 or an empty text.
 */
#include "objects/gdi/FileUtils.h"

#include "platform/Guid.h"
#include "platform/TempFolder.h"

#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string LocalPath(const CString& path) {
    return path.ToQString().toStdString();
}

} // namespace

CString NewGuidName() {
    return NewGuidText();
}

CString FileNameOf(const CString& path) {
    // ReverseFind gives -1 for a missing separator, so the larger result is the last one present,
    // and -1 + 1 = 0 keeps the whole path.
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return path.Mid(slash + 1);
}

namespace {

int Utf8Bytes(const CString& text) {
    return static_cast<int>(text.ToUtf8().size());
}

} // namespace

CString BoundedFileName(const CString& name, int maxBytes) {
    if (Utf8Bytes(name) <= maxBytes)
        return name;
    constexpr int kMaxExtension = 16;
    const int dot = name.ReverseFind(u'.');
    // The 16 characters include the dot; a longer tail is treated as part of the stem and may be
    // cut.
    const CString extension =
        dot >= 0 && name.GetLength() - dot <= kMaxExtension ? name.Mid(dot) : CString();
    CString stem = name.Left(name.GetLength() - extension.GetLength());
    // For "abcdef.txt" and a limit of 8, the extension takes 4 bytes and the stem shrinks to
    // "abcd".
    const int room = maxBytes - Utf8Bytes(extension);
    // Characters go from the end of the stem (a surrogate pair as one) until it fits.
    while (!stem.IsEmpty() && Utf8Bytes(stem) > room) {
        int cut = stem.GetLength() - 1;
        if (cut > 0 && stem[cut] >= 0xDC00 && stem[cut] <= 0xDFFF && stem[cut - 1] >= 0xD800 &&
            stem[cut - 1] <= 0xDBFF)
            --cut;
        stem = stem.Left(cut);
    }
    // A negative room means the extension alone exceeds the limit; the stem is then empty, and so
    // is the result.
    return room >= 0 ? stem + extension : stem;
}

// A result of 0 can also mean an empty file; FileExists tells the two apart.
ULONGLONG FileSizeOf(const CString& path) {
    struct stat info {};
    return !path.IsEmpty() && ::stat(LocalPath(path).c_str(), &info) == 0
               ? static_cast<ULONGLONG>(info.st_size)
               : 0;
}

CString GetTempFolder() {
    return PrivateTempFolder() + CString(u"/");
}

BOOL FileExists(const CString& path) {
    struct stat info {};
    return !path.IsEmpty() && ::stat(LocalPath(path).c_str(), &info) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileForce(const CString& path) {
    // The test follows links, so a link whose target is gone gives FALSE and stays.
    if (!FileExists(path))
        return FALSE;
    const std::string local = LocalPath(path);
    struct stat info {};
    // chmod follows links, so lstat limits it to regular files and a link's target keeps its mode.
    // Mode 0444 becomes 0644.
    if (::lstat(local.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::chmod(local.c_str(), (info.st_mode & 07777) | S_IWUSR);
    return ::unlink(local.c_str()) == 0 ? TRUE : FALSE;
}

BOOL IsPrivateTempFile(const CString& path) {
    if (path.IsEmpty())
        return FALSE;
    const QFileInfo file(path.ToQString());
    const QFileInfo folder(GetTempFolder().ToQString());
    // Canonical forms resolve links and ".." before the comparison. A file in a subfolder fails,
    // as its parent differs.
    return file.isFile() && file.canonicalPath() == folder.canonicalFilePath() ? TRUE : FALSE;
}

CString MakeTempPath() {
    return GetTempFolder() + NewGuidName();
}

CString MakeTempFileName() {
    return GetTempFolder() + NewGuidName() + CString(u".tmp");
}

BOOL IsImageFileName(const CString& name) {
    if (name.IsEmpty())
        return FALSE;
    const int dot = name.ReverseFind(u'.');
    // A name without a dot is compared whole and cannot match, since each entry starts with one.
    CString ext = dot >= 0 ? name.Mid(dot) : name;
    ext.MakeUpper();
    static const char16_t* const kExtensions[] = {u".BMP", u".GIF", u".JPG", u".TGA",
                                                  u".PCX", u".PNG", u".TIF", u".ICO",
                                                  u".EMF", u".WMF", u".DIB"};
    for (const char16_t* e : kExtensions) {
        if (ext.Compare(e) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL IsImageFile(const CString& name) {
    const CString copy = name;
    return IsImageFileName(copy);
}

/*
 * Implements a binary file on top of a stdio stream, with failures reported mostly as
 * CFileException whose cause is derived from errno. Open sets the stream that the other methods
 * share, and Close clears it. Because the stream is buffered, the methods that ask the system for
 * the size or change it flush first. On a stream open for both directions, stdio requires a Seek
 * or Flush between a write and a following read.
 */
#include "platform/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CFileException::Cause CauseFromErrno(int err) {
    switch (err) {
    case ENOENT:
        return CFileException::fileNotFound;
    case EACCES:
    case EPERM:
        return CFileException::accessDenied;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case ENOSPC:
        return CFileException::diskFull;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EISDIR:
        return CFileException::badPath;
    default:
        return CFileException::genericException;
    }
}

// fopen mode for the flag combination; modeCreate without modeNoTruncate truncates.
const char* ModeString(UINT flags) {
    const bool write = flags & (CFile::modeWrite | CFile::modeReadWrite);
    if (!write)
        return "rb";
    if ((flags & CFile::modeCreate) && !(flags & CFile::modeNoTruncate))
        return (flags & CFile::modeReadWrite) ? "w+b" : "wb";
    // This mode keeps the contents but fails on a missing file, so Open creates the file
    // beforehand when asked to.
    return "r+b";
}

} // namespace

CFile::CFile(const CString& fileName, UINT openFlags) {
    // Open replaces this placeholder with the real cause when it fails.
    CFileException error(CFileException::none, fileName);
    if (!Open(fileName, openFlags, &error))
        throw error;
}

// Closes the stream directly instead of through Close, which can throw. A failure here goes
// unreported, so callers who need to know must call Close themselves.
CFile::~CFile() {
    if (m_file)
        std::fclose(m_file);
}

BOOL CFile::Open(const CString& fileName, UINT openFlags, CFileException* error) {
    // Releases a file that is still open; this can throw even when an error object was passed.
    Close();
    const std::string path = fileName.ToUtf8();
    // No plain fopen mode creates a file, keeps its contents and allows writing at any position.
    // The descriptor only brings the file into being; if that fails, the fopen below reports the
    // error.
    if ((openFlags & modeCreate) && (openFlags & modeNoTruncate)) {
        // Create the file when missing, keep its contents when present.
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    m_file = std::fopen(path.c_str(), ModeString(openFlags));
    if (!m_file) {
        if (error)
            *error = CFileException(CauseFromErrno(errno), fileName);
        return FALSE;
    }
    m_fileName = fileName;
    return TRUE;
}

void CFile::Close() {
    if (m_file && std::fclose(m_file) != 0) {
        // fclose gives up the stream even when it fails, so the pointer is cleared before throwing
        // to keep the destructor from closing it again.
        m_file = nullptr;
        AfxThrowFileException(CFileException::hardIO, m_fileName);
    }
    m_file = nullptr;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!m_file || count == 0)
        return 0;
    const size_t n = std::fread(buffer, 1, count, m_file);
    // A short count is normal at the end of the file: asking for 100 bytes with 10 left returns
    // 10. Only a stream error throws.
    if (n < count && std::ferror(m_file))
        AfxThrowFileException(CFileException::hardIO, m_fileName);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    // Success means the stream accepted the bytes; they may still be in its buffer.
    if (!m_file || std::fwrite(buffer, 1, count, m_file) != count)
        AfxThrowFileException(m_file ? CauseFromErrno(errno) : CFileException::invalidFile,
                              m_fileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    // Any value other than begin or current counts from the end.
    const int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    if (!m_file || fseeko(m_file, offset, whence) != 0)
        AfxThrowFileException(CFileException::badSeek, m_fileName);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const {
    if (!m_file)
        return 0;
    const off_t pos = ftello(m_file);
    return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    if (!m_file)
        return 0;
    struct stat st {};
    // fstat does not see bytes still in the stream's buffer, so they are written out first.
    std::fflush(m_file);
    if (fstat(fileno(m_file), &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (!m_file)
        AfxThrowFileException(CFileException::invalidFile, m_fileName);
    // Without this, buffered bytes could be written after the cut and lengthen the file again. The
    // file position is not moved.
    std::fflush(m_file);
    if (ftruncate(fileno(m_file), static_cast<off_t>(length)) != 0)
        AfxThrowFileException(CauseFromErrno(errno), m_fileName);
}

void CFile::Flush() {
    if (m_file)
        std::fflush(m_file);
}

void CFile::Remove(const CString& fileName) {
    if (::unlink(fileName.ToUtf8().c_str()) != 0)
        AfxThrowFileException(CauseFromErrno(errno), fileName);
}

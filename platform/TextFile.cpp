/*
 * Builds C streams with glibc's fopencookie whose write hook puts a carriage return before each
 * line feed, and decodes UTF-8 bytes to UTF-16. A hook's cookie is either a file descriptor cast
 * to a pointer or the address of the target string. stdio buffers in front of the hooks, so text
 * is sure to have reached its target only after a flush or fclose.
 */
#include "platform/TextFile.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes every byte, retrying after interruptions; FALSE on any other failure.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ssize_t WriteTranslated(void* cookie, const char* data, size_t size) {
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
    char buffer[4096];
    size_t used = 0;
    for (size_t i = 0; i < size; ++i) {
        // One input byte can become two, so room for both is made before it is looked at.
        if (used + 2 > sizeof buffer) {
            if (!WriteAll(fd, buffer, used))
                return -1;
            used = 0;
        }
        if (data[i] == '\n')
            buffer[used++] = '\r';
        buffer[used++] = data[i];
    }
    if (!WriteAll(fd, buffer, used))
        return -1;
    // Counts the bytes stdio handed over, not those written: for "a", line feed, "b" four bytes go
    // out and 3 is returned.
    return static_cast<ssize_t>(size);
}

ssize_t AppendTranslated(void* cookie, const char* data, size_t size) {
    auto* out = static_cast<std::string*>(cookie);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            out->push_back('\r');
        out->push_back(data[i]);
    }
    return static_cast<ssize_t>(size);
}

int CloseFile(void* cookie) {
    return ::close(static_cast<int>(reinterpret_cast<intptr_t>(cookie)));
}

} // namespace

std::FILE* OpenTextFileForWriting(const CString& path) {
    const int fd = ::open(path.ToUtf8().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    cookie_io_functions_t functions{};
    functions.write = WriteTranslated;
    functions.close = CloseFile;
    std::FILE* file =
        fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", functions);
    // Without a stream CloseFile will not run, so the descriptor is closed here.
    if (!file)
        ::close(fd);
    return file;
}

std::FILE* OpenTextBufferForWriting(std::string* out) {
    cookie_io_functions_t functions{};
    functions.write = AppendTranslated;
    // With no close hook, fclose flushes and leaves the string to its owner.
    return fopencookie(out, "w", functions);
}

BOOL DecodeUtf8Text(const BYTE* bytes, size_t size, std::u16string* text) {
    static constexpr BYTE kMark[] = {0xEF, 0xBB, 0xBF};
    const bool marked = size >= 3 && std::equal(kMark, kMark + 3, bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded =
        decoder.decode(QByteArrayView(bytes, static_cast<qsizetype>(size)).sliced(marked ? 3 : 0));
    // Behind a mark, malformed bytes are accepted as replacement characters; without one, a lone
    // 0xE9 gives FALSE and leaves *text untouched.
    if (!marked && decoder.hasError())
        return FALSE;
    text->assign(reinterpret_cast<const char16_t*>(decoded.utf16()),
                 static_cast<size_t>(decoded.size()));
    return TRUE;
}

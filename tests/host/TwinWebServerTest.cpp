// The twin host's web server: whole answers however the request arrives (a head in pieces,
// bytes after it, an answer larger than the socket takes at once), names outside the folder
// refused, and the n-th request of a name answered with NAME.n where that file exists.
#include "host/TwinWebServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sends the pieces one after another, letting the server run between them, and reads the
// answer until the server closes; "(no connection)" or what arrived when it hangs.
QByteArray Fetch(const QString& address, const QList<QByteArray>& pieces) {
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(address.section(u':', -1).toInt()));
    const int receiveBuffer = 16 * 1024;
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return "(no connection)";
    QByteArray answer;
    const QDeadlineTimer limit(30000);
    for (const QByteArray& piece : pieces) {
        for (qsizetype sent = 0; sent < piece.size();) {
            const ssize_t put =
                ::send(client, piece.constData() + sent, static_cast<size_t>(piece.size() - sent),
                       MSG_NOSIGNAL | MSG_DONTWAIT);
            if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                break;
            sent += put > 0 ? put : 0;
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    char chunk[65536];
    while (!limit.hasExpired()) {
        QCoreApplication::processEvents();
        const ssize_t got = ::recv(client, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got == 0)
            break;
        if (got > 0)
            answer.append(chunk, got);
    }
    ::close(client);
    return answer;
}

} // namespace

TEST(TwinWebServer, AnswersWholeAndRefusesWhatItDoesNotServe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // More than the server's socket and the client's small receive buffer hold together.
    QByteArray large(8 << 20, 0);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 4096);
    WriteFile(dir.filePath(QStringLiteral("large.png")), large);
    WriteFile(dir.filePath(QStringLiteral("page.html")), "<p>first</p>");
    WriteFile(dir.filePath(QStringLiteral("page.html.2")), "<p>second</p>");
    WriteFile(dir.filePath(QStringLiteral(".hidden")), "hidden");
    CTwinWebServer server;
    ASSERT_TRUE(server.Serve(dir.path()));
    ASSERT_TRUE(server.Address().startsWith(QLatin1String("http://127.0.0.1:")));

    const struct {
        const char* what;
        QList<QByteArray> request;
        QByteArray status;
        QByteArray body;
    } cases[] = {
        {"larger than a socket takes", {"GET /large.png HTTP/1.1\r\n\r\n"}, "200 OK", large},
        {"head in pieces",
         {"GET /page.ht", "ml HTTP/1.1\r\nHost: x\r\n", "\r\n"},
         "200 OK",
         "<p>first</p>"},
        {"second load", {"GET /page.html?x=1 HTTP/1.1\r\n\r\n"}, "200 OK", "<p>second</p>"},
        {"bytes after the head",
         {"GET /large.png HTTP/1.1\r\n\r\n" + QByteArray(256 * 1024, 'b')},
         "200 OK",
         large},
        {"outside the folder", {"GET /../page.html HTTP/1.1\r\n\r\n"}, "404 Not Found", {}},
        {"hidden name", {"GET /.hidden HTTP/1.1\r\n\r\n"}, "404 Not Found", {}},
        {"not GET", {"POST /page.html HTTP/1.1\r\n\r\n"}, "405 Method Not Allowed", {}},
    };
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray answer = Fetch(server.Address(), c.request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + c.status + "\r\n")) << answer.left(80).data();
        const qsizetype body = answer.indexOf("\r\n\r\n");
        ASSERT_GE(body, 0);
        EXPECT_TRUE(answer.contains(
            "\r\nContent-Length: " + QByteArray::number(answer.size() - body - 4) + "\r\n"));
        if (!c.body.isEmpty()) {
            EXPECT_EQ(answer.size() - body - 4, c.body.size());
            EXPECT_TRUE(answer.mid(body + 4) == c.body);
        }
        EXPECT_EQ(server.GetRequestCount(), ++requests);
    }
}

/*
 * Runs a one-request-per-connection HTTP server on non-blocking sockets, driven by the Qt event
 * loop. Serve opens the listener, whose notifier calls Accept; each client then gets a Connection,
 * kept in a map by its descriptor. Read collects the request's head, has Response build the whole
 * answer, and arms a second notifier through which Write sends it. After the last byte the sending
 * side is shut down, and Read goes on until the client closes or fails, when Close frees the
 * entry. The notifiers' callbacks hold raw Connection pointers, so these stay usable only until
 * that Close.
 */
#include "host/TwinWebServer.h"

#include "platform/WebAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A request's head ends with an empty line; anything larger than this is not ours.
constexpr qsizetype kMaxHeadBytes = 16 * 1024;

// The extra text goes in between two header lines as it is, so it must be empty or whole lines
// that each end with CRLF.
QByteArray Reply(const QByteArray& status, const QByteArray& type, const QByteArray& body,
                 const QByteArray& extra = QByteArray()) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra +
           "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

// Goes by what follows the last dot, in any case: "a.HTM" is HTML. Response passes the name asked
// for, not the numbered file's, since "page.html.2" would have the suffix "2".
QByteArray TypeOf(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("png"))
        return "image/png";
    return "application/octet-stream";
}

} // namespace

// One client's state. A non-empty answer also marks the request as handled: Read then discards
// what still comes.
struct CTwinWebServer::Connection {
    int descriptor = -1;
    QByteArray head;    // the request's head as far as it came
    QByteArray answer;  // the response, once the head is complete
    qsizetype sent = 0; // bytes of the answer written
    std::unique_ptr<QSocketNotifier> reading;
    std::unique_ptr<QSocketNotifier> writing;
};

CTwinWebServer::CTwinWebServer(QObject* parent) : QObject(parent) {}

CTwinWebServer::~CTwinWebServer() {
    while (!m_connections.empty())
        Close(m_connections.begin()->first);
    // The notifier goes before the descriptor it watches is closed.
    m_pAccept.reset();
    if (m_nListener >= 0)
        ::close(m_nListener);
}

// The host trusts its own server by its exact origin: a peer may name its pages, while every
// other address on this machine stays refused to a peer.
bool CTwinWebServer::Serve(const QString& folder) {
    m_strFolder = QDir(folder).absolutePath();
    if (m_nListener >= 0)
        return false;
    m_nListener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The port stays zero here, so bind takes a free one and getsockname writes it back into this
    // address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_nListener < 0 ||
        ::bind(m_nListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_nListener, SOMAXCONN) != 0 ||
        ::getsockname(m_nListener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (m_nListener >= 0)
            ::close(m_nListener);
        // Back to -1, so that a later call may try again and the destructor closes nothing twice.
        m_nListener = -1;
        return false;
    }
    m_nPort = ntohs(address.sin_port);
    m_pAccept = std::make_unique<QSocketNotifier>(m_nListener, QSocketNotifier::Read);
    connect(m_pAccept.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
    // Comes after the port is stored, since Address builds the origin from it.
    TrustLocalWebOrigin(QUrl(Address()));
    return true;
}

QString CTwinWebServer::Address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_nPort);
}

// Takes every waiting client in one activation, until accept4 has none left or fails.
void CTwinWebServer::Accept() {
    for (;;) {
        const int descriptor =
            ::accept4(m_nListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0)
            return;
        auto connection = std::make_unique<Connection>();
        // Moving the unique_ptr into the map leaves the object where it is, so the callback's
        // pointer stays good.
        Connection* raw = connection.get();
        raw->descriptor = descriptor;
        raw->reading = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(raw->reading.get(), &QSocketNotifier::activated, this, [this, raw] { Read(raw); });
        m_connections[descriptor] = std::move(connection);
    }
}

void CTwinWebServer::Read(Connection* connection) {
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::recv(connection->descriptor, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Zero means the client closed its side. Close destroys the connection, so nothing may
        // touch it afterwards.
        if (got <= 0) {
            Close(connection->descriptor);
            return;
        }
        if (!connection->answer.isEmpty())
            continue;
        connection->head.append(chunk, got);
        // A head without its empty line is answered anyway once it reaches the limit: four full
        // chunks of 4096 bytes make 16384.
        if (!connection->head.contains("\r\n\r\n") && connection->head.size() < kMaxHeadBytes)
            continue;
        // Counts every answered request, those that get 404 or 405 too.
        ++m_nRequests;
        const QByteArray& head = connection->head;
        connection->answer = Response(head.left(head.indexOf("\r\n")));
        connection->writing =
            std::make_unique<QSocketNotifier>(connection->descriptor, QSocketNotifier::Write);
        connect(connection->writing.get(), &QSocketNotifier::activated, this,
                [this, connection] { Write(connection); });
    }
}

// Resumes where the last call stopped: if send takes 6000 of 10000 bytes and then would block, the
// next activation starts at offset 6000 with 4000 left. MSG_NOSIGNAL turns a vanished client into
// an error return instead of a SIGPIPE that ends the process.
void CTwinWebServer::Write(Connection* connection) {
    while (connection->sent < connection->answer.size()) {
        const ssize_t put =
            ::send(connection->descriptor, connection->answer.constData() + connection->sent,
                   static_cast<size_t>(connection->answer.size() - connection->sent), MSG_NOSIGNAL);
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (put < 0) {
            Close(connection->descriptor);
            return;
        }
        connection->sent += put;
    }
    connection->writing.reset();
    ::shutdown(connection->descriptor, SHUT_WR);
}

void CTwinWebServer::Close(int descriptor) {
    const auto found = m_connections.find(descriptor);
    if (found == m_connections.end())
        return;
    // The notifiers go before the descriptor they watch; later, since one of them may be the
    // sender of the call that closes.
    for (std::unique_ptr<QSocketNotifier>* notifier :
         {&found->second->reading, &found->second->writing})
        if (*notifier) {
            (*notifier)->setEnabled(false);
            // Released first, or erasing the entry would delete the notifier at once.
            notifier->release()->deleteLater();
        }
    ::close(descriptor);
    m_connections.erase(found);
}

// "GET /name HTTP/1.1": the file of that name in the folder, without a query.
QByteArray CTwinWebServer::Response(const QByteArray& requestLine) {
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || parts[0] != "GET")
        return Reply("405 Method Not Allowed", "text/plain", "GET only\n");
    // The query is cut before decoding, so an encoded question mark stays in the name:
    // "/a.html?x=1" gives "/a.html", while "/a%3Fb.html" gives "/a?b.html".
    QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1].split('?').first()));
    if (name == QLatin1String("/"))
        name = QStringLiteral("/index.html");
    name = name.mid(1);
    if (name.endsWith(QLatin1String(".download")))
        return Reply("200 OK", "application/octet-stream", QByteArray(4096, 'x'),
                     "Content-Disposition: attachment; filename=\"" + name.toUtf8() + "\"\r\n");
    // A page that changes between loads: the n-th request of NAME gets NAME.n where it exists.
    const int nth = ++m_requestsOf[name];
    // The count starts at 1: the first request of "page.html" looks for "page.html.1", then falls
    // back to "page.html".
    QFile file(QDir(m_strFolder).filePath(QStringLiteral("%1.%2").arg(name).arg(nth)));
    if (!file.exists())
        file.setFileName(QDir(m_strFolder).filePath(name));
    // The name is tested after decoding, so "a%2Fb.html" counts as having a slash. The open comes
    // last, so a refused name opens no file.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')) || !file.open(QIODevice::ReadOnly))
        return Reply("404 Not Found", "text/html; charset=utf-8",
                     "<html><body><h1>404</h1></body></html>");
    return Reply("200 OK", TypeOf(name), file.readAll());
}

#include "host/TwinWebServer.h"

#include "platform/WebAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace {

// A request's head ends with an empty line; anything larger than this is not ours.
constexpr qsizetype kMaxHeadBytes = 16 * 1024;

QByteArray Reply(const QByteArray& status, const QByteArray& type, const QByteArray& body,
                 const QByteArray& extra = QByteArray()) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra +
           "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

QByteArray TypeOf(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("png"))
        return "image/png";
    return "application/octet-stream";
}

} // namespace

// The host trusts its own server by its exact origin: a peer may name its pages, while every
// other address on this machine stays refused to a peer.
bool CTwinWebServer::Serve(const QString& folder) {
    m_strFolder = QDir(folder).absolutePath();
    if (!listen(QHostAddress::LocalHost, 0))
        return false;
    TrustLocalWebOrigin(QUrl(Address()));
    return true;
}

QString CTwinWebServer::Address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void CTwinWebServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void CTwinWebServer::Answer(QTcpSocket* socket) {
    if (socket->property("answered").toBool())
        return;
    const QByteArray head = socket->peek(kMaxHeadBytes);
    if (!head.contains("\r\n\r\n") && head.size() < kMaxHeadBytes)
        return;
    socket->setProperty("answered", true);
    ++m_nRequests;
    socket->write(Response(head.left(head.indexOf("\r\n"))));
    socket->disconnectFromHost();
}

// "GET /name HTTP/1.1": the file of that name in the folder, without a query.
QByteArray CTwinWebServer::Response(const QByteArray& requestLine) {
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || parts[0] != "GET")
        return Reply("405 Method Not Allowed", "text/plain", "GET only\n");
    QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1].split('?').first()));
    if (name == QLatin1String("/"))
        name = QStringLiteral("/index.html");
    name = name.mid(1);
    if (name.endsWith(QLatin1String(".download")))
        return Reply("200 OK", "application/octet-stream", QByteArray(4096, 'x'),
                     "Content-Disposition: attachment; filename=\"" + name.toUtf8() + "\"\r\n");
    // A page that changes between loads: the n-th request of NAME gets NAME.n where it exists.
    const int nth = ++m_requestsOf[name];
    QFile file(QDir(m_strFolder).filePath(QStringLiteral("%1.%2").arg(name).arg(nth)));
    if (!file.exists())
        file.setFileName(QDir(m_strFolder).filePath(name));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')) || !file.open(QIODevice::ReadOnly))
        return Reply("404 Not Found", "text/html; charset=utf-8",
                     "<html><body><h1>404</h1></body></html>");
    return Reply("200 OK", TypeOf(name), file.readAll());
}

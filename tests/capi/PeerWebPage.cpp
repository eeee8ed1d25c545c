// The peer's side of the C interface check's web page: a page served on 127.0.0.1, which this
// process trusts as the twin host trusts its own server, and the message text with which a
// peer opens it.
#include "tests/capi/PeerWebPage.h"

#include "documents/views/HtmlViewExt.h"
#include "platform/WebAddress.h"
#include "protocol/CmdOpenWebPage.h"
#include "protocol/MessageFrame.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kPage[] = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 58\r\n"
                         "Connection: close\r\n\r\n"
                         "<html><head><title>C</title></head><body>page</body></html>";

} // namespace

extern "C" const char* vzxcheck_serve_page(void) {
    static QTcpServer* server = nullptr;
    static QByteArray address;
    if (server)
        return address.constData();
    server = new QTcpServer;
    if (!server->listen(QHostAddress::LocalHost, 0))
        return nullptr;
    QObject::connect(server, &QTcpServer::newConnection, [] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write(kPage);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    address = QStringLiteral("http://127.0.0.1:%1/").arg(server->serverPort()).toLatin1();
    TrustLocalWebOrigin(QUrl(QString::fromLatin1(address)));
    // The small page settles at once: a short poll keeps the check short.
    CHtmlViewExt::SetReadyPollPeriod(50);
    return address.constData();
}

extern "C" VornaZxChar* vzxcheck_open_page_message(const char* address) {
    CCmdOpenWebPage open(CString::FromQString(QString::fromLatin1(address)));
    const CString text = EncodeCommandText(open, 1);
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(char16_t);
    auto* copy = static_cast<VornaZxChar*>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, text.GetString(), bytes);
    return copy;
}

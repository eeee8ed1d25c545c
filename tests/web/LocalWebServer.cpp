#include "LocalWebServer.h"

#include "platform/WebAddress.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace vzxtest {

LocalWebServer::LocalWebServer() : m_pServer(new QTcpServer(this)) {
    m_pServer->listen(QHostAddress::LocalHost, 0);
    // The tests' peers name its pages too, as the twin host's server is trusted.
    TrustLocalWebOrigin(QUrl(Url(QString())));
    connect(m_pServer, &QTcpServer::newConnection, this, [this] { OnConnection(); });
}

LocalWebServer::~LocalWebServer() = default;

void LocalWebServer::Serve(const QString& path, const QByteArray& body,
                           const QByteArray& contentType, const QByteArray& extraHeaders) {
    m_answers.insert(path, Answer{body, contentType, extraHeaders});
}

QString LocalWebServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_pServer->serverPort()).arg(path);
}

void LocalWebServer::OnConnection() {
    while (QTcpSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Respond(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// One request per connection: the request line names the path; the answer closes it.
void LocalWebServer::Respond(QTcpSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
    ++m_hits[path];
    QByteArray reply;
    if (auto it = m_answers.constFind(path); it != m_answers.constEnd()) {
        reply = "HTTP/1.1 200 OK\r\nContent-Type: " + it->contentType +
                "\r\nContent-Length: " + QByteArray::number(it->body.size()) +
                "\r\nConnection: close\r\n" + it->extraHeaders + "\r\n" + it->body;
    } else {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    socket->write(reply);
    socket->disconnectFromHost();
}

void ServeStandardPages(LocalWebServer& server) {
    server.Serve("/", "<html><head><title>First page</title></head>"
                      "<body style='margin:0'>"
                      "<a id='next' href='/second.html' style='position:absolute;left:0;top:0;"
                      "display:block;width:200px;height:60px'>next</a>"
                      "<div style='height:3000px;width:300px'></div></body></html>");
    server.Serve("/second.html", "<html><head><title>Second page</title></head>"
                                 "<body style='margin:0'><div style='height:1500px'>second"
                                 "</div></body></html>");
    server.Serve("/download", QByteArray(4096, 'x'), "application/octet-stream",
                 "Content-Disposition: attachment; filename=\"data.bin\"\r\n");
    server.Serve("/growing.html",
                 "<html><head><title>Growing</title></head><body>"
                 "<div id='d' style='height:10px'></div><script>var h=10;"
                 "setInterval(function(){h+=10;document.getElementById('d').style.height=h+'px';},"
                 "5);</script></body></html>");
    server.Serve("/popup.html", "<html><head><title>Popup</title></head>"
                                "<body style='margin:0'>"
                                "<a href='/second.html' target='_blank' style='position:absolute;"
                                "left:0;top:0;display:block;width:200px;height:60px'>pop</a>"
                                "</body></html>");
}

} // namespace vzxtest

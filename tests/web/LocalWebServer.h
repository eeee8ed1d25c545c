// A small HTTP server on 127.0.0.1 for the web pages' tests: each path answers with a fixed
// body, content type and extra header lines; an unknown path answers 404.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace vzxtest {

class LocalWebServer : public QObject {
public:
    LocalWebServer();
    ~LocalWebServer() override;

    // Adds or replaces the answer for a path ("/links.html").
    void Serve(const QString& path, const QByteArray& body,
               const QByteArray& contentType = "text/html; charset=utf-8",
               const QByteArray& extraHeaders = QByteArray());
    // The address of a path on this server.
    QString Url(const QString& path) const;
    // How often a path was asked for.
    int Hits(const QString& path) const { return m_hits.value(path); }

private:
    struct Answer {
        QByteArray body;
        QByteArray contentType;
        QByteArray extraHeaders;
    };
    void OnConnection();
    void Respond(QTcpSocket* socket);

    QTcpServer* m_pServer;
    QMap<QString, Answer> m_answers;
    QMap<QString, int> m_hits;
};

// Pages with links and tall content that the tests share: "/" a tall page with a link to
// "/second.html" near its top left, "/second.html" a shorter page, "/download" a file sent as
// an attachment, "/growing.html" a page whose body never stops growing, "/popup.html" a page
// whose link opens "/second.html" in a new window.
void ServeStandardPages(LocalWebServer& server);

} // namespace vzxtest

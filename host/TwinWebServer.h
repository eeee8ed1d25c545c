// CTwinWebServer: the twin host's own web server for the web-page scenarios and sessions. It
// listens on 127.0.0.1 only, on a port the system picks, and answers GET requests with the
// files of one folder (no subfolders, no names outside it); a name ending in ".download" is
// sent as an attachment, as a site offers a file to save, and every other unknown name gets
// 404; the n-th request of a name gets the file NAME.n instead where it exists (a page that
// differs from one load to the next). Pages of our own, so the tests need no network. Its origin is the one address on this
// machine that the host lets a peer name.
#pragma once

#include <QHash>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class CTwinWebServer : public QTcpServer {
public:
    explicit CTwinWebServer(QObject* parent = nullptr) : QTcpServer(parent) {}

    // Serves the folder; FALSE when no port could be opened.
    bool Serve(const QString& folder);
    // "http://127.0.0.1:<port>".
    QString Address() const;
    int GetRequestCount() const { return m_nRequests; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void Answer(QTcpSocket* socket);
    QByteArray Response(const QByteArray& requestLine);

    QString m_strFolder;
    int m_nRequests = 0;
    QHash<QString, int> m_requestsOf;
};

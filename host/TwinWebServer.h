// CTwinWebServer: the twin host's own web server for the web-page scenarios and sessions. It
// listens on 127.0.0.1 only, on a port the system picks, and answers GET requests with the
// files of one folder (no subfolders, no names outside it); a name ending in ".download" is
// sent as an attachment, as a site offers a file to save, and every other unknown name gets
// 404; the n-th request of a name gets the file NAME.n instead where it exists (a page that
// differs from one load to the next). Pages of our own, so the tests need no network. Its
// origin is the one address on this machine that the host lets a peer name.
//
// It is built on the system's sockets and QSocketNotifier rather than QtNetwork, so that the
// twin host does not load QtNetwork at its start for a server that only web scenarios use.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;

class CTwinWebServer : public QObject {
public:
    explicit CTwinWebServer(QObject* parent = nullptr);
    ~CTwinWebServer() override;

    // Serves the folder; FALSE when no port could be opened.
    bool Serve(const QString& folder);
    // "http://127.0.0.1:<port>".
    QString Address() const;
    int GetRequestCount() const { return m_nRequests; }

private:
    struct Connection;

    void Accept();
    // Reads what the connection sent: its request's head, then (once answered) until the
    // client closes, so the answer is never cut off by unread bytes.
    void Read(Connection* connection);
    void Write(Connection* connection);
    void Close(int descriptor);
    QByteArray Response(const QByteArray& requestLine);

    QString m_strFolder;
    int m_nListener = -1;
    int m_nPort = 0;
    std::unique_ptr<QSocketNotifier> m_pAccept;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    int m_nRequests = 0;
    QHash<QString, int> m_requestsOf;
};

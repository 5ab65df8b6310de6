#pragma once

#include "runtimepeer.h"
#include "runtimescript.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <memory>

class QTcpSocket;

// Stand-in for the application server: HTTP/1.1 (or HTTPS) on a loopback
// port, speaking the "UA" conversation. Each started application, and each
// new task of its session (a data post naming another "appId"), is played
// by a runtime stand-in in this process, which connects to a listener of the
// server's own: its hello is the first reply's body, the bodies of data posts
// go to it and what it sends comes back in the replies. Rules change single
// replies (status, headers, body, cuts, delays, redirects), a folder serves
// static files, and every request is logged.
class AppServer : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        Headers headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
        QByteArray path() const
        {
            const qsizetype at = target.indexOf('?');
            return at < 0 ? target : target.left(at);
        }
        QByteArray query() const;
    };

    struct Response
    {
        int status = 200;
        Headers headers;
        QByteArray body;
        // Content-Length promises more than is sent, then the socket closes.
        bool cut = false;
        // Sent with Transfer-Encoding: chunked.
        bool chunked = false;
        // Sent as these raw bytes after the status line and the headers.
        QByteArray rawBody;
        bool hasRawBody = false;
        int delayMs = 0;
    };

    // A rule answers the matching requests instead of the conversation, or
    // (pass) lets the conversation answer and adds its headers.
    struct Rule
    {
        QByteArray method;       // empty: any
        QByteArray pathContains; // empty: any
        int times = 1;           // -1: every time
        bool pass = false;
        Response response;
    };

    struct Options
    {
        // The first reply's session headers; an empty value leaves it out.
        QByteArray timeout = "30";
        QByteArray webComponent = "http://127.0.0.1/wc/";
        QByteArray wpk;
        bool sendId = true;
        // Replace the runtime's hello as the first body.
        bool replaceFirstBody = false;
        QByteArray firstBody;
        // How long an empty data post waits for the runtime's output.
        int holdMs = 200;
        RuntimePeer::Options runtime;
        QList<RuntimeStep> script;
        // Folder of static files, served for every GET that is not "/ua/" or
        // is a web-client page ("/ua/w/").
        QString staticRoot;
    };

    explicit AppServer(QObject *parent = nullptr);
    ~AppServer() override;

    Options &options() { return m_options; }
    void addRule(const Rule &rule) { m_rules.append(rule); }
    // HTTPS with this configuration (certificate and key) when given.
    bool listen(const QSslConfiguration &tls = QSslConfiguration());
    quint16 port() const;
    QString scheme() const { return m_tls ? QStringLiteral("https") : QStringLiteral("http"); }

    const QList<Request> &requests() const { return m_requests; }
    // The runtime stand-in of each started program (sessions and their new
    // tasks), oldest first.
    QList<RuntimePeer *> runtimes() const;
    // Started programs, new tasks included.
    int sessionCount() const { return int(m_sessions.size()); }
    // One line per request: method, target, then "name: value" per header,
    // then the body's size.
    static QByteArray logText(const Request &request);

signals:
    void requestLogged(int index);

private:
    struct Client;
    struct Session;

    void onNewConnection();
    void onRuntimeConnection();
    void readClient(Client *client);
    void handle(Client *client, const Request &request);
    void converse(Client *client, const Request &request, const Headers &extra);
    void startSession(Client *client, const Request &request, const QByteArray &app,
                      const Headers &extra);
    // Starts a runtime stand-in for a session's application or new task;
    // the client's request gets its hello.
    void startProgram(Client *client, const QByteArray &sessionId, const QByteArray &key,
                      const QByteArray &app, const Headers &extra);
    void readRuntime(Session *session);
    void runtimeClosed(Session *session);
    void answerHeld(Session *session);
    void send(Client *client, Response response);
    void writeResponse(QPointer<QTcpSocket> socket, const Response &response);
    Session *sessionById(const QByteArray &id);
    QByteArray relayFrame(Session *session, int type);
    bool serveStatic(Client *client, const Request &request);

    Options m_options;
    QList<Rule> m_rules;
    QTcpServer *m_server = nullptr;
    QTcpServer m_runtimeListener;
    bool m_tls = false;
    QList<Request> m_requests;
    QList<std::shared_ptr<Client>> m_clients;
    QList<std::shared_ptr<Session>> m_sessions;
    int m_nextSession = 1;
};

#include "appserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {

constexpr qsizetype maxHeaderBytes = 64 * 1024;
constexpr qsizetype maxBodyBytes = 128 * 1024 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// "/prefix/ua/COMMAND/REST": the command and what follows it.
bool uaCommand(const QByteArray &path, QByteArray *command, QByteArray *rest)
{
    const qsizetype at = path.indexOf("/ua/");
    if (at < 0)
        return false;
    const QByteArray tail = path.mid(at + 4);
    const qsizetype slash = tail.indexOf('/');
    if (slash < 0)
        return false;
    *command = tail.left(slash);
    *rest = tail.mid(slash + 1);
    return true;
}

AppServer::Response notFound(const AppServer::Headers &headers, const QByteArray &body)
{
    AppServer::Response response;
    response.status = 404;
    response.headers = headers;
    response.body = body;
    return response;
}

} // namespace

struct AppServer::Client
{
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
};

// One started program: the application of a session, or a new task of it.
struct AppServer::Session
{
    // The task's own key: the session id, then "." and the appId for a new
    // task; the runtime names it in its hello's procId.
    QByteArray id;
    // The session id the client sees.
    QByteArray sessionId;
    QByteArray application;
    std::unique_ptr<RuntimePeer> peer;
    QPointer<QTcpSocket> runtime;
    QByteArray runtimeLine;
    bool helloReceived = false;
    QByteArray hello;
    // The start request that waits for the hello.
    QPointer<QTcpSocket> startSocket;
    Headers startExtra;
    QByteArray output;
    bool answered = false;
    bool framed = false;
    bool closed = false;
    // A data post that waits for the runtime's output.
    QPointer<QTcpSocket> heldSocket;
    Headers heldExtra;
    QTimer *holdTimer = nullptr;
};

QByteArray AppServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

QByteArray AppServer::Request::query() const
{
    const qsizetype at = target.indexOf('?');
    return at < 0 ? QByteArray() : target.mid(at + 1);
}

AppServer::AppServer(QObject *parent)
    : QObject(parent)
{
    m_runtimeListener.setProxy(QNetworkProxy::NoProxy);
    connect(&m_runtimeListener, &QTcpServer::newConnection, this, &AppServer::onRuntimeConnection);
}

AppServer::~AppServer()
{
    for (const auto &session : std::as_const(m_sessions)) {
        if (session->runtime)
            session->runtime->disconnect(this);
        if (session->peer)
            session->peer->disconnect(this);
    }
}

bool AppServer::listen(const QSslConfiguration &tls)
{
    if (!m_runtimeListener.listen(QHostAddress::LocalHost, 0))
        return false;
    if (!tls.isNull() && !tls.localCertificate().isNull()) {
        auto *server = new QSslServer(this);
        server->setSslConfiguration(tls);
        m_server = server;
        m_tls = true;
        connect(server, &QSslServer::pendingConnectionAvailable, this, &AppServer::onNewConnection);
    } else {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &AppServer::onNewConnection);
    }
    m_server->setProxy(QNetworkProxy::NoProxy);
    // Every address, so that proxies reach it by the machine's name too.
    return m_server->listen(QHostAddress::Any, 0);
}

quint16 AppServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QList<RuntimePeer *> AppServer::runtimes() const
{
    QList<RuntimePeer *> peers;
    for (const auto &session : m_sessions)
        peers.append(session->peer.get());
    return peers;
}

QByteArray AppServer::logText(const Request &request)
{
    QByteArray text = request.method + ' ' + request.target + '\n';
    for (const auto &h : request.headers)
        text += h.first + ": " + h.second + '\n';
    text += "body " + QByteArray::number(request.body.size()) + '\n';
    return text;
}

void AppServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto client = std::make_shared<Client>();
        client->socket = socket;
        m_clients.append(client);
        Client *raw = client.get();
        // An answer can end the connection while its request is read: the
        // client is dropped then, so each read holds it until it returns.
        const std::weak_ptr<Client> weak = client;
        connect(socket, &QIODevice::readyRead, this, [this, weak] {
            if (const std::shared_ptr<Client> held = weak.lock())
                readClient(held.get());
        });
        connect(socket, &QAbstractSocket::disconnected, this, [this, raw, socket] {
            socket->deleteLater();
            m_clients.removeIf([raw](const std::shared_ptr<Client> &c) { return c.get() == raw; });
        });
        if (socket->bytesAvailable() > 0)
            readClient(raw);
    }
}

void AppServer::readClient(Client *client)
{
    if (!client->socket)
        return;
    client->buffer += client->socket->readAll();
    for (;;) {
        const qsizetype end = client->buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (client->buffer.size() > maxHeaderBytes)
                client->socket->abort();
            return;
        }
        const QList<QByteArray> lines = client->buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        if (first.size() != 3) {
            client->socket->abort();
            return;
        }
        request.method = first.at(0);
        request.target = first.at(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        bool ok = true;
        const QByteArray lengthText = request.header("Content-Length");
        const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
        if (!ok || length < 0 || length > maxBodyBytes) {
            client->socket->abort();
            return;
        }
        if (client->buffer.size() < end + 4 + length)
            return;
        request.body = client->buffer.mid(end + 4, length);
        client->buffer.remove(0, end + 4 + length);
        handle(client, request);
        if (!client->socket)
            return;
    }
}

void AppServer::handle(Client *client, const Request &request)
{
    m_requests.append(request);
    emit requestLogged(int(m_requests.size() - 1));
    Headers extra;
    for (Rule &rule : m_rules) {
        if (rule.times == 0)
            continue;
        if (!rule.method.isEmpty() && rule.method != request.method)
            continue;
        if (!rule.pathContains.isEmpty() && !request.path().contains(rule.pathContains))
            continue;
        if (rule.times > 0)
            --rule.times;
        if (!rule.pass) {
            send(client, rule.response);
            return;
        }
        extra += rule.response.headers;
    }
    converse(client, request, extra);
}

void AppServer::converse(Client *client, const Request &request, const Headers &extra)
{
    QByteArray command;
    QByteArray rest;
    // The web client's pages ("/ua/w/") are files like any other.
    const bool isUa = uaCommand(request.path(), &command, &rest);
    if (!isUa || command == "w") {
        if (request.method == "GET" && serveStatic(client, request))
            return;
        send(client, notFound(extra, "not found\n"));
        return;
    }
    if (command == "r" && request.method == "GET" && !rest.isEmpty()) {
        startSession(client, request, QByteArray::fromPercentEncoding(rest), extra);
        return;
    }
    // A new task's programs share their session's id; the "appId" query
    // item tells them apart ("0" or none: the application itself).
    QByteArray appId;
    for (const QByteArray &item : request.query().split('&'))
        if (item.startsWith("appId="))
            appId = item.mid(6);
    const bool task = !appId.isEmpty() && appId != "0";
    const QByteArray key = task ? rest + '.' + appId : rest;
    Session *session = sessionById(key);
    if (!session && task && command == "sua" && request.method == "POST" && sessionById(rest)) {
        // The new task's first data post waits for its program's hello.
        startProgram(client, rest, key, appId, extra);
        return;
    }
    if (!session || request.method != "POST") {
        send(client, notFound(extra, "no such session\n"));
        return;
    }
    Response answer;
    answer.headers = extra;
    if (command == "ping") {
        send(client, answer);
    } else if (command == "interrupt") {
        if (session->runtime)
            session->runtime->write(session->framed ? relayFrame(session, 3)
                                                    : QByteArray("interrupt\n"));
        send(client, answer);
    } else if (command == "close") {
        if (session->runtime)
            session->runtime->write(session->framed ? relayFrame(session, 4)
                                                    : QByteArray("close\n"));
        send(client, answer);
    } else if (command == "sua") {
        if (!request.body.isEmpty()) {
            if (!session->answered) {
                session->answered = true;
                session->framed = request.body.startsWith("meta Client") &&
                                  request.body.contains("{encapsulation \"1\"}");
            }
            if (session->runtime)
                session->runtime->write(request.body);
        }
        // An earlier post still waiting is answered empty first.
        if (session->heldSocket)
            answerHeld(session);
        session->heldSocket = client->socket;
        session->heldExtra = extra;
        if (!session->output.isEmpty() || session->closed) {
            answerHeld(session);
            return;
        }
        if (!session->holdTimer) {
            session->holdTimer = new QTimer(this);
            session->holdTimer->setSingleShot(true);
            connect(session->holdTimer, &QTimer::timeout, this,
                    [this, session] { answerHeld(session); });
        }
        session->holdTimer->start(m_options.holdMs);
    } else {
        send(client, notFound(extra, "unknown command\n"));
    }
}

QByteArray AppServer::relayFrame(Session *, int type)
{
    QByteArray frame(9, '\0');
    frame[8] = char(type);
    return frame;
}

void AppServer::startSession(Client *client, const Request &, const QByteArray &app,
                             const Headers &extra)
{
    const QByteArray id = "S" + QByteArray::number(m_nextSession++);
    startProgram(client, id, id, app, extra);
}

void AppServer::startProgram(Client *client, const QByteArray &sessionId, const QByteArray &key,
                             const QByteArray &app, const Headers &extra)
{
    auto session = std::make_shared<Session>();
    session->id = key;
    session->sessionId = sessionId;
    session->application = app;
    session->startSocket = client->socket;
    session->startExtra = extra;
    RuntimePeer::Options runtime = m_options.runtime;
    runtime.host = QStringLiteral("127.0.0.1");
    runtime.port = m_runtimeListener.serverPort();
    runtime.procId = QString::fromLatin1(session->id);
    session->peer = std::make_unique<RuntimePeer>(runtime);
    session->peer->setScript(m_options.script);
    m_sessions.append(session);
    session->peer->start();
}

void AppServer::onRuntimeConnection()
{
    while (QTcpSocket *socket = m_runtimeListener.nextPendingConnection()) {
        // The runtime names its session in its hello's procId.
        auto line = std::make_shared<QByteArray>();
        connect(socket, &QIODevice::readyRead, this, [this, socket, line] {
            if (socket->property("session").isValid()) {
                if (Session *session = sessionById(socket->property("session").toByteArray()))
                    readRuntime(session);
                return;
            }
            *line += socket->readAll();
            const qsizetype end = line->indexOf('\n');
            if (end < 0)
                return;
            const QByteArray hello = line->left(end + 1);
            const qsizetype at = hello.indexOf("{procId \"");
            const QByteArray id =
                at < 0 ? QByteArray() : hello.mid(at + 9, hello.indexOf('"', at + 9) - at - 9);
            Session *session = sessionById(id);
            if (!session) {
                socket->abort();
                return;
            }
            socket->setProperty("session", id);
            session->runtime = socket;
            session->helloReceived = true;
            session->hello = hello;
            session->output = line->mid(end + 1);
            connect(socket, &QAbstractSocket::disconnected, this, [this, id] {
                if (Session *s = sessionById(id))
                    runtimeClosed(s);
            });
            Response first;
            first.headers = session->startExtra;
            if (m_options.sendId)
                first.headers.prepend({QByteArray("X-Kelmar-Id"), session->sessionId});
            if (!m_options.timeout.isEmpty())
                first.headers.append({QByteArray("X-Kelmar-Timeout"), m_options.timeout});
            if (!m_options.webComponent.isEmpty())
                first.headers.append({QByteArray("X-Kelmar-WebComponent"), m_options.webComponent});
            if (!m_options.wpk.isEmpty())
                first.headers.append({QByteArray("X-Kelmar-WPK"), m_options.wpk});
            first.body = m_options.replaceFirstBody ? m_options.firstBody : hello;
            if (session->startSocket) {
                Client probe;
                probe.socket = session->startSocket;
                send(&probe, first);
            }
        });
    }
}

void AppServer::readRuntime(Session *session)
{
    if (!session->runtime)
        return;
    session->output += session->runtime->readAll();
    if (session->heldSocket && !session->output.isEmpty())
        answerHeld(session);
}

void AppServer::runtimeClosed(Session *session)
{
    if (session->runtime)
        session->output += session->runtime->readAll();
    session->closed = true;
    if (session->heldSocket)
        answerHeld(session);
}

void AppServer::answerHeld(Session *session)
{
    if (session->holdTimer)
        session->holdTimer->stop();
    if (!session->heldSocket)
        return;
    Response answer;
    answer.headers = session->heldExtra;
    answer.body = std::exchange(session->output, QByteArray());
    if (session->closed)
        answer.headers.append({QByteArray("X-Kelmar-Closed"), QByteArray("1")});
    Client client;
    client.socket = session->heldSocket;
    session->heldSocket = nullptr;
    session->heldExtra.clear();
    send(&client, answer);
}

AppServer::Session *AppServer::sessionById(const QByteArray &id)
{
    for (const auto &session : std::as_const(m_sessions))
        if (session->id == id)
            return session.get();
    return nullptr;
}

bool AppServer::serveStatic(Client *client, const Request &request)
{
    if (m_options.staticRoot.isEmpty())
        return false;
    const QString relative =
        QDir::cleanPath(QString::fromUtf8(QByteArray::fromPercentEncoding(request.path())));
    if (relative.contains(QLatin1String("..")))
        return false;
    QFile file(m_options.staticRoot + relative);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    Response response;
    const QByteArray type =
        relative.endsWith(QLatin1String(".html")) ? "text/html" : "application/octet-stream";
    response.headers.append({QByteArray("Content-Type"), type});
    response.body = file.readAll();
    send(client, response);
    return true;
}

void AppServer::send(Client *client, Response response)
{
    QPointer<QTcpSocket> socket = client->socket;
    if (!socket)
        return;
    if (response.delayMs > 0) {
        const int delay = std::exchange(response.delayMs, 0);
        QTimer::singleShot(delay, this,
                           [this, socket, response] { writeResponse(socket, response); });
        return;
    }
    writeResponse(socket, response);
}

void AppServer::writeResponse(QPointer<QTcpSocket> socket, const Response &response)
{
    if (!socket)
        return;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    for (const auto &h : response.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!response.hasRawBody)
        head += "Content-Length: " +
                QByteArray::number(response.body.size() + (response.cut ? 100 : 0)) + "\r\n";
    head += "\r\n";
    socket->write(head);
    if (response.hasRawBody) {
        socket->write(response.rawBody);
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    if (response.chunked) {
        const qsizetype half = response.body.size() / 2;
        for (const QByteArray &part : {response.body.left(half), response.body.mid(half)}) {
            if (part.isEmpty())
                continue;
            socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
        }
        socket->write("0\r\n\r\n");
    } else {
        socket->write(response.body);
    }
    socket->flush();
    if (response.cut)
        socket->disconnectFromHost();
}

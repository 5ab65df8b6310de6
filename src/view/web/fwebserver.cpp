/*
 * Runs a small HTTP/1.1 server for one-shot requests: each accepted socket gets its own connection
 * object, which reads one request, checks its token, hands it to a delegate and sends one answer.
 * Input moves the connection's state from request line through headers and body to
 * RequestComplete; the answer moves it to SendingContent or Answered. Ways of ending meet in
 * disconnected(), which schedules deletion, and the destructor then closes the socket according to
 * the state. Delegates are also kept in a process-wide table by port, so a connection without a
 * socket can find its delegate by number.
 */
#include "view/web/fwebserver.h"

#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "controller/filetransferrequest.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace {

// A page's names and a peer's texts are cut in the log: a page may ask for
// megabytes of name.
constexpr qsizetype loggedTextLength = 1024;

// Maps a listening port to its delegate. The table does not own the delegates, so an entry has to
// be removed before its delegate dies. Being a local static, it is built on first use, whatever
// the order in which other statics are initialised.
QHash<int, FWebServerDelegate *> &registry()
{
    static QHash<int, FWebServerDelegate *> table;
    return table;
}

// Only numbers the object names of connections, such as "conn0" and "conn1"; it counts up and is
// not reduced when a connection ends.
int connectionCounter = 0;
// Read when a connection is constructed, so a new value leaves timers that already run as they
// are.
int timeoutMsec = 10000;

// Returned by reference because setListenAddress assigns through it. A server reads it once, in
// its constructor.
QHostAddress &listenAddress()
{
    static QHostAddress address(QHostAddress::LocalHost);
    return address;
}

// Upper bound in bytes for one read, both when a request body is discarded and when a file is
// sent.
const qint64 chunkSize = 8192;

void writeRecord(int level, const QString &text)
{
    ConnectionHost::instance()->writeLog(LogMessage(
        LogMessage::FileTransfer, LogMessage::MessageLevel(level), QStringLiteral("-2"), text));
}

// A peer may still be sending when its request is refused; closing at once
// with its data unread would reset the connection and lose the answer. So
// the answer goes out, our side shuts, and what still comes is dropped until
// the peer closes or a short grace ends.
void lingeringClose(QTcpSocket *socket)
{
    // Draining goes on for as long as the socket lives. The explicit readAll after it takes what
    // had arrived before the connection was made, for which no new readyRead need come.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    socket->readAll();
#ifdef Q_OS_UNIX
    // Shuts only the sending side, and only once Qt's own write buffer is empty; an earlier
    // shutdown would cut off the part of the answer still queued there. It runs after every
    // bytesWritten, and once directly for an answer that has already gone out.
    auto shut = [socket] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() != -1)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, shut);
    shut();
#else
    // Without the half-close, Qt's own orderly close is used: it writes the pending data before it
    // disconnects.
    socket->disconnectFromHost();
#endif
    // The socket is the timer's context object, so if the peer closes first and the socket is
    // deleted, this never fires on a dead pointer.
    QTimer::singleShot(2000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace

namespace WebServerPath {
const QString omnivuePrefix = QStringLiteral("___/");
const QString krtMarker = QStringLiteral("/__krt__/");
const QString krtWebComponents = QStringLiteral("/__krt__/webcomponents/");
const QString vmMarker = QStringLiteral("/__VM__/");
const QString vmPrefix = QStringLiteral("__VM__/");
const QString webComponentsFolder = QStringLiteral("webcomponents/");
const QString vmWebComponentsFolder = QStringLiteral("__VM__/webcomponents/");

namespace {

// Accepts a non-empty relative name without control characters, scheme, drive or parent step. Only
// a segment that is exactly ".." is refused: "a/../b" fails, while "a..b/c" passes.
bool isPlainRelative(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // "http:", "file:", "C:": a scheme or a drive before the first
    // separator.
    static const QRegularExpression schemeOrDrive(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (schemeOrDrive.match(name).hasMatch())
        return false;
    // Backslash counts as a separator too, so "a\..\b" is split into the same segments as "a/../b"
    // and refused on every platform.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList segments = name.split(separators);
    return !segments.contains(QStringLiteral(".."));
}

} // namespace

// Tests the name and then each percent-decoded form of it until decoding changes nothing.
// "%252e%252e/x" passes the first round, becomes "%2e%2e/x", passes again, becomes "../x" and is
// refused in the third. "a%20b" becomes "a b", which no longer changes, and is accepted.
bool isRuntimeFileName(const QString &name)
{
    // Whoever reads the name later may decode it once more.
    QString text = name;
    for (int round = 0; round < 4; ++round) {
        if (!isPlainRelative(text))
            return false;
        const QString decoded = QUrl::fromPercentEncoding(text.toUtf8());
        if (decoded == text)
            return true;
        text = decoded;
    }
    // The text still changed in the fourth round, so its final form is unknown and the name is
    // refused.
    return false;
}
} // namespace WebServerPath

FWebServerDelegate::~FWebServerDelegate() = default;

// A second registration for the same port replaces the first. The delegate stays the caller's.
void registerDelegate(int port, FWebServerDelegate *delegate)
{
    registry().insert(port, delegate);
}

void unregisterDelegate(int port)
{
    registry().remove(port);
}

FWebServerDelegate *delegateForPort(int port)
{
    return registry().value(port, nullptr);
}

// Created at the first call and then the same until the process ends, so the tokens handed out and
// the tokens checked agree.
const QString &processUuid()
{
    static const QString uuid = QUuid::createUuid().toString(QUuid::WithBraces);
    return uuid;
}

QString cookieToken()
{
    return QStringLiteral("Ostrand-__LSID__=%1").arg(processUuid());
}

// Goes by the extension of the last path segment, after the query and fragment are taken off. For
// "lib/app.JS?v=1" the path is "lib/app.JS", the segment "app.JS" and the key "js", which gives
// application/javascript.
QString mimeTypeForFile(const QString &text)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("js"), QStringLiteral("application/javascript")},
        {QStringLiteral("css"), QStringLiteral("text/css")},
        {QStringLiteral("ttf"), QStringLiteral("application/x-font-ttf")},
        {QStringLiteral("woff"), QStringLiteral("application/font-woff")},
        {QStringLiteral("eot"), QStringLiteral("application/vnd.ms-fontobject")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("tiff"), QStringLiteral("image/tiff")},
        {QStringLiteral("ico"), QStringLiteral("image/vnd.microsoft.icon")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("docx"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("xml"), QStringLiteral("application/xml")},
    };
    const QString path = QUrl(text).path();
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // A name without a dot, or with an extension missing from the table, goes on to Qt's MIME
    // database, which may also look into the file's content if it can open it.
    if (dot >= 0) {
        const auto found = table.constFind(last.mid(dot + 1).toLower());
        if (found != table.constEnd())
            return found.value();
    }
    return QMimeDatabase().mimeTypeForFile(text, QMimeDatabase::MatchDefault).name();
}

int FWebServer::requestTimeout()
{
    return timeoutMsec;
}

void FWebServer::setRequestTimeout(int msec)
{
    timeoutMsec = msec;
}

// Has to be called before a server is constructed; one that already listens keeps its address.
void FWebServer::setListenAddress(const QHostAddress &address)
{
    listenAddress() = address;
}

// Asks the system for a free port first and, if that fails, tries 11111 to 65534 in turn. When
// none can be had, the constructor returns before registerDelegate, so no table entry exists for
// this server.
FWebServer::FWebServer(QObject *parent, FWebServerDelegate *delegate)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_delegate(delegate)
{
    // Qt would otherwise apply the application's proxy settings to this local listener, and not
    // every proxy type can listen.
    m_server->setProxy(QNetworkProxy::NoProxy);
    connect(m_server, &QTcpServer::newConnection, this, &FWebServer::handleNewConnection);
    const QHostAddress address = listenAddress();
    if (m_server->listen(address, 0)) {
        m_port = m_server->serverPort();
    } else {
        int port = 11111;
        while (!m_server->listen(address, quint16(port))) {
            if (++port > 65534) {
                // Pages that need this server cannot load: say why.
                ConnectionHost::instance()->writeLog(
                    LogMessage(LogMessage::Error, LogMessage::Highest, QStringLiteral("-2"),
                               QStringLiteral("FWebServer: no free port on %1: %2")
                                   .arg(address.toString(), m_server->errorString())));
                return;
            }
        }
        m_port = port;
    }
    registerDelegate(m_port, m_delegate);
    writeRecord(
        LogMessage::Highest,
        QStringLiteral("FWebServer listening on http://%1:%2").arg(address.toString()).arg(m_port));
}

FWebServer::~FWebServer()
{
    // -1 means that listening failed and nothing was registered.
    if (m_port != -1)
        unregisterDelegate(m_port);
}

void FWebServer::handleNewConnection()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied
    // here.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The socket goes once the peer has it all; the connection may be
        // gone long before.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Not kept in a variable: the connection is a child of the server and deletes itself
        // through disconnected(), or goes with the server if that ends first.
        new FWebServerConnection(this, socket, m_delegate);
    }
}

// The socket may be null. Such a connection gets neither signals nor a timer and receives its
// request through setSchemeRequest.
FWebServerConnection::FWebServerConnection(QObject *parent, QTcpSocket *socket,
                                           FWebServerDelegate *delegate)
    : QObject(parent)
    , m_delegate(delegate)
    , m_socket(socket)
{
    setObjectName(QStringLiteral("%1 conn%2")
                      .arg(parent ? parent->objectName() : QString())
                      .arg(connectionCounter++));
    if (!socket)
        return;
    // What waits unread in the socket stays bounded; the rest waits in the
    // system until the request is read.
    socket->setReadBufferSize(FWebServer::maxHeaderBytes);
    connect(socket, &QTcpSocket::readyRead, this, &FWebServerConnection::read);
    connect(socket, &QTcpSocket::disconnected, this, &FWebServerConnection::disconnected);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &FWebServerConnection::timedOut);
    // Started once and not restarted when data arrives, so the limit covers the whole request; a
    // client that sends one byte at a time gains no extra time.
    m_timer->start(FWebServer::requestTimeout());
    // Bytes that came before the connect above gave this object no readyRead. The read is put off
    // to the event loop so that no request is dispatched from inside the constructor.
    if (socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &FWebServerConnection::read);
}

// Closes the socket and frees the file and the request. A delegate must therefore not use the
// ServerRequest pointer after the connection is gone.
FWebServerConnection::~FWebServerConnection()
{
    if (m_socket && m_socket->isOpen()) {
        // Answered covers 404, error replies and the timeout, where the peer may still be sending.
        // After normal content a plain close is enough, since Qt still writes what is queued.
        if (m_state == Answered)
            lingeringClose(m_socket);
        else
            m_socket->close();
    }
    if (m_file) {
        m_file->close();
        delete m_file;
    }
    delete m_request;
}

// With a port set, the table is asked on every call, so the result turns null once that port is
// unregistered. Callers have to test it.
FWebServerDelegate *FWebServerConnection::delegate() const
{
    return m_delegatePort >= 0 ? delegateForPort(m_delegatePort) : m_delegate;
}

// Puts a ready request in place without any parsing or token check. It only sets the state to
// RequestComplete and does not dispatch; handling the request is left to the caller.
void FWebServerConnection::setSchemeRequest(const QUrl &url, int port)
{
    delete m_request;
    m_request = new ServerRequest;
    m_request->request.setUrl(url);
    m_request->connection = this;
    m_delegatePort = port;
    m_state = RequestComplete;
}

void FWebServerConnection::log(int level, const QString &text) const
{
    writeRecord(level, text);
}

QUrl FWebServerConnection::url() const
{
    return m_request ? m_request->request.url() : QUrl();
}

// Takes whatever the socket holds and advances the state as far as that allows. The blocks follow
// each other without else because one packet can carry the headers, the body and more, so a single
// call may pass through all of them.
void FWebServerConnection::read()
{
    if (!m_socket || m_closing)
        return;
    if (m_state == ReadingRequestLine || m_state == ReadingHeaders) {
        // Bytes after the blank line stay in m_buffer when readLines returns; they are the
        // beginning of the body and are counted below.
        m_buffer += m_socket->readAll();
        readLines();
    }
    if (m_state == ReadingBody) {
        // The body is counted in bytes, so a last line without its line end
        // still completes it; its bytes are not kept.
        m_bodyRead += qMin<qint64>(m_buffer.size(), m_contentLength - m_bodyRead);
        m_buffer.clear();
        // With a Content-Length of 10 and 4 bytes already buffered, at most 6 more are read here.
        // The two minimums keep m_bodyRead from passing m_contentLength.
        while (m_bodyRead < m_contentLength && m_socket->bytesAvailable() > 0)
            m_bodyRead += m_socket->read(qMin(chunkSize, m_contentLength - m_bodyRead)).size();
        if (m_bodyRead >= m_contentLength) {
            // The state changes before dispatch, so a later readyRead cannot hand over the same
            // request again.
            m_state = RequestComplete;
            dispatch();
        }
    }
    // A client that sends more after its request gets its one answer all
    // the same: the rest is dropped.
    if (m_socket && !m_closing && (m_state == RequestComplete || m_state == SendingContent)) {
        m_buffer.clear();
        m_socket->readAll();
    }
}

// Consumes complete lines only; an unfinished one waits in m_buffer for the next read. The loop
// tests the state each time because a line can end the headers or cause an error, and what follows
// must then not be parsed as a header.
void FWebServerConnection::readLines()
{
    while (m_state == ReadingRequestLine || m_state == ReadingHeaders) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) {
            // An unfinished line counts towards the limit as well; otherwise a line that never
            // ends could grow the buffer without bound.
            if (m_headerBytes + m_buffer.size() > FWebServer::maxHeaderBytes)
                error(400, QStringLiteral("Bad Request"));
            return;
        }
        const QByteArray line = m_buffer.left(end + 1);
        m_buffer.remove(0, end + 1);
        m_headerBytes += line.size();
        if (m_headerBytes > FWebServer::maxHeaderBytes) {
            error(400, QStringLiteral("Bad Request"));
            return;
        }
        if (m_state == ReadingRequestLine)
            readRequestLine(line);
        else
            readHeaderLine(line);
    }
}

// Expects exactly three parts, as in "GET /page HTTP/1.1"; repeated spaces between them are
// tolerated. On success it creates the request, which readHeaderLine and headersDone then use
// without a null test, so it has to come first.
void FWebServerConnection::readRequestLine(const QByteArray &line)
{
    m_queryText.clear();
    const QStringList parts =
        QString::fromUtf8(line).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3) {
        error(400, QStringLiteral("Bad Request"));
        return;
    }
    m_method = parts.at(0);
    if (m_method != QLatin1String("GET") && m_method != QLatin1String("POST")) {
        error(501, QStringLiteral("Not Implemented"));
        return;
    }
    if (parts.at(2) != QLatin1String("HTTP/1.1")) {
        error(505, QStringLiteral("HTTP Version not supported"));
        return;
    }
    const QString &target = parts.at(1);
    const qsizetype question = target.indexOf(QLatin1Char('?'));
    // The decoded query is kept apart as a second place for the token: "/page?a%3D1" gives "a=1".
    // The request's URL still holds the query as well.
    if (question > 0)
        m_queryText = QString::fromUtf8(
            QByteArray::fromPercentEncoding(target.mid(question + 1).trimmed().toLatin1()));
    m_request = new ServerRequest;
    m_request->request.setUrl(QUrl(target, QUrl::TolerantMode));
    m_request->connection = this;
    m_state = ReadingHeaders;
}

void FWebServerConnection::readHeaderLine(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty()) {
        headersDone();
        return;
    }
    // The first colon divides the line, so "Host: localhost:80" gives the value "localhost:80". A
    // line without a colon, or with nothing before it, is refused.
    const qsizetype colon = trimmed.indexOf(':');
    if (colon <= 0) {
        error(400, QStringLiteral("Bad Request"));
        return;
    }
    const QByteArray name = trimmed.left(colon).trimmed();
    const QByteArray value = trimmed.mid(colon + 1).trimmed();
    if (name == "Content-Length") {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        // A value that is not a number leaves m_contentLength unchanged; the header itself is
        // still passed on to the request.
        if (ok)
            m_contentLength = length;
    }
    m_request->request.setRawHeader(name, value);
}

void FWebServerConnection::headersDone()
{
    // The token is checked before any body is read: a peer without it gets
    // its answer at once and cannot make us read on.
    QString token = QString::fromUtf8(m_request->request.rawHeader("X-MOX-Cookie"));
    // The query is consulted only when the header is absent or empty; a wrong header is not
    // rescued by a right query.
    if (token.isEmpty() && !m_queryText.isEmpty())
        token = m_queryText;
    // The token may be part of a longer text, such as a query with further parameters.
    if (!token.contains(cookieToken())) {
        log(LogMessage::Low, QStringLiteral("FWebServerConnection: wrong or missing token: %1")
                                 .arg(LogMessage::excerpt(token, loggedTextLength)));
        error(403, QStringLiteral("Permission denied"));
        return;
    }
    // A length of zero or less means no body, and the request is complete at once.
    if (m_contentLength > 0) {
        m_state = ReadingBody;
        return;
    }
    m_state = RequestComplete;
    dispatch();
}

// Hands the complete request to the delegate. The timer is stopped first because it limits the
// arrival of the request, not the time the delegate needs to answer.
void FWebServerConnection::dispatch()
{
    if (m_timer)
        m_timer->stop();
    if (FWebServerDelegate *d = delegate())
        d->handleRequest(m_request);
    else
        http404(url().path());
}

void FWebServerConnection::timedOut()
{
    // The timeout may already be queued when the request completes or the connection closes; it
    // must not cut off an answer then.
    if (m_closing ||
        (m_state != ReadingRequestLine && m_state != ReadingHeaders && m_state != ReadingBody))
        return;
    log(LogMessage::Low, QStringLiteral("FWebServerConnection: request not complete within %1 ms, "
                                        "closing the connection")
                             .arg(FWebServer::requestTimeout()));
    // No answer is written. The state is set so that the destructor takes the lingering close for
    // a peer that may still be sending.
    m_state = Answered;
    disconnected();
}

// Returns the number of bytes the socket took, or -1 on failure or without a socket; callers that
// count bytes have to allow for the negative value.
qint64 FWebServerConnection::write(const QByteArray &data)
{
    return m_socket ? m_socket->write(data) : -1;
}

// Writes only the header; the body follows from bytesWritten. The caller must have set m_file or
// m_pendingData beforehand, and size must be the body's exact byte count, as it becomes the
// Content-Length.
void FWebServerConnection::sendContent(const QString &name, qint64 size)
{
    if (m_timer)
        m_timer->stop();
    m_state = SendingContent;
    m_contentName = name;
    const QString type = mimeTypeForFile(name);
    const QString header = QStringLiteral("HTTP/1.1 200 OK\r\n"
                                          "X-Powered-By: MOX\r\n"
                                          "Connection: close\r\n"
                                          "Access-Control-Allow-Origin: *\r\n"
                                          "Access-Control-Allow-Headers: Content-Type\r\n"
                                          "Content-Type: %1\r\n"
                                          "Content-Length: %2\r\n"
                                          "Cache-Control: no-store, must-revalidate\r\n"
                                          "Expires: 0\r\n"
                                          "\r\n")
                               .arg(type)
                               .arg(size);
    log(LogMessage::Highest,
        QStringLiteral("FWebServerConnection::sendContent size:%1 type:%2").arg(size).arg(type));
    // Without a socket no bytesWritten would ever come to finish the job, so the connection ends
    // here.
    if (!m_socket) {
        disconnected();
        return;
    }
    write(header.toUtf8());
    m_bytesWritten =
        connect(m_socket, &QTcpSocket::bytesWritten, this, &FWebServerConnection::bytesWritten);
}

// Sends the body, driven by the socket's progress. A file goes out one chunk per signal, so it
// need not be in memory as a whole: 20000 bytes leave as 8192, 8192 and 3616, and the end of the
// file then closes the connection. Data in m_pendingData is written in one go.
void FWebServerConnection::bytesWritten(qint64)
{
    if (m_closing)
        return;
    if (m_pendingData.isEmpty())
        log(LogMessage::Low, QStringLiteral("FWebServerConnection::bytesWritten size:%1 name:%2")
                                 .arg(m_pendingData.size())
                                 .arg(LogMessage::excerpt(m_contentName, loggedTextLength)));
    if (m_file) {
        const QByteArray chunk = m_file->read(chunkSize);
        qint64 written = 0;
        if (!chunk.isEmpty()) {
            written = write(chunk);
            if (written < chunk.size())
                log(LogMessage::Low,
                    QStringLiteral("FWebServerConnection::bytesWritten line:%1 can't write:%2 "
                                   "bytes, written:%3 ")
                        .arg(509)
                        .arg(chunk.size())
                        .arg(written));
            // A failed write returns -1, which must not lower the count.
            m_bytesSent += qMax<qint64>(written, 0);
        }
        // An empty chunk covers both an empty file and a read error. After a short write, going on
        // would leave a gap in the body, so the connection ends.
        if (chunk.isEmpty() || written < chunk.size() || m_file->atEnd())
            disconnected();
        return;
    }
    const qint64 written = write(m_pendingData);
    if (written < m_pendingData.size())
        log(LogMessage::Low, QStringLiteral("FWebServerConnection::bytesWritten line:%1 can't "
                                            "write:%2 bytes, written:%3 ")
                                 .arg(492)
                                 .arg(m_pendingData.size())
                                 .arg(written));
    m_pendingData.clear();
    disconnected();
}

// Sends a complete page and ends the connection. The result is always false.
bool FWebServerConnection::http404(const QString &path)
{
    if (m_timer)
        m_timer->stop();
    log(LogMessage::Low, QStringLiteral("FWebServerConnection::http404 %1")
                             .arg(LogMessage::excerpt(path, loggedTextLength)));
    m_state = Answered;
    // The path is the peer's own text: escaped, it cannot put markup into
    // the page.
    const QByteArray body =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\"><html><head><title>404 "
                       "Not Found</title></head><body><h1>Not Found</h1><p>The requested URL %1 "
                       "was not found on this server.</p></body></html>")
            .arg(path.toHtmlEscaped())
            .toUtf8();
    // Built after the body because Content-Length needs its size in UTF-8 bytes, which can exceed
    // the number of characters in the path.
    const QByteArray header =
        QStringLiteral("HTTP/1.1 404 Not Found\r\n"
                       "X-Powered-By: MOX\r\n"
                       "Cache-Control: no-cache, must-revalidate, max-age=0\r\n"
                       "Connection: close\r\n"
                       "Content-Length: %1\r\n"
                       "Content-Type: text/html; charset=UTF-8\r\n"
                       "\r\n")
            .arg(body.size())
            .toUtf8();
    write(header);
    write(body);
    disconnected();
    return false;
}

// Answers with a status line and no page, then ends the connection. The state is Answered
// afterwards, which stops the loop in readLines and makes the destructor linger.
bool FWebServerConnection::error(int code, const QString &text)
{
    if (m_timer)
        m_timer->stop();
    log(LogMessage::Low,
        QStringLiteral("FWebServerConnection::error code:%1 description:%2").arg(code).arg(text));
    m_state = Answered;
    write(QStringLiteral("HTTP/1.1 %1 %2\r\nX-Powered-By: MOX\r\nConnection: close\r\n\r\n\r\n")
              .arg(code)
              .arg(text)
              .toUtf8());
    disconnected();
    return false;
}

// The common end of a connection, reached from the socket's signal and from the answering methods.
// m_closing lets only the first call through, since closing the socket later may signal again.
void FWebServerConnection::disconnected()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_timer)
        m_timer->stop();
    // By its handle: the socket may be in its destructor (its end emits
    // disconnected), no longer a QTcpSocket to cast to.
    disconnect(m_bytesWritten);
    // Deletion is deferred because callers such as read and readLines are still on the stack and
    // test the members after this returns. The destructor then closes the socket.
    deleteLater();
}

// Opens the file and starts sending it; bytesWritten reads the rest. A URL that is not a local
// file gives an empty path and is treated as missing.
void FWebServerConnection::serveLocalFile(const QUrl &url)
{
    delete m_file;
    m_file = new QFile(url.toLocalFile());
    if (m_file->exists() && m_file->open(QIODevice::ReadOnly)) {
        sendContent(QFileInfo(*m_file).fileName(), m_file->size());
        return;
    }
    FWebServerDelegate *d = delegate();
    // The delegate gets the chance to answer for the missing file; if it returns false, or there
    // is no delegate, the answer is a 404.
    if (!d || !d->handleMissingFile(m_request, nullptr))
        http404(url.toLocalFile());
}

void FWebServerConnection::on_FileReceived(FileTransferRequest *request, const QByteArray &data)
{
    // Stored before sendContent, since bytesWritten takes the body from here.
    m_pendingData = data;
    sendContent(request ? QFileInfo(request->fileName()).fileName() : QString(), data.size());
}

// The transfer brought no file. The delegate is asked first, this time with the failed transfer,
// and a true result means it has taken over the answer.
void FWebServerConnection::on_FileError(FileTransferRequest *request)
{
    const QString path = request ? request->fileName() : QString();
    log(LogMessage::Low, QStringLiteral("FWebServerConnection::on_FileError no file:%1")
                             .arg(LogMessage::excerpt(path, loggedTextLength)));
    FWebServerDelegate *d = delegate();
    if (d && d->handleMissingFile(m_request, request))
        return;
    http404(path);
}

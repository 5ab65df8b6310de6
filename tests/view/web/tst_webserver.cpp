// The local web server on its socket road: raw requests over loopback and the
// exact bytes that come back, the token check, the bounds and the time-out,
// the paced file body, the port registry and the MIME table.
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "controller/filetransferrequest.h"
#include "view/web/fwebserver.h"

#include "../../common/isolatedhome.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Keeps the log records of the server under test in memory, so that tests can ask for them with
// has(). The list grows until a test clears it.
class LogHost : public ConnectionHost
{
public:
    void writeLog(const LogMessage &record) override { records << record; }
    bool has(int type, const QString &part) const
    {
        for (const LogMessage &r : records)
            if (r.type == type && r.text.contains(part))
                return true;
        return false;
    }
    QList<LogMessage> records;
};

// Serves "/mem/<name>" from memory, "/file/<name>" from its folder and
// answers 404 for anything else.
class TestDelegate : public FWebServerDelegate
{
public:
    explicit TestDelegate(const QString &folder)
        : m_folder(folder)
    {}
    void handleRequest(ServerRequest *request) override
    {
        ++requests;
        lastQuery = request->connection->queryText();
        lastHeaders = request->request.rawHeaderList();
        lastContentLength = request->request.rawHeader("Content-length");
        if (request->connection)
            serveUrl(request->connection, request->request.url());
    }
    // False leaves the missing file to the server's own 404 page, which missingLocalFile()
    // expects.
    bool handleMissingFile(ServerRequest *, FileTransferRequest *) override { return false; }
    void serveUrl(FWebServerConnection *connection, const QUrl &url) override
    {
        const QString path = url.path();
        if (path.startsWith(QLatin1String("/mem/"))) {
            // The body is set first, then sendContent() gets the name, from which the Content-Type
            // follows, and the size of "hello". For "/mem/a.txt" mid(5) leaves "a.txt", hence
            // text/plain.
            connection->setPendingData("hello");
            connection->sendContent(path.mid(5), 5);
        } else if (path.startsWith(QLatin1String("/file/"))) {
            // mid(5) keeps the slash: "/file/big.png" becomes "/big.png", which is appended to a
            // folder path without one at its end.
            connection->serveLocalFile(QUrl::fromLocalFile(m_folder + path.mid(5)));
        } else {
            connection->http404(path);
        }
    }

    // Counts the requests that got as far as the delegate. Zero after an exchange means that the
    // server turned the request down itself.
    int requests = 0;
    QString lastQuery;
    QList<QByteArray> lastHeaders;
    QByteArray lastContentLength;

private:
    QString m_folder;
};

QByteArray token()
{
    return cookieToken().toUtf8();
}

// The reply has no Content-Length; the close marks its end. Of the three CRLFs at the end one ends
// the last header, one is the empty line, and the last is a body of two bytes.
QByteArray errorReply(int code, const QByteArray &text)
{
    return "HTTP/1.1 " + QByteArray::number(code) + ' ' + text +
           "\r\nX-Powered-By: MOX\r\nConnection: close\r\n\r\n\r\n";
}

// The replies are compared byte for byte, so the order of the headers and their spelling count as
// well as their values.
QByteArray okHeader(const QByteArray &type, qint64 size)
{
    return "HTTP/1.1 200 OK\r\n"
           "X-Powered-By: MOX\r\n"
           "Connection: close\r\n"
           "Access-Control-Allow-Origin: *\r\n"
           "Access-Control-Allow-Headers: Content-Type\r\n"
           "Content-Type: " +
           type +
           "\r\n"
           "Content-Length: " +
           QByteArray::number(size) +
           "\r\n"
           "Cache-Control: no-store, must-revalidate\r\n"
           "Expires: 0\r\n"
           "\r\n";
}

const QByteArray helloReply = okHeader("text/plain", 5) + "hello";

QByteArray notFoundReply(const QByteArray &shownPath)
{
    // The body is built first because its size goes into the head. shownPath must come already
    // escaped: "&lt;" counts as four bytes in Content-Length.
    const QByteArray body = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\"><html><head>"
                            "<title>404 Not Found</title></head><body><h1>Not Found</h1><p>The "
                            "requested URL " +
                            shownPath + " was not found on this server.</p></body></html>";
    return "HTTP/1.1 404 Not Found\r\n"
           "X-Powered-By: MOX\r\n"
           "Cache-Control: no-cache, must-revalidate, max-age=0\r\n"
           "Connection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) +
           "\r\n"
           "Content-Type: text/html; charset=UTF-8\r\n"
           "\r\n" +
           body;
}

// Sends the bytes and reads until the server closes.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    // The client blocks for connecting and writing, which needs no more than the system's own TCP
    // buffers. The event loop runs later, in QSignalSpy::wait(), where the readyRead handler
    // collects the reply.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // This text equals none of the expected replies, so a failed connect shows up in the caller's
    // comparison.
    if (!socket.waitForConnected(10000))
        return "no connection";
    QByteArray reply;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { reply += socket.readAll(); });
    qint64 offset = 0;
    // Large requests go in parts: the server stops reading once it has
    // answered.
    while (offset < request.size() && socket.state() == QAbstractSocket::ConnectedState) {
        // mid() cuts the last part at the end of the request, and offset may then pass the size,
        // which ends the loop. The request line of 1 MiB makes 1048594 bytes with the words around
        // it, so up to 17 parts; the loop stops early if the server closes.
        socket.write(request.mid(offset, 65536));
        offset += 65536;
        socket.waitForBytesWritten(2000);
    }
    // If the socket is already closed, the signal has gone by and wait() would sit out its full 20
    // seconds.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        QSignalSpy(&socket, &QTcpSocket::disconnected).wait(20000);
    reply += socket.readAll();
    return reply;
}

QByteArray get(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-MOX-Cookie: " + token() +
           "\r\n\r\n";
}

} // namespace

// One server with one delegate is shared by most tests, so a test resets the counters and records
// it looks at. Tests that need other servers create their own beside it.
class TstWebServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rawRequests_data();
    void rawRequests();
    void shortBodyWaitsForMoreLines();
    void fileInPacedChunks();
    void missingLocalFile();
    void curlAndPython();
    void twoServersAndTheRegistry();
    void noFreePort();
    void mimeTable_data();
    void mimeTable();

private:
    LogHost m_host;
    QTemporaryDir m_dir;
    std::unique_ptr<TestDelegate> m_delegate;
    std::unique_ptr<FWebServer> m_server;
};

void TstWebServer::initTestCase()
{
    // The host has to be installed before the server is made, as the constructor already logs the
    // address that is checked below.
    ConnectionHost::install(&m_host);
    // Short, so the silent clients below end soon; the bounds are the same.
    FWebServer::setRequestTimeout(400);
    m_delegate = std::make_unique<TestDelegate>(m_dir.path());
    m_server = std::make_unique<FWebServer>(nullptr, m_delegate.get());
    QVERIFY(m_server->port() > 0);
    // The registry must know the port as soon as the constructor returns.
    QCOMPARE(delegateForPort(m_server->port()), m_delegate.get());
    bool started = false;
    for (const LogMessage &r : m_host.records)
        if (r.type == LogMessage::FileTransfer && r.id == QLatin1String("-2") &&
            r.level == LogMessage::Highest &&
            r.text.contains(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port())))
            started = true;
    QVERIFY(started);
}

void TstWebServer::cleanupTestCase()
{
    // The server goes while the log host is still installed, so whatever it logs at its end has
    // somewhere to go.
    m_server.reset();
    ConnectionHost::install(nullptr);
}

void TstWebServer::rawRequests_data()
{
    // An empty reply stands for a connection that the time-out closed without an answer. served is
    // how many requests reached the delegate, and query the decoded query text it saw, which is
    // compared only for served rows.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("served");
    QTest::addColumn<QString>("query");

    const QByteArray t = token();
    const QByteArray cookie = "X-MOX-Cookie: " + t + "\r\n";
    QTest::newRow("memory body") << get("/mem/a.txt") << helloReply << 1 << QString();
    QTest::newRow("HTTP/1.0") << QByteArray("GET /mem/a.txt HTTP/1.0\r\n" + cookie + "\r\n")
                              << errorReply(505, "HTTP Version not supported") << 0 << QString();
    QTest::newRow("PUT") << QByteArray("PUT /mem/a.txt HTTP/1.1\r\n" + cookie + "\r\n")
                         << errorReply(501, "Not Implemented") << 0 << QString();
    // Method names have case in HTTP, so "get" is unknown. The row sends no token and still gets
    // 501 instead of 403: the method is judged before the token.
    QTest::newRow("lower-case get") << QByteArray("get /mem/a.txt HTTP/1.1\r\n\r\n")
                                    << errorReply(501, "Not Implemented") << 0 << QString();
    // A request line needs exactly three words. This row and the next, with two and four, carry no
    // token either, so the 400 shows that the form is checked first.
    QTest::newRow("two words") << QByteArray("GET /mem/a.txt\r\n\r\n")
                               << errorReply(400, "Bad Request") << 0 << QString();
    QTest::newRow("four words") << QByteArray("GET /a b HTTP/1.1\r\n\r\n")
                                << errorReply(400, "Bad Request") << 0 << QString();
    // The name before the colon is empty here; the next header row has no colon at all. Either
    // spoils the whole request, although the token is right.
    QTest::newRow("header without name")
        << QByteArray("GET /mem/a.txt HTTP/1.1\r\n" + cookie + ": x\r\n\r\n")
        << errorReply(400, "Bad Request") << 0 << QString();
    QTest::newRow("header without colon")
        << QByteArray("GET /mem/a.txt HTTP/1.1\r\n" + cookie + "NoColon\r\n\r\n")
        << errorReply(400, "Bad Request") << 0 << QString();
    QTest::newRow("no token") << QByteArray("GET /mem/a.txt HTTP/1.1\r\n\r\n")
                              << errorReply(403, "Permission denied") << 0 << QString();
    QTest::newRow("token in Cookie does not count")
        << QByteArray("GET /mem/a.txt HTTP/1.1\r\nCookie: " + t + "\r\n\r\n")
        << errorReply(403, "Permission denied") << 0 << QString();
    QTest::newRow("wrong token")
        << QByteArray("GET /mem/a.txt HTTP/1.1\r\nX-MOX-Cookie: Ostrand-__LSID__={x}\r\n\r\n")
        << errorReply(403, "Permission denied") << 0 << QString();
    // The token is looked for inside the header's value, so other items around it do no harm.
    QTest::newRow("token among other text")
        << QByteArray("GET /mem/a.txt HTTP/1.1\r\nX-MOX-Cookie: a=1; " + t + "; b=2\r\n\r\n")
        << helloReply << 1 << QString();
    QTest::newRow("header names without case")
        << QByteArray("GET /mem/a.txt HTTP/1.1\r\nx-mox-cookie: " + t + "\r\n\r\n") << helloReply
        << 1 << QString();
    // The token holds characters that may not stand bare in a URL, so it is percent-encoded for
    // the query. The delegate must see it decoded again, equal to t.
    const QByteArray encoded = QByteArray(t).toPercentEncoding();
    QTest::newRow("token in the query")
        << QByteArray("GET /mem/a.txt?" + encoded + " HTTP/1.1\r\n\r\n") << helloReply << 1
        << QString::fromUtf8(t);
    // An empty token header does not count as a wrong one; the query is still looked at.
    QTest::newRow("empty header, token in the query")
        << QByteArray("GET /mem/a.txt?" + encoded + " HTTP/1.1\r\nX-MOX-Cookie:\r\n\r\n")
        << helloReply << 1 << QString::fromUtf8(t);
    QTest::newRow("query decoded")
        << QByteArray("GET /mem/a.txt?b%20c HTTP/1.1\r\n" + cookie + "\r\n") << helloReply << 1
        << QStringLiteral("b c");
    // The token is right, but a target without a path before the "?" is not searched for it.
    QTest::newRow("target starting with ?")
        << QByteArray("GET ?" + encoded + " HTTP/1.1\r\n\r\n")
        << errorReply(403, "Permission denied") << 0 << QString();
    // Lines may end in a line feed without a carriage return, in the request line, the headers and
    // the empty line alike.
    QTest::newRow("bare line feeds")
        << QByteArray("GET /mem/a.txt HTTP/1.1\nX-MOX-Cookie: " + t + "\n\n") << helloReply << 1
        << QString();
    // The path comes from the client and goes into an HTML page, so its markup must be escaped.
    // served is 1, since the delegate was the one to ask for the 404.
    QTest::newRow("404 escapes its path")
        << get("/none/<b>x</b>&") << notFoundReply("/none/&lt;b&gt;x&lt;/b&gt;&amp;") << 1
        << QString();
    // The ten bytes end without a line feed, so the body must be taken by its length; waiting for
    // a whole line would run into the time-out.
    QTest::newRow("POST, body in bytes without line end")
        << QByteArray("POST /mem/a.txt HTTP/1.1\r\n" + cookie + "Content-Length: 10\r\n\r\n" +
                      "0123456789")
        << helloReply << 1 << QString();
    // Line ends count towards the length: 4 + 2 + 2 + 2 = 10. In the row after this, "0123\r\n"
    // makes 6 of 10, so the server waits for the rest until the time-out and the delegate is not
    // called.
    QTest::newRow("POST, body of lines")
        << QByteArray("POST /mem/a.txt HTTP/1.1\r\n" + cookie + "Content-Length: 10\r\n\r\n" +
                      "0123\r\n67\r\n")
        << helloReply << 1 << QString();
    QTest::newRow("POST that stops short") << QByteArray("POST /mem/a.txt HTTP/1.1\r\n" + cookie +
                                                         "Content-Length: 10\r\n\r\n" + "0123\r\n")
                                           << QByteArray() << 0 << QString();
    // 4 of 100000000 bytes are sent, and the 403 comes all the same: the answer rests on the head,
    // and nobody has to send or store the body first.
    QTest::newRow("POST without token is refused before its body")
        << QByteArray("POST /mem/a.txt HTTP/1.1\r\nContent-Length: 100000000\r\n\r\n0123")
        << errorReply(403, "Permission denied") << 0 << QString();
    QTest::newRow("Content-length in other case is no length")
        << QByteArray("POST /mem/a.txt HTTP/1.1\r\n" + cookie + "Content-length: 10\r\n\r\n")
        << helloReply << 1 << QString();
    // One connection serves one request. The second GET and the text after it are ignored, so
    // served stays 1 and the reply is a single one.
    QTest::newRow("data after the request")
        << get("/mem/a.txt") + get("/mem/b.txt") + "junk" << helloReply << 1 << QString();
    QTest::newRow("1 MB request line")
        << QByteArray("GET /" + QByteArray(1024 * 1024, 'a') + " HTTP/1.1\r\n\r\n")
        << errorReply(400, "Bad Request") << 0 << QString();
    // 20000 lines of 22 bytes are 440000 bytes without the empty line that would end the head. The
    // 400 shows that the server gives up at a bound instead of collecting on.
    QByteArray endless = "GET /mem/a.txt HTTP/1.1\r\n" + cookie;
    for (int i = 0; i < 20000; ++i)
        endless += "X-Filler: 0123456789\r\n";
    QTest::newRow("endless header lines")
        << endless << errorReply(400, "Bad Request") << 0 << QString();
    // 131 is odd, so the formula runs through all 256 byte values before it repeats, and 4096
    // bytes hold each value 16 times. The first line feed is at index 129, so the server soon has
    // a whole line to judge.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 131 + 7) % 256);
    QTest::newRow("binary garbage") << garbage << errorReply(400, "Bad Request") << 0 << QString();
    // Without line feeds there is no line to judge, and 25 * 4096 = 102400 bytes bring the 400
    // through the length alone. The next row sends 4096 such bytes and gets no answer, so the
    // bound on an unfinished line lies between the two.
    QTest::newRow("binary garbage without line end")
        << QByteArray(garbage).replace('\n', 'x').repeated(25) << errorReply(400, "Bad Request")
        << 0 << QString();
    QTest::newRow("short garbage without line end, then silence")
        << QByteArray(garbage).replace('\n', 'x') << QByteArray() << 0 << QString();
    QTest::newRow("silent client") << QByteArray() << QByteArray() << 0 << QString();
    QTest::newRow("half a request line")
        << QByteArray("GET /mem/a.t") << QByteArray() << 0 << QString();
}

void TstWebServer::rawRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, served);
    QFETCH(QString, query);

    m_delegate->requests = 0;
    m_delegate->lastQuery.clear();
    // The records of earlier rows would otherwise answer the log checks below.
    m_host.records.clear();
    const QByteArray got = exchange(m_server->port(), request);
    // QCOMPARE shows both values when they differ, which helps for short replies; for long ones
    // the first 200 bytes of what came are enough.
    if (got.size() < 2000 && reply.size() < 2000)
        QCOMPARE(got, reply);
    else
        QVERIFY2(got == reply, got.left(200).constData());
    QCOMPARE(m_delegate->requests, served);
    if (served)
        QCOMPARE(m_delegate->lastQuery, query);
    // An empty reply alone could also be a dropped connection. The log line proves that the server
    // gave up on an unfinished request.
    if (reply.isEmpty())
        QVERIFY(m_host.has(LogMessage::FileTransfer, QStringLiteral("not complete")));
    for (const LogMessage &r : std::as_const(m_host.records)) {
        if (r.type == LogMessage::FileTransfer)
            QCOMPARE(r.id, QStringLiteral("-2"));
        // The expected token is never written to the log.
        QVERIFY(!r.text.contains(processUuid()));
    }

    // The server still serves the next client.
    QCOMPARE(exchange(m_server->port(), get("/mem/a.txt")), helloReply);
}

void TstWebServer::shortBodyWaitsForMoreLines()
{
    // The 400 set in initTestCase() would leave little time beside the 300 ms pause below; the
    // connection must still be waiting when the rest of the body is sent.
    FWebServer::setRequestTimeout(10000);
    m_delegate->requests = 0;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(10000));
    socket.write("POST /mem/a.txt HTTP/1.1\r\nX-MOX-Cookie: " + token() +
                 "\r\nContent-Length: 10\r\n\r\nabcd");
    // The connection object is a child of the server and appears once the event loop has accepted
    // the client, so the first lookup has to be retried.
    QTRY_VERIFY(m_server->findChild<FWebServerConnection *>());
    auto *connection = m_server->findChild<FWebServerConnection *>();
    QTRY_COMPARE(connection->state(), FWebServerConnection::ReadingBody);
    // 4 of the 10 announced bytes have arrived, so neither an answer nor a call of the delegate
    // may come yet.
    QVERIFY(!socket.waitForReadyRead(300));
    QCOMPARE(m_delegate->requests, 0);
    // Six more bytes make exactly ten, without a line end, and that must be enough to finish the
    // request.
    socket.write("efghij");
    QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::UnconnectedState, 10000);
    // What has arrived stays readable in the socket after the close.
    QCOMPARE(socket.readAll(), helloReply);
    QCOMPARE(m_delegate->requests, 1);
    FWebServer::setRequestTimeout(400);
}

void TstWebServer::fileInPacedChunks()
{
    // The pattern repeats every 251 bytes, which does not divide the chunk size: 8192 % 251 is
    // 160, so the second chunk starts with another value than the first. Chunks sent twice or in
    // the wrong order would therefore show.
    QByteArray content(20000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i % 251);
    QFile file(m_dir.filePath(QStringLiteral("big.png")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(10000));
    QTcpSocket *serverSide = nullptr;
    // The server's end of the connection has to be found before the request is sent, or the write
    // of the header would be missing from the list.
    QTRY_VERIFY((serverSide = m_server->findChild<QTcpSocket *>()) != nullptr);
    QList<qint64> writes;
    connect(serverSide, &QTcpSocket::bytesWritten, this, [&](qint64 n) { writes << n; });
    QByteArray reply;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { reply += socket.readAll(); });
    socket.write(get("/file/big.png"));
    QVERIFY(QSignalSpy(&socket, &QTcpSocket::disconnected).wait(10000));
    reply += socket.readAll();
    const QByteArray header = okHeader("image/png", 20000);
    QCOMPARE(reply.size(), header.size() + 20000);
    QCOMPARE(reply.left(header.size()), header);
    QVERIFY(reply.mid(header.size()) == content);
    // The header goes out on its own, then the file in pieces of at most 8192 bytes: 8192 + 8192 +
    // 3616 = 20000. Larger numbers here would mean that several pieces were handed to the socket
    // at once.
    QCOMPARE(writes, (QList<qint64>{header.size(), 8192, 8192, 3616}));
    QVERIFY(
        m_host.has(LogMessage::FileTransfer,
                   QStringLiteral("FWebServerConnection::sendContent size:20000 type:image/png")));
}

void TstWebServer::missingLocalFile()
{
    // The page names the local path the delegate asked for, not "/file/none.js" from the URL.
    QCOMPARE(exchange(m_server->port(), get("/file/none.js")),
             notFoundReply(m_dir.filePath(QStringLiteral("none.js")).toUtf8()));
}

void TstWebServer::curlAndPython()
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    const QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (curl.isEmpty() || python.isEmpty())
        QSKIP("curl and python3 are installed by scripts/install-deps.sh");
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());

    QProcess process;
    process.start(curl, {QStringLiteral("-s"), QStringLiteral("-i"), QStringLiteral("-H"),
                         QStringLiteral("X-MOX-Cookie: ") + cookieToken(),
                         base + QStringLiteral("/mem/page.html")});
    // The server answers from this thread's event loop, which QTRY keeps running.
    // QProcess::waitForFinished() would block it, and curl would wait for an answer that cannot
    // come.
    QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 20000);
    QCOMPARE(process.readAllStandardOutput(), okHeader("text/html", 5) + "hello");

    // The same request without the token. The body goes to /dev/null and -w prints the bare status
    // code.
    process.start(curl, {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                         QStringLiteral("-w"), QStringLiteral("%{http_code}"),
                         base + QStringLiteral("/mem/page.html")});
    QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 20000);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("403"));

    // A POST with a body, from Python's own client.
    const QString script =
        QStringLiteral("import http.client,sys\n"
                       "c=http.client.HTTPConnection('127.0.0.1',%1)\n"
                       "c.request('POST','/mem/x.css',body=b'a=1&b=2\\r\\nlast',"
                       "headers={'X-MOX-Cookie':sys.argv[1]})\n"
                       "r=c.getresponse()\n"
                       "print(r.status,r.getheader('Content-Type'),r.read().decode())\n")
            .arg(m_server->port());
    // Python's client sets Content-Length for the body itself, which has a line end in its middle
    // and none at its end. The token goes in as an argument, so it needs no quoting inside the
    // script.
    process.start(python, {QStringLiteral("-c"), script, cookieToken()});
    QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 20000);
    QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("200 text/css hello"));
}

void TstWebServer::twoServersAndTheRegistry()
{
    TestDelegate first(m_dir.path());
    TestDelegate second(m_dir.path());
    // On the heap, so that it can be deleted in the middle of the test while the other server goes
    // on.
    auto *a = new FWebServer(nullptr, &first);
    FWebServer b(nullptr, &second);
    QVERIFY(a->port() > 0);
    QVERIFY(b.port() > 0);
    QVERIFY(a->port() != b.port());
    QCOMPARE(delegateForPort(a->port()), &first);
    QCOMPARE(delegateForPort(b.port()), &second);
    // The port has to be kept, since the server can no longer be asked for it after the delete.
    const int gone = a->port();
    delete a;
    // The entry leaves the registry with its server; a pointer left behind would lead to a
    // delegate that may be gone. The other server's entry must stay.
    QCOMPARE(delegateForPort(gone), nullptr);
    QCOMPARE(delegateForPort(b.port()), &second);
    QCOMPARE(delegateForPort(-1), nullptr);
    QCOMPARE(exchange(quint16(b.port()), get("/mem/a.txt")), helloReply);
}

void TstWebServer::noFreePort()
{
    // An address this machine does not have: no port at all can be had.
    m_host.records.clear();
    // The address is from a block reserved for documentation, so binding to it fails for any port.
    FWebServer::setListenAddress(QHostAddress(QStringLiteral("192.0.2.1")));
    TestDelegate delegate(m_dir.path());
    FWebServer server(nullptr, &delegate);
    // The listen address is a static setting that later servers would use too. It is put back
    // right after the constructor has used it and before the checks, since a failed check leaves
    // the function at once.
    FWebServer::setListenAddress(QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(server.port(), -1);
    // -1 is what port() gives without a port. It must not become a key in the registry, where
    // servers that failed would get in each other's way.
    QCOMPARE(delegateForPort(-1), nullptr);
    QVERIFY(m_host.has(LogMessage::Error, QStringLiteral("no free port")));
    QVERIFY(!m_host.has(LogMessage::FileTransfer, QStringLiteral("listening")));
}

void TstWebServer::mimeTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    // Three rows are about the name rather than the type: "I.PNG" shows that case does not count,
    // "b.js?s=1&t=2" that a query is cut off before the ending is read, and "dir.png/readme" that
    // a dot in a folder's name is no ending of the file.
    const QList<QPair<QString, QString>> table{
        {"index.html", "text/html"},
        {"app.js", "application/javascript"},
        {"a.css", "text/css"},
        {"f.ttf", "application/x-font-ttf"},
        {"f.woff", "application/font-woff"},
        {"f.eot", "application/vnd.ms-fontobject"},
        {"i.svg", "image/svg+xml"},
        {"i.png", "image/png"},
        {"I.PNG", "image/png"},
        {"i.jpg", "image/jpeg"},
        {"i.jpeg", "image/jpeg"},
        {"i.tiff", "image/tiff"},
        {"i.ico", "image/vnd.microsoft.icon"},
        {"i.gif", "image/gif"},
        {"d.pdf", "application/pdf"},
        {"d.xls", "application/vnd.ms-excel"},
        {"d.doc", "application/msword"},
        {"d.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"d.txt", "text/plain"},
        {"d.xml", "application/xml"},
        {"/__VM__/a/b.js?s=1&t=2", "application/javascript"},
        {"dir.png/readme",
         QMimeDatabase().mimeTypeForFile(QStringLiteral("dir.png/readme")).name()},
    };
    for (const auto &row : table)
        QTest::newRow(qPrintable(row.first)) << row.first << row.second;
    // Not in the table: the platform's database decides.
    for (const QString &name :
         {QStringLiteral("a.tar.gz"), QStringLiteral("a.json"), QStringLiteral("noext")})
        QTest::newRow(qPrintable(name))
            << name << QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchDefault).name();
}

void TstWebServer::mimeTable()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QCOMPARE(mimeTypeForFile(name), type);
}

MOX_ISOLATED_GUILESS_MAIN(TstWebServer)

#include "tst_webserver.moc"

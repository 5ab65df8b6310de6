// The proxy factory: proxies from URLs, the bypass of local destinations,
// and whole sessions through tinyproxy and microsocks.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/waituntil.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "connection/cbehttpv2.h"
#include "connection/connection.h"
#include "connection/fnetworkproxyfactory.h"
#include "testfrontend.h"

#include <QHostInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Owns a proxy process and the port it was given. The destructor stops the process, so a test that
// returns early through QSKIP or a failed QVERIFY leaves none running.
struct Proxy
{
    QProcess process;
    int port = 0;
    ~Proxy() { stop(); }
    // Does nothing once the process has ended, so a test may call it by hand and the destructor
    // may call it again.
    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            // Waits for the process to be gone: startProxy reuses the same QProcess for its next
            // attempt, which cannot start while the old process still runs.
            process.waitForFinished(5000);
        }
    }
};

// For the proxy, which binds it itself (tests/common/loopbackports.h).
int freePort()
{
    return freeLoopbackPort();
}

// True when something takes a TCP connection on this loopback port within 200 ms.
bool accepts(int port)
{
    QTcpSocket socket;
    // Set on the socket itself, so an installed application proxy factory has no say in this
    // probe.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}

// Starts a proxy on a free port; a port taken in between gets another try.
bool startProxy(Proxy &proxy, const QString &program,
                const std::function<QStringList(int)> &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    // A false result, here or after the last attempt, makes the calling test skip rather than
    // fail.
    if (path.isEmpty())
        return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        proxy.port = freePort();
        // The arguments are built anew in each attempt because the port changes; for tinyproxy
        // this call also rewrites the configuration file.
        proxy.process.start(path, arguments(proxy.port));
        QDeadlineTimer deadline(10000);
        // Ends early when the process exits by itself, as it does when it cannot bind its port;
        // the next attempt then starts without waiting out the ten seconds.
        while (proxy.process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            if (accepts(proxy.port))
                return true;
            // Paces the probes and, with no event loop running here, lets QProcess notice that the
            // process has ended.
            proxy.process.waitForFinished(50);
        }
        proxy.stop();
    }
    return false;
}

// The host is put into a URL, so an IPv6 address has to come in brackets, as in "[::1]"; QUrl
// takes them off again when it parses the host.
QNetworkProxyQuery query(const QString &host)
{
    return QNetworkProxyQuery(QUrl(QStringLiteral("http://%1:8080/ua/r/demo").arg(host)));
}

} // namespace

// The cases work in two ways: some ask a factory on the stack for its answer, others install one
// for the whole application and watch real sockets or sessions use it.
class tst_ProxyFactory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void proxyFromUrl_data();
    void proxyFromUrl();
    void bypassOfLocalDestinations_data();
    void bypassOfLocalDestinations();
    void listenersAreNeverProxied();
    void boundSocketsAreNeverProxied_data();
    void boundSocketsAreNeverProxied();
    void sessionThroughTinyproxy();
    void sessionThroughMicrosocks();
    void unreachableProxyEndsTheSession();

private:
    // The machine's host name when it names this machine, else empty.
    QString loopbackHostName();
    // Runs one session to its first runtime order; false when it fails.
    bool runSession(AppServer &server, const QString &host);
};

void tst_ProxyFactory::initTestCase()
{
    TestFrontEnd::install();
}

void tst_ProxyFactory::cleanup()
{
    // The application factory is global, so one left installed would affect the next case. Qt owns
    // the installed factory and deletes it when it is replaced, here by none.
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
}

void tst_ProxyFactory::proxyFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // A URL without a port is expected to give 80, for SOCKS too.
    QTest::newRow("socks5 without port")
        << "socks5://proxy.lan" << int(QNetworkProxy::Socks5Proxy) << "proxy.lan" << 80 << ""
        << "";
    QTest::newRow("SOCKS in capitals")
        << "SOCKS://proxy.lan:1080" << int(QNetworkProxy::Socks5Proxy) << "proxy.lan" << 1080 << ""
        << "";
    QTest::newRow("http with credentials")
        << "http://u:pw@proxy.lan:3128" << int(QNetworkProxy::HttpProxy) << "proxy.lan" << 3128
        << "u"
        << "pw";
    QTest::newRow("empty") << "" << int(QNetworkProxy::NoProxy) << "" << 0 << ""
                           << "";
    // The bracket is never closed, so QUrl finds the URL invalid; like the empty one, it must give
    // no proxy.
    QTest::newRow("invalid") << "http://[bad" << int(QNetworkProxy::NoProxy) << "" << 0 << ""
                             << "";
}

void tst_ProxyFactory::proxyFromUrl()
{
    QFETCH(QString, url);
    QFETCH(int, type);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    const QNetworkProxy proxy = FNetworkProxyFactory::proxyFromUrl(QUrl(url, QUrl::TolerantMode));
    QCOMPARE(int(proxy.type()), type);
    // The rows without a proxy are compared by type alone; their other columns are only fillers.
    if (type == QNetworkProxy::NoProxy)
        return;
    QCOMPARE(proxy.hostName(), host);
    QCOMPARE(int(proxy.port()), port);
    QCOMPARE(proxy.user(), user);
    QCOMPARE(proxy.password(), password);
}

void tst_ProxyFactory::bypassOfLocalDestinations_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("bypass");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("proxied");
    QTest::newRow("172.31.0.5") << 1 << true << "172.31.0.5" << false;
    QTest::newRow("192.168.1.10") << 1 << true << "192.168.1.10" << false;
    QTest::newRow("10.1.2.3") << 1 << true << "10.1.2.3" << false;
    QTest::newRow("169.254.1.0") << 1 << true << "169.254.1.0" << false;
    QTest::newRow("169.254.0.9") << 1 << true << "169.254.0.9" << true;
    QTest::newRow("172.32.0.1") << 1 << true << "172.32.0.1" << true;
    QTest::newRow("127.0.0.2") << 1 << true << "127.0.0.2" << true;
    QTest::newRow("127.0.0.1") << 1 << true << "127.0.0.1" << false;
    QTest::newRow("localhost") << 1 << true << "localhost" << false;
    QTest::newRow("public") << 1 << true << "8.8.8.8" << true;
    QTest::newRow("IPv6 loopback") << 1 << true << "[::1]" << true;
    QTest::newRow("no bypass, localhost") << 1 << false << "localhost" << true;
    QTest::newRow("no bypass, private") << 1 << false << "192.168.1.10" << true;
    // These two rows use a public host, which no bypass covers, so the missing proxy is due to the
    // mode alone.
    QTest::newRow("mode 0") << 0 << false << "8.8.8.8" << false;
    QTest::newRow("mode 3") << 3 << true << "8.8.8.8" << false;
}

void tst_ProxyFactory::bypassOfLocalDestinations()
{
    QFETCH(int, mode);
    QFETCH(bool, bypass);
    QFETCH(QString, host);
    QFETCH(bool, proxied);
    FNetworkProxyFactory factory(mode, QUrl(QStringLiteral("http://proxy.lan:3128")), bypass);
    const QList<QNetworkProxy> answer = factory.queryProxy(query(host));
    // Exactly one answer: a second entry would give Qt another route to fall back on.
    QCOMPARE(answer.size(), 1);
    // Checks both directions at once; the comparison after it then makes sure that an unproxied
    // host gets NoProxy itself and not some other type.
    QCOMPARE(answer.first().type() == QNetworkProxy::HttpProxy, proxied);
    if (!proxied)
        QCOMPARE(answer.first().type(), QNetworkProxy::NoProxy);
}

void tst_ProxyFactory::listenersAreNeverProxied()
{
    // With the bypass off, the answer can only come from the kind of query, not from the rule for
    // local hosts.
    FNetworkProxyFactory factory(1, QUrl(QStringLiteral("socks5://127.0.0.1:1")), false);
    const QList<QNetworkProxy> answer = factory.queryProxy(
        QNetworkProxyQuery(quint16(6400), QString(), QNetworkProxyQuery::TcpServer));
    // On an empty list value(0) gives a default QNetworkProxy, whose type is DefaultProxy, so the
    // comparison fails instead of reading past the end.
    QCOMPARE(answer.value(0).type(), QNetworkProxy::NoProxy);
    // With that factory installed, a listener still listens here.
    QNetworkProxyFactory::setApplicationProxyFactory(
        new FNetworkProxyFactory(1, QUrl(QStringLiteral("socks5://127.0.0.1:1")), false));
    // SOCKS 5 can listen on a client's behalf, so a wrong answer from the factory would send this
    // listen to the proxy address on port 1.
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
}

void tst_ProxyFactory::boundSocketsAreNeverProxied_data()
{
    QTest::addColumn<QString>("proxyUrl");
    QTest::newRow("HTTP") << QStringLiteral("http://127.0.0.1:1");
    QTest::newRow("SOCKS 5") << QStringLiteral("socks5://127.0.0.1:1");
}

// A socket bound before it connects (the listener's port probe) asks for a
// proxy with no host: an HTTP proxy cannot bind at all, and a SOCKS proxy
// would be sent a BIND request for every port tried.
void tst_ProxyFactory::boundSocketsAreNeverProxied()
{
    QFETCH(QString, proxyUrl);
    FNetworkProxyFactory factory(1, QUrl(proxyUrl), false);
    // The empty host and port 0 are what marks a socket that is being bound; the second query
    // differs by naming a peer.
    QCOMPARE(
        factory
            .queryProxy(QNetworkProxyQuery(QString(), 0, QString(), QNetworkProxyQuery::TcpSocket))
            .value(0)
            .type(),
        QNetworkProxy::NoProxy);
    // A connection to a host still goes through the proxy.
    QCOMPARE(factory
                 .queryProxy(QNetworkProxyQuery(QStringLiteral("server.example"), 80, QString(),
                                                QNetworkProxyQuery::TcpSocket))
                 .value(0)
                 .hostName(),
             QStringLiteral("127.0.0.1"));
    QNetworkProxyFactory::setApplicationProxyFactory(
        new FNetworkProxyFactory(1, QUrl(proxyUrl), false));
    QTcpSocket socket;
    const bool bound = socket.bind(QHostAddress::LocalHost, 0);
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    QVERIFY2(bound, qPrintable(socket.errorString()));
}

// Looks the name up synchronously and accepts it if it resolves to at least one address. An empty
// result makes the session tests skip.
QString tst_ProxyFactory::loopbackHostName()
{
    const QString host = QHostInfo::localHostName();
    // The stand-in listens on every address, which the name must reach.
    const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
    return addresses.isEmpty() ? QString() : host;
}

bool tst_ProxyFactory::runSession(AppServer &server, const QString &host)
{
    HTTPShortcut shortcut;
    shortcut.setUrl(
        QUrl(QStringLiteral("http://%1:%2/srv/.a/r/demo").arg(host).arg(server.port())));
    // The count before the start is also the index of the front end to come: with two made
    // already, the new one is at index 2. Front ends of earlier sessions are thus not mistaken for
    // this one.
    const qsizetype seen = TestFrontEnd::made().size();
    QPointer<Connection> connection = CBEHttpV2::startApplication(
        HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(), shortcut.applicationName());
    // The QPointer turns null when the connection is deleted, so a session that fails early ends
    // the wait before its 15 seconds are up.
    const bool started =
        waitUntil([&] { return TestFrontEnd::made().size() > seen || connection.isNull(); }, 15000);
    if (!started || connection.isNull())
        return false;
    QPointer<TestFrontEnd> fe = TestFrontEnd::made().at(seen);
    // Waits for exactly one message, so the server's script must send one and no more.
    const bool ran = waitUntil([&] { return fe && fe->messages().size() == 1; }, 15000);
    if (fe)
        fe->endConnection();
    // The wait stands before "&& ran" so that it happens even when no message came; otherwise a
    // failed session could still be shutting down while the caller goes on.
    return waitUntil([&] { return connection.isNull(); }, 10000) && ran;
}

void tst_ProxyFactory::sessionThroughTinyproxy()
{
    const QString host = loopbackHostName();
    if (host.isEmpty())
        QSKIP("the machine's host name does not resolve");
    // Declared before the proxy and so destroyed after it: the configuration file stays until
    // tinyproxy has stopped.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("tinyproxy.conf"));
    Proxy proxy;
    if (!startProxy(proxy, QStringLiteral("tinyproxy"), [&config](int port) {
            QFile file(config);
            if (file.open(QIODevice::WriteOnly))
                file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\n"
                                          "LogLevel Error\n")
                               .arg(port)
                               .toLatin1());
            // The -d option keeps tinyproxy in the foreground. As a daemon it would leave the
            // started process, and startProxy would take that exit for a failure.
            return QStringList{QStringLiteral("-d"), QStringLiteral("-c"), config};
        }))
        QSKIP("tinyproxy is not installed");
    TestHost testHost;
    AppServer server;
    server.options().runtime.encapsulation = false;
    server.options().script = parseRuntimeScript("om 1 {}\nwait\n");
    QVERIFY(server.listen());
    // The bypass is off because the host is this machine, whose address may well be a private one
    // that would otherwise skip the proxy.
    QNetworkProxyFactory::setApplicationProxyFactory(new FNetworkProxyFactory(
        1, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(proxy.port)), false));
    QVERIFY(runSession(server, host));
    // tinyproxy names itself in every request it forwards.
    QVERIFY(!server.requests().isEmpty());
    // The check for at least one request comes first because this loop would pass on an empty
    // list.
    for (const AppServer::Request &r : server.requests())
        QVERIFY2(!r.header("Via").isEmpty(), r.target.constData());
}

void tst_ProxyFactory::sessionThroughMicrosocks()
{
    const QString host = loopbackHostName();
    if (host.isEmpty())
        QSKIP("the machine's host name does not resolve");
    Proxy proxy;
    if (!startProxy(proxy, QStringLiteral("microsocks"), [](int port) {
            return QStringList{QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("-p"), QString::number(port)};
        }))
        QSKIP("microsocks is not installed");
    TestHost testHost;
    AppServer server;
    server.options().runtime.encapsulation = false;
    server.options().script = parseRuntimeScript("om 1 {}\nwait\n");
    QVERIFY(server.listen());
    QNetworkProxyFactory::setApplicationProxyFactory(new FNetworkProxyFactory(
        1, QUrl(QStringLiteral("socks5://127.0.0.1:%1").arg(proxy.port)), false));
    QVERIFY(runSession(server, host));
    // Without the proxy the same session cannot start: it went through it.
    proxy.stop();
    // The factory still names the stopped proxy's port, so a session that succeeded now would have
    // reached the server directly.
    QVERIFY(!runSession(server, host));
}

// The session's relay stands for the proxy, so the network layer sees its
// connection close rather than refused; the session still ends at once, as
// for a refused proxy, and says which proxy it could not reach.
void tst_ProxyFactory::unreachableProxyEndsTheSession()
{
    TestHost testHost;
    // Nothing is started on this port, so a connection to it is refused.
    const int port = freePort();
    QNetworkProxyFactory::setApplicationProxyFactory(
        new FNetworkProxyFactory(1, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), false));
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(QStringLiteral("http://server.example/srv/.a/r/demo")));
    QPointer<Connection> connection = CBEHttpV2::startApplication(
        HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(), shortcut.applicationName());
    // Compared as the beginning of a warning, so further text may follow it, and other warnings
    // may come before or after.
    const QString told = QStringLiteral("Error in UA protocol: The proxy 127.0.0.1:%1 could not "
                                        "be reached: Connection refused")
                             .arg(port);
    QVERIFY2(waitUntil(
                 [&] {
                     return std::any_of(testHost.warnings.cbegin(), testHost.warnings.cend(),
                                        [&](const QString &w) { return w.startsWith(told); });
                 },
                 60000),
             qPrintable(testHost.warnings.join(QLatin1Char('\n'))));
    // Reporting the error is not enough: the connection object must also be gone.
    QTRY_VERIFY(connection.isNull());
}

MOX_TEST_MAIN(tst_ProxyFactory)
#include "tst_proxyfactory.moc"

// A hostile application server of the tests' own (a Python script on
// loopback) gives every session a good first reply and answers its data post
// with an attack: each attack ends only its own session, with its error, and
// a fresh session is served after it.
#include "../common/isolatedhome.h"
#include "../common/residentmemory.h"
#include "../common/waituntil.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "connection/cbehttpv2.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/connectionlimits.h"
#include "connection/httpprotocolmanager.h"
#include "connection/sessiontunnel.h"
#include "testfrontend.h"

#include <algorithm>

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class tst_HostileAppServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void endlessBodyIsCutAtTheLimit();
    void endlessNewTaskBodyIsCutAtTheLimit();
    void toldLengthBodyHoldsOneMessage();
    void endlessHeadEndsTheSession_data();
    void endlessHeadEndsTheSession();
    void endlessHeadOnEveryRoute_data();
    void endlessHeadOnEveryRoute();
    void endlessHeadWhilePingsAreAnswered_data();
    void endlessHeadWhilePingsAreAnswered();
    void refusingProxyKeepsNoHeadWaiting();
    void redirectOffTheWebIsRefused_data();
    void redirectOffTheWebIsRefused();

private:
    // Starts the hostile server with its case; false when it does not come up.
    bool startServer(const QStringList &arguments);
    Connection *startSession(const QString &origin = QString());
    // The server's report lines so far ("GONE n", "CAPPED n").
    QStringList reports();
    // The host's boxes that carry the text.
    int shown(const QString &text) const;
    // The requests finished whose URL holds the text.
    int finished(const QString &url) const;
    void freshSessionIsServed();

    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<QProcess> m_server;
    quint16 m_port = 0;
    QStringList m_reports;
};

void tst_HostileAppServer::initTestCase()
{
    TestFrontEnd::install();
}

void tst_HostileAppServer::init()
{
    m_host = std::make_unique<TestHost>();
    m_reports.clear();
}

void tst_HostileAppServer::cleanup()
{
    // A server that still sends keeps the network layer's thread reading:
    // it goes before the sessions are torn down.
    if (m_server) {
        m_server->kill();
        m_server->waitForFinished();
        m_server.reset();
    }
    for (const QPointer<TestFrontEnd> &fe : TestFrontEnd::made())
        if (fe && !fe->isEnded())
            fe->endConnection();
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(TestFrontEnd::made().cbegin(), TestFrontEnd::made().cend(),
                                         [](const QPointer<TestFrontEnd> &fe) { return !fe; }),
                             20000);
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(ConnectionLimits::ReplyHeadTimeoutMs);
    m_host.reset();
}

bool tst_HostileAppServer::startServer(const QStringList &arguments)
{
    m_server = std::make_unique<QProcess>();
    m_server->start(QStringLiteral("/usr/bin/python3"),
                    QStringList{qEnvironmentVariable("MOX_TEST_FIXTURES") +
                                QStringLiteral("/hostileappserver.py")} +
                        arguments);
    if (!m_server->waitForStarted() ||
        !waitUntil([this] { return m_server->canReadLine(); }, 10000))
        return false;
    m_port = quint16(m_server->readLine().trimmed().toUInt());
    return m_port > 0;
}

// The hostile server's own, unless another origin is given.
Connection *tst_HostileAppServer::startSession(const QString &origin)
{
    HTTPShortcut shortcut;
    shortcut.setUrl(
        QUrl((origin.isEmpty() ? QStringLiteral("http://127.0.0.1:%1").arg(m_port) : origin) +
             QStringLiteral("/srv/.a/r/demo")));
    return CBEHttpV2::startApplication(HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(),
                                       shortcut.applicationName());
}

QStringList tst_HostileAppServer::reports()
{
    while (m_server && m_server->canReadLine())
        m_reports.append(QString::fromLatin1(m_server->readLine().trimmed()));
    return m_reports;
}

int tst_HostileAppServer::shown(const QString &text) const
{
    return int(std::count_if(m_host->warnings.cbegin(), m_host->warnings.cend(),
                             [&text](const QString &w) { return w.contains(text); }));
}

int tst_HostileAppServer::finished(const QString &url) const
{
    return int(std::count_if(
        m_host->records.cbegin(), m_host->records.cend(), [&url](const TestHost::Record &r) {
            return r.text.contains(QLatin1String("*** REQ FINISHED[")) && r.text.contains(url);
        }));
}

void tst_HostileAppServer::freshSessionIsServed()
{
    AppServer good;
    good.options().runtime.encapsulation = false;
    QVERIFY(good.listen());
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/x/.a/r/next").arg(good.port())));
    const qsizetype before = TestFrontEnd::made().size();
    QPointer<Connection> c = CBEHttpV2::startApplication(
        HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(), shortcut.applicationName());
    QVERIFY(waitUntil([before] { return TestFrontEnd::made().size() > before; }, 10000));
    const QPointer<TestFrontEnd> fe = TestFrontEnd::made().at(before);
    QVERIFY(fe);
    QVERIFY(fe->hello().startsWith(QLatin1String("meta Connection")));
    fe->endConnection();
    QTRY_VERIFY(c.isNull());
}

// Several sessions at once, each answered with a chunked body that never
// ends: the network layer hands the body over as fast as it reads it, while
// other sessions keep the threads busy, so each session must count what it
// takes. Each one ends with the limit's error before the server could send
// twice the limit.
void tst_HostileAppServer::endlessBodyIsCutAtTheLimit()
{
    const qint64 limit = ConnectionLimits::MaxMessageBytes;
    const qint64 cap = 2 * limit;
    QVERIFY(startServer({QStringLiteral("endless-chunks"), QString::number(cap)}));
    constexpr int sessions = 6;
    QList<QPointer<Connection>> connections;
    for (int i = 0; i < sessions; ++i)
        connections.append(startSession());
    const QString error =
        QStringLiteral("Error in UA protocol: The application server sent a reply of more "
                       "than %1 bytes.")
            .arg(limit);
    // Each answer ends, one way or the other: the client cut it, or the
    // server gave up at its cap.
    QVERIFY2(waitUntil([this] { return reports().size() == sessions; }, 120000),
             qPrintable(reports().join(QLatin1Char('|'))));
    for (const QString &report : reports()) {
        QVERIFY2(report.startsWith(QLatin1String("GONE ")),
                 qPrintable(QStringLiteral("the client took %1 bytes of one reply")
                                .arg(report.section(QLatin1Char(' '), 1))));
        QVERIFY(report.section(QLatin1Char(' '), 1).toLongLong() > limit);
    }
    QTRY_COMPARE_WITH_TIMEOUT(shown(error), sessions, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(connections.cbegin(), connections.cend(),
                                         [](const QPointer<Connection> &c) { return !c; }),
                             20000);
    QVERIFY(m_host->logged(LogMessage::Error, error.section(QLatin1String(": "), 1)));
    freshSessionIsServed();
}

// A body that says it is larger than a message may be, and goes on: the
// session holds no more than one message's worth of it before the cut.
void tst_HostileAppServer::toldLengthBodyHoldsOneMessage()
{
    const qint64 limit = ConnectionLimits::MaxMessageBytes;
    QVERIFY(startServer({QStringLiteral("endless-body"), QString::number(2 * limit)}));
    const qint64 before = residentBytes();
    qint64 most = before;
    QPointer<Connection> connection = startSession();
    const QString error =
        QStringLiteral("Error in UA protocol: The application server sent a reply of more "
                       "than %1 bytes.")
            .arg(limit);
    QVERIFY(waitUntil(
        [&] {
            most = qMax(most, residentBytes());
            return shown(error) == 1;
        },
        60000));
    QVERIFY2(most - before < limit + 24 * 1024 * 1024,
             qPrintable(QStringLiteral("%1 MiB more").arg((most - before) >> 20)));
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 20000);
    freshSessionIsServed();
}

// The request for a new task reads only its reply's head: an endless body
// is let go past the limit, with its reason in the log.
void tst_HostileAppServer::endlessNewTaskBodyIsCutAtTheLimit()
{
    const qint64 limit = ConnectionLimits::MaxMessageBytes;
    QVERIFY(startServer({QStringLiteral("endless-chunks"), QString::number(2 * limit)}));
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/demo").arg(m_port)));
    HTTPProtocolManager::instance()->getNewTask(
        QUrl(QStringLiteral("http://127.0.0.1:%1/srv/ua/newtask/H9").arg(m_port)),
        HTTPShortcutRef(shortcut), QStringLiteral("H9"), QStringLiteral("3"));
    QVERIFY(waitUntil([this] { return !reports().isEmpty(); }, 60000));
    QVERIFY2(reports().first().startsWith(QLatin1String("GONE ")), qPrintable(reports().first()));
    QTRY_VERIFY(m_host->logged(LogMessage::Error,
                               QStringLiteral("The new task requested at http://127.0.0.1:%1/srv/"
                                              "ua/newtask/H9 failed: the application server "
                                              "sent a reply of more than %2 bytes.")
                                   .arg(m_port)
                                   .arg(limit)));
    freshSessionIsServed();
}

void tst_HostileAppServer::endlessHeadEndsTheSession_data()
{
    QTest::addColumn<QString>("pause"); // seconds between the server's pieces
    QTest::addColumn<qint64>("cap");    // what the server sends at most
    QTest::addColumn<QString>("error");
    QTest::newRow("a piece every quarter second")
        << QStringLiteral("0.25") << qint64(ConnectionLimits::MaxMessageBytes)
        << QStringLiteral("The application server did not complete the head of its reply "
                          "within 1.5 seconds.");
    // Faster than the network layer reads a head, a byte at a time: its
    // thread then reads on and handles nothing else, an abort included. The
    // server would send more than one message's worth before the cut, which
    // the relay's window comes to first.
    QTest::newRow("as fast as the client takes it")
        << QStringLiteral("0") << qint64(2 * ConnectionLimits::MaxMessageBytes)
        << QStringLiteral("The application server sent a reply head of more than 4194304 bytes.");
}

// One header line that never ends: the network layer reads the head into a
// buffer of its own and tells nothing before it is whole, so the session
// ends with its error once the head took longer than its limit, and lets go
// of the server within seconds: the client's memory stops growing.
void tst_HostileAppServer::endlessHeadEndsTheSession()
{
    QFETCH(QString, pause);
    QFETCH(qint64, cap);
    QFETCH(QString, error);
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(1500);
    QVERIFY(startServer({QStringLiteral("endless-head"), QString::number(cap), pause}));
    QPointer<Connection> connection = startSession();
    QTRY_COMPARE_WITH_TIMEOUT(shown(QStringLiteral("Error in UA protocol: ") + error), 1, 20000);
    const qint64 rssAtTheCut = residentBytes();
    QVERIFY2(waitUntil([this] { return !reports().isEmpty(); }, 5000),
             "the server still sends its head");
    QVERIFY2(reports().first().startsWith(QLatin1String("GONE ")), qPrintable(reports().first()));
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 20000);
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(ConnectionLimits::ReplyHeadTimeoutMs);
    freshSessionIsServed();
    const qint64 growth = residentBytes() - rssAtTheCut;
    QVERIFY2(growth < 16 * 1024 * 1024,
             qPrintable(QStringLiteral("%1 bytes more after the cut").arg(growth)));
}

void tst_HostileAppServer::endlessHeadOnEveryRoute_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("a proxy's answer to CONNECT") << QStringLiteral("proxy");
    QTest::newRow("a head over TLS") << QStringLiteral("tls");
}

// A head that never ends, sent as fast as the client takes it, where the
// network layer reads it into a buffer of its own without bound: the answer
// of a proxy to CONNECT, and a head out of TLS. The session ends with its
// error once the relay's window is full, naming the proxy when it was the
// proxy, and the client holds no more than that window and its buffers.
void tst_HostileAppServer::endlessHeadOnEveryRoute()
{
    QFETCH(QString, route);
    constexpr qint64 cap = qint64(512) << 20;
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(30000);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    // The network layer takes no proxy to the loopback: the server is
    // named, and only the proxy would look its name up.
    QString origin = QStringLiteral("https://server.example");
    if (route == QLatin1String("proxy")) {
        QVERIFY(startServer(
            {QStringLiteral("endless-connect"), QString::number(cap), QStringLiteral("0")}));
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port));
        error = QStringLiteral("The proxy 127.0.0.1:%1 sent an answer head of more than "
                               "4194304 bytes.")
                    .arg(m_port);
    } else {
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        QCOMPARE(QProcess::execute(QStringLiteral("openssl"),
                                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                    "-subj", "/CN=127.0.0.1", "-addext",
                                    "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert}),
                 0);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(cert);
        QSslConfiguration::setDefaultConfiguration(tls);
        QVERIFY(startServer({QStringLiteral("endless-head-tls"), QString::number(cap), cert, key}));
        origin = QStringLiteral("https://127.0.0.1:%1").arg(m_port);
        error = QStringLiteral("The application server sent a reply head of more than 4194304 "
                               "bytes.");
    }
    const qint64 before = residentBytes();
    QPointer<Connection> connection = startSession(origin);
    const bool cut = waitUntil(
        [&] { return shown(QStringLiteral("Error in UA protocol: ") + error) == 1; }, 30000);
    const qint64 growth = residentBytes() - before;
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY2(cut, qPrintable(m_host->warnings.join(QLatin1Char('\n'))));
    QVERIFY2(growth < 96 * 1024 * 1024,
             qPrintable(QStringLiteral("%1 MiB more at the cut").arg(growth >> 20)));
    QVERIFY2(waitUntil([this] { return !reports().isEmpty(); }, 10000),
             "the server still sends its head");
    QVERIFY2(reports().first().startsWith(QLatin1String("GONE ")), qPrintable(reports().first()));
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 20000);
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(ConnectionLimits::ReplyHeadTimeoutMs);
    freshSessionIsServed();
}

void tst_HostileAppServer::endlessHeadWhilePingsAreAnswered_data()
{
    QTest::addColumn<int>("proxyType"); // the application's choice
    QTest::addColumn<int>("body");      // of the data post the server answers
    QTest::addColumn<int>("headTimeout");
    QTest::addColumn<QStringList>("errors"); // any one of them
    const QStringList tooLarge{
        QStringLiteral("The application server sent a reply head of more than 4194304 bytes.")};
    QTest::newRow("direct") << int(QNetworkProxy::NoProxy) << 0 << 60000 << tooLarge;
    QTest::newRow("through an HTTP proxy")
        << int(QNetworkProxy::HttpProxy) << 0 << 60000 << tooLarge;
    QTest::newRow("through a SOCKS 5 proxy")
        << int(QNetworkProxy::Socks5Proxy) << 0 << 60000 << tooLarge;
    // The server answers while the body still goes up, and reads on: what
    // goes up is no new request on that connection.
    constexpr int large = 16 * 1024 * 1024;
    QTest::newRow("a large body going up, direct")
        << int(QNetworkProxy::NoProxy) << large << 60000 << tooLarge;
    QTest::newRow("a large body going up, through a SOCKS 5 proxy")
        << int(QNetworkProxy::Socks5Proxy) << large << 60000 << tooLarge;
    // The network layer reads nothing of a plain connection while it still
    // sends the body: the head stays in the system's buffers, and its time
    // ends it, unless the body is out before and the window does.
    QTest::newRow("a large body going up, through an HTTP proxy")
        << int(QNetworkProxy::HttpProxy) << large << 3000
        << (QStringList(tooLarge) << QStringLiteral(
                "The application server did not complete the head of "
                "its reply within 3 seconds."));
}

// The data post's head grows without end, a piece at a time, while the
// pings beside it, on connections of their own, are answered and end one
// after the other: what those pings took is no room for the head, which is
// cut at the window all the same, also when it comes while the post's body
// still goes up on its connection.
void tst_HostileAppServer::endlessHeadWhilePingsAreAnswered()
{
    QFETCH(int, proxyType);
    QFETCH(int, body);
    QFETCH(int, headTimeout);
    QFETCH(QStringList, errors);
    const auto type = QNetworkProxy::ProxyType(proxyType);
    constexpr qint64 cap = qint64(64) << 20;
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(headTimeout);
    QStringList arguments{QStringLiteral("endless-head"), QString::number(cap),
                          QStringLiteral("0.01")};
    // The client's first post is answered at once, the large one with the
    // endless head.
    if (body > 0)
        arguments = QStringList{QStringLiteral("--upload"), QString::number(body / 2)} + arguments;
    if (type == QNetworkProxy::Socks5Proxy)
        arguments.prepend(QStringLiteral("--socks5"));
    QVERIFY(startServer(arguments));
    // The server is its own proxy; the network layer takes no proxy to the
    // loopback, so the server goes by a name that only the proxy reads.
    QString origin;
    if (type != QNetworkProxy::NoProxy) {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(type, QStringLiteral("127.0.0.1"), m_port));
        origin = QStringLiteral("http://server.example");
    }
    const qint64 before = residentBytes();
    const qsizetype made = TestFrontEnd::made().size();
    QPointer<Connection> connection = startSession(origin);
    const bool started = waitUntil([made] { return TestFrontEnd::made().size() > made; }, 20000);
    QPointer<TestFrontEnd> fe = started ? TestFrontEnd::made().at(made) : nullptr;
    // The large post goes once the answer to the hello was taken.
    if (fe && body > 0 &&
        waitUntil([this] { return finished(QStringLiteral("/ua/sua/")) > 0; }, 20000))
        fe->send(QByteArray(body, 'u'), 1);
    QTimer pinger;
    connect(&pinger, &QTimer::timeout, this, [fe] {
        if (fe)
            fe->send(QByteArray(), 2);
    });
    pinger.start(50);
    const bool cut =
        started &&
        waitUntil(
            [&] {
                return std::any_of(errors.cbegin(), errors.cend(), [this](const QString &error) {
                    return shown(QStringLiteral("Error in UA protocol: ") + error) == 1;
                });
            },
            30000);
    pinger.stop();
    const qint64 growth = residentBytes() - before;
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const int pingsAnswered = finished(QStringLiteral("/ua/ping/"));
    QVERIFY(started);
    QVERIFY2(cut, qPrintable(reports().join(QLatin1Char('|')) + QLatin1Char('|') +
                             m_host->warnings.join(QLatin1Char('|'))));
    QVERIFY2(pingsAnswered >= 3, qPrintable(QString::number(pingsAnswered)));
    QVERIFY2(waitUntil([&] { return reports().size() >= (body > 0 ? 2 : 1); }, 10000),
             qPrintable(QStringLiteral("the server still sends its head, or it read the whole "
                                       "body: ") +
                        reports().join(QLatin1Char('|'))));
    QVERIFY2(reports().first().startsWith(QLatin1String("GONE ")), qPrintable(reports().first()));
    // The window and what the system's buffers hold beside it.
    QVERIFY2(reports().first().section(QLatin1Char(' '), 1).toLongLong() <
                 SessionTunnel::WindowBytes + 8 * 1024 * 1024,
             qPrintable(reports().first()));
    // The cut came while the body still went up.
    if (body > 0)
        QVERIFY2(reports().at(1).startsWith(QLatin1String("BODY ")) &&
                     reports().at(1).section(QLatin1Char(' '), 1).toLongLong() > 0,
                 qPrintable(reports().join(QLatin1Char('|'))));
    QVERIFY2(growth < 64 * 1024 * 1024,
             qPrintable(QStringLiteral("%1 MiB more at the cut").arg(growth >> 20)));
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 20000);
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(ConnectionLimits::ReplyHeadTimeoutMs);
    freshSessionIsServed();
}

namespace {

// Answers every proxy's question at once with the same credentials, as the
// store or the URL would.
class AnsweringHost : public TestHost
{
public:
    void watchNetworkManager(QNetworkAccessManager *manager) override
    {
        QObject::connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, manager,
                         [](const QNetworkProxy &, QAuthenticator *authenticator) {
                             authenticator->setUser(QStringLiteral("puser"));
                             authenticator->setPassword(QStringLiteral("ppass"));
                         });
    }
};

} // namespace

// A proxy that refuses the credentials is asked again at once, after every
// refusal: answers that took no time give the reply's head no time of its
// own, and the session ends once the head's time is out.
void tst_HostileAppServer::refusingProxyKeepsNoHeadWaiting()
{
    m_host.reset();
    m_host = std::make_unique<AnsweringHost>();
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(1500);
    QVERIFY(startServer({QStringLiteral("refusing-proxy"), QStringLiteral("-")}));
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port));
    QPointer<Connection> connection = startSession(QStringLiteral("https://server.example"));
    const QString error = QStringLiteral("Error in UA protocol: The application server did not "
                                         "complete the head of its reply within 1.5 seconds.");
    const bool cut = waitUntil([&] { return shown(error) == 1; }, 10000);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY2(cut, qPrintable(m_host->warnings.join(QLatin1Char('|'))));
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 20000);
    CBEHttpV2ThreadPrivate::setReplyHeadTimeout(ConnectionLimits::ReplyHeadTimeoutMs);
}

void tst_HostileAppServer::redirectOffTheWebIsRefused_data()
{
    QTest::addColumn<QString>("target");
    // How the error names the target.
    QTest::addColumn<QString>("named");
    QTest::newRow("file") << QStringLiteral("file://FILE") << QStringLiteral("file://FILE");
    QTest::newRow("data") << QStringLiteral("data:,om%209%20%7B%7Bun%200%20%7B%7Btext%20%22"
                                            "injected%22%7D%7D%7D%7D%0A")
                          << QStringLiteral("data:,");
}

// A redirect in the middle of a session to anything but a web address is not
// followed: the session ends with its error and nothing the target holds
// reaches the front end as the server's data.
void tst_HostileAppServer::redirectOffTheWebIsRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("om 9 {{un 0 {{text \"injected\"}}}}\n");
    secret.close();
    target.replace(QLatin1String("FILE"), secret.fileName());
    named.replace(QLatin1String("FILE"), secret.fileName());
    QVERIFY(startServer({QStringLiteral("redirect"), target}));
    const qsizetype before = TestFrontEnd::made().size();
    QPointer<Connection> connection = startSession();
    QVERIFY(waitUntil([before] { return TestFrontEnd::made().size() > before; }, 10000));
    QSignalSpy arrived(TestFrontEnd::made().at(before), &TestFrontEnd::messageArrived);
    const QString error = QStringLiteral("Error in UA protocol: The application server "
                                         "redirected the session to ") +
                          named;
    QTRY_COMPARE_WITH_TIMEOUT(shown(error), 1, 10000);
    QVERIFY(shown(QStringLiteral(", which is not followed.")) == 1);
    QTRY_VERIFY(connection.isNull());
    QCOMPARE(arrived.size(), 0);
    freshSessionIsServed();
}

MOX_TEST_MAIN(tst_HostileAppServer)
#include "tst_hostileappserver.moc"

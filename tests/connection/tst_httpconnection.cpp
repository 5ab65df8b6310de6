// Sessions through the application-server stand-in: the requests the client
// sends, what the first reply must carry, the session headers, redirects and
// bad replies, the key check and the registry of HTTP shortcuts.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "connection/cbehttpprotocol.h"
#include "connection/cbehttpv2.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/frontendid.h"
#include "testfrontend.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QUuid>
#include <QtTest>
#include <memory>

namespace {

const QByteArray firstOrder = "om 1 {{an 0 UserInterface 0 {{name \"demo\"}} {}}}";
const QByteArray secondOrder = "om 2 {{un 0 {{text \"two\"}}}}";

// Records the host's boxes; answers the key question and accepts any
// certificate of the workers' own managers.
class HttpHost : public TestHost
{
public:
    QMessageBox::StandardButton execMessageBox(const QString &title, const QString &text, QWidget *,
                                               QMessageBox::Icon, QMessageBox::StandardButtons,
                                               QMessageBox::StandardButton defaultButton) override
    {
        questions.append(title + QLatin1String(": ") + text);
        defaults.append(defaultButton);
        return keyAnswer;
    }
    void watchNetworkManager(QNetworkAccessManager *manager) override
    {
        QObject::connect(
            manager, &QNetworkAccessManager::sslErrors, manager,
            [](QNetworkReply *reply, const QList<QSslError> &) { reply->ignoreSslErrors(); });
    }
    // Traces of the HTTP back end, in order.
    QStringList traces() const
    {
        QStringList list;
        for (const Record &r : records)
            if (r.type == LogMessage::Http)
                list.append(r.text);
        return list;
    }

    QStringList questions;
    QList<QMessageBox::StandardButton> defaults;
    QMessageBox::StandardButton keyAnswer = QMessageBox::No;
};

QByteArray header(const AppServer::Request &request, const char *name)
{
    return request.header(name);
}

bool hasHeader(const AppServer::Request &request, const char *name)
{
    for (const auto &h : request.headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

AppServer::Rule rule(const QByteArray &method, const QByteArray &path, int status,
                     const AppServer::Headers &headers, const QByteArray &body = {})
{
    AppServer::Rule r;
    r.method = method;
    r.pathContains = path;
    r.response.status = status;
    r.response.headers = headers;
    r.response.body = body;
    return r;
}

AppServer::Rule passing(const QByteArray &method, const QByteArray &path,
                        const AppServer::Headers &headers)
{
    AppServer::Rule r = rule(method, path, 200, headers);
    r.pass = true;
    return r;
}

} // namespace

class tst_HttpConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestsOfOneSession();
    void framedAndCompressedBothWays();
    void shortcutStartsTheApplication();
    void timeoutGivesThePingPeriod_data();
    void timeoutGivesThePingPeriod();
    void badFirstReplyEndsOnlyThatSession_data();
    void badFirstReplyEndsOnlyThatSession();
    void chunkedFirstReplyIsTheHello();
    void sessionHeaderOrder_data();
    void sessionHeaderOrder();
    void endAbortsWhatIsStillOut();
    void redirectBeforeTheFirstReply();
    void redirectAfterTheFirstReply();
    void redirectFromHttpsToHttpIsRefused();
    void endlessRedirectsEndTheSession();
    void viewerStreamHello();
    void tracesCarryNoSecret();
    void keyCheck_data();
    void keyCheck();
    void frontEndIdsInStartUrls();
    void eleventhEndedShortcutPushesTheOldestOut();

private:
    // Starts the application "demo" of the server; its connection.
    Connection *start(const QString &path = QStringLiteral("/srv/.a/r/demo"),
                      const QString &query = {});
    // Waits for the front end of the session started last.
    TestFrontEnd *frontEnd();
    QUrl shortcutUrl(const QString &path, const QString &query = {}) const;
    // Waits until the server has logged n requests.
    bool waitForRequests(int n);
    // A fresh session on a fresh server is served to its first reply.
    void freshSessionIsServed();

    std::unique_ptr<HttpHost> m_host;
    std::unique_ptr<AppServer> m_server;
    HTTPShortcut m_shortcut;
    qsizetype m_frontEndsSeen = 0;
};

void tst_HttpConnection::initTestCase()
{
    TestFrontEnd::install();
    ConnectionFrontEnd::registerFactory(ConnectionFrontEnd::ReportViewer, [](Connection *c) {
        return new TestFrontEnd(c, ConnectionFrontEnd::ReportViewer);
    });
}

void tst_HttpConnection::init()
{
    m_host = std::make_unique<HttpHost>();
    m_server = std::make_unique<AppServer>();
    m_server->options().runtime.encapsulation = false;
    m_server->options().runtime.compression = false;
    m_server->options().script =
        parseRuntimeScript(firstOrder + "\nwait\n" + secondOrder + "\nwait\nwait\n");
    QVERIFY(m_server->listen());
    m_frontEndsSeen = TestFrontEnd::made().size();
    m_shortcut = HTTPShortcut();
    m_shortcut.setUserName(QStringLiteral("ada"));
}

void tst_HttpConnection::cleanup()
{
    for (const QPointer<TestFrontEnd> &fe : TestFrontEnd::made())
        if (fe && !fe->isEnded())
            fe->endConnection();
    QTRY_VERIFY(std::all_of(TestFrontEnd::made().cbegin(), TestFrontEnd::made().cend(),
                            [](const QPointer<TestFrontEnd> &fe) { return fe.isNull(); }));
    m_server.reset();
    m_host.reset();
}

QUrl tst_HttpConnection::shortcutUrl(const QString &path, const QString &query) const
{
    QUrl url(QStringLiteral("%1://127.0.0.1:%2").arg(m_server->scheme()).arg(m_server->port()));
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

Connection *tst_HttpConnection::start(const QString &path, const QString &query)
{
    m_shortcut.setUrl(shortcutUrl(path, query));
    return CBEHttpV2::startApplication(HTTPShortcutRef(m_shortcut),
                                       m_shortcut.applicationServerUrl(),
                                       m_shortcut.applicationName());
}

TestFrontEnd *tst_HttpConnection::frontEnd()
{
    if (!waitUntil([this] { return TestFrontEnd::made().size() > m_frontEndsSeen; }, 10000))
        return nullptr;
    return TestFrontEnd::made().at(m_frontEndsSeen++);
}

bool tst_HttpConnection::waitForRequests(int n)
{
    return waitUntil([this, n] { return m_server->requests().size() >= n; }, 10000);
}

void tst_HttpConnection::freshSessionIsServed()
{
    AppServer other;
    other.options().runtime.encapsulation = false;
    QVERIFY(other.listen());
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/x/.a/r/next").arg(other.port())));
    QPointer<Connection> c = CBEHttpV2::startApplication(
        HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(), shortcut.applicationName());
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QVERIFY(fe->hello().startsWith(QLatin1String("meta Connection")));
    fe->endConnection();
    QTRY_VERIFY(c.isNull());
}

void tst_HttpConnection::requestsOfOneSession()
{
    QPointer<Connection> connection =
        start(QStringLiteral("/srv/.a/r/demo"), QStringLiteral("lang=fr"));
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QVERIFY(fe->hello().startsWith(QLatin1String("meta Connection{")));
    // The handshake answer goes out as the first data post; its reply holds
    // the runtime's first order.
    QTRY_COMPARE(fe->messages().size(), 1);
    QCOMPARE(fe->messages().at(0), firstOrder + '\n');

    fe->send("event _om 0{}{A}\n", 1);
    // Written while the post is out: queued, not posted.
    fe->send("event _om 1{}{B}\n", 6);
    QTRY_COMPARE(fe->messages().size(), 2);
    QCOMPARE(fe->messages().at(1), secondOrder + '\n');
    QCOMPARE(m_server->requests().size(), 3);
    auto *backEnd = static_cast<CBEHttpV2 *>(connection->backEnd());
    CBEHttpV2ThreadPrivate *p = backEnd->httpPrivate();
    QMetaObject::invokeMethod(
        p, [p] { p->askForChanges(); }, Qt::QueuedConnection);
    QVERIFY(waitForRequests(4));
    fe->send(QByteArray(), 2);
    QVERIFY(waitForRequests(5));
    fe->send(QByteArray(), 3);
    QVERIFY(waitForRequests(6));
    fe->send(QByteArray(), 4);
    QVERIFY(waitForRequests(7));

    const QList<AppServer::Request> &log = m_server->requests();
    const QByteArray s = "S" + QByteArray::number(m_server->sessionCount());
    const struct
    {
        QByteArray method;
        QByteArray target;
        QByteArray body;
    } expected[] = {
        {"GET", "/srv/ua/r/demo", {}},
        {"POST", "/srv/ua/sua/" + s + "?appId=0&pageId=1",
         "meta Client{{name \"MOX\"}{encapsulation \"0\"}}\n"},
        {"POST", "/srv/ua/sua/" + s + "?appId=0&pageId=2", "event _om 0{}{A}\n"},
        {"POST", "/srv/ua/sua/" + s + "?appId=0&pageId=3", "event _om 1{}{B}\n"},
        {"POST", "/srv/ua/ping/" + s + "?appId=0", {}},
        {"POST", "/srv/ua/interrupt/" + s + "?appId=0", {}},
        {"POST", "/srv/ua/close/" + s + "?appId=0", {}},
    };
    for (int i = 0; i < 7; ++i) {
        const AppServer::Request &r = log.at(i);
        QCOMPARE(r.method, expected[i].method);
        if (i == 0)
            QCOMPARE(r.path(), expected[i].target);
        else
            QCOMPARE(r.target, expected[i].target);
        QCOMPARE(r.body, expected[i].body);
        QCOMPARE(header(r, "User-Agent"), QByteArray("MOX"));
        QCOMPARE(header(r, "X-Kelmar-Client-Features"), QByteArray("prompt"));
        if (r.method == "GET")
            QVERIFY(!hasHeader(r, "Content-Type"));
        else
            QCOMPARE(header(r, "Content-Type"), QByteArray("application/octet-stream"));
        // Only the message of an idle action says the user did nothing.
        QCOMPARE(header(r, "X-Kelmar-User-Activity"), i == 3 ? QByteArray("no") : QByteArray());
    }
    // The start URL keeps its own query and ends with the two identifiers.
    const QUrlQuery query{QString::fromLatin1(log.at(0).query())};
    const auto items = query.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0), qMakePair(QStringLiteral("lang"), QStringLiteral("fr")));
    QCOMPARE(items.at(1), qMakePair(QStringLiteral("frontEndId1"), frontEndId()));
    QCOMPARE(items.at(2), qMakePair(QStringLiteral("frontEndId2"), frontEndId2()));

    // What the runtime received: the answer and both events, in order.
    RuntimePeer *runtime = m_server->runtimes().last();
    QTRY_COMPARE(runtime->received().size(), 5);
    QCOMPARE(runtime->received().at(1).data, QByteArray("event _om 0{}{A}\n"));
    QCOMPARE(runtime->received().at(2).data, QByteArray("event _om 1{}{B}\n"));
    QCOMPARE(runtime->received().at(3).data, QByteArray("interrupt\n"));
    QCOMPARE(runtime->received().at(4).data, QByteArray("close\n"));
    QCOMPARE(backEnd->url(), shortcutUrl(QString()).adjusted(QUrl::RemovePath));
    QCOMPARE(backEnd->baseUrl(), QUrl(QStringLiteral("http://127.0.0.1/wc/")));
    QCOMPARE(httpShortcutRegistry().value(m_shortcut.id()).url(),
             shortcutUrl(QStringLiteral("/srv"), QStringLiteral("lang=fr")));
}

void tst_HttpConnection::framedAndCompressedBothWays()
{
    m_server->options().runtime.encapsulation = true;
    m_server->options().runtime.compression = true;
    QByteArray big;
    for (int i = 0; i < 2000; ++i)
        big += "{un " + QByteArray::number(i) + " {{text \"line\"}}}";
    m_server->options().script =
        parseRuntimeScript(firstOrder + "\nwait\nom 2 {" + big + "}\nwait\n");
    start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    QVERIFY(fe->framing() && fe->compressed());
    QCOMPARE(fe->messages().at(0), firstOrder + '\n');
    fe->send("event _om 0{}{A}\n", 1);
    QTRY_COMPARE(fe->messages().size(), 2);
    QCOMPARE(fe->messages().at(1), "om 2 {" + big + "}\n");
    RuntimePeer *runtime = m_server->runtimes().last();
    QTRY_COMPARE(runtime->received().size(), 2);
    QCOMPARE(runtime->received().at(1).type, 1);
    QCOMPARE(runtime->received().at(1).data, QByteArray("event _om 0{}{A}\n"));
}

void tst_HttpConnection::shortcutStartsTheApplication()
{
    m_shortcut.setUrl(shortcutUrl(QStringLiteral("/srv/.a/r/demo")));
    QVERIFY(m_shortcut.start());
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QVERIFY(httpShortcutRegistry().contains(m_shortcut.id()));
    QCOMPARE(httpShortcutRegistry().value(m_shortcut.id()).url(),
             shortcutUrl(QStringLiteral("/srv")));
    fe->endConnection();
    QTRY_VERIFY(!httpShortcutRegistry().contains(m_shortcut.id()));
    QCOMPARE(recentlyEndedHTTPShortcuts().first().id(), m_shortcut.id());
}

void tst_HttpConnection::timeoutGivesThePingPeriod_data()
{
    QTest::addColumn<QByteArray>("timeout");
    QTest::addColumn<int>("period");
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("2") << QByteArray("2") << 1;
    QTest::newRow("5") << QByteArray("5") << 4;
    QTest::newRow("6") << QByteArray("6") << 1;
    QTest::newRow("30") << QByteArray("30") << 25;
}

void tst_HttpConnection::timeoutGivesThePingPeriod()
{
    QFETCH(QByteArray, timeout);
    QFETCH(int, period);
    m_server->options().timeout = timeout;
    QPointer<Connection> connection = start();
    QVERIFY(frontEnd());
    auto *backEnd = static_cast<CBEHttpV2 *>(connection->backEnd());
    QCOMPARE(backEnd->httpPrivate()->pingPeriod(), period);
}

void tst_HttpConnection::badFirstReplyEndsOnlyThatSession_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("message");
    QTest::newRow("no id") << QByteArray("id") << "Missing X-Kelmar-Id header";
    QTest::newRow("no timeout") << QByteArray("timeout=") << "Missing X-Kelmar-Timeout header";
    QTest::newRow("timeout 0") << QByteArray("timeout=0")
                               << "Invalid X-Kelmar-Timeout header content: 0";
    QTest::newRow("timeout -1") << QByteArray("timeout=-1")
                                << "Invalid X-Kelmar-Timeout header content: -1";
    QTest::newRow("timeout text") << QByteArray("timeout=soon")
                                  << "Invalid X-Kelmar-Timeout header content: 0";
    QTest::newRow("no web component")
        << QByteArray("web") << "Missing X-Kelmar-WebComponent header";
    QTest::newRow("empty body") << QByteArray("empty")
                                << "Invalid first request (no data available)";
    QTest::newRow("cut mid-body") << QByteArray("cut") << "\n\nDetails:\n";
    // An unreadable chunk size reads as the last chunk: nothing came.
    QTest::newRow("garbage chunks")
        << QByteArray("garbage") << "Invalid first request (no data available)";
    QTest::newRow("server error") << QByteArray("500") << "Server replied: down";
    QTest::newRow("refused") << QByteArray("refused") << "\n\nDetails:\n";
}

void tst_HttpConnection::badFirstReplyEndsOnlyThatSession()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, message);
    AppServer::Options &o = m_server->options();
    const AppServer::Headers session = {{"X-Kelmar-Id", "S9"},
                                        {"X-Kelmar-Timeout", "30"},
                                        {"X-Kelmar-WebComponent", "http://127.0.0.1/wc"}};
    QString path = QStringLiteral("/srv/.a/r/demo");
    if (setting == "id") {
        o.sendId = false;
    } else if (setting.startsWith("timeout=")) {
        o.timeout = setting.mid(8);
    } else if (setting == "web") {
        o.webComponent.clear();
    } else if (setting == "empty") {
        o.replaceFirstBody = true;
    } else if (setting == "cut") {
        AppServer::Rule r = rule("GET", "/ua/r/", 200, session, "meta Connection{{proto");
        r.response.cut = true;
        m_server->addRule(r);
    } else if (setting == "garbage") {
        AppServer::Rule r = rule("GET", "/ua/r/", 200,
                                 session + AppServer::Headers{{"Transfer-Encoding", "chunked"}});
        r.response.hasRawBody = true;
        r.response.rawBody = "zz\r\nmeta Connection\r\n0\r\n\r\n";
        m_server->addRule(r);
    } else if (setting == "500") {
        m_server->addRule(rule("GET", "/ua/r/", 500, {}, "down"));
    }
    QPointer<Connection> connection;
    if (setting == "refused") {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        m_shortcut.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/demo").arg(port)));
        connection = CBEHttpV2::startApplication(HTTPShortcutRef(m_shortcut),
                                                 m_shortcut.applicationServerUrl(),
                                                 m_shortcut.applicationName());
    } else {
        connection = start(path);
    }
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 10000);
    QCOMPARE(TestFrontEnd::made().size(), m_frontEndsSeen);
    const QString shown = m_host->warnings.join(QLatin1Char('|'));
    QVERIFY2(shown.startsWith(QLatin1String("Error in UA protocol: ")), qPrintable(shown));
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QVERIFY(m_host->logged(LogMessage::Error, message));
    freshSessionIsServed();
}

void tst_HttpConnection::chunkedFirstReplyIsTheHello()
{
    const QByteArray hello = "meta Connection{{protocolVersion \"102\"}{interfaceVersion "
                             "\"110\"}{encapsulation \"0\"}}\n";
    AppServer::Rule r = rule("GET", "/ua/r/", 200,
                             {{"X-Kelmar-Id", "C1"},
                              {"X-Kelmar-Timeout", "30"},
                              {"X-Kelmar-WebComponent", "http://127.0.0.1/wc"}},
                             hello);
    r.response.chunked = true;
    m_server->addRule(r);
    start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QCOMPARE(fe->hello().toLatin1(), hello);
}

void tst_HttpConnection::sessionHeaderOrder_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("traces");
    QTest::addColumn<bool>("errorShown");
    QTest::newRow("session closed, then closed")
        << QByteArray("X-Kelmar-Session-Closed")
        << QStringList{QStringLiteral("*** HEADER SESSION CLOSE"),
                       QStringLiteral("*** HEADER CLOSE"), QStringLiteral("*** END CONNECTION")}
        << false;
    QTest::newRow("closed wins over error")
        << QByteArray("X-Kelmar-Error")
        << QStringList{QStringLiteral("*** HEADER CLOSE"), QStringLiteral("*** END CONNECTION")}
        << false;
    QTest::newRow("error alone") << QByteArray()
                                 << QStringList{QStringLiteral("*** HEADER ERROR[boom]"),
                                                QStringLiteral("*** END CONNECTION")}
                                 << true;
}

void tst_HttpConnection::sessionHeaderOrder()
{
    QFETCH(QByteArray, second);
    QFETCH(QStringList, traces);
    QFETCH(bool, errorShown);
    AppServer::Headers headers;
    if (second == "X-Kelmar-Session-Closed")
        headers = {{"X-Kelmar-Session-Closed", "1"}, {"X-Kelmar-Closed", "1"}};
    else if (second == "X-Kelmar-Error")
        headers = {{"X-Kelmar-Error", "boom"}, {"X-Kelmar-Closed", "1"}};
    else
        headers = {{"X-Kelmar-Error", "boom"}};
    AppServer::Rule r = passing("POST", "/ua/sua/", headers);
    m_server->addRule(r);
    QPointer<Connection> connection = start();
    // The session ends on its first post, and the connection deletes its
    // front end soon after the end: on a loaded machine both can be over
    // before the wait for the front end looks, so the front end is asked
    // only while it lives (it goes only after its end).
    QVERIFY(waitUntil([this] { return TestFrontEnd::made().size() > m_frontEndsSeen; }, 10000));
    const QPointer<TestFrontEnd> living = TestFrontEnd::made().at(m_frontEndsSeen++);
    QTRY_VERIFY_WITH_TIMEOUT(living.isNull() || living->isEnded(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 20000);
    QStringList seen;
    for (const QString &t : m_host->traces()) {
        const QString body = t.section(QLatin1Char('\n'), 3);
        if (body.startsWith(QLatin1String("*** HEADER")) ||
            body.startsWith(QLatin1String("*** END")))
            seen.append(body);
    }
    QCOMPARE(seen, traces);
    QCOMPARE(m_host->warnings.join(QLatin1Char('|')).contains(QLatin1String("boom")), errorShown);
}

void tst_HttpConnection::endAbortsWhatIsStillOut()
{
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    AppServer::Rule slowPing = rule("POST", "/ua/ping/", 200, {});
    slowPing.response.delayMs = 5000;
    m_server->addRule(slowPing);
    m_server->addRule(passing("POST", "/ua/sua/", {{"X-Kelmar-Error", "boom"}}));
    fe->send(QByteArray(), 2);
    QVERIFY(waitForRequests(3));
    fe->send("event _om 0{}{A}\n", 1);
    QTRY_VERIFY(connection.isNull());
    // The ping cut short by the end is not what the session ended with.
    QCOMPARE(m_host->warnings, QStringList{QStringLiteral("Error in UA protocol: boom")});
    QVERIFY(m_host->traces().join(QString()).contains(QLatin1String("*** REQ IN ERROR[")));
}

void tst_HttpConnection::redirectBeforeTheFirstReply()
{
    m_server->addRule(rule("GET", "/srv/ua/r/demo", 302,
                           {{"Location", "/moved/.a/r/demo2?x=1&frontEndId1=stale"}}));
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    const QList<AppServer::Request> &log = m_server->requests();
    QCOMPARE(log.at(1).method, QByteArray("GET"));
    QCOMPARE(log.at(1).path(), QByteArray("/moved/ua/r/demo2"));
    const QUrlQuery query{QString::fromLatin1(log.at(1).query())};
    QCOMPARE(query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(query.allQueryItemValues(QStringLiteral("frontEndId1"), QUrl::FullyDecoded),
             QStringList{frontEndId()});
    QCOMPARE(query.queryItemValue(QStringLiteral("frontEndId2"), QUrl::FullyDecoded),
             frontEndId2());
    QVERIFY(log.at(2).target.startsWith("/moved/ua/sua/"));
    // The server moved the application: the running shortcut follows.
    QCOMPARE(httpShortcutRegistry().value(m_shortcut.id()).url(),
             shortcutUrl(QStringLiteral("/moved"), QStringLiteral("x=1")));
}

void tst_HttpConnection::redirectAfterTheFirstReply()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QDir().mkpath(files.path() + QStringLiteral("/static"));
    QFile more(files.path() + QStringLiteral("/static/more.txt"));
    QVERIFY(more.open(QIODevice::WriteOnly));
    more.write("om 7 {}\n");
    more.close();
    m_server->options().staticRoot = files.path();
    start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    m_server->addRule(rule("POST", "/ua/sua/", 303, {{"Location", "/static/more.txt"}}));
    fe->send("event _om 0{}{A}\n", 1);
    QTRY_COMPARE(fe->messages().size(), 2);
    QCOMPARE(fe->messages().at(1), QByteArray("om 7 {}\n"));
    const AppServer::Request &follow = m_server->requests().last();
    QCOMPARE(follow.method, QByteArray("GET"));
    QCOMPARE(follow.target, QByteArray("/static/more.txt"));
}

void tst_HttpConnection::redirectFromHttpsToHttpIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const int made = QProcess::execute(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
         QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
    if (made != 0)
        QSKIP("openssl cannot make a certificate here");
    QFile certFile(cert);
    QFile keyFile(key);
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
    m_server = std::make_unique<AppServer>();
    m_server->options().runtime.encapsulation = false;
    QVERIFY(m_server->listen(tls));
    // First over TLS as it is: the session starts.
    {
        QPointer<Connection> c = start();
        TestFrontEnd *fe = frontEnd();
        QVERIFY(fe);
        fe->endConnection();
        QTRY_VERIFY(c.isNull());
    }
    const QByteArray clear =
        "http://127.0.0.1:" + QByteArray::number(m_server->port()) + "/srv/ua/r/demo";
    m_server->addRule(rule("GET", "/ua/r/", 302, {{"Location", clear}}));
    const qsizetype before = m_server->requests().size();
    QPointer<Connection> connection = start();
    QTRY_VERIFY(connection.isNull());
    QCOMPARE(m_server->requests().size(), before + 1);
    const QString shown = m_host->warnings.join(QLatin1Char('|'));
    QVERIFY2(shown.contains(QString::fromLatin1(clear)), qPrintable(shown));
    QVERIFY(!shown.contains(QLatin1String("frontEndId1=%7B")));
}

void tst_HttpConnection::endlessRedirectsEndTheSession()
{
    AppServer::Rule r = rule("GET", "/ua/r/", 302, {{"Location", "/srv/ua/r/demo"}});
    r.times = -1;
    m_server->addRule(r);
    QPointer<Connection> connection = start();
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 10000);
    QCOMPARE(m_server->requests().size(), CBEHttpV2ThreadPrivate::MaxRedirects + 1);
    QVERIFY(m_host->warnings.join(QLatin1Char('|')).contains(QLatin1String("redirected")));
}

void tst_HttpConnection::viewerStreamHello()
{
    m_server->options().replaceFirstBody = true;
    m_server->options().firstBody = "PLV\nreport data\n";
    start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QCOMPARE(fe->kind(), ConnectionFrontEnd::ReportViewer);
    QCOMPARE(fe->hello(), QStringLiteral("PLV\n"));
    // The rest comes after the hello was parsed; every data reply asks for
    // more.
    QTRY_COMPARE(fe->messages().value(0), QByteArray("report data\n"));
    QVERIFY(waitForRequests(2));
    QCOMPARE(m_server->requests().at(1).method, QByteArray("POST"));
    QCOMPARE(m_server->requests().at(1).body, QByteArray());
}

void tst_HttpConnection::tracesCarryNoSecret()
{
    m_shortcut.setPassword(QStringLiteral("s3cret"));
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    const QByteArray event = "event _om 0{}{password \"hunter2\"}\n";
    fe->send(event, 1);
    QTRY_COMPARE(fe->messages().size(), 2);
    const QString all = m_host->traces().join(QLatin1Char('\n'));
    QVERIFY(all.contains(QLatin1String("*** SENDING REQUEST[")));
    QVERIFY(all.contains(QLatin1String("frontEndId1=********")));
    QVERIFY(!all.contains(frontEndId().mid(1, 8)));
    QVERIFY(!all.contains(QLatin1String("hunter2")));
    QVERIFY(!all.contains(QLatin1String("s3cret")));
    QVERIFY(all.contains(QStringLiteral("*** BUFFER[%1 bytes]").arg(event.size())));
    // The trace's own form: date, function, message.
    const QString first = m_host->traces().first();
    QVERIFY(QRegularExpression(
                QStringLiteral(
                    "^\n\\*\\*\\* DATE\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]\n"
                    "\\*\\*\\* FUNCTION\\[sendHelloTo\\]\n\\*\\*\\* SENDING "
                    "REQUEST\\[[ 0-9A-F]{8,}\\]\n\\*\\*\\* URL\\[http://ada@127"))
                .match(first)
                .hasMatch());
}

void tst_HttpConnection::keyCheck_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("rightKey");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("0 wrong key") << 0 << false << false << false << true;
    QTest::newRow("1 wrong key") << 1 << false << false << false << true;
    QTest::newRow("2 right key") << 2 << true << false << false << true;
    QTest::newRow("2 wrong key, no") << 2 << false << false << true << false;
    QTest::newRow("2 wrong key, yes") << 2 << false << true << true << true;
    QTest::newRow("3 right key") << 3 << true << true << false << true;
    QTest::newRow("3 wrong key") << 3 << false << true << false << false;
    QTest::newRow("5 right key") << 5 << true << true << false << false;
}

void tst_HttpConnection::keyCheck()
{
    QFETCH(int, level);
    QFETCH(bool, rightKey);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, allowed);
    m_host->level = level;
    m_host->keyAnswer = yes ? QMessageBox::Yes : QMessageBox::No;
    Connection connection;
    CBEHttpV2 backEnd(&connection, HTTPShortcutRef(m_shortcut), false, QStringLiteral("demo"),
                      QString(), QStringLiteral("0"));
    QCOMPARE(backEnd.isConnectionAllowed(rightKey ? frontEndId() : QStringLiteral("{other}")),
             allowed);
    QCOMPARE(!m_host->questions.isEmpty(), asked);
    if (asked) {
        QCOMPARE(m_host->questions.first(),
                 QStringLiteral("Authorization required: The runtime system linked to an HTTP "
                                "connection has not the correct key.\nWould you like to "
                                "authorize it anyway ?"));
        QCOMPARE(m_host->defaults.first(), QMessageBox::No);
    }
}

void tst_HttpConnection::frontEndIdsInStartUrls()
{
    const QUrl url(
        QStringLiteral("http://h/p?a=1&frontEndId1=old&frontEndId2=x&b=2&frontEndId1=again"));
    const QUrlQuery query(CBEHttpProtocol::withFrontEndIds(url));
    const auto items = query.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 4);
    QCOMPARE(items.at(0).first, QStringLiteral("a"));
    QCOMPARE(items.at(1).first, QStringLiteral("b"));
    QCOMPARE(items.at(2), qMakePair(QStringLiteral("frontEndId1"), frontEndId()));
    QCOMPARE(items.at(3), qMakePair(QStringLiteral("frontEndId2"), frontEndId2()));
    QCOMPARE(frontEndId2(), frontEndId2());
    QVERIFY(QUuid::fromString(frontEndId2()).isNull() == false);
    QVERIFY(frontEndId2() != frontEndId());
}

void tst_HttpConnection::eleventhEndedShortcutPushesTheOldestOut()
{
    QList<int> ids;
    for (int i = 0; i < 11; ++i) {
        HTTPShortcut shortcut;
        ids.append(shortcut.id());
        Connection connection;
        HTTPShortcutRef(shortcut).registerRunning();
        auto *backEnd = new CBEHttpV2(&connection, HTTPShortcutRef(shortcut), false,
                                      QStringLiteral("demo"), QString(), QStringLiteral("0"));
        QVERIFY(httpShortcutRegistry().contains(shortcut.id()));
        delete backEnd;
        QVERIFY(!httpShortcutRegistry().contains(shortcut.id()));
    }
    const QList<HTTPShortcut> &ended = recentlyEndedHTTPShortcuts();
    QCOMPARE(ended.size(), 10);
    QCOMPARE(ended.first().id(), ids.last());
    QCOMPARE(ended.last().id(), ids.at(1));
}

MOX_TEST_MAIN(tst_HttpConnection)
#include "tst_httpconnection.moc"

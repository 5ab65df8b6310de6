// Failed requests of application-server sessions: the retries on the
// configured schedule, the server's version, how a session ends, the shell's
// sign-on, prompt and close answers, and the requests for new tasks.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "connection/cbehttpv2.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/frontendid.h"
#include "connection/httpprotocolmanager.h"
#include "connection/httpsessionevents.h"
#include "connection/networkauthentication.h"
#include "testfrontend.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace {

// Drives HTTP sessions against a local application server whose rules answer chosen requests with
// an error, a cut connection or special headers, and checks what the client then sends, logs and
// shows. init() gives each test row a fresh host, server and shortcut; a test adds its rules,
// calls start() and takes the resulting front end with frontEnd(). The outcome is read from the
// server's request list, from the calls, warnings and traces the host recorded, and from the front
// ends in TestFrontEnd::made(). A rule has to be added before the request it is to answer goes
// out, and cleanup() waits for the front ends to go before it drops the server and the host.
const QByteArray firstOrder = "om 1 {{an 0 UserInterface 0 {{name \"demo\"}} {}}}";

// One sign-on request as the shell receives it, kept so that the test can answer later under the
// same id.
struct SignOn
{
    QUrl application;
    QByteArray html;
    int id;
    QWidget *parent;
};

// Plays the shell without showing anything: requests for dialogs are only recorded, and the tests
// give the user's answers themselves through HttpSessionEvents.
class RetryHost : public TestHost
{
public:
    QStringList traces() const
    {
        QStringList list;
        for (const Record &r : records)
            if (r.type == LogMessage::Http)
                list.append(r.text);
        return list;
    }
    // Joined by line feeds, so a pattern such as "HTTP RETRY[1/3]\n*** ERROR[" matches whether its
    // two lines stand in one record or in two neighbouring ones.
    QString allTraces() const { return traces().join(QLatin1Char('\n')); }
    void ssoLoginRequest(const HTTPShortcutHandle &, const QUrl &application,
                         const QByteArray &html, const QUrl &, int id, QWidget *parent) override
    {
        signOns.append({application, html, id, parent});
    }
    void promptRequest(const HTTPShortcutHandle &, const QUrl &url, const QString &sessionId,
                       QWidget *parent) override
    {
        prompts.append(url.toString() + QLatin1Char(' ') + sessionId);
        promptParents.append(parent);
    }
    // The parent expected for pages that come before there is a front end; signOnResult() compares
    // against this address.
    QWidget *dialogParent() override { return &shellParent; }
    void sessionClosed(const HTTPShortcutHandle &shortcut, const QUrl &url,
                       const QString &sessionId) override
    {
        closed.append(url.toString() + QLatin1Char(' ') + sessionId);
        // The base class gives the default answer, which ends the session's connections. With the
        // recording alone, sessionClosedByTheShell() would wait in vain for its connection to go.
        TestHost::sessionClosed(shortcut, url, sessionId);
    }
    std::unique_ptr<HTTPShortcutHandle> findHttpShortcut(int id) override
    {
        for (const HTTPShortcut &s : known)
            if (s.id() == id)
                return std::make_unique<HTTPShortcutRef>(s);
        // Null is the answer for a shortcut the shell does not know. The list is empty unless a
        // test fills it.
        return nullptr;
    }
    QNetworkAccessManager *networkAccessManager() override { return &manager; }
    // The user's answer to a certificate that cannot be confirmed, given in
    // the worker thread as the shell's blocking answer would be.
    void watchNetworkManager(QNetworkAccessManager *networkManager) override
    {
        // The manager is also the context object, so the lambda runs in the manager's own thread
        // while the signal is being delivered. ignoreSslErrors() has an effect only then; a queued
        // answer would come after the handshake had failed.
        QObject::connect(networkManager, &QNetworkAccessManager::sslErrors, networkManager,
                         [this](QNetworkReply *reply, const QList<QSslError> &) {
                             certificateQuestions.ref();
                             if (acceptCertificates)
                                 reply->ignoreSslErrors();
                             else
                                 reply->setProperty(sslDialogProperty, sslDialogRejected);
                         });
    }

    QList<SignOn> signOns;
    QStringList prompts;
    QList<QWidget *> promptParents;
    QWidget shellParent;
    QStringList closed;
    QList<HTTPShortcut> known;
    QNetworkAccessManager manager;
    bool acceptCertificates = false;
    // Counted in the worker thread and read in the test's thread, hence atomic.
    QAtomicInt certificateQuestions;
};

// Builds a rule for the next requests that match. The path is compared as a part, so "/ua/ping/"
// covers the pings of any session. The rule answers as many requests as times says, after which
// the server gives its ordinary answer again; -1 sets no limit.
AppServer::Rule rule(const QByteArray &method, const QByteArray &path, int status, int times,
                     const AppServer::Headers &headers = {}, const QByteArray &body = {})
{
    AppServer::Rule r;
    r.method = method;
    r.pathContains = path;
    r.times = times;
    r.response.status = status;
    r.response.headers = headers;
    r.response.body = body;
    return r;
}

} // namespace

class tst_HttpRetries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedStartIsRetried_data();
    void failedStartIsRetried();
    void unreachableServerEndsAtOnce_data();
    void unreachableServerEndsAtOnce();
    void refusedCertificateIsNotRetried();
    void serverVersion_data();
    void serverVersion();
    void retriedPostsCarryTheirBodies();
    void endedSessionRetriesNothing();
    void signOnResult();
    void promptCanceledClosesOnlyItsSession();
    void promptMarksTheFrontEnd();
    void sessionClosedByTheShell();
    void newTaskRequest_data();
    void newTaskRequest();
    void newTaskEndToEnd();

private:
    QPointer<Connection> start();
    TestFrontEnd *frontEnd();
    int requestsTo(const QByteArray &method, const QByteArray &path) const;

    std::unique_ptr<RetryHost> m_host;
    std::unique_ptr<AppServer> m_server;
    HTTPShortcut m_shortcut;
    // Index in TestFrontEnd::made() of the next front end to hand out. That list keeps its entries
    // from test to test, as null pointers once the front ends are gone, so the index never goes
    // back to zero.
    qsizetype m_frontEndsSeen = 0;
};

void tst_HttpRetries::initTestCase()
{
    TestFrontEnd::install();
}

void tst_HttpRetries::init()
{
    m_host = std::make_unique<RetryHost>();
    // Three retries without a pause, which makes at most four tries for a request. Tests that
    // expect no retry rely on this schedule allowing some.
    m_host->retryDelays = {0, 0, 0};
    m_server = std::make_unique<AppServer>();
    // Encapsulation and compression are off so that the bodies in the request list are the plain
    // text the front end sent and can be compared byte for byte.
    m_server->options().runtime.encapsulation = false;
    m_server->options().runtime.compression = false;
    // A single order followed by waits: the front end receives one message, and the tests wait for
    // that one before they send anything.
    m_server->options().script = parseRuntimeScript(firstOrder + "\nwait\nwait\nwait\n");
    QVERIFY(m_server->listen());
    m_frontEndsSeen = TestFrontEnd::made().size();
    m_shortcut = HTTPShortcut();
    m_shortcut.setUserName(QStringLiteral("ada"));
    m_shortcut.setUrl(
        QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/demo").arg(m_server->port())));
}

void tst_HttpRetries::cleanup()
{
    // Entries of earlier tests are null by now, and a test may have ended its own session already;
    // both are skipped.
    for (const QPointer<TestFrontEnd> &fe : TestFrontEnd::made())
        if (fe && !fe->isEnded())
            fe->endConnection();
    // A connection that is still ending may need the server and the host, so both stay until the
    // last front end has been destroyed. If the wait fails, the macro returns here and they live
    // on until init() replaces them.
    QTRY_VERIFY(std::all_of(TestFrontEnd::made().cbegin(), TestFrontEnd::made().cend(),
                            [](const QPointer<TestFrontEnd> &fe) { return fe.isNull(); }));
    m_server.reset();
    m_host.reset();
}

// The connection deletes itself when it ends, so the tests take a null pointer as the end of the
// session. The address comes from the shortcut's own conversion: "/srv/.a/r/demo" is requested as
// "/srv/ua/r/demo".
QPointer<Connection> tst_HttpRetries::start()
{
    return CBEHttpV2::startApplication(HTTPShortcutRef(m_shortcut),
                                       m_shortcut.applicationServerUrl(),
                                       m_shortcut.applicationName());
}

TestFrontEnd *tst_HttpRetries::frontEnd()
{
    // Gives up after ten seconds and returns null, so callers have to check the result before
    // using it.
    if (!waitUntil([this] { return TestFrontEnd::made().size() > m_frontEndsSeen; }, 10000))
        return nullptr;
    // Each call moves on by one. With five entries at init(), the first call returns at(5) and the
    // second at(6), which is how newTaskEndToEnd() gets its two programs.
    return TestFrontEnd::made().at(m_frontEndsSeen++);
}

// Counts the requests that reached the server, so a first try and each of its retries count
// separately. The path is matched as a part: "/ua/close/" covers all sessions, "/ua/close/S1"
// narrows it.
int tst_HttpRetries::requestsTo(const QByteArray &method, const QByteArray &path) const
{
    int n = 0;
    for (const AppServer::Request &r : m_server->requests())
        if (r.method == method && r.path().contains(path))
            ++n;
    return n;
}

void tst_HttpRetries::failedStartIsRetried_data()
{
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<int>("status"); // 0: the connection is cut
    QTest::addColumn<int>("failures");
    // Requests expected in total. A start that recovers needs one more than its failures; one that
    // does not stops at one more than the number of delays. Three failures with three delays give
    // 4 and just succeed.
    QTest::addColumn<int>("tries");
    QTest::addColumn<bool>("starts");

    const QList<int> scheme{0, 0, 0};
    QTest::newRow("500 once") << scheme << 500 << 1 << 2 << true;
    QTest::newRow("503 three times") << scheme << 503 << 3 << 4 << true;
    QTest::newRow("cut twice") << scheme << 0 << 2 << 3 << true;
    // The smallest count that cannot recover: the rule is used up by the fourth request, but a
    // fifth, which would succeed, is not sent.
    QTest::newRow("500 beyond the scheme") << scheme << 500 << 4 << 4 << false;
    QTest::newRow("500 every time") << scheme << 500 << -1 << 4 << false;
    QTest::newRow("retries off") << QList<int>() << 500 << 1 << 1 << false;
    // A second request would get the ordinary answer and start the application, so a single try
    // shows that none was sent.
    QTest::newRow("404 is not retried") << scheme << 404 << 1 << 1 << false;
}

void tst_HttpRetries::failedStartIsRetried()
{
    QFETCH(QList<int>, delays);
    QFETCH(int, status);
    QFETCH(int, failures);
    QFETCH(int, tries);
    QFETCH(bool, starts);
    m_host->retryDelays = delays;
    // Status 0 is only the table's sign for a cut connection. The rule gets 200 in its place, and
    // the cut flag set below makes the failure.
    AppServer::Rule failing =
        rule("GET", "/ua/r/demo", status ? status : 200, failures, {}, "down for maintenance");
    failing.response.cut = status == 0;
    m_server->addRule(failing);
    QPointer<Connection> connection = start();
    if (starts) {
        TestFrontEnd *fe = frontEnd();
        QVERIFY(fe);
        QVERIFY(fe->hello().startsWith(QLatin1String("meta Connection")));
        // Failures that a retry made good are not shown to the user.
        QVERIFY(m_host->warnings.isEmpty());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 10000);
        // One box for the whole start, however many tries failed, and it quotes the body of the
        // server's reply. The row with the cut connection has no such text, but it recovers and
        // does not come here.
        QCOMPARE(m_host->warnings.size(), 1);
        const QString shown = m_host->warnings.first();
        QVERIFY2(shown.startsWith(QLatin1String("Error in UA protocol: Server replied: down for "
                                                "maintenance\n\nDetails:\n")),
                 qPrintable(shown));
        QCOMPARE(TestFrontEnd::made().size(), m_frontEndsSeen);
    }
    QCOMPARE(requestsTo("GET", "/ua/r/demo"), tries);
    const QString traces = m_host->allTraces();
    // Retries are numbered from 1 against the number of delays. Four tries with three delays must
    // leave [1/3], [2/3] and [3/3], and the check after the loop makes sure that no [4/ follows.
    // With a single try the loop does nothing and that check looks for [1/.
    for (int i = 1; i < tries; ++i)
        QVERIFY2(traces.contains(
                     QStringLiteral("HTTP RETRY[%1/%2]\n*** ERROR[").arg(i).arg(delays.size())),
                 qPrintable(traces));
    QVERIFY(!traces.contains(QStringLiteral("HTTP RETRY[%1/").arg(tries)));
}

void tst_HttpRetries::unreachableServerEndsAtOnce_data()
{
    QTest::addColumn<QString>("url");
    // The system picks a free port, and closing the server again leaves nobody listening there, so
    // a connection to it is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/srv/.a/r/demo").arg(port);
    // The .invalid domain is reserved and has no hosts, so the lookup fails on any network.
    QTest::newRow("unknown host") << QStringLiteral("http://no-such-host.invalid/srv/.a/r/demo");
}

void tst_HttpRetries::unreachableServerEndsAtOnce()
{
    QFETCH(QString, url);
    m_shortcut.setUrl(QUrl(url));
    QPointer<Connection> connection = start();
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 10000);
    QCOMPARE(m_host->warnings.size(), 1);
    // No server text stands between the colon and the details, because no reply ever came.
    QVERIFY(
        m_host->warnings.first().startsWith(QLatin1String("Error in UA protocol: \n\nDetails:\n")));
    // init() allowed three retries, so their absence is due to the kind of failure and not to the
    // schedule.
    QVERIFY(!m_host->allTraces().contains(QLatin1String("HTTP RETRY[")));
}

void tst_HttpRetries::refusedCertificateIsNotRetried()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    // A self-signed certificate, which the client cannot confirm by itself and has to ask about.
    // The -nodes option leaves the key without a passphrase, so QSslKey can read it as it is.
    const int made = QProcess::execute(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
         QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
    QVERIFY2(made == 0, "openssl is missing (scripts/install-deps.sh installs it)");
    QFile certFile(cert);
    QFile keyFile(key);
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
    // The server of init() speaks plain HTTP, so it is replaced by one that listens with the
    // certificate. The new one starts with its own options and port, which is why the options and
    // the shortcut's address are set again.
    m_server = std::make_unique<AppServer>();
    m_server->options().runtime.encapsulation = false;
    m_server->options().runtime.compression = false;
    m_server->options().script = parseRuntimeScript(firstOrder + "\nwait\n");
    QVERIFY(m_server->listen(tls));
    m_shortcut.setUrl(
        QUrl(QStringLiteral("https://127.0.0.1:%1/srv/.a/r/demo").arg(m_server->port())));

    // Refused: one question, one failure, no retry, the session ends.
    QPointer<Connection> connection = start();
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 10000);
    QCOMPARE(m_host->certificateQuestions.loadRelaxed(), 1);
    QCOMPARE(m_host->warnings.size(), 1);
    QVERIFY2(
        m_host->warnings.first().startsWith(QLatin1String("Error in UA protocol: \n\nDetails:\n")),
        qPrintable(m_host->warnings.first()));
    const QString traces = m_host->allTraces();
    QCOMPARE(traces.count(QLatin1String("*** REQ IN ERROR[")), 1);
    QVERIFY(!traces.contains(QLatin1String("HTTP RETRY[")));
    // The handshake fails before any HTTP request is sent, so the server has nothing on its list.
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(TestFrontEnd::made().size(), m_frontEndsSeen);

    // Accepted, the same server starts the application.
    m_host->acceptCertificates = true;
    start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QVERIFY(fe->hello().startsWith(QLatin1String("meta Connection")));
}

void tst_HttpRetries::serverVersion_data()
{
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<bool>("refused");
    // The one row that ends the session. The other values leave the 500 an ordinary failure, which
    // is retried.
    QTest::newRow("2.50") << QByteArray("HVN/2.50 build 7") << true;
    QTest::newRow("3.00") << QByteArray("HVN/3.00") << false;
    QTest::newRow("not a version") << QByteArray("Other/1.00") << false;
    QTest::newRow("short version") << QByteArray("HVN/2.5") << false;
}

void tst_HttpRetries::serverVersion()
{
    QFETCH(QByteArray, server);
    QFETCH(bool, refused);
    // The rule answers once. A client that tries again gets the ordinary reply and starts, so one
    // request means refused and two mean retried.
    m_server->addRule(rule("GET", "/ua/r/demo", 500, 1, {{"X-Kelmar-Server", server}}, "old"));
    QPointer<Connection> connection = start();
    if (refused) {
        QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 10000);
        QCOMPARE(m_host->warnings.size(), 1);
        // The complaint about the version takes the place of the reply's own text, "old". The
        // number can be fixed here because only one row is refused.
        QVERIFY2(m_host->warnings.first().startsWith(QLatin1String(
                     "Error in UA protocol: Invalid Application Server version (2.50). Please "
                     "connect with a version 3.00 or higher.\n\nDetails:\n")),
                 qPrintable(m_host->warnings.first()));
        QCOMPARE(requestsTo("GET", "/ua/r/demo"), 1);
    } else {
        QVERIFY(frontEnd());
        QCOMPARE(requestsTo("GET", "/ua/r/demo"), 2);
    }
}

void tst_HttpRetries::retriedPostsCarryTheirBodies()
{
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    m_server->addRule(rule("POST", "/ua/ping/", 500, 1));
    // An empty message sent with 2 goes out as a ping; the text sent with 1 below goes out as a
    // data post to /ua/sua/.
    fe->send(QByteArray(), 2);
    QTRY_COMPARE(requestsTo("POST", "/ua/ping/"), 2);
    m_server->addRule(rule("POST", "/ua/sua/", 503, 1));
    // Taken after both pings have arrived, so the next two entries are the data post at this index
    // and its retry right after it.
    const qsizetype before = m_server->requests().size();
    fe->send("event _om 7{}{A}\n", 1);
    QTRY_COMPARE(m_server->requests().size(), before + 2);
    const auto &requests = m_server->requests();
    QCOMPARE(requests.at(before).body, QByteArray("event _om 7{}{A}\n"));
    QCOMPARE(requests.at(before + 1).body, QByteArray("event _om 7{}{A}\n"));
    // The target includes the query, so the retry has to repeat the address in full and not only
    // the path.
    QCOMPARE(requests.at(before + 1).target, requests.at(before).target);
    for (const AppServer::Request &r : requests)
        if (r.path().contains("/ua/ping/"))
            QVERIFY(r.body.isEmpty());
    // A failure that a retry made good leaves the session running.
    QVERIFY(connection);
}

void tst_HttpRetries::endedSessionRetriesNothing()
{
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    AppServer::Rule slowPing = rule("POST", "/ua/ping/", 200, -1);
    // Three seconds keep the ping unanswered while the data post below ends the session.
    slowPing.response.delayMs = 3000;
    m_server->addRule(slowPing);
    fe->send(QByteArray(), 2);
    QTRY_COMPARE(requestsTo("POST", "/ua/ping/"), 1);
    // The status is 200, yet the error header ends the session, and its value becomes the text of
    // the warning.
    m_server->addRule(rule("POST", "/ua/sua/", 200, 1, {{"X-Kelmar-Error", "gone"}}));
    fe->send("event _om 2{}{A}\n", 1);
    QTRY_VERIFY(connection.isNull());
    // The whole list is compared: the ping that was cut short must not add a second warning.
    QCOMPARE(m_host->warnings, QStringList{QStringLiteral("Error in UA protocol: gone")});
    // The ping cut short by the end is not tried again: by the time a new
    // session is served, nothing more of the old one has come.
    QPointer<Connection> next = start();
    QVERIFY(frontEnd());
    // Narrowed to the old session, so a ping of the new one would not disturb the count.
    QCOMPARE(requestsTo("POST", "/ua/ping/S1"), 1);
    QVERIFY(!m_host->allTraces().contains(QLatin1String("HTTP RETRY[")));
}

void tst_HttpRetries::signOnResult()
{
    // An HTML page in reply to the start is a sign-on page and goes to the shell. The rule answers
    // once, so the start after the sign-on gets the ordinary reply.
    m_server->addRule(
        rule("GET", "/ua/r/demo", 200, 1, {{"Content-Type", "text/html"}}, "<html>sign on</html>"));
    QPointer<Connection> connection = start();
    QTRY_COMPARE(m_host->signOns.size(), 1);
    const SignOn asked = m_host->signOns.first();
    QCOMPARE(asked.html, QByteArray("<html>sign on</html>"));
    // No front end yet: the page goes over the shell's parent.
    QCOMPARE(asked.parent, &m_host->shellParent);
    QCOMPARE(asked.application.path(), QStringLiteral("/srv/ua/r/demo"));
    QVERIFY(connection);
    // Another connection's answer is not this one's.
    emit HttpSessionEvents::instance()->ssoResult(QUrl(QStringLiteral("http://x/")), asked.id + 1);
    QUrl arrived = asked.application;
    arrived.setQuery(QStringLiteral("ticket=T1"));
    emit HttpSessionEvents::instance()->ssoResult(arrived, asked.id);
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    // Entry 0 is the start that was answered with the page; entry 1 is the start made from the
    // address the sign-on arrived at.
    const AppServer::Request &restart = m_server->requests().at(1);
    QCOMPARE(restart.path(), QByteArray("/srv/ua/r/demo"));
    const QUrlQuery query(QString::fromLatin1(restart.query()));
    QCOMPARE(query.queryItemValue(QStringLiteral("ticket")), QStringLiteral("T1"));
    // The restart has to carry both the ticket from the sign-on and the client's own parameters.
    // The value is decoded in full because the id may contain characters that are escaped in a
    // query.
    QCOMPARE(query.queryItemValue(QStringLiteral("frontEndId1"), QUrl::FullyDecoded), frontEndId());
    QVERIFY(query.hasQueryItem(QStringLiteral("frontEndId2")));
    QCOMPARE(m_server->requests().size() >= 2, true);
    QVERIFY(!m_host->allTraces().contains(QLatin1String("x/")));
}

void tst_HttpRetries::promptCanceledClosesOnlyItsSession()
{
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    // No connection here belongs to S99, so nothing may come of it. The final count covers the
    // closes of all sessions and would include a wrong one.
    emit HttpSessionEvents::instance()->promptDialogCanceled(QStringLiteral("S99"));
    emit HttpSessionEvents::instance()->promptDialogCanceled(QStringLiteral("S1"));
    QTRY_COMPARE(requestsTo("POST", "/ua/close/S1"), 1);
    QCOMPARE(requestsTo("POST", "/ua/close/"), 1);
}

// The server's prompt page: the front end is marked while it is shown, and
// the page goes over the front end's dialog parent.
void tst_HttpRetries::promptMarksTheFrontEnd()
{
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QWidget field;
    // Set before the prompt arrives. The page must then go over this widget and not over the
    // shell's parent, which served for the sign-on.
    fe->setDialogParent(&field);
    QTRY_COMPARE(fe->messages().size(), 1);
    m_server->addRule(
        rule("POST", "/ua/sua/", 200, 1, {{"X-Kelmar-Prompt", "http://127.0.0.1/login"}}));
    fe->send("event _om 1{}{A}\n", 1);
    QTRY_COMPARE(m_host->prompts, QStringList{QStringLiteral("http://127.0.0.1/login S1")});
    QCOMPARE(m_host->promptParents, QList<QWidget *>{&field});
    // Only the first entry is compared, as the mark may already have been taken away again by the
    // time this line runs.
    QCOMPARE(fe->promptShown().value(0), true);
    // The next reply has no prompt: the page goes and the mark with it.
    QTRY_COMPARE(fe->promptShown(), QList<bool>({true, false}));
}

void tst_HttpRetries::sessionClosedByTheShell()
{
    QPointer<Connection> connection = start();
    TestFrontEnd *fe = frontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages().size(), 1);
    m_server->addRule(
        rule("POST", "/ua/sua/", 200, 1,
             {{"X-Kelmar-End-Url", "http://127.0.0.1/bye"}, {"X-Kelmar-Session-Closed", "1"}}));
    fe->send("event _om 1{}{A}\n", 1);
    QTRY_COMPARE(m_host->closed, QStringList{QStringLiteral("http://127.0.0.1/bye S1")});
    // The default answer of a shell: every connection of the session ends,
    // without a box.
    QTRY_VERIFY(connection.isNull());
    QVERIFY(m_host->warnings.isEmpty());
    QVERIFY(m_host->allTraces().contains(QLatin1String("*** END CONNECTION")));
}

void tst_HttpRetries::newTaskRequest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("known shortcut") << "known";
    QTest::newRow("unknown shortcut") << "unknown";
    QTest::newRow("fails every time") << "fails";
    QTest::newRow("no header") << "none";
}

void tst_HttpRetries::newTaskRequest()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("known")) {
        // As the registry holds a running application's shortcut.
        HTTPShortcut running = m_shortcut;
        running.setUrl(m_shortcut.applicationServerUrl());
        // findHttpShortcut() searches this list. In the other rows it stays empty, so the same
        // header leads to the error for an unknown shortcut.
        m_host->known.append(running);
    }
    if (kind == QLatin1String("fails"))
        m_server->addRule(rule("GET", "/ua/newtask/", 503, -1));
    else if (kind != QLatin1String("none"))
        m_server->addRule(rule("GET", "/ua/newtask/", 200, 1, {{"X-Kelmar-NewTask", "7"}}));
    else
        m_server->addRule(rule("GET", "/ua/newtask/", 200, 1));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/srv/ua/newtask/S4").arg(m_server->port()));
    // The request is made directly, without a running application. S4 is therefore not a session
    // the server opened but only the text expected in the path and in the messages.
    HTTPProtocolManager::instance()->getNewTask(url, HTTPShortcutRef(m_shortcut),
                                                QStringLiteral("S4"), QStringLiteral("12"));
    if (kind == QLatin1String("known")) {
        // The new task's first request is a data post of the session.
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo("POST", "/srv/ua/sua/S4"), 10000);
        const AppServer::Request *post = nullptr;
        for (const AppServer::Request &r : m_server->requests())
            if (r.path() == "/srv/ua/sua/S4")
                post = &r;
        QVERIFY(post);
        // The value of the X-Kelmar-NewTask header, 7, becomes the task's appId in the query.
        QVERIFY(post->target.contains("appId=7"));
        // This row does send a data post, so it must not reach the checks at the end, which expect
        // none.
        return;
    }
    if (kind == QLatin1String("unknown")) {
        QTRY_VERIFY(m_host->logged(
            LogMessage::Error, QStringLiteral("HTTPProtocolManager::on_FinishedNewTask:no shortcut "
                                              "for shId:%1 ,appId:7, sessionId:S4")
                                   .arg(m_shortcut.id())));
    } else if (kind == QLatin1String("fails")) {
        QTRY_COMPARE(requestsTo("GET", "/ua/newtask/S4"), 4);
        // These retries are counted from 0 against all four tries, so three of them run from [0/4]
        // to [2/4]. A failed start counts from 1 against the delays.
        QVERIFY(m_host->logged(LogMessage::Http, QStringLiteral("HTTP RETRY[0/4]\n*** ERROR[")));
        QVERIFY(m_host->logged(LogMessage::Http, QStringLiteral("HTTP RETRY[2/4]")));
        // The last failure has been handled once its reply is gone: the
        // request is dropped with the trace lines alone.
        QNetworkAccessManager *network = m_host->networkAccessManager();
        QTRY_VERIFY(network->findChildren<QNetworkReply *>().isEmpty());
        QVERIFY(!m_host->logged(LogMessage::Error, QStringLiteral("newtask/S4")));
        QCOMPARE(requestsTo("GET", "/ua/newtask/S4"), 4);
    } else {
        QTRY_COMPARE(requestsTo("GET", "/ua/newtask/S4"), 1);
        // Nothing more comes of it than the request's own lines.
        QVERIFY(!m_host->logged(LogMessage::Error, QStringLiteral("HTTPProtocolManager")));
    }
    // A task that could not be started leaves neither a front end nor a request behind.
    QCOMPARE(TestFrontEnd::made().size(), m_frontEndsSeen);
    QCOMPARE(requestsTo("POST", "/ua/sua/"), 0);
}

void tst_HttpRetries::newTaskEndToEnd()
{
    // The reply to the application's first data post names a new task: a
    // second program of the same session starts in a connection of its own,
    // both played from the one script.
    AppServer::Rule newTask = rule("POST", "/ua/sua/", 200, 1, {{"X-Kelmar-NewTask", "2"}});
    newTask.pass = true;
    m_server->addRule(newTask);
    start();
    TestFrontEnd *first = frontEnd();
    QVERIFY(first);
    TestFrontEnd *second = frontEnd();
    QVERIFY(second);
    QVERIFY(second->hello().startsWith(QLatin1String("meta Connection")));
    // True once the front end has received the script's first order, which names UserInterface.
    const auto played = [](TestFrontEnd *fe) {
        return std::any_of(fe->messages().cbegin(), fe->messages().cend(),
                           [](const QByteArray &m) { return m.contains("UserInterface"); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(played(first) && played(second), 10000);
    // The server counts the task separately, although its requests use the same S1 path as the
    // application's.
    QCOMPARE(m_server->sessionCount(), 2);

    // Every request of the task went to the session with the task's appId,
    // the first of them a data post.
    const QByteArray session = "/srv/ua/sua/S1";
    // These point into the server's request list, so nothing may wait or run the event loop until
    // the checks below are done; a new request could move the entries.
    QList<const AppServer::Request *> task;
    for (const AppServer::Request &r : m_server->requests())
        if (r.query().contains("appId=2"))
            task.append(&r);
    QVERIFY(!task.isEmpty());
    QCOMPARE(task.first()->method, QByteArray("POST"));
    QCOMPARE(task.first()->path(), session);
    for (const AppServer::Request *r : task)
        QVERIFY2(r->path().endsWith("/S1"), r->target.constData());
    // Only the application itself is started with a GET; the task joins the session by its data
    // post.
    QCOMPARE(requestsTo("GET", "/ua/r/"), 1);
}

MOX_TEST_MAIN(tst_HttpRetries)
#include "tst_httpretries.moc"

// The shared web profile and its request interceptor, driven through the real
// browser engine against a loopback HTTP server that records what reaches it.
#include "../../common/isolatedhome.h"
#include "connection/sharedcookiejar.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHttpRequest>

#include <memory>

namespace {

// Answers every request with a small page and keeps its request line and
// headers.
class RecordingServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray line;
        QList<QByteArray> headers;
        QByteArray header(const QByteArray &name) const
        {
            for (const QByteArray &h : headers)
                if (h.toLower().startsWith(name.toLower() + ':'))
                    return h.mid(name.size() + 1).trimmed();
            return {};
        }
    };

    RecordingServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                // A later socket may get this one's address: its buffer goes first.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    int indexOf(const QByteArray &line) const
    {
        for (int i = 0; i < requests.size(); ++i)
            if (requests.at(i).line == line)
                return i;
        return -1;
    }
    bool has(const QByteArray &line) const { return indexOf(line) >= 0; }
    bool hasPathPrefix(const QByteArray &prefix) const
    {
        for (const Request &r : requests)
            if (r.line.contains(' ' + prefix))
                return true;
        return false;
    }

    QList<Request> requests;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();
        Request request;
        request.line = lines.value(0).trimmed();
        // Only the method, the target and the version.
        request.line = request.line.left(request.line.lastIndexOf(' '));
        for (int i = 1; i < lines.size(); ++i)
            request.headers << lines.at(i).trimmed();
        requests << request;
        const QByteArray body = "<html><head><title>page</title></head><body>ok</body></html>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                      "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
};

class TestJar : public SharedCookieJar
{
public:
    QList<QNetworkCookie> cookies() const override { return allCookies(); }
    void insertCookieFromWebEngine(const QNetworkCookie &cookie) override { fromEngine << cookie; }
    void deleteCookieFromWebEngine(const QNetworkCookie &) override {}
    void set(const QList<QNetworkCookie> &list) { setAllCookies(list); }

    QList<QNetworkCookie> fromEngine;
};

QNetworkCookie cookie(const QByteArray &name, const QByteArray &value, const QString &domain)
{
    QNetworkCookie c(name, value);
    c.setDomain(domain);
    c.setPath(QStringLiteral("/"));
    return c;
}

} // namespace

class TstWebProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void acceptLanguage_data();
    void acceptLanguage();
    void jarCookiesReachTheEngine();
    void applicationUrlIsIntercepted();
    void testcafeIndexIsRewritten();
    void fileTransferRedirect_data();
    void fileTransferRedirect();
    void destroyedInterceptorStopsIntercepting();
    void replacedInterceptorGoingLeavesTheNewOne();
    void browserWindowTitle();

private:
    bool load(QWebEngineView &view, const QString &path);

    RecordingServer m_server;
    TestJar m_jar;
};

void TstWebProfile::initTestCase()
{
    QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
    // The jar holds these before the profile exists: the profile takes them
    // over when it is made.
    m_jar.set({cookie("Ostrand-SID", "wired", QStringLiteral("127.0.0.1")),
               cookie("plain", "1", QStringLiteral("127.0.0.1"))});
    SharedCookieJar::install(&m_jar);
    QVERIFY(!WWebEngineProfile::existingProfile());
    WCommonWebView view;
    QVERIFY(WWebEngineProfile::existingProfile());
    QCOMPARE(view.profileGuard(), WWebEngineProfile::existingProfile());
    QCOMPARE(WWebEngineProfile::defaultProfile(nullptr), WWebEngineProfile::existingProfile());
    QCOMPARE(WWebEngineProfile::existingProfile()->persistentCookiesPolicy(),
             QWebEngineProfile::NoPersistentCookies);
}

bool TstWebProfile::load(QWebEngineView &view, const QString &path)
{
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.load(QUrl(m_server.base() + path));
    return finished.wait(20000);
}

void TstWebProfile::acceptLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fr on fr_FR") << "fr"
                                 << "fr_FR"
                                 << "fr, fr-FR;q=0.9, en;q=0.8";
    QTest::newRow("en on en_US") << "en"
                                 << "en_US"
                                 << "en, en-US;q=0.9";
    QTest::newRow("fr_FR from the locale") << "fr_FR"
                                           << "fr_FR"
                                           << "fr-FR, fr-FR;q=0.9, en;q=0.8";
    QTest::newRow("en on en") << "en"
                              << "en"
                              << "en";
}

void TstWebProfile::acceptLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(WWebEngineProfile::acceptLanguageFor(language, locale), expected);
}

void TstWebProfile::jarCookiesReachTheEngine()
{
    WCommonWebView view;
    QVERIFY(load(view, QStringLiteral("/cookies")));
    const int i = m_server.indexOf("GET /cookies");
    QVERIFY(i >= 0);
    const QByteArray sent = m_server.requests.at(i).header("Cookie");
    QVERIFY2(sent.contains("Ostrand-SID=wired"), sent);
    QVERIFY2(sent.contains("plain=1"), sent);
    // The store reports what it holds back to the jar.
    QTRY_VERIFY(!m_jar.fromEngine.isEmpty());
}

void TstWebProfile::applicationUrlIsIntercepted()
{
    WCommonWebView view;
    const QString app = m_server.base() + QStringLiteral("/ua/r/app");
    auto *interceptor = new WWebEngineUrlRequestInterceptor(&view, app, QString(), false);
    interceptor->install();
    QSignalSpy loaded(&view, &WWebEngineView::urlLoaded);

    view.load(QUrl(app + QStringLiteral("?code=42")));
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(loaded.at(0).at(0).toUrl(), QUrl(app + QStringLiteral("?code=42")));

    // A POST to the same address is not the application page.
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.page()->load(QWebEngineHttpRequest::postRequest(QUrl(app), {}));
    QTRY_VERIFY(m_server.has("POST /ua/r/app"));
    QCOMPARE(loaded.size(), 1);

    // Anything else passes; by then the intercepted GET would have arrived.
    QVERIFY(load(view, QStringLiteral("/after-app")));
    QVERIFY(m_server.has("GET /after-app"));
    QVERIFY(!m_server.has("GET /ua/r/app?code=42"));
    QVERIFY(!m_server.has("GET /ua/r/app"));
}

void TstWebProfile::testcafeIndexIsRewritten()
{
    WCommonWebView view;
    auto *interceptor =
        new WWebEngineUrlRequestInterceptor(&view, QString(), QStringLiteral("testcafeUrl"), true);
    interceptor->install();
    QSignalSpy loaded(&view, &WWebEngineView::urlLoaded);

    const QUrl asked(m_server.base() + QStringLiteral("/wc/index.html?testcafeUrl=t1&a=1"));
    view.load(asked);
    QTRY_VERIFY(m_server.hasPathPrefix("/wc/index.html"));
    QVERIFY(m_server.has("GET /wc/index.html?a=1&OV_PLATFORM_TYPE=native&OV_PLATFORM_NAME=MOX&"
                         "OV_PROTOCOL_TYPE=direct&OV_PROTOCOL_VERSION=2"));
    QVERIFY(loaded.size() >= 1);
    QCOMPARE(loaded.at(0).at(0).toUrl(), asked);

    // Another page with the item is reported but not rewritten.
    QVERIFY(load(view, QStringLiteral("/wc/other.html?testcafeUrl=t2")));
    QVERIFY(m_server.has("GET /wc/other.html?testcafeUrl=t2"));
    QCOMPARE(loaded.size(), 2);
}

void TstWebProfile::fileTransferRedirect_data()
{
    QTest::addColumn<bool>("withCookie");
    QTest::newRow("session cookie") << true;
    QTest::newRow("no session cookie") << false;
}

void TstWebProfile::fileTransferRedirect()
{
    QFETCH(bool, withCookie);
    // The embedded server is named "localhost": the engine's own store holds
    // no cookie for it, so a Cookie header can only come from the redirect.
    const QList<QNetworkCookie> saved = m_jar.cookies();
    QList<QNetworkCookie> cookies{cookie("other", "x", QStringLiteral("localhost"))};
    if (withCookie)
        cookies << cookie("Ostrand-SID", "ftsid", QStringLiteral("localhost"));
    m_jar.set(cookies);

    WCommonWebView view;
    auto *interceptor =
        new WWebEngineUrlRequestInterceptor(&view, QString(), QStringLiteral("testcafeUrl"), true);
    interceptor->install();
    const QByteArray file = withCookie ? "/ua/ft/a.txt" : "/ua/ft/b.txt";
    view.load(QUrl(m_server.base() +
                   QStringLiteral("/proxy/http://localhost:%1").arg(m_server.serverPort()) +
                   QString::fromLatin1(file) + QStringLiteral("?k=v")));
    QTRY_VERIFY_WITH_TIMEOUT(m_server.has("GET " + file + "?k=v"), 20000);
    const auto &request = m_server.requests.at(m_server.indexOf("GET " + file + "?k=v"));
    QCOMPARE(request.header("Cookie"), withCookie ? QByteArray("Ostrand-SID=ftsid") : QByteArray());
    QVERIFY(!m_server.hasPathPrefix("/proxy/"));
    m_jar.set(saved);
}

void TstWebProfile::destroyedInterceptorStopsIntercepting()
{
    const QString app = m_server.base() + QStringLiteral("/ua/r/gone");
    {
        WCommonWebView view;
        auto *interceptor = new WWebEngineUrlRequestInterceptor(&view, app, QString(), false);
        interceptor->install();
    }
    WCommonWebView view;
    QSignalSpy loaded(&view, &WWebEngineView::urlLoaded);
    QVERIFY(load(view, QStringLiteral("/ua/r/gone")));
    QVERIFY(m_server.has("GET /ua/r/gone"));
    QCOMPARE(loaded.size(), 0);
}

void TstWebProfile::replacedInterceptorGoingLeavesTheNewOne()
{
    // A sign-on page's interceptor, then the test-runner's in its place; the
    // sign-on page closes.
    const QString app = m_server.base() + QStringLiteral("/ua/r/first");
    auto first = std::make_unique<WCommonWebView>();
    (new WWebEngineUrlRequestInterceptor(first.get(), app, QString(), false))->install();
    WCommonWebView second;
    (new WWebEngineUrlRequestInterceptor(&second, QString(), QStringLiteral("testcafeUrl"), true))
        ->install();
    first.reset();

    QSignalSpy loaded(&second, &WWebEngineView::urlLoaded);
    QVERIFY(load(second, QStringLiteral("/wc/index.html?testcafeUrl=t3")));
    QCOMPARE(loaded.size(), 1);
    QVERIFY(m_server.has("GET /wc/index.html?OV_PLATFORM_TYPE=native&OV_PLATFORM_NAME=MOX&"
                         "OV_PROTOCOL_TYPE=direct&OV_PROTOCOL_VERSION=2"));
}

void TstWebProfile::browserWindowTitle()
{
    auto *window = new WBrowserWindow(QStringLiteral("Developer Tools"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Developer Tools"));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QSignalSpy title(window->view(), &QWebEngineView::titleChanged);
    window->view()->setHtml(QStringLiteral("<html><head><title>Elements</title></head></html>"));
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("Developer Tools - Elements"));
    window->handleWebViewTitleChanged(QString());
    QCOMPARE(window->windowTitle(), QStringLiteral("Developer Tools"));
    delete window;
}

MOX_TEST_ENTRY_POINT
{
    // The profile keeps its storage under the user's data folders.
    IsolatedHome home;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int result;
    {
        TstWebProfile test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_webprofile.moc"

// The client's cookie jar: cookies set by servers and sent back, the refused
// local-storage id, the model of the cookie page, persistence in the settings
// store, the mirror with the browser engine's store, and threads that set
// cookies while the model is read.
#include "../common/isolatedhome.h"
#include "appserver.h"
#include "config/settingsmanager.h"
#include "exe-monitor/cookiesmanager.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QThread>
#include <QWebEngineCookieStore>
#include <QtTest>

namespace {

// A jar of its own over the same settings store, as at the next start.
class FreshJar : public CookiesManager
{
public:
    FreshJar() = default;
    ~FreshJar() override { SharedCookieJar::install(CookiesManager::instance()); }
};

QNetworkCookie cookie(const QByteArray &name, const QByteArray &value,
                      const QDateTime &expires = {})
{
    QNetworkCookie c(name, value);
    c.setDomain(QStringLiteral("127.0.0.1"));
    c.setPath(QStringLiteral("/"));
    if (expires.isValid())
        c.setExpirationDate(expires);
    return c;
}

QStringList names(const QList<QNetworkCookie> &list)
{
    QStringList result;
    for (const QNetworkCookie &c : list)
        result.append(QString::fromUtf8(c.name()));
    result.sort();
    return result;
}

} // namespace

class tst_Cookies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void serverCookiesAreSetAndSentBack();
    void persistence();
    void storedValueThatIsNoList_data();
    void storedValueThatIsNoList();
    void persistentCookiesDropExpiredAndSession();
    void modelColumns();
    void modelRows_data();
    void modelRows();
    void browserStoreMirror();
    void threadsSetCookiesWhileTheModelIsRead();

private:
    CookiesManager *jar() { return CookiesManager::instance(); }
    QNetworkReply *get(QNetworkAccessManager &manager, const QUrl &url);
};

void tst_Cookies::init()
{
    jar()->setCookies({});
    QTRY_COMPARE(jar()->model()->rowCount(), 0);
}

QNetworkReply *tst_Cookies::get(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(10000);
    return reply;
}

void tst_Cookies::serverCookiesAreSetAndSentBack()
{
    AppServer server;
    AppServer::Rule setting;
    setting.pathContains = "/set";
    setting.response.headers = {{"Set-Cookie", "kept=1; Path=/"},
                                {"Set-Cookie", "Ostrand-__LSID__=secret; Path=/"},
                                {"Set-Cookie", "=;;==;\x01garbage"},
                                {"Set-Cookie", "%%%%"}};
    server.addRule(setting);
    AppServer::Rule echo;
    echo.pathContains = "/echo";
    echo.times = -1;
    server.addRule(echo);
    QVERIFY(server.listen());
    QNetworkAccessManager manager;
    manager.setCookieJar(jar());
    jar()->setParent(nullptr);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    std::unique_ptr<QNetworkReply>(get(manager, QUrl(base + QStringLiteral("/set"))));
    QCOMPARE(names(jar()->cookies()), QStringList{QStringLiteral("kept")});
    QTRY_COMPARE(jar()->model()->rowCount(), 1);
    std::unique_ptr<QNetworkReply>(get(manager, QUrl(base + QStringLiteral("/echo"))));
    QCOMPARE(server.requests().last().header("Cookie"), QByteArray("kept=1"));
    // The manager goes without the jar.
    QCOMPARE(jar()->parent(), nullptr);
}

void tst_Cookies::persistence()
{
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    jar()->setCookies({cookie("session", "s"), cookie("lasting", "v=1", tomorrow)});
    jar()->saveCookies();
    {
        FreshJar fresh;
        const QList<QNetworkCookie> loaded = fresh.cookies();
        QCOMPARE(names(loaded), QStringList{QStringLiteral("lasting")});
        QCOMPARE(loaded.first().value(), QByteArray("v=1"));
        QCOMPARE(fresh.model()->rowCount(), 1);
    }
    // Only session cookies left: the entry goes.
    jar()->setCookies({cookie("session", "s")});
    jar()->saveCookies();
    QVERIFY(!SettingsManager::instance().contains(QStringLiteral("Monitor/Cookies")));
    FreshJar fresh;
    QVERIFY(fresh.cookies().isEmpty());
}

void tst_Cookies::storedValueThatIsNoList_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("text") << QVariant(QStringLiteral("lasting=1"));
    QTest::newRow("number") << QVariant(42);
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
    QTest::newRow("list of maps") << QVariant(QVariantList{QVariantMap{{QStringLiteral("a"), 1}}});
}

void tst_Cookies::storedValueThatIsNoList()
{
    QFETCH(QVariant, stored);
    SettingsManager::instance().QSettings::setValue(QStringLiteral("/Monitor/Cookies/"), stored);
    FreshJar fresh;
    QVERIFY(fresh.cookies().isEmpty());
    SettingsManager::instance().remove(QStringLiteral("Monitor/Cookies/"));
}

void tst_Cookies::persistentCookiesDropExpiredAndSession()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QList<QNetworkCookie> kept = CookiesManager::persistentCookies(
        {cookie("a", "1", now.addSecs(-1)), cookie("b", "2"), cookie("c", "3", now.addSecs(3600)),
         cookie("d", "4", now.addDays(2))});
    QCOMPARE(names(kept), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
    QCOMPARE(kept.first().name(), QByteArray("c"));
}

void tst_Cookies::modelColumns()
{
    CookiesModel model;
    QNetworkCookie lax = cookie("n", "v", QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6)));
    lax.setSameSitePolicy(QNetworkCookie::SameSite::Lax);
    lax.setHttpOnly(true);
    QNetworkCookie plain = cookie("p", "q");
    plain.setSecure(true);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setAllCookies({});
    QCOMPARE(inserted.size(), 0);
    model.setAllCookies({lax, plain});
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.columnCount(), 8);
    const QStringList headers{"Name",     "Value",  "Domain",  "Path", "Expires/Max-Age",
                              "HttpOnly", "Secure", "SameSite"};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    const QString check(QChar(0x2713));
    const QStringList first{"n", "v", "127.0.0.1", "/", "2031/02/03 04:05:06", check, "-", "Lax"};
    const QStringList second{"p", "q", "127.0.0.1", "/", "Session", "-", check, "-"};
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(model.data(model.index(0, c)).toString(), first.at(c));
        QCOMPARE(model.data(model.index(1, c)).toString(), second.at(c));
    }
    QCOMPARE(model.data(model.index(0, 6), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!model.data(model.index(0, 4), Qt::TextAlignmentRole).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
}

void tst_Cookies::modelRows_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("rows");
    QTest::newRow("insert at the end") << true << 2 << 2 << true << 4;
    QTest::newRow("insert before") << true << -1 << 1 << false << 2;
    QTest::newRow("insert beyond") << true << 3 << 1 << false << 2;
    QTest::newRow("insert none") << true << 0 << 0 << false << 2;
    QTest::newRow("remove one") << false << 1 << 1 << true << 1;
    QTest::newRow("remove all") << false << 0 << 2 << true << 0;
    QTest::newRow("remove past the end") << false << 1 << 2 << false << 2;
    QTest::newRow("remove none") << false << 0 << 0 << false << 2;
    QTest::newRow("remove at the end") << false << 2 << 1 << false << 2;
}

void tst_Cookies::modelRows()
{
    QFETCH(bool, insert);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, done);
    QFETCH(int, rows);
    CookiesModel model;
    model.setAllCookies({cookie("a", "1"), cookie("b", "2")});
    QCOMPARE(insert ? model.insertRows(row, count) : model.removeRows(row, count), done);
    QCOMPARE(model.rowCount(), rows);
}

void tst_Cookies::browserStoreMirror()
{
    // The engine's store reports its changes once a page has used it.
    WCommonWebView view;
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setHtml(QStringLiteral("<html></html>"), QUrl(QStringLiteral("http://127.0.0.1/")));
    QVERIFY(loaded.wait(20000));
    QWebEngineCookieStore *store = WWebEngineProfile::existingProfile()->cookieStore();
    QSignalSpy added(store, &QWebEngineCookieStore::cookieAdded);
    QSignalSpy removed(store, &QWebEngineCookieStore::cookieRemoved);

    // The jar's own insertion reaches the store; its echo changes nothing.
    const QNetworkCookie a = cookie("A", "1", QDateTime::currentDateTime().addDays(1));
    QVERIFY(jar()->insertCookie(a));
    QCOMPARE(jar()->model()->rowCount(), 1);
    QCOMPARE(jar()->pendingInsertionCount(), 1);
    QTRY_VERIFY(std::any_of(added.cbegin(), added.cend(), [](const QList<QVariant> &args) {
        return args.at(0).value<QNetworkCookie>().name() == "A";
    }));
    QTRY_COMPARE(jar()->pendingInsertionCount(), 0);
    QCOMPARE(names(jar()->cookies()), QStringList{QStringLiteral("A")});

    // A cookie the engine sets on its own is taken over, nothing pushed back.
    store->setCookie(cookie("B", "2"), QUrl(QStringLiteral("http://127.0.0.1/")));
    QTRY_COMPARE(names(jar()->cookies()), (QStringList{"A", "B"}));
    QCOMPARE(jar()->pendingInsertionCount(), 0);
    QTRY_COMPARE(jar()->model()->rowCount(), 2);

    // The local-storage id never enters the jar, from either side.
    QVERIFY(!jar()->insertCookie(cookie("Ostrand-__LSID__", "x")));
    store->setCookie(cookie("Ostrand-__LSID__", "y"), QUrl(QStringLiteral("http://127.0.0.1/")));
    store->setCookie(cookie("C", "3"), QUrl(QStringLiteral("http://127.0.0.1/")));
    QTRY_COMPARE(names(jar()->cookies()), (QStringList{"A", "B", "C"}));

    // The jar's deletion reaches the store; its echo is swallowed.
    QVERIFY(jar()->deleteCookie(a));
    QTRY_VERIFY(std::any_of(removed.cbegin(), removed.cend(), [](const QList<QVariant> &args) {
        return args.at(0).value<QNetworkCookie>().name() == "A";
    }));
    QTRY_COMPARE(jar()->pendingDeletionCount(), 0);
    QCOMPARE(names(jar()->cookies()), (QStringList{"B", "C"}));

    // The engine removes a cookie: the jar follows.
    store->deleteCookie(cookie("C", "3"), QUrl(QStringLiteral("http://127.0.0.1/")));
    QTRY_COMPARE(names(jar()->cookies()), QStringList{QStringLiteral("B")});

    // Clearing the jar clears the model and the store.
    removed.clear();
    jar()->setCookies({});
    QCOMPARE(jar()->model()->rowCount(), 0);
    QTRY_VERIFY(std::any_of(removed.cbegin(), removed.cend(), [](const QList<QVariant> &args) {
        return args.at(0).value<QNetworkCookie>().name() == "B";
    }));
    QVERIFY(jar()->cookies().isEmpty());
}

void tst_Cookies::threadsSetCookiesWhileTheModelIsRead()
{
    constexpr int perThread = 200;
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        threads.append(QThread::create([t] {
            for (int i = 0; i < perThread; ++i) {
                QNetworkCookie c(QByteArray("t") + QByteArray::number(t) + '-' +
                                     QByteArray::number(i % 20),
                                 QByteArray::number(i));
                c.setDomain(QStringLiteral("127.0.0.1"));
                c.setPath(QStringLiteral("/"));
                CookiesManager::instance()->setCookiesFromUrl(
                    {c}, QUrl(QStringLiteral("http://127.0.0.1/")));
                CookiesManager::instance()->cookiesForUrl(
                    QUrl(QStringLiteral("http://127.0.0.1/")));
            }
        }));
        threads.last()->start();
    }
    while (std::any_of(threads.cbegin(), threads.cend(),
                       [](QThread *thread) { return !thread->isFinished(); })) {
        QCoreApplication::processEvents();
        const int rows = jar()->model()->rowCount();
        for (int r = 0; r < rows; ++r)
            jar()->model()->data(jar()->model()->index(r, 0));
        QVERIFY(jar()->cookies().size() <= 80);
    }
    qDeleteAll(threads);
    QCOMPARE(jar()->cookies().size(), 80);
    QTRY_COMPARE(jar()->model()->rowCount(), 80);
}

int main(int argc, char *argv[])
{
    IsolatedHome home;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    CookiesManager::instance();
    int result;
    {
        tst_Cookies test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_cookies.moc"

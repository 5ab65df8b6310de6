// The client's cookie jar: cookies set by servers and sent back, the refused
// local-storage id, the model of the cookie page, persistence in the settings
// store, the mirror with the browser engine's store, threads that set
// cookies while the model is read, and the dialog that clears cookies.
#include "../common/isolatedhome.h"
#include "appserver.h"
#include "config/configurationhost.h"
#include "config/settingsmanager.h"
#include "connection/sharedcookiejar.h"
#include "exe-monitor/clearcookies.h"
#include "exe-monitor/cookiesmanager.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSet>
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
    // Makes the process-wide jar the shared one again, so that SharedCookieJar is not left with a
    // jar that is being destroyed.
    ~FreshJar() override { SharedCookieJar::install(CookiesManager::instance()); }
};

// Domain and path are fixed because a cookie is identified by name, domain and path; two cookies
// made here with the same name therefore count as the same one.
QNetworkCookie cookie(const QByteArray &name, const QByteArray &value,
                      const QDateTime &expires = {})
{
    QNetworkCookie c(name, value);
    c.setDomain(QStringLiteral("127.0.0.1"));
    c.setPath(QStringLiteral("/"));
    // Without a valid date the cookie has no expiry and is a session cookie.
    if (expires.isValid())
        c.setExpirationDate(expires);
    return c;
}

// The button style of the dialogs, as the Monitor's options give it.
class StyleHost : public ConfigurationHost
{
public:
    // Installs itself as the configuration host for its own lifetime, so it has to be created
    // before the dialog that reads the style and destroyed after it.
    explicit StyleHost(int style)
        : m_Style(style)
    {
        install(this);
    }
    ~StyleHost() override { install(nullptr); }
    int dialogsButtonsStyle() const override { return m_Style; }

private:
    int m_Style;
};

// Sorted, so comparisons do not depend on the jar's order. Duplicates are kept, so a cookie stored
// twice shows up as a repeated name.
QStringList names(const QList<QNetworkCookie> &list)
{
    QStringList result;
    for (const QNetworkCookie &c : list)
        result.append(QString::fromUtf8(c.name()));
    result.sort();
    return result;
}

} // namespace

// All cases work on the one process-wide jar, which init() empties before each of them. Jar
// contents are compared at once, but the model is often given time with QTRY_COMPARE, because it
// may catch up only when the event loop runs.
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
    void managersOnThreadsShareTheJar();
    void clearCookiesDialog_data();
    void clearCookiesDialog();

private:
    CookiesManager *jar() { return CookiesManager::instance(); }
    QNetworkReply *get(QNetworkAccessManager &manager, const QUrl &url);
};

void tst_Cookies::init()
{
    jar()->setCookies({});
    QTRY_COMPARE(jar()->model()->rowCount(), 0);
}

// Waits up to ten seconds and hands the reply to the caller, who must delete it. A timeout is not
// reported here; it shows in the caller's comparisons.
QNetworkReply *tst_Cookies::get(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // use up the whole ten seconds.
    if (!reply->isFinished())
        finished.wait(10000);
    return reply;
}

void tst_Cookies::serverCookiesAreSetAndSentBack()
{
    AppServer server;
    AppServer::Rule setting;
    setting.pathContains = "/set";
    // Of the four headers only "kept" may end up in the jar: the second carries the refused id,
    // and the last two are malformed.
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
    // setCookieJar() makes the manager the parent of the jar. Unless that is undone, the local
    // manager would delete the process-wide jar at the end of this function.
    jar()->setParent(nullptr);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    // The temporary pointer deletes the reply at the end of the statement; its cookies are in the
    // jar by then.
    std::unique_ptr<QNetworkReply>(get(manager, QUrl(base + QStringLiteral("/set"))));
    QCOMPARE(names(jar()->cookies()), QStringList{QStringLiteral("kept")});
    QTRY_COMPARE(jar()->model()->rowCount(), 1);
    std::unique_ptr<QNetworkReply>(get(manager, QUrl(base + QStringLiteral("/echo"))));
    // An exact match, so neither the refused id nor any remains of the malformed headers were sent
    // along.
    QCOMPARE(server.requests().last().header("Cookie"), QByteArray("kept=1"));
    // The manager goes without the jar.
    QCOMPARE(jar()->parent(), nullptr);
}

void tst_Cookies::persistence()
{
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    // The value "v=1" contains an equals sign, so loading must split name from value at the first
    // one only.
    jar()->setCookies({cookie("session", "s"), cookie("lasting", "v=1", tomorrow)});
    jar()->saveCookies();
    {
        // The new jar has read the store by the time its constructor returns, model included, so
        // nothing here waits for the event loop.
        FreshJar fresh;
        const QList<QNetworkCookie> loaded = fresh.cookies();
        QCOMPARE(names(loaded), QStringList{QStringLiteral("lasting")});
        QCOMPARE(loaded.first().value(), QByteArray("v=1"));
        QCOMPARE(fresh.model()->rowCount(), 1);
    }
    // Only session cookies left: the entry goes.
    jar()->setCookies({cookie("session", "s")});
    jar()->saveCookies();
    // With nothing worth keeping, saving removes the key instead of leaving the earlier "lasting"
    // cookie to come back at the next load.
    QVERIFY(!SettingsManager::instance().contains(QStringLiteral("Monitor/Cookies")));
    FreshJar fresh;
    QVERIFY(fresh.cookies().isEmpty());
}

void tst_Cookies::storedValueThatIsNoList_data()
{
    QTest::addColumn<QVariant>("stored");
    // Reads like a raw cookie, but it is plain text and not a list, so it must not be taken for
    // one.
    QTest::newRow("text") << QVariant(QStringLiteral("lasting=1"));
    QTest::newRow("number") << QVariant(42);
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
    // The outer value is a list this time; it is the element that cannot be read as a cookie.
    QTest::newRow("list of maps") << QVariant(QVariantList{QVariantMap{{QStringLiteral("a"), 1}}});
}

void tst_Cookies::storedValueThatIsNoList()
{
    QFETCH(QVariant, stored);
    // The qualified call goes straight to the QSettings implementation, so the odd value is stored
    // as given. QSettings drops leading and trailing slashes, which makes this the same key as
    // "Monitor/Cookies".
    SettingsManager::instance().QSettings::setValue(QStringLiteral("/Monitor/Cookies/"), stored);
    FreshJar fresh;
    QVERIFY(fresh.cookies().isEmpty());
    // init() resets the jar, not this entry, so the entry is removed here before another FreshJar
    // can read it.
    SettingsManager::instance().remove(QStringLiteral("Monitor/Cookies/"));
}

void tst_Cookies::persistentCookiesDropExpiredAndSession()
{
    const QDateTime now = QDateTime::currentDateTime();
    // "a" expired a second ago and "b" has no expiry, so both are dropped; "c" and "d" lie in the
    // future and stay.
    const QList<QNetworkCookie> kept = CookiesManager::persistentCookies(
        {cookie("a", "1", now.addSecs(-1)), cookie("b", "2"), cookie("c", "3", now.addSecs(3600)),
         cookie("d", "4", now.addDays(2))});
    QCOMPARE(names(kept), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
    // Checked on the unsorted result: the first cookie kept also comes first in the output.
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
    // Setting an empty list on an empty model must not announce an insertion, as there is no valid
    // row range to report.
    model.setAllCookies({});
    QCOMPARE(inserted.size(), 0);
    model.setAllCookies({lax, plain});
    // Both rows are announced by one signal, not one each.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.columnCount(), 8);
    const QStringList headers{"Name",     "Value",  "Domain",  "Path", "Expires/Max-Age",
                              "HttpOnly", "Secure", "SameSite"};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    const QString check(QChar(0x2713));
    const QStringList first{"n", "v", "127.0.0.1", "/", "2031/02/03 04:05:06", check, "-", "Lax"};
    // A cookie without expiry shows "Session"; an unset flag or SameSite policy shows a dash.
    const QStringList second{"p", "q", "127.0.0.1", "/", "Session", "-", check, "-"};
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(model.data(model.index(0, c)).toString(), first.at(c));
        QCOMPARE(model.data(model.index(1, c)).toString(), second.at(c));
    }
    // The Secure flag column is centred, while the expiry column gives no alignment and takes the
    // view's default.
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
    // Two rows exist at the start. Insertion accepts rows 0 to 2, the last one appending; removal
    // needs row + count to be at most 2.
    QTest::newRow("insert at the end") << true << 2 << 2 << true << 4;
    QTest::newRow("insert before") << true << -1 << 1 << false << 2;
    QTest::newRow("insert beyond") << true << 3 << 1 << false << 2;
    QTest::newRow("insert none") << true << 0 << 0 << false << 2;
    QTest::newRow("remove one") << false << 1 << 1 << true << 1;
    QTest::newRow("remove all") << false << 0 << 2 << true << 0;
    QTest::newRow("remove past the end") << false << 1 << 2 << false << 2;
    QTest::newRow("remove none") << false << 0 << 0 << false << 2;
    // Row 2 is valid for insertion but holds nothing to remove.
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
    // Fetched only after the view has loaded a page, so that the profile exists and its store is
    // reporting.
    QWebEngineCookieStore *store = WWebEngineProfile::existingProfile()->cookieStore();
    QSignalSpy added(store, &QWebEngineCookieStore::cookieAdded);
    QSignalSpy removed(store, &QWebEngineCookieStore::cookieRemoved);

    // The jar's own insertion reaches the store; its echo changes nothing.
    const QNetworkCookie a = cookie("A", "1", QDateTime::currentDateTime().addDays(1));
    QVERIFY(jar()->insertCookie(a));
    QCOMPARE(jar()->model()->rowCount(), 1);
    // The jar remembers each cookie it pushes to the store until the store reports it back. That
    // is how it tells its own echo from a change made by the engine.
    QCOMPARE(jar()->pendingInsertionCount(), 1);
    QTRY_VERIFY(std::any_of(added.cbegin(), added.cend(), [](const QList<QVariant> &args) {
        return args.at(0).value<QNetworkCookie>().name() == "A";
    }));
    // The echo has been matched and the note dropped; the next line shows that it did not add a
    // second "A".
    QTRY_COMPARE(jar()->pendingInsertionCount(), 0);
    QCOMPARE(names(jar()->cookies()), QStringList{QStringLiteral("A")});

    // A cookie the engine sets on its own is taken over, nothing pushed back.
    store->setCookie(cookie("B", "2"), QUrl(QStringLiteral("http://127.0.0.1/")));
    QTRY_COMPARE(names(jar()->cookies()), (QStringList{"A", "B"}));
    // Had the jar pushed "B" back to the store, an insertion would be pending here, and the two
    // sides could keep answering each other.
    QCOMPARE(jar()->pendingInsertionCount(), 0);
    QTRY_COMPARE(jar()->model()->rowCount(), 2);

    // The local-storage id never enters the jar, from either side.
    QVERIFY(!jar()->insertCookie(cookie("Ostrand-__LSID__", "x")));
    store->setCookie(cookie("Ostrand-__LSID__", "y"), QUrl(QStringLiteral("http://127.0.0.1/")));
    // "C" is the marker. The absence of the refused id cannot be waited for, so the test waits for
    // a cookie set after it and then compares the whole list.
    store->setCookie(cookie("C", "3"), QUrl(QStringLiteral("http://127.0.0.1/")));
    QTRY_COMPARE(names(jar()->cookies()), (QStringList{"A", "B", "C"}));

    // The jar's deletion reaches the store; its echo is swallowed.
    QVERIFY(jar()->deleteCookie(a));
    QTRY_VERIFY(std::any_of(removed.cbegin(), removed.cend(), [](const QList<QVariant> &args) {
        return args.at(0).value<QNetworkCookie>().name() == "A";
    }));
    // Deletions are noted and settled in the same way as insertions, with a counter of their own.
    QTRY_COMPARE(jar()->pendingDeletionCount(), 0);
    QCOMPARE(names(jar()->cookies()), (QStringList{"B", "C"}));

    // The engine removes a cookie: the jar follows.
    store->deleteCookie(cookie("C", "3"), QUrl(QStringLiteral("http://127.0.0.1/")));
    QTRY_COMPARE(names(jar()->cookies()), QStringList{QStringLiteral("B")});

    // Clearing the jar clears the model and the store.
    removed.clear();
    // The spy was emptied just before, so a removal of "B" found below must come from this call.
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
        // The loop variable is captured by value, as it changes while the threads run.
        threads.append(QThread::create([t] {
            for (int i = 0; i < perThread; ++i) {
                // Each thread cycles through 20 names, so 4 threads make 80 cookies. In thread 2,
                // i = 17 and i = 37 both give "t2-17", and the later value replaces the earlier
                // one.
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
        // Blocking on the threads would leave no event loop running here, and model updates
        // waiting for this thread would not mix with the reads below.
        QCoreApplication::processEvents();
        const int rows = jar()->model()->rowCount();
        for (int r = 0; r < rows; ++r)
            jar()->model()->data(jar()->model()->index(r, 0));
        // More than 80 at any moment would mean that a repeated name was added and not replaced.
        QVERIFY(jar()->cookies().size() <= 80);
    }
    // Reached only when every thread has finished; destroying a running QThread aborts the
    // program.
    qDeleteAll(threads);
    QCOMPARE(jar()->cookies().size(), 80);
    QTRY_COMPARE(jar()->model()->rowCount(), 80);
}

void tst_Cookies::managersOnThreadsShareTheJar()
{
    // As the HTTP back ends do: each thread's own network manager, its
    // replies setting cookies and sending them back, while the GUI thread
    // serves them and reads the jar and its model.
    constexpr int threadCount = 4;
    constexpr int nameCount = 5;
    // 40 requests over 5 names visit each path 8 times: once to receive the cookie and 7 times to
    // send it back.
    constexpr int requests = 40;
    AppServer server;
    for (int t = 0; t < threadCount; ++t) {
        for (int n = 0; n < nameCount; ++n) {
            AppServer::Rule setting;
            // The closing slash ends the number, so each rule matches one path, such as "/t1/n2/".
            setting.pathContains =
                QByteArray("/t") + QByteArray::number(t) + "/n" + QByteArray::number(n) + '/';
            // The rule has to answer all 8 requests for its path.
            setting.times = -1;
            // The value carries the thread number: path "/t1/n2/" sets "t1n2=v1", which the check
            // at the end rebuilds from the path.
            setting.response.headers = {{"Set-Cookie", "t" + QByteArray::number(t) + "n" +
                                                           QByteArray::number(n) + "=v" +
                                                           QByteArray::number(t) + "; Path=/"}};
            server.addRule(setting);
        }
    }
    QVERIFY(server.listen());
    // Copied before the threads start, so that they need not touch the server object, which
    // belongs to the GUI thread.
    const quint16 port = server.port();
    // Workers only count errors; the comparison is made on the test's own thread once they are
    // done.
    QAtomicInt failures;
    QList<QThread *> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.append(QThread::create([t, port, &failures] {
            // Created inside the thread because a network manager may be used only in the thread
            // it lives in.
            QNetworkAccessManager manager;
            // The manager owns this jar and deletes it with itself. The process-wide jar stays out
            // of that ownership, yet the cookies must arrive there, as the counts below show.
            manager.setCookieJar(new ForwardingCookieJar);
            for (int i = 0; i < requests; ++i) {
                const QUrl url(QStringLiteral("http://127.0.0.1:%1/t%2/n%3/")
                                   .arg(port)
                                   .arg(t)
                                   .arg(i % nameCount));
                std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
                QEventLoop loop;
                QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
                // A reply finished before exec() would have called quit() on a loop that was not
                // running, and exec() would then never return.
                if (!reply->isFinished())
                    loop.exec();
                if (reply->error() != QNetworkReply::NoError)
                    failures.ref();
            }
        }));
        threads.last()->start();
    }
    while (std::any_of(threads.cbegin(), threads.cend(),
                       [](QThread *thread) { return !thread->isFinished(); })) {
        // The server answers from this thread's event loop. Without this call the workers would
        // wait for replies that never come; the 5 ms limit lets the reads below take turns with
        // serving.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        CookiesModel *model = jar()->model();
        // The row count is read anew on each step, so the index stays within the model as it is
        // now.
        for (int r = 0; r < model->rowCount(); ++r)
            model->data(model->index(r, 1));
        QVERIFY(jar()->cookies().size() <= threadCount * nameCount);
    }
    qDeleteAll(threads);
    QCOMPARE(failures.loadRelaxed(), 0);
    QCOMPARE(jar()->cookies().size(), threadCount * nameCount);
    QTRY_COMPARE(jar()->model()->rowCount(), threadCount * nameCount);
    // From its second request on, each path was sent the cookie its first
    // reply set.
    const QList<AppServer::Request> &logged = server.requests();
    // 4 threads with 40 requests each: 160 entries, none lost or repeated.
    QCOMPARE(logged.size(), threadCount * requests);
    QSet<QByteArray> seen;
    for (const AppServer::Request &request : logged) {
        const QByteArray path = request.path();
        // The first request for a path is sent before its cookie exists, so it is only recorded.
        if (!seen.contains(path)) {
            seen.insert(path);
            continue;
        }
        // For "/t1/n2/" the three pieces are "t1", "n2" and "1", giving "t1n2=v1". The fixed
        // offsets hold only while thread and name numbers have one digit.
        const QByteArray expected = path.mid(1, 2) + path.mid(4, 2) + "=v" + path.mid(2, 1);
        // Contains, not equals: all the cookies have the path "/", so a request also carries those
        // of other names and threads.
        QVERIFY2(request.header("Cookie").contains(expected), path.constData());
    }
    QCOMPARE(seen.size(), threadCount * nameCount);
}

void tst_Cookies::clearCookiesDialog_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<bool>("icon");
    // The style number decides both looks: 2 is flat with 24 pixel icons, 1 is raised with 20
    // pixel icons, 0 is raised without icons but keeps the 24 pixel icon size.
    QTest::newRow("as designed") << 2 << true << 24 << true;
    QTest::newRow("raised, small icons") << 1 << false << 20 << true;
    QTest::newRow("raised, no icons") << 0 << false << 24 << false;
}

void tst_Cookies::clearCookiesDialog()
{
    QFETCH(int, style);
    QFETCH(bool, flat);
    QFETCH(int, iconSize);
    QFETCH(bool, icon);
    // Declared before the dialog, so the style is in place when the buttons are set up and is
    // withdrawn only after the dialog is gone.
    StyleHost host(style);
    QNetworkCookie lasting = cookie("b", "2", QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)));
    lasting.setHttpOnly(true);
    // Passed as c, b, a so that the order found in the list proves the sorting.
    ClearCookies dialog({cookie("c", "3"), lasting, cookie("a", "1")});
    QCOMPARE(dialog.objectName(), QStringLiteral("ClearCookies"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ostrand Desktop Client - Clear Cookie"));

    // Every cookie in its full raw form, sorted; all chosen to begin with.
    QListWidget *list = dialog.m_ListWidget;
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("a=1; domain=127.0.0.1; path=/"));
    // The expected text comes from Qt's own raw form, so the test does not spell out the expiry
    // format.
    QCOMPARE(list->item(1)->text(), QString::fromUtf8(lasting.toRawForm(QNetworkCookie::Full)));
    QVERIFY(list->item(1)->text().contains(QLatin1String("HttpOnly")));
    QVERIFY(dialog.m_ClearCookiesCheckBox->isChecked());
    QCOMPARE(list->selectedItems().size(), 3);
    // While the box is ticked the selection is fixed to everything, and the list takes no clicks.
    QVERIFY(!list->isEnabled());

    // Unticked: the user picks.
    dialog.m_ClearCookiesCheckBox->setChecked(false);
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(list->isEnabled());
    // One row is chosen by hand so that ticking the box again has to extend a partial selection.
    list->item(2)->setSelected(true);
    dialog.m_ClearCookiesCheckBox->setChecked(true);
    QCOMPARE(list->selectedItems().size(), 3);

    for (QPushButton *button : {dialog.m_ClearPushButton, dialog.m_CancelPushButton}) {
        QCOMPARE(button->isFlat(), flat);
        QCOMPARE(button->iconSize(), QSize(iconSize, iconSize));
        // Only style 0 leaves the icons out.
        QCOMPARE(!button->icon().isNull(), icon);
    }
    // Enter on the open dialog cancels, so cookies are not cleared by a stray key.
    QVERIFY(dialog.m_CancelPushButton->isDefault());

    // The dialog is never shown; a click alone sets the result. The same dialog then takes the
    // Cancel click, which replaces Accepted with Rejected.
    dialog.m_ClearPushButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    dialog.m_CancelPushButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Written out because the order matters: the isolated home comes first, and the OpenGL sharing
// attribute must be set before the application object exists, as the web engine needs it. The jar
// is created on the GUI thread before any worker can ask for it. The inner block destroys the test
// object while the application is still alive.
MOX_TEST_ENTRY_POINT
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

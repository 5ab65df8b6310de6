// Browser views inside the client: their permissions and alerts come from the
// Monitor, their logins from its password store and login box, their
// certificate questions from the known-hosts file and its box. Real peers:
// the Python server (401 Basic, and HTTPS with certificates openssl makes
// here) on loopback addresses, and the test program itself run again as a
// second run of the client.
#include "../common/isolatedhome.h"
#include "authpeer.h"
#include "config/configurationmanager.h"
#include "config/loginbox.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QAuthenticator>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSslCertificate>
#include <QWebEnginePage>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// A name the engine reaches (its resolver maps it to the loopback) and the
// client's own lookup does not.
const QString unresolvable = QStringLiteral("nothere.invalid");

bool makeCertificate(const QString &folder, const QString &name, QString *certificate, QString *key)
{
    *certificate = folder + QLatin1Char('/') + name + QStringLiteral(".pem");
    *key = folder + QLatin1Char('/') + name + QStringLiteral("-key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", *key, "-out",
                   *certificate, "-days", "2", "-subj", "/CN=" + name});
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

QString digestOf(const QString &certificateFile)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificateFile);
    if (certificates.isEmpty())
        return QString();
    return QString::fromLatin1(certificates.first().digest(QCryptographicHash::Sha1).toBase64());
}

// The page's body text once it loaded (or failed to).
QString loadText(QWebEngineView &view, const QUrl &url)
{
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.load(url);
    if (!finished.wait(30000))
        return QStringLiteral("timed out");
    QString text;
    bool done = false;
    view.page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return text.trimmed();
}

} // namespace

class TstBrowserViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void permissionsFromTheOptions_data();
    void permissionsFromTheOptions();
    void alertIsAQueuedBox();
    void developerToolsOnStart();

    void exchangeEndsAfterThreeSeconds();
    void cancelledLoginFailsThePage();
    void viewDestroyedWhileTheLoginBoxIsOpen();

    void certificateYesAsksAgainNextRun();
    void certificateYesToAllPinsTheCertificate();
    void certificateOfAnUnresolvableHost();

    // Run as a child: the client's next run.
    void nextRun();

private:
    int countBoxes(const QString &title) const;
    // The next run of the client visits the URL; how many certificate
    // questions it met, -1 when it did not run.
    int askedInNextRun(const QUrl &url, QString *body = nullptr);

    MonitorConnectionHost m_Host;
    QTemporaryDir m_Dir;
    Peer m_Basic;
    Peer m_Plain;
    QList<MessageBoxManager::Request> m_Boxes;
    QMessageBox::StandardButton m_BoxAnswer = QMessageBox::No;
    int m_Logins = 0;
};

void TstBrowserViews::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_BoxAnswer;
    });
    if (qEnvironmentVariableIsSet("MOX_NEXT_RUN_URL"))
        return;
    QVERIFY(startServer(m_Basic, {"--basic", "alice:wonder", "--realm", "Web Realm"}));
    QVERIFY(startServer(m_Plain, {}));
}

void TstBrowserViews::init()
{
    m_Boxes.clear();
    m_Logins = 0;
    m_BoxAnswer = QMessageBox::No;
    Monitor::instance().setSecurityLevel(2);
    PasswordStore::instance()->clearAll();
}

void TstBrowserViews::cleanup()
{
    LoginBox::setAnswerer({});
}

void TstBrowserViews::cleanupTestCase()
{
    MessageBoxManager::instance()->setAnswerer({});
}

int TstBrowserViews::countBoxes(const QString &title) const
{
    return int(
        std::count_if(m_Boxes.cbegin(), m_Boxes.cend(),
                      [&](const MessageBoxManager::Request &r) { return r.title == title; }));
}

void TstBrowserViews::permissionsFromTheOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("switched on") << "true"
                                 << "granted";
    QTest::newRow("switched off") << "false"
                                  << "denied";
}

void TstBrowserViews::permissionsFromTheOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    ConfigurationManager::instance().setMonitorValue(
        QStringLiteral("permissionNotificationsSwitched"), option);
    Monitor::instance().loadOptions();
    // The engine keeps an answer per origin: a server of its own each time.
    Peer server;
    QVERIFY(startServer(server, {}));
    WCommonWebView view;
    QCOMPARE(loadText(view, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port))),
             QStringLiteral("ok"));
    view.page()->runJavaScript(QStringLiteral(
        "Notification.requestPermission().then(function (p) { document.title = p; })"));
    QTRY_COMPARE_WITH_TIMEOUT(view.title(), expected, 20000);
}

void TstBrowserViews::alertIsAQueuedBox()
{
    WCommonWebView view;
    QCOMPARE(loadText(view, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_Plain.port))),
             QStringLiteral("ok"));
    view.page()->runJavaScript(QStringLiteral("alert('Stock is low')"));
    QTRY_COMPARE(m_Boxes.size(), 1);
    const MessageBoxManager::Request &box = m_Boxes.first();
    QCOMPARE(box.title,
             QStringLiteral("Javascript Alert - http://127.0.0.1:%1/").arg(m_Plain.port));
    QCOMPARE(box.text, QStringLiteral("Stock is low"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!box.modal);
    QVERIFY(box.parent.isNull());
    QVERIFY(box.receiver.isNull());
}

void TstBrowserViews::developerToolsOnStart()
{
    const auto toolWindows = [] {
        int n = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<WBrowserWindow *>(widget) && widget->isVisible())
                ++n;
        return n;
    };
    QVERIFY(SettingsManager::instance().setMonitorValue(
        QStringLiteral("startingWebDebuggingSwitched"), true));
    Monitor::instance().loadOptions();
    {
        WCommonWebView notAllowed(nullptr, false, false);
        QCOMPARE(toolWindows(), 0);
    }
    auto view = std::make_unique<WCommonWebView>(nullptr, false, true);
    QCOMPARE(toolWindows(), 1);
    QVERIFY(view->page()->devToolsPage());
    view.reset();
    QTRY_COMPARE(toolWindows(), 0);
    QVERIFY(SettingsManager::instance().setMonitorValue(
        QStringLiteral("startingWebDebuggingSwitched"), false));
    Monitor::instance().loadOptions();
}

void TstBrowserViews::exchangeEndsAfterThreeSeconds()
{
    // A stored password the server refuses; the engine asks again and again.
    PasswordStore *store = PasswordStore::instance();
    const QString hostKey = QStringLiteral("127.0.0.1:%1").arg(m_Basic.port);
    QVERIFY(store->setUserName(hostKey, "alice"));
    QVERIFY(store->setPassword(QStringLiteral("alice@") + hostKey, "stale"));
    LoginBox::setAnswerer([this](LoginBox *box) {
        ++m_Logins;
        box->m_UserNameLineEdit->setText(QStringLiteral("alice"));
        box->m_PasswordLineEdit->setText(QStringLiteral("wonder"));
        return 1;
    });
    WCommonWebView view;
    QTimer *timer = view.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 3000);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/page").arg(m_Basic.port));
    const auto ask = [&] {
        QAuthenticator authenticator;
        emit view.page()->authenticationRequired(url, &authenticator);
        return authenticator.password();
    };
    // Within 3 s of each other: one exchange. Eleven answers from the store.
    for (int i = 0; i < 11; ++i)
        QCOMPARE(ask(), QStringLiteral("stale"));
    QVERIFY(timer->isActive());
    // The timer runs out: the next request begins a new exchange, so eleven
    // more come from the store without a box.
    timer->setInterval(0);
    QTRY_VERIFY(!timer->isActive());
    timer->setInterval(3000);
    for (int i = 0; i < 11; ++i)
        QCOMPARE(ask(), QStringLiteral("stale"));
    QCOMPARE(m_Logins, 0);
    // The twelfth of one exchange forgets the stored password and asks.
    QCOMPARE(ask(), QStringLiteral("wonder"));
    QCOMPARE(m_Logins, 1);
    QCOMPARE(store->password(QStringLiteral("alice@") + hostKey), QString());
}

void TstBrowserViews::cancelledLoginFailsThePage()
{
    LoginBox::setAnswerer([this](LoginBox *) {
        ++m_Logins;
        return 0;
    });
    WCommonWebView view;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/loop").arg(m_Basic.port));
    QCOMPARE(loadText(view, url), QStringLiteral("authentication required"));
    QCOMPARE(m_Logins, 1);
    QVERIFY(!view.findChild<QTimer *>()->isActive());
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
    // Again: asked again, still nothing stored, the view still loads.
    QCOMPARE(loadText(view, url), QStringLiteral("authentication required"));
    QCOMPARE(m_Logins, 2);
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
}

void TstBrowserViews::viewDestroyedWhileTheLoginBoxIsOpen()
{
    auto *view = new WCommonWebView;
    QPointer<WCommonWebView> guard(view);
    LoginBox::setAnswerer([&](LoginBox *box) {
        ++m_Logins;
        // The window around it goes meanwhile.
        delete view;
        box->m_UserNameLineEdit->setText(QStringLiteral("alice"));
        box->m_PasswordLineEdit->setText(QStringLiteral("wonder"));
        box->m_SaveCheckBox->setChecked(true);
        return 1;
    });
    view->load(QUrl(QStringLiteral("http://127.0.0.1:%1/gone").arg(m_Basic.port)));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 30000);
    QCOMPARE(m_Logins, 1);
    LoginBox::setAnswerer({});
    // The answer was the user's: kept. A new view is answered from it.
    WCommonWebView next;
    QCOMPARE(loadText(next, QUrl(QStringLiteral("http://127.0.0.1:%1/next").arg(m_Basic.port))),
             QStringLiteral("ok alice"));
}

int TstBrowserViews::askedInNextRun(const QUrl &url, QString *body)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MOX_NEXT_RUN_URL"), url.toString());
    const QString result = m_Dir.filePath(QStringLiteral("next-run.txt"));
    QFile::remove(result);
    environment.insert(QStringLiteral("MOX_NEXT_RUN_RESULT"), result);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("nextRun")});
    if (!run.waitForFinished(120000) || run.exitCode() != 0)
        return -1;
    QFile file(result);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (body)
        *body = lines.value(1);
    return lines.value(0).toInt();
}

void TstBrowserViews::nextRun()
{
    const QString url = qEnvironmentVariable("MOX_NEXT_RUN_URL");
    if (url.isEmpty())
        QSKIP("only as the client's next run");
    m_BoxAnswer = QMessageBox::No;
    WCommonWebView view;
    const QString text = loadText(view, QUrl(url));
    QFile file(qEnvironmentVariable("MOX_NEXT_RUN_RESULT"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(countBoxes(QStringLiteral("Certificate mismatch"))) + '\n' +
               text.toUtf8() + '\n');
}

void TstBrowserViews::certificateYesAsksAgainNextRun()
{
    QString certificate;
    QString key;
    QVERIFY(makeCertificate(m_Dir.path(), QStringLiteral("once"), &certificate, &key));
    Peer server;
    QVERIFY(startServer(server, {"--tls", certificate, key, "--host", "127.0.0.2"}));
    const QUrl url(QStringLiteral("https://127.0.0.2:%1/").arg(server.port));
    m_BoxAnswer = QMessageBox::Yes;
    WCommonWebView view;
    QCOMPARE(loadText(view, url), QStringLiteral("ok"));
    QCOMPARE(countBoxes(QStringLiteral("Certificate mismatch")), 1);
    const MessageBoxManager::Request &box = m_Boxes.last();
    QVERIFY(box.buttons.testFlag(QMessageBox::YesToAll));
    QVERIFY2(box.text.startsWith(
                 QStringLiteral("<p>Could not confirm the identity of the host \"127.0.0.2 - "
                                "(127.0.0.2:%1)\".</p><p>Would you like to authorize it anyway "
                                "?</p><p>Error:</p><p></p>")
                     .arg(server.port)),
             qPrintable(box.text));
    // Nothing kept: the next run asks again.
    for (const HostRecord &record : AuthorizedHostsManager::instance()->hosts())
        QVERIFY(record.ip != QLatin1String("127.0.0.2"));
    QCOMPARE(askedInNextRun(url), 1);
}

void TstBrowserViews::certificateYesToAllPinsTheCertificate()
{
    QString first;
    QString firstKey;
    QString second;
    QString secondKey;
    QVERIFY(makeCertificate(m_Dir.path(), QStringLiteral("first"), &first, &firstKey));
    QVERIFY(makeCertificate(m_Dir.path(), QStringLiteral("second"), &second, &secondKey));
    Peer server;
    QVERIFY(startServer(server, {"--tls", first, firstKey, "--host", "127.0.0.3"}));
    const QUrl url(QStringLiteral("https://127.0.0.3:%1/").arg(server.port));
    m_BoxAnswer = QMessageBox::YesToAll;
    {
        WCommonWebView view;
        QCOMPARE(loadText(view, url), QStringLiteral("ok"));
    }
    QCOMPARE(countBoxes(QStringLiteral("Certificate mismatch")), 1);

    // Kept with the certificate's digest, in a file the next run reads.
    AuthorizedHostsManager reread(AuthorizedHostsManager::instance()->filePath());
    const QList<HostRecord> records = reread.hosts();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().ip, QStringLiteral("127.0.0.3"));
    QCOMPARE(records.first().name, QStringLiteral("127.0.0.3"));
    QCOMPARE(records.first().digest, digestOf(first));
    QVERIFY(!records.first().certificateError.isEmpty());
    const QString error = records.first().certificateError;

    // The next run goes through unasked.
    QString body;
    QCOMPARE(askedInNextRun(url, &body), 0);
    QCOMPARE(body, QStringLiteral("ok"));

    // Another certificate on the same host is asked about.
    m_BoxAnswer = QMessageBox::No;
    Peer other;
    QVERIFY(startServer(other, {"--tls", second, secondKey, "--host", "127.0.0.3"}));
    {
        WCommonWebView view;
        QVERIFY(loadText(view, QUrl(QStringLiteral("https://127.0.0.3:%1/").arg(other.port))) !=
                QStringLiteral("ok"));
    }
    QCOMPARE(countBoxes(QStringLiteral("Certificate mismatch")), 2);

    // An entry kept before without a digest no longer lets a certificate by.
    AuthorizedHostsManager *hosts = AuthorizedHostsManager::instance();
    hosts->addHost(QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.4"), error, QString());
    QVERIFY(hosts->save());
    Peer old;
    QVERIFY(startServer(old, {"--tls", first, firstKey, "--host", "127.0.0.4"}));
    {
        WCommonWebView view;
        QVERIFY(loadText(view, QUrl(QStringLiteral("https://127.0.0.4:%1/").arg(old.port))) !=
                QStringLiteral("ok"));
    }
    QCOMPARE(countBoxes(QStringLiteral("Certificate mismatch")), 3);
}

void TstBrowserViews::certificateOfAnUnresolvableHost()
{
    QVERIFY(hostAddresses(unresolvable).isEmpty());
    QString certificate;
    QString key;
    QVERIFY(makeCertificate(m_Dir.path(), QStringLiteral("nowhere"), &certificate, &key));
    Peer server;
    QVERIFY(startServer(server, {"--tls", certificate, key}));
    m_BoxAnswer = QMessageBox::YesToAll;
    WCommonWebView view;
    const QUrl url(QStringLiteral("https://%1:%2/").arg(unresolvable).arg(server.port));
    QCOMPARE(loadText(view, url), QStringLiteral("ok"));
    QCOMPARE(countBoxes(QStringLiteral("Certificate mismatch")), 1);
    // No address to show, and none to keep.
    QVERIFY2(m_Boxes.last().text.contains(
                 QStringLiteral("%1 - (:%2)").arg(unresolvable).arg(server.port)),
             qPrintable(m_Boxes.last().text));
    for (const HostRecord &record : AuthorizedHostsManager::instance()->hosts())
        QVERIFY(record.name != unresolvable);
}

int main(int argc, char *argv[])
{
    // The client's next run keeps the home of the run that started it.
    std::optional<IsolatedHome> home;
    if (!qEnvironmentVariableIsSet("MOX_NEXT_RUN_URL"))
        home.emplace();
    // The engine reaches the unresolvable name at the loopback address.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArrayLiteral("\"--host-resolver-rules=MAP ") +
                                              unresolvable.toLatin1() + " 127.0.0.1\"");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    int result;
    {
        TstBrowserViews tc;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&tc, argc, argv);
    }
    delete WWebEngineProfile::existingProfile();
    return result;
}

#include "tst_browserviews.moc"

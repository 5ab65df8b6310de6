// The Monitor answers servers and proxies that ask for credentials, and TLS
// certificates that cannot be confirmed, for network access managers of its
// own and of other threads, and for the browser engine's views. Real peers: a Python server (401
// Basic, and HTTPS with a certificate openssl makes here), tinyproxy with BasicAuth and microsocks
// with a user and password.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/waituntil.h"
#include "authpeer.h"
#include "config/configurationmanager.h"
#include "config/httpshortcut.h"
#include "config/loginbox.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/cbehttpv2.h"
#include "connection/connection.h"
#include "connection/networkauthentication.h"
#include "connection/sessiontunnel.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QAuthenticator>
#include <QCheckBox>
#include <QHostInfo>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QThread>
#include <QWebEnginePage>
#include <QtTest>

namespace {

bool accepts(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}

// Starts a proxy on a free port; a port taken in between gets another try.
bool startProxy(Peer &peer, const QString &program,
                const std::function<QStringList(int)> &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        peer.port = freeLoopbackPort();
        peer.process.start(path, arguments(peer.port));
        QDeadlineTimer deadline(10000);
        while (peer.process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            if (accepts(peer.port))
                return true;
            peer.process.waitForFinished(50);
        }
        peer.stop();
    }
    return false;
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

struct Finished
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QVariant sslDialog;
};

Finished fetch(QNetworkAccessManager &manager, const QUrl &url)
{
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished() && !done.wait(20000))
        return {QNetworkReply::TimeoutError, "timed out", {}};
    return {reply->error(), reply->readAll(), reply->property(sslDialogProperty)};
}

void connectToMonitor(QNetworkAccessManager *manager,
                      Qt::ConnectionType type = Qt::DirectConnection)
{
    Monitor *monitor = &Monitor::instance();
    QObject::connect(
        manager, &QNetworkAccessManager::authenticationRequired, monitor,
        qOverload<QNetworkReply *, QAuthenticator *>(&Monitor::on_authenticationRequired), type);
    QObject::connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, monitor,
                     &Monitor::on_proxyAuthenticationRequired, type);
    QObject::connect(manager, &QNetworkAccessManager::sslErrors, monitor, &Monitor::onSslErrors,
                     type);
}

// What the login box showed and how it was answered.
struct LoginSeen
{
    QString title;
    QString user;
    QString password;
};

} // namespace

class TestNetworkAuthentication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void basicLoginIsStoredAndReused();
    void refusedStoredPasswordBringsThePrefilledBox();
    void cancelledLoginFails();
    void storedUserWithoutPasswordStillAsks();
    void urlCredentialsAnswerFirst();
    void workerThreadWaitsForTheAnswer();
    void findStoredAuthenticationKeys();

    void securityLevel3RejectsUnasked();
    void refusedCertificateIsMarked();
    void yesToAllStoresTheDigest();

    void httpProxyLogin_data();
    void httpProxyLogin();
    void socksProxyLogin();
    void refusingProxyIsAskedOnce_data();
    void refusingProxyIsAskedOnce();
    void webViewForgetsARefusedStoredPassword();
    void webViewProxyQuestions();

private:
    void answerLogin(const QString &user, const QString &password, bool save, bool accept = true);

    // The certificate question goes through the Monitor's message boxes.
    MonitorConnectionHost m_Host;
    QTemporaryDir m_Dir;
    Peer m_Basic;
    Peer m_Plain;
    Peer m_Tls;
    QString m_Certificate;
    QList<MessageBoxManager::Request> m_Boxes;
    QMessageBox::StandardButton m_BoxAnswer = QMessageBox::No;
    QList<LoginSeen> m_Logins;
};

void TestNetworkAuthentication::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    QVERIFY(startServer(m_Basic, {"--basic", "alice:wonder", "--realm", "Test Realm"}));
    QVERIFY(startServer(m_Plain, {}));

    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QVERIFY2(!openssl.isEmpty(), "openssl is missing (scripts/install-deps.sh installs it)");
    m_Certificate = m_Dir.filePath("cert.pem");
    const QString key = m_Dir.filePath("key.pem");
    // Markup in the subject must reach the question as text.
    QVERIFY(runTool(openssl,
                    {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                     m_Certificate, "-days", "2", "-subj", "/C=FR/O=<b>Evil & Co/CN=mox-test"}));
    QVERIFY(startServer(m_Tls, {"--tls", m_Certificate, key}));

    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_BoxAnswer;
    });
}

void TestNetworkAuthentication::init()
{
    m_Boxes.clear();
    m_Logins.clear();
    m_BoxAnswer = QMessageBox::No;
    Monitor::instance().setSecurityLevel(2);
    PasswordStore::instance()->clearAll();
    answerLogin(QString(), QString(), false, false);
}

void TestNetworkAuthentication::cleanup()
{
    LoginBox::setAnswerer({});
}

void TestNetworkAuthentication::cleanupTestCase()
{
    MessageBoxManager::instance()->setAnswerer({});
}

void TestNetworkAuthentication::answerLogin(const QString &user, const QString &password, bool save,
                                            bool accept)
{
    LoginBox::setAnswerer([=, this](LoginBox *box) {
        m_Logins.append(
            {box->windowTitle(), box->m_UserNameLineEdit->text(), box->m_PasswordLineEdit->text()});
        box->m_UserNameLineEdit->setText(user);
        box->m_PasswordLineEdit->setText(password);
        box->m_SaveCheckBox->setChecked(save);
        return accept ? 1 : 0;
    });
}

void TestNetworkAuthentication::basicLoginIsStoredAndReused()
{
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/page?q=1").arg(m_Basic.port));
    const QString key = QStringLiteral("alice@127.0.0.1:%1").arg(m_Basic.port);
    answerLogin("alice", "wonder", true);
    {
        QNetworkAccessManager manager;
        connectToMonitor(&manager);
        const Finished result = fetch(manager, url);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.body, QByteArray("ok alice"));
    }
    QCOMPARE(m_Logins.size(), 1);
    QCOMPARE(m_Logins.first().title, QStringLiteral("Test Realm login:"));
    QCOMPARE(m_Logins.first().user, QString());
    PasswordStore *store = PasswordStore::instance();
    QCOMPARE(store->userName(QStringLiteral("127.0.0.1:%1").arg(m_Basic.port)),
             QStringLiteral("alice"));
    QCOMPARE(store->password(key), QStringLiteral("wonder"));

    // A new manager, with nothing cached: the store answers, no box.
    QNetworkAccessManager manager;
    connectToMonitor(&manager);
    QCOMPARE(fetch(manager, url).body, QByteArray("ok alice"));
    QCOMPARE(m_Logins.size(), 1);
}

void TestNetworkAuthentication::refusedStoredPasswordBringsThePrefilledBox()
{
    PasswordStore *store = PasswordStore::instance();
    const QString hostKey = QStringLiteral("127.0.0.1:%1").arg(m_Basic.port);
    const QString key = QStringLiteral("alice@") + hostKey;
    QVERIFY(store->setUserName(hostKey, "alice"));
    QVERIFY(store->setPassword(key, "stale"));
    // Not kept this time: the refused password is forgotten, nothing stored.
    answerLogin("alice", "wonder", false);
    QNetworkAccessManager manager;
    connectToMonitor(&manager);
    const Finished result =
        fetch(manager, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_Basic.port)));
    QCOMPARE(result.body, QByteArray("ok alice"));
    QCOMPARE(m_Logins.size(), 1);
    QCOMPARE(m_Logins.first().user, QStringLiteral("alice"));
    QCOMPARE(m_Logins.first().password, QStringLiteral("stale"));
    QCOMPARE(store->password(key), QString());
    QVERIFY(!SettingsManager::instance().storedPasswordKeys().contains(key));
}

void TestNetworkAuthentication::cancelledLoginFails()
{
    answerLogin("ignored", "ignored", true, false);
    QNetworkAccessManager manager;
    connectToMonitor(&manager);
    const Finished result =
        fetch(manager, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_Basic.port)));
    QCOMPARE(result.error, QNetworkReply::AuthenticationRequiredError);
    QCOMPARE(m_Logins.size(), 1);
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
}

// A user name kept without its password (the password was forgotten later)
// must not lock the user out of the login box.
void TestNetworkAuthentication::storedUserWithoutPasswordStillAsks()
{
    QVERIFY(PasswordStore::instance()->setUserName(QStringLiteral("127.0.0.1:%1").arg(m_Basic.port),
                                                   "alice"));
    answerLogin("alice", "wonder", false);
    QNetworkAccessManager manager;
    connectToMonitor(&manager);
    const Finished result =
        fetch(manager, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_Basic.port)));
    QCOMPARE(result.body, QByteArray("ok alice"));
    QCOMPARE(m_Logins.size(), 1);
}

void TestNetworkAuthentication::urlCredentialsAnswerFirst()
{
    // Credentials the URL carries answer without a box and are not stored.
    answerLogin("wrong", "wrong", true);
    QNetworkAccessManager manager;
    connectToMonitor(&manager);
    QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(m_Basic.port));
    url.setUserName("alice");
    url.setPassword("wonder");
    QCOMPARE(fetch(manager, url).body, QByteArray("ok alice"));
    QVERIFY(m_Logins.isEmpty());
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
}

void TestNetworkAuthentication::workerThreadWaitsForTheAnswer()
{
    answerLogin("alice", "wonder", false);
    QThread thread;
    auto *manager = new QNetworkAccessManager;
    manager->moveToThread(&thread);
    connectToMonitor(manager, Qt::BlockingQueuedConnection);
    thread.start();
    QByteArray body;
    std::atomic_bool finished = false;
    QMetaObject::invokeMethod(manager, [&, manager] {
        QNetworkReply *reply = manager->get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_Basic.port))));
        QObject::connect(reply, &QNetworkReply::finished, manager, [&, reply] {
            body = reply->readAll();
            reply->deleteLater();
            finished = true;
        });
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 20000);
    QMetaObject::invokeMethod(manager, &QObject::deleteLater);
    thread.quit();
    QVERIFY(thread.wait(10000));
    QCOMPARE(body, QByteArray("ok alice"));
    QCOMPARE(m_Logins.size(), 1);
}

void TestNetworkAuthentication::findStoredAuthenticationKeys()
{
    Monitor &monitor = Monitor::instance();
    // Nothing stored, no user: an empty user name in front of the host key.
    NetworkAuthentication record =
        monitor.findStoredAuthentication(QUrl(QStringLiteral("https://srv.example/app")));
    QCOMPARE(record.passwordKey, QStringLiteral("@srv.example:443"));
    QCOMPARE(record.url.userName(), QString());

    PasswordStore *store = PasswordStore::instance();
    QVERIFY(store->setUserName("srv.example:8080", "eve"));
    QVERIFY(store->setPassword("eve@srv.example:8080", "pw"));
    record = monitor.findStoredAuthentication(QUrl(QStringLiteral("http://srv.example:8080/")));
    QCOMPARE(record.passwordKey, QStringLiteral("eve@srv.example:8080"));
    QCOMPARE(record.url.userName(), QStringLiteral("eve"));
    QCOMPARE(record.url.password(), QStringLiteral("pw"));

    // The URL's user comes first when a password is stored for it.
    QVERIFY(store->setPassword("frank@srv.example:8080", "fpw"));
    record =
        monitor.findStoredAuthentication(QUrl(QStringLiteral("http://frank@srv.example:8080/")));
    QCOMPARE(record.passwordKey, QStringLiteral("frank@srv.example:8080"));
    QCOMPARE(record.url.password(), QStringLiteral("fpw"));

    // storeAuthentication forgets first, and keeps only when asked.
    record.setStore(false);
    monitor.storeAuthentication(&record);
    QCOMPARE(store->password("frank@srv.example:8080"), QString());
    record.setStore(true);
    monitor.storeAuthentication(&record);
    QCOMPARE(store->password("frank@srv.example:8080"), QStringLiteral("fpw"));
    QCOMPARE(store->userName("srv.example:8080"), QStringLiteral("frank"));
}

void TestNetworkAuthentication::securityLevel3RejectsUnasked()
{
    Monitor::instance().setSecurityLevel(3);
    // The Monitor's own manager is connected by the Monitor itself.
    const Finished result = fetch(*Monitor::instance().network(),
                                  QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_Tls.port)));
    QVERIFY(result.error != QNetworkReply::NoError);
    QCOMPARE(result.sslDialog.toString(), QStringLiteral("REJECTED"));
    QVERIFY(m_Boxes.isEmpty());
    QVERIFY(AuthorizedHostsManager::instance()->hosts().isEmpty());
}

void TestNetworkAuthentication::refusedCertificateIsMarked()
{
    m_BoxAnswer = QMessageBox::No;
    QNetworkAccessManager manager;
    connectToMonitor(&manager);
    QList<QSslError> errors;
    connect(&manager, &QNetworkAccessManager::sslErrors, this,
            [&errors](QNetworkReply *, const QList<QSslError> &list) { errors = list; });
    const Finished result =
        fetch(manager, QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_Tls.port)));
    QVERIFY(result.error != QNetworkReply::NoError);
    QCOMPARE(result.sslDialog.toString(), QStringLiteral("REJECTED"));
    QCOMPARE(m_Boxes.size(), 1);
    const MessageBoxManager::Request box = m_Boxes.first();
    QCOMPARE(box.title, QStringLiteral("Certificate mismatch"));
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QVERIFY(box.buttons & QMessageBox::YesToAll);

    const QString text = box.text;
    QVERIFY2(text.startsWith(QStringLiteral("<p>Could not confirm the identity of the host "
                                            "\"127.0.0.1 - (127.0.0.1:%1)\".</p>"
                                            "<p>Would you like to authorize it anyway ?</p>"
                                            "<p>Errors:</p><p></p>")
                                 .arg(m_Tls.port)),
             qPrintable(text));
    // The errors from the last to the first.
    QVERIFY(errors.size() >= 2);
    QString table = QStringLiteral("<table width=\"100%%\" bgcolor=#ffffff>");
    for (qsizetype i = errors.size() - 1; i >= 0; --i)
        table += "<tr><td>" + errors.at(i).errorString().toHtmlEscaped() + "</td></tr>";
    QVERIFY2(text.contains(table + "</table><p>Certificate:</p><p></p>"), qPrintable(text));
    // Certificate fields come as text, never as markup.
    QVERIFY2(text.contains("Organization Name</td><td>&lt;b&gt;Evil &amp; Co</td>"),
             qPrintable(text));
    QVERIFY(text.contains("<tr><td>Country Name</td><td>FR</td></tr>"));
    QVERIFY(text.contains("<tr><td>Common Name</td><td>mox-test</td></tr>"));
    QVERIFY(text.endsWith("</td></tr></table>"));
    QVERIFY(AuthorizedHostsManager::instance()->hosts().isEmpty());
}

void TestNetworkAuthentication::yesToAllStoresTheDigest()
{
    QByteArray fingerprint;
    QVERIFY(runTool(QStandardPaths::findExecutable("openssl"),
                    {"x509", "-fingerprint", "-sha1", "-noout", "-in", m_Certificate},
                    &fingerprint));
    // "SHA1 Fingerprint=AB:CD:..."
    const QByteArray hex = fingerprint.mid(fingerprint.indexOf('=') + 1).trimmed().replace(":", "");
    const QString digest = QString::fromLatin1(QByteArray::fromHex(hex).toBase64());
    QCOMPARE(QByteArray::fromHex(hex).size(), 20);

    m_BoxAnswer = QMessageBox::YesToAll;
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/").arg(m_Tls.port));
    {
        QNetworkAccessManager manager;
        connectToMonitor(&manager);
        const Finished result = fetch(manager, url);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.body, QByteArray("ok "));
    }
    QCOMPARE(m_Boxes.size(), 1);
    AuthorizedHostsManager *hosts = AuthorizedHostsManager::instance();
    QCOMPARE(hosts->hosts(), QList<HostRecord>({{"127.0.0.1", "127.0.0.1", "", digest}}));
    QFile file(hosts->filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(("digest=\"" + digest + "\"").toLatin1()));

    // The next request passes unasked.
    m_BoxAnswer = QMessageBox::No;
    QNetworkAccessManager manager;
    connectToMonitor(&manager);
    const Finished again = fetch(manager, url);
    QCOMPARE(again.error, QNetworkReply::NoError);
    QCOMPARE(m_Boxes.size(), 1);
}

void TestNetworkAuthentication::httpProxyLogin_data()
{
    QTest::addColumn<bool>("relayed");
    QTest::newRow("the proxy itself") << false;
    // An HTTP session reaches its proxy through its relay's stand-in for it:
    // the question and the stored password still name the proxy.
    QTest::newRow("through an HTTP session's relay") << true;
}

void TestNetworkAuthentication::httpProxyLogin()
{
    QFETCH(bool, relayed);
    const QString host = QHostInfo::localHostName();
    if (QHostInfo::fromName(host).addresses().isEmpty())
        QSKIP("the machine's host name does not resolve");
    const QString config = m_Dir.filePath("tinyproxy.conf");
    Peer proxy;
    QVERIFY(startProxy(proxy, QStringLiteral("tinyproxy"), [&config](int port) {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\n"
                                      "BasicAuth puser ppass\nAllow 127.0.0.1\nLogLevel Error\n")
                           .arg(port)
                           .toLatin1());
        return QStringList{"-d", "-c", config};
    }));

    // Loopback literals bypass proxies: the server goes by the host name.
    const QUrl url(QStringLiteral("http://%1:%2/").arg(host).arg(m_Plain.port));
    const QNetworkProxy chosen(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(proxy.port));
    SessionTunnel tunnel;
    const auto useProxy = [&](QNetworkAccessManager &manager) {
        if (relayed) {
            QNetworkProxy::setApplicationProxy(chosen);
            manager.setProxyFactory(new SessionProxyFactory(&tunnel));
        } else {
            manager.setProxy(chosen);
        }
    };
    answerLogin("puser", "ppass", true);
    {
        QNetworkAccessManager manager;
        useProxy(manager);
        connectToMonitor(&manager);
        const Finished result = fetch(manager, url);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.body, QByteArray("ok "));
    }
    QCOMPARE(m_Logins.size(), 1);
    QVERIFY(m_Logins.first().title.endsWith(QStringLiteral(" login:")));
    PasswordStore *store = PasswordStore::instance();
    QCOMPARE(store->password(QStringLiteral("puser@127.0.0.1:%1").arg(proxy.port)),
             QStringLiteral("ppass"));
    QCOMPARE(store->userName(QStringLiteral("127.0.0.1:%1").arg(proxy.port)),
             QStringLiteral("puser"));

    QNetworkAccessManager manager;
    useProxy(manager);
    connectToMonitor(&manager);
    QCOMPARE(fetch(manager, url).body, QByteArray("ok "));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QCOMPARE(m_Logins.size(), 1);
}

void TestNetworkAuthentication::socksProxyLogin()
{
    const QString host = QHostInfo::localHostName();
    if (QHostInfo::fromName(host).addresses().isEmpty())
        QSKIP("the machine's host name does not resolve");
    Peer proxy;
    QVERIFY(startProxy(proxy, QStringLiteral("microsocks"), [](int port) {
        return QStringList{"-i", "127.0.0.1", "-p", QString::number(port),
                           "-u", "suser",     "-P", "spass"};
    }));

    const QUrl url(QStringLiteral("http://%1:%2/").arg(host).arg(m_Plain.port));
    answerLogin("suser", "spass", true);
    {
        QNetworkAccessManager manager;
        manager.setProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, "127.0.0.1", quint16(proxy.port)));
        connectToMonitor(&manager);
        const Finished result = fetch(manager, url);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.body, QByteArray("ok "));
    }
    QCOMPARE(m_Logins.size(), 1);
    // No realm: the heading is the proxy's URL, under the scheme "socks".
    QCOMPARE(m_Logins.first().title, QStringLiteral("socks://127.0.0.1:%1 login:").arg(proxy.port));
    QCOMPARE(
        PasswordStore::instance()->password(QStringLiteral("suser@127.0.0.1:%1").arg(proxy.port)),
        QStringLiteral("spass"));

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, "127.0.0.1", quint16(proxy.port)));
    connectToMonitor(&manager);
    QCOMPARE(fetch(manager, url).body, QByteArray("ok "));
    QCOMPARE(m_Logins.size(), 1);
}

void TestNetworkAuthentication::refusingProxyIsAskedOnce_data()
{
    QTest::addColumn<QString>("kind");   // of the refusing proxy: http or socks5
    QTest::addColumn<QString>("target"); // the application server's scheme
    QTest::addColumn<bool>("inUrl");     // the credentials in the proxy's URL, else stored
    QTest::addColumn<int>("boxes");
    QTest::newRow("HTTP proxy, HTTPS target, the URL's credentials") << "http"
                                                                     << "https" << true << 1;
    QTest::newRow("HTTP proxy, HTTPS target, stored credentials") << "http"
                                                                  << "https" << false << 1;
    // The network layer gives up on a refusal of a request's own by itself.
    QTest::newRow("HTTP proxy, HTTP target, the URL's credentials") << "http"
                                                                    << "http" << true << 0;
    QTest::newRow("SOCKS 5 proxy, the URL's credentials") << "socks5"
                                                          << "https" << true << 1;
    QTest::newRow("SOCKS 5 proxy, stored credentials") << "socks5"
                                                       << "http" << false << 1;
}

// A proxy of the options refuses the credentials given, whether its URL or
// the store holds them: the user is asked once, in a box that names the
// proxy, and cancelling ends the session with its error; the proxy is not
// asked again and again.
void TestNetworkAuthentication::refusingProxyIsAskedOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(bool, inUrl);
    QFETCH(int, boxes);
    Peer proxy;
    QVERIFY(startServer(proxy, {kind}, QStringLiteral("refusingproxy.py")));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(proxy.port);
    ConfigurationManager &config = ConfigurationManager::instance();
    config.setMonitorValue(QStringLiteral("proxyType"), 1);
    config.setMonitorValue(QStringLiteral("proxyURL"),
                           kind + QStringLiteral("://") +
                               (inUrl ? QStringLiteral("puser:ppass@") : QString()) + address);
    Monitor::instance().loadOptions();
    if (!inUrl) {
        PasswordStore *store = PasswordStore::instance();
        QVERIFY(store->setUserName(address, QStringLiteral("puser")));
        QVERIFY(store->setPassword(QStringLiteral("puser@") + address, QStringLiteral("ppass")));
    }
    answerLogin(QString(), QString(), false, false);

    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(target + QStringLiteral("://server.example/srv/.a/r/demo")));
    CBEHttpV2::startApplication(HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(),
                                shortcut.applicationName());
    const auto ended = [this] {
        return std::any_of(m_Boxes.cbegin(), m_Boxes.cend(), [](const auto &box) {
            return box.title == QLatin1String("Error in UA protocol");
        });
    };
    QByteArray seen;
    const bool cut = waitUntil(
        [&] {
            seen += proxy.process.readAllStandardOutput();
            return ended();
        },
        30000);
    config.setMonitorValue(QStringLiteral("proxyType"), 0);
    config.setMonitorValue(QStringLiteral("proxyURL"), QString());
    Monitor::instance().loadOptions();
    const int asked = int(seen.count("REQUEST ") + seen.count("LOGIN "));
    QVERIFY2(cut, qPrintable(QStringLiteral("%1 requests to the proxy").arg(asked)));
    QVERIFY2(asked <= 4, seen.constData());
    QCOMPARE(m_Logins.size(), boxes);
    if (boxes == 0)
        return;
    const QString scheme = kind == QLatin1String("http") ? kind : QStringLiteral("socks");
    QCOMPARE(m_Logins.first().title,
             scheme + QStringLiteral("://") + address + QStringLiteral(" login:"));
    QCOMPARE(m_Logins.first().user, QStringLiteral("puser"));
}

void TestNetworkAuthentication::webViewForgetsARefusedStoredPassword()
{
    // The engine repeats its question while the stored password is refused;
    // the eleventh repeat forgets it, so that question asks the user.
    PasswordStore *store = PasswordStore::instance();
    const QString hostKey = QStringLiteral("127.0.0.1:%1").arg(m_Basic.port);
    const QString key = QStringLiteral("alice@") + hostKey;
    QVERIFY(store->setUserName(hostKey, "alice"));
    QVERIFY(store->setPassword(key, "stale"));
    answerLogin("alice", "wonder", false);
    WCommonWebView view;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/web").arg(m_Basic.port));
    for (int question = 1; question <= 11; ++question) {
        QAuthenticator authenticator;
        emit view.page()->authenticationRequired(url, &authenticator);
        QCOMPARE(authenticator.user(), QStringLiteral("alice"));
        QCOMPARE(authenticator.password(), QStringLiteral("stale"));
    }
    QVERIFY(m_Logins.isEmpty());
    QAuthenticator authenticator;
    emit view.page()->authenticationRequired(url, &authenticator);
    QCOMPARE(m_Logins.size(), 1);
    QCOMPARE(authenticator.user(), QStringLiteral("alice"));
    QCOMPARE(authenticator.password(), QStringLiteral("wonder"));
    QCOMPARE(store->password(key), QString());
    QCOMPARE(store->userName(hostKey), QStringLiteral("alice"));
}

void TestNetworkAuthentication::webViewProxyQuestions()
{
    ConfigurationManager::instance().setMonitorValue(
        QStringLiteral("proxyURL"), QStringLiteral("http://puser:ppass@proxy.test:3128"));
    Monitor::instance().loadOptions();
    QCOMPARE(Monitor::instance().proxyUrl().host(), QStringLiteral("proxy.test"));
    WCommonWebView view;

    // The configured proxy answers with its own credentials, unasked.
    QAuthenticator configured;
    emit view.page()->proxyAuthenticationRequired(QUrl(QStringLiteral("http://site.test/")),
                                                  &configured, QStringLiteral("proxy.test"));
    QCOMPARE(configured.user(), QStringLiteral("puser"));
    QCOMPARE(configured.password(), QStringLiteral("ppass"));
    QVERIFY(m_Logins.isEmpty());

    // Another proxy is asked about under its own host.
    answerLogin("other", "secret", false);
    QAuthenticator other;
    emit view.page()->proxyAuthenticationRequired(QUrl(QStringLiteral("http://site.test/")), &other,
                                                  QStringLiteral("other.test"));
    QCOMPARE(m_Logins.size(), 1);
    QCOMPARE(m_Logins.first().title, QStringLiteral("http://other.test login:"));
    QCOMPARE(other.user(), QStringLiteral("other"));
    QCOMPARE(other.password(), QStringLiteral("secret"));

    ConfigurationManager::instance().setMonitorValue(QStringLiteral("proxyURL"), QString());
    Monitor::instance().loadOptions();
}

MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    // The browser engine needs this before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    int result;
    {
        TestNetworkAuthentication tc;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&tc, argc, argv);
    }
    // The browser profile hangs off the Monitor's hidden parent, which lives
    // until exit: it goes while the application still runs.
    delete WWebEngineProfile::existingProfile();
    return result;
}
#include "tst_networkauthentication.moc"

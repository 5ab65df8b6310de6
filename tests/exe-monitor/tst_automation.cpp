// The automation class through a stand-in automation client: the property
// table, the ask-change-notify round of every setter and what each changes
// in the Monitor.
#include "../common/isolatedhome.h"
#include "config/httpshortcut.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/mox.h"
#include "platform/automationserver.h"

#include <QApplication>
#include <QMetaProperty>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Records the requests and notices, and refuses the named properties.
class FakeClient : public AutomationClient
{
public:
    bool requestPropertyChange(const char *name) override
    {
        log << QStringLiteral("ask %1").arg(QLatin1String(name));
        return !refused.contains(QLatin1String(name));
    }
    void propertyChanged(const char *name) override
    {
        log << QStringLiteral("changed %1").arg(QLatin1String(name));
    }
    QStringList log;
    QStringList refused;
};

} // namespace

class TestAutomation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void classDeclaration();
    void classFactoryMakesTheWindowClass();
    void propertyTable();
    void settersAskChangeAndNotify_data();
    void settersAskChangeAndNotify();
    void refusedChangeLeavesTheMonitor();
    void withoutClientEveryChangeGoesAhead();
    void proxyPrefix_data();
    void proxyPrefix();
    void listeningModeAndPort();
    void pingTimeOutStaysFixed();
    void appNameStartsTheServerApplication();
    void modelsAsText();
    void debugAndAdminModes();

private:
    std::unique_ptr<MOX> m_mox;
    FakeClient m_client;
};

void TestAutomation::init()
{
    m_mox = std::make_unique<MOX>();
    m_client = FakeClient();
    m_mox->setAutomationClient(&m_client);
}

void TestAutomation::cleanup()
{
    m_mox.reset();
    Monitor &monitor = Monitor::instance();
    monitor.setListeningMode(QStringLiteral("AUTO"));
    monitor.setDebug(false);
    monitor.setAdmin(false);
}

void TestAutomation::classDeclaration()
{
    const QMetaObject *meta = m_mox->metaObject();
    const auto info = [meta](const char *name) {
        return QString::fromLatin1(meta->classInfo(meta->indexOfClassInfo(name)).value());
    };
    QCOMPARE(QString::fromLatin1(meta->className()), QStringLiteral("MOX"));
    QCOMPARE(info("ClassID"), QStringLiteral("{2311DF65-9D1A-4dda-94AA-90568D989633}"));
    QCOMPARE(info("InterfaceID"), QStringLiteral("{A31C5317-4015-4080-BB1B-A6E948E99673}"));
    QCOMPARE(info("EventsID"), QStringLiteral("{A90A2B09-D05D-426c-A471-D9FCA74FADA5}"));
    QVERIFY(QMetaType::fromName("MOX*").isValid());
    QVERIFY(meta->indexOfSignal("configurationAndSettingsChanged()") >= 0);

    // The automation methods, in order, before the window's own slots.
    const QStringList methods{"setSrvUrl(QString)",
                              "setPictureUrl(QString)",
                              "setAppName(QString)",
                              "setPort(int)",
                              "setDebug(bool)",
                              "setAdmin(bool)",
                              "setProxy(QString)",
                              "setProxyMode(QString)",
                              "setPKCS12ClientCertificate(QString)",
                              "setKerberosREALM(QString)",
                              "setForcedUserName(QString)",
                              "setPingTimeOut(int)",
                              "setCryptoAPISearch(QString)",
                              "setListeningMode(QString)",
                              "setDebugMode(bool)",
                              "setAdminMode(bool)"};
    QStringList found;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            found << QString::fromLatin1(method.methodSignature());
    }
    QCOMPARE(found.mid(0, methods.size()), methods);
}

// The one class of the factory is the connection-manager window's.
void TestAutomation::classFactoryMakesTheWindowClass()
{
    MOX::registerAutomationClass();
    AutomationClassFactory &factory = AutomationClassFactory::instance();
    QCOMPARE(factory.featureList(), QStringList{QStringLiteral("MOX")});
    QVERIFY(factory.isCreatable(QStringLiteral("MOX")));
    QCOMPARE(factory.classInfo(QStringLiteral("MOX"), "ClassID"),
             QStringLiteral("{2311DF65-9D1A-4dda-94AA-90568D989633}"));
    std::unique_ptr<QObject> made(factory.createObject(QStringLiteral("MOX")));
    QVERIFY(qobject_cast<MOX *>(made.get()));
    QVERIFY(QMetaType::fromName("MOX*").isValid());
}

void TestAutomation::propertyTable()
{
    struct Row
    {
        const char *name;
        const char *type;
        bool writable;
    };
    const Row rows[] = {
        {"srvUrl", "QString", true},
        {"pictureUrl", "QString", true},
        {"appName", "QString", true},
        {"port", "int", true},
        {"applicationCount", "int", false},
        {"debug", "bool", true},
        {"admin", "bool", true},
        {"listeningMode", "QString", true},
        {"proxy", "QString", true},
        {"proxyMode", "QString", true},
        {"PKCS12ClientCertificate", "QString", true},
        {"KerberosREALM", "QString", true},
        {"forcedUserName", "QString", true},
        {"PingTimeOut", "int", true},
        {"shortcuts", "QString", false},
        {"VMConnections", "QString", false},
        {"terminalConnections", "QString", false},
        {"CryptoAPISearch", "QString", true},
    };
    const QMetaObject *meta = m_mox->metaObject();
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const QMetaProperty property = meta->property(meta->propertyOffset() + i);
        QCOMPARE(property.name(), rows[i].name);
        QCOMPARE(property.typeName(), rows[i].type);
        QCOMPARE(property.isWritable(), rows[i].writable);
        QVERIFY(property.isReadable());
        QVERIFY(property.isScriptable());
        QVERIFY(property.isDesignable());
    }
}

void TestAutomation::settersAskChangeAndNotify_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("notice");

    QTest::newRow("srvUrl") << QByteArray("srvUrl") << QVariant("http://srv/ua/r/app") << "srvUrl";
    QTest::newRow("pictureUrl") << QByteArray("pictureUrl") << QVariant("http://srv/pics")
                                << "pictureUrl";
    QTest::newRow("debug") << QByteArray("debug") << QVariant(true) << "debug";
    QTest::newRow("admin") << QByteArray("admin") << QVariant(true) << "admin";
    QTest::newRow("listeningMode")
        << QByteArray("listeningMode") << QVariant("NONE") << "listeningMode";
    QTest::newRow("proxy") << QByteArray("proxy") << QVariant("http://proxy:3128") << "proxy";
    QTest::newRow("proxyMode") << QByteArray("proxyMode") << QVariant("manual") << "proxyMode";
    QTest::newRow("PKCS12ClientCertificate")
        << QByteArray("PKCS12ClientCertificate") << QVariant("/certs/me.p12")
        << "PKCS12ClientCertificate";
    QTest::newRow("KerberosREALM")
        << QByteArray("KerberosREALM") << QVariant("EXAMPLE.ORG") << "KerberosREALM";
    QTest::newRow("forcedUserName")
        << QByteArray("forcedUserName") << QVariant("jdoe") << "forcedUserName";
    QTest::newRow("PingTimeOut") << QByteArray("PingTimeOut") << QVariant(45) << "pingTimeOut";
    QTest::newRow("CryptoAPISearch")
        << QByteArray("CryptoAPISearch") << QVariant("ISSUER:CA") << "cryptoAPISearch";
}

// Writing the property runs its setter: ask, change, notify, and the
// Monitor reads back the new value.
void TestAutomation::settersAskChangeAndNotify()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QString, notice);
    QVERIFY(m_mox->setProperty(property.constData(), value));
    QCOMPARE(m_client.log, QStringList({"ask " + notice, "changed " + notice}));
    QCOMPARE(m_mox->property(property.constData()), value);
}

void TestAutomation::refusedChangeLeavesTheMonitor()
{
    Monitor &monitor = Monitor::instance();
    monitor.setKerberosRealm(QStringLiteral("OLD"));
    m_client.refused = QStringList{"KerberosREALM", "pingTimeOut", "debug"};
    const int ping = monitor.pingTimeout();
    const quint8 flags = monitor.optionFlags();
    m_mox->setKerberosREALM(QStringLiteral("NEW"));
    m_mox->setPingTimeOut(ping + 7);
    m_mox->setDebug(true);
    QCOMPARE(m_client.log, QStringList({"ask KerberosREALM", "ask pingTimeOut", "ask debug"}));
    QCOMPARE(monitor.kerberosRealm(), QStringLiteral("OLD"));
    QCOMPARE(monitor.pingTimeout(), ping);
    QCOMPARE(monitor.optionFlags(), flags);
    QVERIFY(!monitor.isDebug());
}

void TestAutomation::withoutClientEveryChangeGoesAhead()
{
    m_mox->setAutomationClient(nullptr);
    m_mox->setForcedUserName(QStringLiteral("nobody"));
    QCOMPARE(Monitor::instance().forcedUserName(), QStringLiteral("nobody"));
    QVERIFY(m_client.log.isEmpty());
}

void TestAutomation::proxyPrefix_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("host and port") << "proxy.example.org:3128"
                                   << "http://proxy.example.org:3128";
    QTest::newRow("secure scheme") << "https://proxy:443"
                                   << "https://proxy:443";
    QTest::newRow("plain scheme") << "http://proxy"
                                  << "http://proxy";
    QTest::newRow("upper case scheme") << "HTTP://proxy"
                                       << "http://HTTP://proxy";
    QTest::newRow("empty") << ""
                           << "http://";
}

void TestAutomation::proxyPrefix()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    m_mox->setProxy(given);
    QCOMPARE(Monitor::instance().proxy(), stored);
    QCOMPARE(m_mox->proxy(), stored);
}

void TestAutomation::listeningModeAndPort()
{
    m_mox->setListeningMode(QStringLiteral("local"));
    QCOMPARE(m_mox->listeningMode(), QStringLiteral("LOCAL"));
    m_mox->setPort(0);
    QVERIFY(m_mox->port() > 0);
    QVERIFY(Monitor::instance().server().isListening());
    QVERIFY(Monitor::instance().server().serverAddress().isLoopback());

    // A name holding "any" in lower case; the bound listener moves.
    m_mox->setListeningMode(QStringLiteral("company"));
    QCOMPARE(m_mox->listeningMode(), QStringLiteral("ANY"));
    QVERIFY(!Monitor::instance().server().serverAddress().isLoopback());

    m_mox->setListeningMode(QStringLiteral("none"));
    QCOMPARE(m_mox->listeningMode(), QStringLiteral("NONE"));
    QCOMPARE(m_mox->port(), -1);
    QVERIFY(!Monitor::instance().server().isListening());

    m_mox->setListeningMode(QStringLiteral("whatever"));
    QCOMPARE(m_mox->listeningMode(), QStringLiteral("AUTO"));
    QCOMPARE(m_client.log.count(QStringLiteral("changed listeningMode")), 4);
    QCOMPARE(m_client.log.count(QStringLiteral("changed port")), 1);
}

// Set through automation, the ping time-out outlives a reload of the
// options.
void TestAutomation::pingTimeOutStaysFixed()
{
    Monitor &monitor = Monitor::instance();
    m_mox->setPingTimeOut(33);
    QVERIFY(monitor.optionFlags() & Monitor::pingTimeoutFixed);
    monitor.loadOptions();
    QCOMPARE(monitor.pingTimeout(), 33);
    QCOMPARE(m_mox->PingTimeOut(), 33);
}

// The server URL is read as an encoded URL and the application runs as the
// forced user; the name itself is only kept.
void TestAutomation::appNameStartsTheServerApplication()
{
    m_mox->setSrvUrl(QStringLiteral("http://127.0.0.1:9/ua/r/sales%20app"));
    m_mox->setForcedUserName(QStringLiteral("clerk"));
    const QList<int> before = httpShortcutRegistry().keys();
    m_client.log.clear();
    m_mox->setAppName(QStringLiteral("ledger"));
    QCOMPARE(m_client.log, QStringList({"ask appName", "changed appName"}));
    QCOMPARE(m_mox->appName(), QStringLiteral("ledger"));

    QList<int> added = httpShortcutRegistry().keys();
    for (int id : before)
        added.removeAll(id);
    QCOMPARE(added.size(), 1);
    const HTTPShortcut &started = httpShortcutRegistry().value(added.first());
    // The running entry holds the application server's address; the
    // application's name goes to the back end.
    QCOMPARE(started.url().toEncoded(), QByteArray("http://127.0.0.1:9"));
    QCOMPARE(started.userName(), QStringLiteral("clerk"));
}

void TestAutomation::modelsAsText()
{
    QCOMPARE(m_mox->applicationCount(), 0);
    // The header line alone while nothing runs.
    QCOMPARE(m_mox->VMConnections().count(QLatin1Char('\n')), 0);
    QVERIFY(m_mox->VMConnections().startsWith(QStringLiteral("Name|")));
    QCOMPARE(m_mox->terminalConnections(), QStringLiteral("Name|Id|Date"));

    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({"A", "B", "C"});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            model.setItem(row, column,
                          new QStandardItem(QStringLiteral("%1%2").arg(row).arg(column)));
    QCOMPARE(MOX::modelText(model), QStringLiteral("A|B|C\n00|01|02\n10|11|12"));
    QCOMPARE(MOX::modelText(QStandardItemModel()), QString());
}

// The window's modes change the Monitor without asking the client.
void TestAutomation::debugAndAdminModes()
{
    QSignalSpy debugChanged(&Monitor::instance(), &Monitor::debugChanged);
    m_mox->setDebugMode(true);
    m_mox->setDebugMode(true);
    QCOMPARE(debugChanged.size(), 1);
    QVERIFY(m_mox->debug());
    m_mox->setAdminMode(true);
    QVERIFY(m_mox->admin());
    QVERIFY(m_client.log.isEmpty());
}

MOX_ISOLATED_TEST_MAIN(TestAutomation, QApplication)

#include "tst_automation.moc"

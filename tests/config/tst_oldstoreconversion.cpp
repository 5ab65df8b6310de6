// A user of the oldest program generation: its settings store (organisation
// "Kelmar", application "MOX") is converted once, at the first use of the
// settings store, into Monitor settings and shortcuts of today's store.
#include "../common/isolatedhome.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/settingsmanager.h"
#include "recordinghosts.h"

#include <QFont>
#include <QGuiApplication>
#include <QtTest>

class TestOldStoreConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void versionMarked();
    void monitorSettings();
    void directShortcut();
    void directShortcutWithDefaults();
    void httpShortcut();
    void localShortcut();

private:
    RecordingConnectionHost m_Host;
    RecordingConfigurationHost m_ConfigHost;
};

void TestOldStoreConversion::initTestCase()
{
    QSettings old(QSettings::NativeFormat, QSettings::UserScope, "Kelmar", "MOX");
    old.setValue("Monitor/ignoreSettings", true);
    old.setValue("Fonts/MainFont", QFont("Sans", 11).toString());
    old.setValue("Fonts/monospace", QString());
    const QVariantMap term = {
        {"connecType", "direct"},
        {"host", "h1"},
        {"command", "run"},
        {"isVisible", "1"},
        {"port", "0"},
        {"portfwd", "70000"},
        {"type", "telnet"},
        {"termType", "7"},
        {"user", "bob"},
        {"passNeeded", "0"},
        {"SSHKey", "/k"},
        {"backspace", "2"},
        {"KerberosAuthentication", "0"},
        {"portfwdhost", "http://fw/p"},
        {"ConnectionStrings/1/expected", "login:"},
        {"ConnectionStrings/1/action", "8"},
        {"ConnectionStrings/1/ONCE", "2"},
        {"ConnectionStrings/2/expected", "pw"},
        {"ConnectionStrings/2/action", "5"},
        {"ConnectionStrings/2/field1", "ls"},
        {"ConnectionStrings/2/field2", "30"},
        {"ConnectionStrings/2/clearPassword", "1"},
        {"ConnectionStrings/3/expected", "bye"},
        {"ConnectionStrings/3/action", "12"},
        {"ConnectionStrings/3/once", "1"},
        {"ConnectionStrings/3/field1", "m"},
        {"ConnectionStrings/3/field2", "t"},
        {"ConnectionStrings/4/expected", "odd"},
        {"ConnectionStrings/4/action", "40"},
        {"ConnectionStrings/4/once", "1"},
    };
    for (auto it = term.cbegin(); it != term.cend(); ++it)
        old.setValue("Shortcuts/Term/" + it.key(), it.value());
    old.setValue("Shortcuts/Plain/connecType", "Direct");
    old.setValue("Shortcuts/Plain/port", "2200");
    old.setValue("Shortcuts/Plain/portfwd", "7001");
    old.setValue("Shortcuts/Web/connecType", " HTTP ");
    old.setValue("Shortcuts/Web/url", "http://srv/.a/r/app");
    old.setValue("Shortcuts/Web/CryptoAPISearch", "Hash: ab cd ");
    old.setValue("Shortcuts/Web/passNeeded", "0");
    old.setValue("Shortcuts/Web/user", "ann");
    old.setValue("Shortcuts/Web/KerberosAuthentication", "1");
    old.setValue("Shortcuts/Run/connecType", "local");
    old.setValue("Shortcuts/Run/exec", "/bin/app");
    old.setValue("Shortcuts/Run/param", "p");
    old.setValue("Shortcuts/Run/workingDir", "/w");
    old.setValue("Shortcuts/Run/icon", "i.png");
    old.setValue("Shortcuts/Other/connecType", "ftp");
    old.setValue("Shortcuts/Other/host", "x");
    old.setValue("Application/x/width", 1);
    old.setValue("Forms/y", 2);
    old.sync();
    QCOMPARE(old.status(), QSettings::NoError);

    SettingsManager::instance();
}

void TestOldStoreConversion::versionMarked()
{
    SettingsManager &store = SettingsManager::instance();
    QCOMPARE(store.QSettings::value("/Monitor/configVersion").toInt(), 2);
    QCOMPARE(store.shortcutNames(), (QStringList{"Plain", "Run", "Term", "Web"}));
    QVERIFY(!store.contains("/Application/x/width"));
    QVERIFY(!store.contains("/Forms/y"));
    QVERIFY(m_Host.boxes.isEmpty());
}

void TestOldStoreConversion::monitorSettings()
{
    SettingsManager &store = SettingsManager::instance();
    QVERIFY(store.settingsDisabled());
    QVERIFY(store.QSettings::value("/Monitor/settingsDisabled").toBool());
    QVERIFY(store.QSettings::value("/Monitor/Fonts/overrideDefaultFont").toBool());
    QCOMPARE(store.QSettings::value("/Monitor/Fonts/default").toString(),
             QFont("Sans", 11).toString());
    QVERIFY(!store.contains("/Monitor/Fonts/overrideMonospaceFont"));
    QVERIFY(!store.contains("/Monitor/Fonts/monospace"));
}

void TestOldStoreConversion::directShortcut()
{
    const DirectShortcut s(QStringLiteral("Term"), true, QString());
    QCOMPARE(s.hostName(), QStringLiteral("h1"));
    QCOMPARE(s.hostCommand(), QStringLiteral("run"));
    QVERIFY(s.showTerminal());
    QCOMPARE(s.protocol(), int(DirectShortcut::TELNET));
    // Port 0 and 70000 are no ports: the defaults stay.
    QCOMPARE(s.terminalPort(), 22);
    QVERIFY(!s.isTerminalPortUsed());
    QCOMPARE(s.forwardingPort(), 6401);
    QCOMPARE(s.forwardingMode(), int(DirectShortcut::Url));
    QCOMPARE(s.forwardingURL(), QUrl("http://fw/p"));
    QCOMPARE(s.emulationType(), 2);
    QVERIFY(s.mustSendControlH());
    QCOMPARE(s.userName(), QStringLiteral("bob"));
    QVERIFY(!s.passwordRequired());
    QCOMPARE(s.keyFile(), QStringLiteral("/k"));
    QCOMPARE(s.authenticationMode(), int(AuthenticatedShortcut::Standard));

    const TerminalStringList strings = s.terminalStrings();
    QCOMPARE(strings.size(), 4);
    QCOMPARE(strings.at(0).expectedString, QStringLiteral("login:"));
    QCOMPARE(strings.at(0).action, int(TerminalString::SendUserName));
    QVERIFY(strings.at(0).once); // "2" counts in the old store
    QCOMPARE(strings.at(1).action, int(TerminalString::ExecuteCommand));
    QCOMPARE(strings.at(1).command, QStringLiteral("ls"));
    QCOMPARE(strings.at(1).timeout, 30);
    QVERIFY(strings.at(1).sendResult);
    QVERIFY(!strings.at(1).once);
    QCOMPARE(strings.at(2).action, int(TerminalString::EndTerminal));
    QCOMPARE(strings.at(2).message, QStringLiteral("m"));
    QCOMPARE(strings.at(2).title, QStringLiteral("t"));
    QVERIFY(strings.at(2).restart);
    QVERIFY(!strings.at(2).sendResult);
    QVERIFY(!strings.at(2).once);
    // An unknown action keeps only the expected text; the rest are defaults.
    TerminalString odd;
    odd.expectedString = QStringLiteral("odd");
    QCOMPARE(strings.at(3), odd);
}

void TestOldStoreConversion::directShortcutWithDefaults()
{
    const DirectShortcut s(QStringLiteral("Plain"), true, QString());
    QCOMPARE(s.protocol(), int(DirectShortcut::SSH2));
    QCOMPARE(s.terminalPort(), 2200);
    QVERIFY(s.isTerminalPortUsed());
    QCOMPARE(s.forwardingPort(), 7001);
    QCOMPARE(s.forwardingMode(), int(DirectShortcut::Port));
    QCOMPARE(s.terminalStrings(), DirectShortcut::defaultTerminalStrings());
}

void TestOldStoreConversion::httpShortcut()
{
    const HTTPShortcut s(QStringLiteral("Web"), true, QString());
    QCOMPARE(s.url(), QUrl("http://srv/.a/r/app"));
    QCOMPARE(s.certificate(), int(HTTPShortcut::System));
    QCOMPARE(s.cryptoAPI(), int(HTTPShortcut::HASH));
    QCOMPARE(s.cryptoAPIHash(), QStringLiteral("ab cd"));
    QCOMPARE(s.userName(), QStringLiteral("ann"));
    QCOMPARE(s.authenticationMode(), int(AuthenticatedShortcut::Kerberos));
    bool registered = false;
    for (const HTTPShortcut &entry : httpShortcutRegistry())
        registered = registered || entry.url() == s.url();
    QVERIFY(registered);
}

void TestOldStoreConversion::localShortcut()
{
    const LocalShortcut s(QStringLiteral("Run"), true, QString());
    QCOMPARE(s.executable(), QStringLiteral("/bin/app"));
    QCOMPARE(s.parameters(), QStringLiteral("p"));
    QCOMPARE(s.workingDirectory(), QStringLiteral("/w"));
    QCOMPARE(s.iconFilePath(), QStringLiteral("i.png"));
}

MOX_ISOLATED_TEST_MAIN(TestOldStoreConversion, QGuiApplication)
#include "tst_oldstoreconversion.moc"

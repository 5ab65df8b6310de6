// Monitor options from a temporary config.xml and settings store, and the
// command-line values that override them.
#include "../common/isolatedhome.h"
#include "common/datafolders.h"
#include "config/configurationmanager.h"
#include "config/settingsmanager.h"
#include "controller/pingmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/startupvalues.h"
#include "view/widget/wpushbutton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

// Runs the shared Monitor against option sources the tests write themselves and compares what its
// getters, flags and signals then report. Apart from the test of the debug and admin signals,
// every test first calls configure(), which replaces both config.xml and the stored Monitor
// settings, and then loadOptions() or init(), which reads them. Monitor, ConfigurationManager and
// SettingsManager are single instances, so their state passes from one test to the next. Qt Test
// runs the slots in the order declared here, and defaults() has to stay ahead of
// initAppliesOverrides(), which leaves the security level at 0 for the rest of the run.
class TestMonitorOptions : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void initAppliesOverrides();
    void retryDelays_data();
    void retryDelays();
    void consoleLevel_data();
    void consoleLevel();
    void switchesAndPermissions();
    void pingTimeoutReachesTheConnections_data();
    void pingTimeoutReachesTheConnections();
    void genericFamilies();
    void applicationFont();
    void omnivueFontSignal();
    void reportFontRepaired();
    void debugAndAdminSignals();

private:
    // The attributes go into the Monitor element as they are, so they must be complete
    // name="value" pairs; an empty array gives an element without options. The settings are keyed
    // by their names below Monitor, and leaving them out means that none is stored.
    void configure(const QByteArray &attributes, const QVariantMap &settings = {});
};

void TestMonitorOptions::configure(const QByteArray &attributes, const QVariantMap &settings)
{
    const QString path = ConfigurationManager::defaultPath();
    // Opening a file for writing does not create its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\">"
               "<Monitor " +
               attributes + "/></kmv>");
    // Closed before the load, so that the buffered text is in the file when it is read.
    file.close();
    ConfigurationManager::instance().load(path);

    SettingsManager &store = SettingsManager::instance();
    // Drops what an earlier call stored. Without this, a font or console level of one test would
    // still apply in the next.
    store.remove(QStringLiteral("Monitor"));
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        store.setMonitorValue(it.key(), it.value());
}

void TestMonitorOptions::defaults()
{
    configure("");
    Monitor &monitor = Monitor::instance();
    monitor.loadOptions();
    QCOMPARE(monitor.pingTimeout(), 120);
    QCOMPARE(monitor.dialogsButtonsStyle(), 2);
    QCOMPARE(monitor.proxyType(), 0);
    QVERIFY(monitor.proxyUrl().isEmpty());
    QVERIFY(!(monitor.stateFlags() & Monitor::proxyBypass));
    QVERIFY(monitor.httpRetries());
    QCOMPARE(monitor.httpRetryDelays(), QList<int>({1, 1, 1, 2, 2, 2, 4, 4, 4}));
    QVERIFY(monitor.trayMessages());
    QCOMPARE(monitor.securityLevel(), 2);
    // An element without attributes leaves all eight permissions, 0 to 7, off.
    for (int feature = 0; feature <= 7; ++feature)
        QVERIFY(!monitor.permission(feature));
    QCOMPARE(monitor.consoleMinimumLevel(), 10);
    QCOMPARE(monitor.consoleFlags(), quint8(0));
    QCOMPARE(monitor.reportPrinterBehavior(), 2);
    QCOMPARE(monitor.reportFontBehavior(), 2);
    QCOMPARE(monitor.port(), -1);
    QCOMPARE(monitor.listeningMode(), 3);
}

void TestMonitorOptions::initAppliesOverrides()
{
    // Each source names a different value, so the result tells which one won: pingTimeout is 30
    // here and 45 in the attached file, while securityLevel goes from 3 here to 1 there and to 0
    // by "-A".
    configure("securityLevel=\"3\" pingTimeout=\"30\"", {{"language", "de_DE"}});
    QTemporaryDir dir;
    const QString alternative = dir.filePath(QStringLiteral("alternative.xml"));
    QFile file(alternative);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<kmv configVersion=\"2\"><Monitor pingTimeout=\"45\" securityLevel=\"1\"/></kmv>");
    file.close();

    StartupValues values;
    parseStartupArguments({"-A", "0", "-a", "-D", "-H", "srv", "-U", "me", "-T", "ssh2", "-w", "-f",
                           "-c", alternative, "-t", "250", "-i", "-X"},
                          values, {});
    Monitor &monitor = Monitor::instance();
    // Set up before init(), which sends the signal while it applies the values.
    QSignalSpy debugChanged(&monitor, &Monitor::debugChanged);
    monitor.init(values);

    QCOMPARE(monitor.language(), QStringLiteral("de_DE"));
    QCOMPARE(monitor.dataPath(), versionDataPath());
    QVERIFY(QFileInfo(monitor.dataPath()).isDir());
    QCOMPARE(monitor.securityLevel(), 0); // the command line wins over every file
    QCOMPARE(monitor.pingTimeout(), 45);  // the attached file wins over the main one
    QCOMPARE(monitor.host(), QStringLiteral("srv"));
    QCOMPARE(monitor.user(), QStringLiteral("me"));
    QCOMPARE(monitor.terminalProtocol(), 3);
    QCOMPARE(monitor.showTerminal(), 0);
    QCOMPARE(monitor.showFirstLogin(), 1);
    QCOMPARE(monitor.keepPassword(), -1);
    QCOMPARE(monitor.logTimeout(), 250);
    QVERIFY(monitor.isAdmin());
    QVERIFY(monitor.isDebug());
    QCOMPARE(debugChanged.size(), 1);
    QVERIFY(monitor.stateFlags() & Monitor::endWhenIdle);
    QVERIFY(SettingsManager::instance().settingsDisabled());
    QVERIFY(monitor.windows().isEmpty()); // no window without the client's application

    // Undoes the attachment, or its values would go on winning over the config.xml of later tests.
    // This comes while the temporary folder still exists: canonicalFilePath() returns an empty
    // string for a missing file.
    ConfigurationManager::instance().detachConfigurationFile(
        QFileInfo(alternative).canonicalFilePath());
    // init() left the settings disabled, and later tests depend on stored values.
    SettingsManager::instance().setSettingsDisabled(false);
    configure("securityLevel=\"3\"");
    monitor.loadOptions();
    QCOMPARE(monitor.securityLevel(), 0); // kept once set
}

void TestMonitorOptions::retryDelays_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QList<int>>("delays");
    // The switch wins over the scheme: no delays, although two are listed.
    QTest::newRow("off") << QByteArray("httpRetries=\"false\" httpRetriesScheme=\"5;5\"")
                         << QList<int>();
    QTest::newRow("numeric off") << QByteArray("httpRetries=\"0\"") << QList<int>();
    // Splitting at the semicolons gives "", "", "3", "x" and "". Empty parts are dropped and a
    // part that is no number counts as 0, which leaves 3 and 0.
    QTest::newRow("odd parts") << QByteArray("httpRetriesScheme=\";;3;x;\"") << QList<int>{3, 0};
    QTest::newRow("own scheme") << QByteArray("httpRetries=\"true\" httpRetriesScheme=\"2;8\"")
                                << QList<int>{2, 8};
}

void TestMonitorOptions::retryDelays()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QList<int>, delays);
    configure(attributes);
    Monitor::instance().loadOptions();
    QCOMPARE(Monitor::instance().httpRetryDelays(), delays);
}

void TestMonitorOptions::consoleLevel_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("level");
    // Levels run from 0 to 100. One outside falls back to the default of 10 and is not moved to
    // the nearest limit: 101 gives 10, not 100.
    QTest::newRow("101") << QVariant(101) << 10;
    QTest::newRow("-1") << QVariant(-1) << 10;
    QTest::newRow("0") << QVariant(0) << 0;
    QTest::newRow("100") << QVariant(100) << 100;
    // Text gives the default too, not the 0 of a failed number conversion, which would be a valid
    // level.
    QTest::newRow("text") << QVariant("loud") << 10;
}

void TestMonitorOptions::consoleLevel()
{
    QFETCH(QVariant, stored);
    QFETCH(int, level);
    configure("", {{"consoleMinimumLevel", stored}});
    Monitor::instance().loadOptions();
    QCOMPARE(Monitor::instance().consoleMinimumLevel(), level);
}

void TestMonitorOptions::switchesAndPermissions()
{
    // Switches are written both as "true" and as "1" here; either form turns one on.
    configure("pingTimeout=\"x\" dialogsButtonsStyle=\"1\" proxyType=\"1\" "
              "proxyURL=\"socks5://u:p@proxy:1080\" proxyBypass=\"true\" "
              "notificationsTrayMessages=\"false\" permissionGeolocationSwitched=\"true\" "
              "permissionAudioVideoOutputCaptureSwitched=\"1\" reportPrinter=\"Lab\"",
              {{"consoleDisplaysErrors", true},
               {"consoleDisplaysHTTP", true},
               {"startingWebDebuggingSwitched", true}});
    Monitor &monitor = Monitor::instance();
    monitor.loadOptions();
    QCOMPARE(monitor.pingTimeout(), 0); // not a number
    QCOMPARE(monitor.dialogsButtonsStyle(), 1);
    QCOMPARE(monitor.proxyType(), 1);
    QCOMPARE(monitor.proxyUrl().host(), QStringLiteral("proxy"));
    QVERIFY(monitor.stateFlags() & Monitor::proxyBypass);
    QVERIFY(!monitor.trayMessages());
    QVERIFY(monitor.permission(1));
    QVERIFY(monitor.permission(7));
    // Permissions without an attribute stay off beside the two switched on.
    QVERIFY(!monitor.permission(0));
    QVERIFY(!monitor.permission(4));
    QCOMPARE(monitor.reportPrinter(), QStringLiteral("Lab"));
    QVERIFY(monitor.optionFlags() & Monitor::consoleDisplaysErrors);
    QVERIFY(!(monitor.optionFlags() & Monitor::consoleDisplaysPLV));
    // consoleDisplaysErrors is on as well, but is not among the bits returned here.
    QCOMPARE(monitor.consoleFlags(),
             quint8(Monitor::consoleDisplaysHTTP | Monitor::startingWebDebuggingSwitched));
}

void TestMonitorOptions::pingTimeoutReachesTheConnections_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("seconds");
    QTest::newRow("set") << QByteArray("pingTimeout=\"30\"") << 30;
    QTest::newRow("off") << QByteArray("pingTimeout=\"0\"") << 0;
    // A missing attribute gives the default of 120, whereas one that cannot be read as a number
    // gives 0, the same as switching the timeout off.
    QTest::newRow("absent") << QByteArray() << 120;
    QTest::newRow("not a number") << QByteArray("pingTimeout=\"x\"") << 0;
}

// Every load, not only the first, reaches the socket connections.
void TestMonitorOptions::pingTimeoutReachesTheConnections()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, seconds);
    // A value that no row expects, so a load that passes nothing on cannot go unnoticed.
    PingManager::setPingTimeout(-7);
    configure(attributes);
    Monitor::instance().loadOptions();
    QCOMPARE(Monitor::instance().pingTimeout(), seconds);
    QCOMPARE(PingManager::pingTimeout(), seconds);
}

void TestMonitorOptions::genericFamilies()
{
    Monitor &monitor = Monitor::instance();
    // The monospace entry is a list, of which substitute() returns the first name. The serif
    // family applies without any override switch stored.
    configure("", {{"Fonts/overrideMonospaceFont", true},
                   {"Fonts/monospace", "Fira Mono,DejaVu Sans Mono"},
                   {"Fonts/serif", "My Serif"}});
    monitor.loadOptions();
    // The toolkit keeps substitutes in lower case.
    QCOMPARE(QFont::substitute(QStringLiteral("monospace")), QStringLiteral("fira mono"));
    QCOMPARE(QFont::substitute(QStringLiteral("serif")), QStringLiteral("my serif"));
    // No sans-serif family is stored, so the one found for Arial stands in.
    QCOMPARE(QFont::substitute(QStringLiteral("sans-serif")),
             monitor.resolvedFamily(QStringLiteral("arial")).toLower());

    configure("");
    monitor.loadOptions();
    QCOMPARE(QFont::substitute(QStringLiteral("monospace")),
             monitor.resolvedFamily(QStringLiteral("Courier New")).toLower());
    // Qt appends substitutes to those a family already has. A single entry shows that "My Serif"
    // was removed and not merely joined by the default.
    QCOMPARE(QFont::substitutes(QStringLiteral("serif")).size(), 1);
}

void TestMonitorOptions::applicationFont()
{
    Monitor &monitor = Monitor::instance();
    configure("");
    monitor.loadOptions();
    // Measured after a load without font settings, as the height to exceed with 17 points and to
    // return to at the end.
    const int systemHeight = WPushButton::getCommonMinimumHeight();
    QFont chosen(QStringLiteral("DejaVu Serif"), 17);
    configure("", {{"Fonts/overrideDefaultFont", true}, {"Fonts/default", chosen.toString()}});
    monitor.loadOptions();
    QVERIFY(monitor.stateFlags() & Monitor::overrideDefaultFont);
    QCOMPARE(QApplication::font().pointSize(), 17);
    // Buttons take the height of the new font.
    QVERIFY2(WPushButton::getCommonMinimumHeight() > systemHeight,
             qPrintable(QString::number(systemHeight)));

    // Switched on without a font: the application font stays, the switch goes.
    configure("", {{"Fonts/overrideDefaultFont", true}});
    monitor.loadOptions();
    QVERIFY(!(monitor.stateFlags() & Monitor::overrideDefaultFont));
    QCOMPARE(QApplication::font().pointSize(), 17);

    configure("");
    monitor.loadOptions();
    // Without the switch the load takes the 17 points back, for the application font and the
    // button height alike, so later tests start from the system font again.
    QCOMPARE(QApplication::font(), QApplication::font("QLineEdit"));
    QCOMPARE(WPushButton::getCommonMinimumHeight(), systemHeight);
}

void TestMonitorOptions::omnivueFontSignal()
{
    Monitor &monitor = Monitor::instance();
    // Loads once with the switch off before the spy exists, so that the next load is a real
    // change. Loading the same value again must stay silent.
    configure("");
    monitor.loadOptions();
    QSignalSpy updateFont(&monitor, &Monitor::updateFont);
    configure("", {{"Fonts/ignoreFontOV", true}});
    monitor.loadOptions();
    QCOMPARE(updateFont.size(), 1);
    monitor.loadOptions();
    QCOMPARE(updateFont.size(), 1);
}

void TestMonitorOptions::reportFontRepaired()
{
    // Not a font description that QFont can read. The load falls back to the default font and also
    // puts its text into the configuration in place of the bad value.
    configure("reportFont=\"Arial,bold,x\"");
    Monitor &monitor = Monitor::instance();
    monitor.loadOptions();
    QCOMPARE(monitor.reportFont(), QFont());
    QCOMPARE(ConfigurationManager::instance().monitorValue("reportFont", QString()).toString(),
             QFont().toString());
}

void TestMonitorOptions::debugAndAdminSignals()
{
    Monitor &monitor = Monitor::instance();
    // initAppliesOverrides() leaves both switched on. Starting from off, before the spies exist,
    // makes the counts exact: the repeated setDebug(true) sends nothing, while admin going on and
    // off sends two signals, the second carrying false.
    monitor.setDebug(false);
    monitor.setAdmin(false);
    QSignalSpy debugChanged(&monitor, &Monitor::debugChanged);
    QSignalSpy adminChanged(&monitor, &Monitor::adminChanged);
    monitor.setDebug(true);
    monitor.setDebug(true);
    monitor.setAdmin(true);
    monitor.setAdmin(false);
    QCOMPARE(debugChanged.size(), 1);
    QCOMPARE(adminChanged.size(), 2);
    QCOMPARE(adminChanged.at(1).at(0).toBool(), false);
}

// A full QApplication, because the tests read the application font and measure buttons.
MOX_ISOLATED_TEST_MAIN(TestMonitorOptions, QApplication)
#include "tst_monitoroptions.moc"

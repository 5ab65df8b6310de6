// The Monitor's side of shortcuts: the file named on the command line as the
// main configuration, the tray listing the stored shortcuts after the options
// are loaded, starts from the tray, the "@SRVNUM" placeholder, and a direct
// start in the automatic listening mode.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testfiles.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/shortcutview.h"
#include "exe-monitor/startupvalues.h"
#include "terminal/moxterminal.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QtTest>

namespace {

QStringList titles(const QMenu *menu)
{
    QStringList list;
    for (const QAction *action : menu->actions())
        list.append(action->text());
    return list;
}

} // namespace

class TestMonitorShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void alternativeFileIsTheMainFile();
    void trayListsStoredShortcuts();
    void trayStartsAClone();
    void trayStartsLeaveEarlierProgramsRunning();
    void windowStartsTheRowShown_data();
    void windowStartsTheRowShown();
    void placeholders();
    void directStartInAutoMode();

private:
    QTemporaryDir m_Dir;
    QList<MessageBoxManager::Request> m_Boxes;
};

void TestMonitorShortcuts::initTestCase()
{
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return QMessageBox::Ok;
    });
    const QString alternative = m_Dir.filePath("alt.xml");
    writeFile(alternative,
              "<kmv configVersion=\"2\"><Monitor pingTimeout=\"33\"/><Shortcuts>"
              "<Shortcut name=\"Term\" type=\"direct\"/><Shortcut name=\"Web\" type=\"http\"/>"
              "<Shortcut name=\"Run\" type=\"local\"/></Shortcuts></kmv>");
    StartupValues values;
    QCOMPARE(parseStartupArguments({"-c", alternative, "-p", QString::number(freeLoopbackPort())},
                                   values, {}),
             StartupParseResult::Parsed);
    Monitor::instance().init(values);
}

void TestMonitorShortcuts::cleanup()
{
    m_Boxes.clear();
}

void TestMonitorShortcuts::alternativeFileIsTheMainFile()
{
    // The file of the command line is config.xml for this run: it is read
    // and would be written, and nothing is attached besides it.
    ConfigurationManager &config = ConfigurationManager::instance();
    QCOMPARE(QFileInfo(config.fileName()).canonicalFilePath(),
             QFileInfo(m_Dir.filePath("alt.xml")).canonicalFilePath());
    QVERIFY(config.attachedFileNames().isEmpty());
    QCOMPARE(Monitor::instance().pingTimeout(), 33);
    QVERIFY(m_Boxes.isEmpty());
}

void TestMonitorShortcuts::trayListsStoredShortcuts()
{
    // Loaded by the start, before the tray exists.
    Monitor &monitor = Monitor::instance();
    QCOMPARE(monitor.shortcuts().rowCount(), 3);
    monitor.createTrayIcon();
    QTRY_COMPARE(titles(monitor.directSubMenu()), QStringList{"Term"});
    QCOMPARE(titles(monitor.httpSubMenu()), QStringList{"Web"});
    QCOMPARE(titles(monitor.localSubMenu()), QStringList{"Run"});

    // Loading the options again reloads the list.
    ConfigurationManager::instance().setValue("Run 2", "type", "local");
    monitor.loadOptions();
    QTRY_COMPARE(titles(monitor.localSubMenu()), (QStringList{"Run", "Run 2"}));
}

void TestMonitorShortcuts::trayStartsAClone()
{
    Monitor &monitor = Monitor::instance();
    QTRY_COMPARE(monitor.httpSubMenu()->actions().size(), 1);
    QAction *entry = monitor.httpSubMenu()->actions().first();
    Shortcut *listed = monitor.trayShortcut(entry);
    entry->trigger();
    // The HTTP shortcut has no URL: its warning, parented like every start
    // warning, and the listed object still in the list.
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("Some information needed are missing. Please check Web's settings."));
    QCOMPARE(m_Boxes.first().parent.data(), monitor.currentParentWidget());
    QVERIFY(monitor.shortcuts().shortcuts().contains(listed));

    // A reload leaves the menu's entries behind until it is refilled; they
    // start nothing meanwhile.
    monitor.shortcuts().reload();
    monitor.on_m_SystemTrayMenu_triggered(entry);
    QApplication::processEvents();
    QCOMPARE(m_Boxes.size(), 1);
    QApplication::restoreOverrideCursor();
}

// Each start from the tray has a process of its own: a second start of a
// local shortcut leaves the program of the first one running (the listed
// shortcut started itself would end it with its process).
void TestMonitorShortcuts::trayStartsLeaveEarlierProgramsRunning()
{
    Monitor &monitor = Monitor::instance();
    const QString pids = m_Dir.filePath("pids");
    ConfigurationManager &config = ConfigurationManager::instance();
    config.setValue("Run", "executable", "/bin/sh");
    config.setValue("Run", "parameters",
                    QStringLiteral("-c \"echo $$ >> '%1'; exec sleep 120\"").arg(pids));
    monitor.loadOptions();
    QAction *entry = nullptr;
    // The menu is refilled on a later turn of the event loop.
    QTRY_VERIFY((entry = [&]() -> QAction * {
        for (QAction *action : monitor.localSubMenu()->actions())
            if (action->text() == QLatin1String("Run") &&
                monitor.trayShortcut(action) == monitor.shortcuts().findByName("Run"))
                return action;
        return nullptr;
    }()));
    const auto started = [&pids] {
        QFile file(pids);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    entry->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    entry->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 2, 30000);
    const QStringList running = started();
    for (const QString &pid : running)
        QVERIFY2(QFileInfo::exists(QStringLiteral("/proc/") + pid), qPrintable(pid));
    QCOMPARE(QProcess::execute(QStringLiteral("kill"), QStringList{"-TERM"} + running), 0);
    // Each ended program is told of twice: its error and its end.
    QTRY_COMPARE_WITH_TIMEOUT(m_Boxes.size(), 4, 30000);
    config.setValue("Run", "executable", QString());
    config.setValue("Run", "parameters", QString());
    monitor.loadOptions();
    QApplication::restoreOverrideCursor();
}

void TestMonitorShortcuts::windowStartsTheRowShown_data()
{
    QTest::addColumn<bool>("startButton");
    QTest::newRow("Return on the row") << false;
    QTest::newRow("Start") << true;
}

// The window starts the shortcut of the row it shows, whatever order its
// list is sorted in.
void TestMonitorShortcuts::windowStartsTheRowShown()
{
    QFETCH(bool, startButton);
    Monitor &monitor = Monitor::instance();
    MOX window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView *view = static_cast<QTableView *>(window.m_ShortcutsTableView);
    view->sortByColumn(0, Qt::DescendingOrder);
    int row = -1;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        if (view->model()->index(r, 0).data().toString() == QLatin1String("Web"))
            row = r;
    }
    QVERIFY(row >= 0);
    QVERIFY(monitor.shortcuts().indexByName(QStringLiteral("Web")).row() != row);
    view->setFocus();
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    m_Boxes.clear();
    if (startButton)
        window.m_StartPushButton->click();
    else
        QTest::keyClick(view, Qt::Key_Return);
    // The HTTP shortcut without a URL says so: it was the one started.
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("Some information needed are missing. Please check Web's settings."));
    QApplication::restoreOverrideCursor();
}

void TestMonitorShortcuts::placeholders()
{
    Monitor &monitor = Monitor::instance();
    const int port = monitor.port();
    QVERIFY(port > 0);
    QCOMPARE(monitor.expandPlaceholders("srv@SRVNUM:@SRVNUM", -1, {}, {}, false),
             QStringLiteral("srv%1:%1").arg(port - 6400));
    QCOMPARE(monitor.expandPlaceholders("@SRVNUM", 6405, {}, {}, false), QStringLiteral("5"));
    QCOMPARE(ConfigurationHost::instance()->expandPlaceholders("@SRVNUM", 6410, {}, {}, false),
             QStringLiteral("10"));
}

void TestMonitorShortcuts::directStartInAutoMode()
{
    Monitor &monitor = Monitor::instance();
    QCOMPARE(monitor.listeningMode(), int(Monitor::AUTO));
    // Idle on every address: the return to the loopback address is pending.
    QVERIFY(monitor.startListening(monitor.port(), true, false));
    monitor.checkIdle();
    QVERIFY(monitor.listenTimerActive());
    QVERIFY(monitor.startListening(monitor.port(), false, false));
    QCOMPARE(monitor.server().serverAddress(), QHostAddress(QHostAddress::LocalHost));

    const QString program = m_Dir.filePath("trltty");
    writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MOXTerminal::setTerminalProgramPath(program);
    QTcpServer host;
    QVERIFY(host.listen(QHostAddress::LocalHost));

    // A TELNET session: the runtime on the host calls back over the network.
    DirectShortcut shortcut;
    shortcut.setName(QStringLiteral("Term"));
    shortcut.setPasswordRequired(false);
    shortcut.setUserName(QStringLiteral("ann"));
    shortcut.setProtocol(DirectShortcut::TELNET);
    shortcut.setHostName(QStringLiteral("127.0.0.1"));
    shortcut.setTerminalPortUsed(true);
    shortcut.setTerminalPort(host.serverPort());
    const int port = monitor.port();
    QVERIFY(shortcut.run());
    QApplication::restoreOverrideCursor();
    QCOMPARE(monitor.port(), port);
    QCOMPARE(monitor.server().serverAddress(), QHostAddress(QHostAddress::AnyIPv4));
    QVERIFY(!monitor.listenTimerActive());

    // The runner belongs to the Monitor and ends by itself.
    QPointer<MOXTerminal> runner = monitor.findChild<MOXTerminal *>();
    QVERIFY(runner);
    QVERIFY(host.waitForNewConnection(5000));
    QTRY_VERIFY(!runner);
    QVERIFY(m_Boxes.isEmpty());
}

MOX_ISOLATED_TEST_MAIN(TestMonitorShortcuts, QApplication)
#include "tst_monitorshortcuts.moc"

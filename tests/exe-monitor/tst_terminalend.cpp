// Running terminals keep the program: the idle end waits for them and the
// request to end asks first; once they are closed the idle end goes ahead.
// The terminal program is the stand-in; boxes are answered through the
// manager.
#include "../common/isolatedhome.h"
#include "applicationrow.h"
#include "config/directshortcut.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/terminalsmodel.h"
#include "terminal/moxterminal.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// Runs terminals as child processes and checks that they hold back both the idle end and the end
// on request. The terminals are listed in the shared Monitor, and each test starts one through
// startWaitingTerminal and sees it gone before it ends. Questions go to the answerer set in
// initTestCase, which records them in m_Boxes and returns m_Answer, so the tests count boxes and
// steer replies. The first test hands on an empty m_Boxes and the answer No, which the second
// needs. The second lets the monitor announce its end, so it stays last.
class TestTerminalEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowClosesAllTerminals();
    void terminalsHoldTheEnd();

private:
    // Starts a direct shortcut whose terminal program waits until ended.
    void startWaitingTerminal(QTcpServer &host, DirectShortcut &shortcut);

    MonitorConfigurationHost m_Host;
    QTemporaryDir m_Dir;
    QList<MessageBoxManager::Request> m_Boxes;
    QMessageBox::StandardButton m_Answer = QMessageBox::No;
};

void TestTerminalEnd::initTestCase()
{
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_Answer;
    });
}

void TestTerminalEnd::startWaitingTerminal(QTcpServer &host, DirectShortcut &shortcut)
{
    // Without a port the system picks a free one, read back below with serverPort(). The caller
    // owns the server, so it goes on listening after this helper returns.
    QVERIFY(host.listen(QHostAddress::LocalHost));
    const QString script = m_Dir.filePath(QStringLiteral("wait.txt"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("wait 100000\n");
    file.close();
    // Set before start(), since a child process gets its environment when it is launched.
    qputenv("TRLTTY_STANDIN_SCRIPT", QFile::encodeName(script));
    MOXTerminal::setTerminalProgramPath(QStringLiteral(MOX_TRLTTY_STANDIN));
    shortcut.setName(QStringLiteral("Term"));
    shortcut.setPasswordRequired(false);
    shortcut.setUserName(QStringLiteral("ann"));
    shortcut.setHostName(QStringLiteral("127.0.0.1"));
    shortcut.setTerminalPortUsed(true);
    shortcut.setTerminalPort(host.serverPort());
    QVERIFY(shortcut.start());
}

// The window's Close All asks first; No keeps the terminal, Yes ends it.
void TestTerminalEnd::windowClosesAllTerminals()
{
    QTcpServer host;
    DirectShortcut shortcut;
    startWaitingTerminal(host, shortcut);
    // A failed QVERIFY in the helper returns from the helper alone, so the test has to look for
    // the failure itself.
    if (QTest::currentTestFailed())
        return;
    TerminalsModel &terminals = Monitor::instance().terminals();
    QTRY_COMPARE(terminals.rowCount(), 1);
    // Turns null when the session is deleted, which the end of the test waits for.
    QPointer<MOXTerminal> runner = terminals.terminalAt(0);

    MOX window;
    // A click on a disabled button does nothing, so the button has to be enabled first.
    QTRY_VERIFY(window.m_TerminalsCloseAllPushButton->isEnabled());
    m_Answer = QMessageBox::No;
    window.m_TerminalsCloseAllPushButton->click();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.at(0).title, QStringLiteral("Ostrand Desktop Client - Close all terminals"));
    QCOMPARE(
        m_Boxes.at(0).text,
        QStringLiteral("The terminals are still running. Are you sure to close all terminals ?"));
    QCOMPARE(m_Boxes.at(0).icon, QMessageBox::Warning);
    QCOMPARE(m_Boxes.at(0).defaultButton, QMessageBox::No);
    QCOMPARE(terminals.rowCount(), 1);

    m_Answer = QMessageBox::Yes;
    window.m_TerminalsCloseAllPushButton->click();
    QCOMPARE(m_Boxes.size(), 2);
    // The row is gone when click() returns; the session itself is deleted later from the event
    // loop, hence the wait below.
    QCOMPARE(terminals.rowCount(), 0);
    QTRY_VERIFY(!runner);
    QVERIFY(!window.m_TerminalsCloseAllPushButton->isEnabled());
    m_Answer = QMessageBox::No;
    m_Boxes.clear();
}

void TestTerminalEnd::terminalsHoldTheEnd()
{
    Monitor &monitor = Monitor::instance();
    // Watches before the idle end is switched on, so that an early signal would be counted too.
    QSignalSpy aboutToQuit(&monitor, &Monitor::aboutToQuit);
    monitor.setEndWhenIdle(true);
    QTcpServer host;
    DirectShortcut shortcut;
    startWaitingTerminal(host, shortcut);
    if (QTest::currentTestFailed())
        return;
    TerminalsModel &terminals = monitor.terminals();
    QTRY_COMPARE(terminals.rowCount(), 1);
    QPointer<MOXTerminal> runner = terminals.terminalAt(0);
    QVERIFY(runner->processId() > 0);

    monitor.checkIdle();
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.at(0).text,
             QStringLiteral("There are still terminals running.\nAre you sure you want to exit ?"));
    // With an application listed beside the terminal, the question names both.
    monitor.addApplication(applicationRow(1));
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 2);
    QCOMPARE(m_Boxes.at(1).text, QStringLiteral("There are still applications and terminals "
                                                "running.\nAre you sure you want to exit ?"));
    monitor.removeConnection(1);
    // Once no idle timer is pending, the missing aboutToQuit means that the terminal held the end,
    // not that the timer had yet to fire.
    QTRY_VERIFY(!monitor.idleTimerActive());
    QVERIFY(aboutToQuit.isEmpty());
    QVERIFY(!monitor.isQuitting());

    // The terminal's own end closes its row, and the idle end follows.
    runner->process().kill();
    QTRY_VERIFY(!runner);
    QCOMPARE(terminals.rowCount(), 0);
    // The spy was empty before the kill, so this one signal comes from the terminal's end.
    QTRY_COMPARE(aboutToQuit.size(), 1);
}

MOX_ISOLATED_TEST_MAIN(TestTerminalEnd, QApplication)
#include "tst_terminalend.moc"

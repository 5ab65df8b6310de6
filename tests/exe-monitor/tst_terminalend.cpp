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
#include "exe-monitor/terminalsmodel.h"
#include "terminal/moxterminal.h"

#include <QApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

class TestTerminalEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void terminalsHoldTheEnd();

private:
    MonitorConfigurationHost m_Host;
    QTemporaryDir m_Dir;
    QList<MessageBoxManager::Request> m_Boxes;
};

void TestTerminalEnd::initTestCase()
{
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return QMessageBox::No;
    });
}

void TestTerminalEnd::terminalsHoldTheEnd()
{
    QTcpServer host;
    QVERIFY(host.listen(QHostAddress::LocalHost));
    const QString script = m_Dir.filePath(QStringLiteral("script.txt"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("wait 100000\n");
    file.close();
    qputenv("TRLTTY_STANDIN_SCRIPT", QFile::encodeName(script));
    MOXTerminal::setTerminalProgramPath(QStringLiteral(MOX_TRLTTY_STANDIN));

    Monitor &monitor = Monitor::instance();
    QSignalSpy aboutToQuit(&monitor, &Monitor::aboutToQuit);
    monitor.setEndWhenIdle(true);
    DirectShortcut shortcut;
    shortcut.setName(QStringLiteral("Term"));
    shortcut.setPasswordRequired(false);
    shortcut.setUserName(QStringLiteral("ann"));
    shortcut.setHostName(QStringLiteral("127.0.0.1"));
    shortcut.setTerminalPortUsed(true);
    shortcut.setTerminalPort(host.serverPort());
    QVERIFY(shortcut.start());
    TerminalsModel &terminals = monitor.terminals();
    QTRY_COMPARE(terminals.rowCount(), 1);
    QPointer<MOXTerminal> runner = terminals.terminalAt(0);
    QVERIFY(runner->processId() > 0);

    monitor.checkIdle();
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.at(0).text,
             QStringLiteral("There are still terminals running.\nAre you sure you want to exit ?"));
    monitor.addApplication(applicationRow(1));
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 2);
    QCOMPARE(m_Boxes.at(1).text, QStringLiteral("There are still applications and terminals "
                                                "running.\nAre you sure you want to exit ?"));
    monitor.removeConnection(1);
    QTRY_VERIFY(!monitor.idleTimerActive());
    QVERIFY(aboutToQuit.isEmpty());
    QVERIFY(!monitor.isQuitting());

    // The terminal's own end closes its row, and the idle end follows.
    runner->process().kill();
    QTRY_VERIFY(!runner);
    QCOMPARE(terminals.rowCount(), 0);
    QTRY_COMPARE(aboutToQuit.size(), 1);
}

MOX_ISOLATED_TEST_MAIN(TestTerminalEnd, QApplication)
#include "tst_terminalend.moc"

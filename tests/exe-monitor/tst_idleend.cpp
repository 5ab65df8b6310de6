// "Close" given: the program ends a second after its last application, but
// not while a modal window is open.
#include "../common/isolatedhome.h"
#include "applicationrow.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QDialog>
#include <QtTest>

// Adds rows to the shared Monitor and removes them again, then watches its idle timer and whether
// it quits. The order of the slots matters: the first one turns on setEndWhenIdle(), and the
// second relies on it without setting it again.
class TestIdleEnd : public QObject
{
    Q_OBJECT

private slots:
    void modalWindowKeepsTheProgram();
    void lastApplicationEndsTheProgram();
};

void TestIdleEnd::modalWindowKeepsTheProgram()
{
    Monitor &monitor = Monitor::instance();
    monitor.setEndWhenIdle(true);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget());
    monitor.addApplication(applicationRow(3));
    monitor.removeConnection(3);
    QVERIFY(monitor.idleTimerActive());
    QTRY_VERIFY(!monitor.idleTimerActive());
    // The timer has already run out here; the short wait gives a quit that was merely queued the
    // chance to show.
    QTest::qWait(20);
    QVERIFY(!monitor.isQuitting());
}

void TestIdleEnd::lastApplicationEndsTheProgram()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy aboutToQuit(&monitor, &Monitor::aboutToQuit);
    monitor.addApplication(applicationRow(4));
    monitor.addApplication(applicationRow(5));
    monitor.removeConnection(4);
    // Application 5 is still there, so removing 4 must not lead to an end.
    QTRY_VERIFY(!monitor.idleTimerActive());
    QVERIFY(!monitor.isQuitting());

    QElapsedTimer clock;
    clock.start();
    monitor.removeConnection(5);
    QTRY_COMPARE(aboutToQuit.size(), 1);
    // The bound lies below a full second, so a timer that fires slightly early still passes.
    QVERIFY(clock.elapsed() >= 900);
    QVERIFY(monitor.isQuitting());
}

MOX_ISOLATED_TEST_MAIN(TestIdleEnd, QApplication)

#include "tst_idleend.moc"

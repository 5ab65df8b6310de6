// What the Monitor learns from a runtime connection accepted by its own
// listener: a rendered user interface lists the application, the
// application's end removes its row (and arms the idle check) and restores
// the busy cursor of its start, the question about a runtime that does not
// answer its close gets the Monitor's current parent window, and a request to
// end while an application runs asks first, then tells the runtime to close
// before the program goes.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "applicationrow.h"
#include "connection/connection.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "runtimepeer.h"
#include "view/core/node.h"
#include "view/core/view.h"

#include <QApplication>
#include <QPointer>
#include <QTimerEvent>
#include <QWidget>
#include <QtTest>

class TestConnectionEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void stopRemovesTheApplication_data();
    void stopRemovesTheApplication();
    void unansweredCloseAsksOverTheMonitorWindow();
    void renderedApplicationIsListed();
    // Last: the Monitor ends.
    void endAsksThenClosesTheApplication();

private:
    // A runtime stand-in connected through the Monitor's listener, with the
    // row its user interface would add.
    CFEAui *adoptConnection();

    MonitorConnectionHost m_Host;
    QList<MessageBoxManager::Request> m_Boxes;
};

void TestConnectionEnd::initTestCase()
{
    CFEAui::install();
    // A port that was free a moment ago; a taken one moves on to the next.
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(Monitor::instance().startListening(port, false, false));
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return QMessageBox::Yes;
    });
}

void TestConnectionEnd::cleanup()
{
    m_Boxes.clear();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

CFEAui *TestConnectionEnd::adoptConnection()
{
    if (CFEAui::frontEnds().size() != 1)
        return nullptr;
    CFEAui *fe = CFEAui::frontEnds().first();
    Monitor::instance().addApplication(applicationRow(fe->connection()->number()));
    return fe;
}

void TestConnectionEnd::stopRemovesTheApplication_data()
{
    QTest::addColumn<bool>("transportCloses");
    QTest::newRow("meta Stop") << false;
    QTest::newRow("runtime goes away") << true;
}

void TestConnectionEnd::stopRemovesTheApplication()
{
    QFETCH(bool, transportCloses);
    Monitor &monitor = Monitor::instance();
    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer peer(options);
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(30000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    const QPointer<CFEAui> fe = adoptConnection();
    const int number = fe->connection()->number();
    QCOMPARE(monitor.connections().rowCount(), 1);
    // The shortcut's start set the busy cursor.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);

    QSignalSpy removed(&monitor, &Monitor::connectionRemoved);
    if (transportCloses)
        peer.close();
    else
        peer.send("meta Stop\n");
    QVERIFY(removed.wait(10000));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().first().toInt(), number);
    QCOMPARE(monitor.connections().rowCount(), 0);
    QVERIFY(monitor.idleTimerActive());
    QVERIFY(!QGuiApplication::overrideCursor());
    QTRY_VERIFY(fe.isNull());
    QCOMPARE(removed.size(), 1);
}

void TestConnectionEnd::unansweredCloseAsksOverTheMonitorWindow()
{
    Monitor &monitor = Monitor::instance();
    QWidget window;
    monitor.registerWindow(&window);
    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer peer(options);
    peer.setScript(
        parseRuntimeScript("om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}\n"));
    peer.start();
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    const QPointer<CFEAui> fe = CFEAui::frontEnds().first();
    const int number = fe->connection()->number();
    // The rendered user interface adds the application's row.
    QTRY_VERIFY(fe->view() && fe->view()->userInterfaceNode());
    QTRY_COMPARE(monitor.connections().rowCount(), 1);
    QSignalSpy removed(&monitor, &Monitor::connectionRemoved);

    fe->tryTerminate();
    QVERIFY(fe->terminationTimerId() != 0);
    // The runtime keeps silent: the termination time runs out.
    QTimerEvent timeout(fe->terminationTimerId());
    QCoreApplication::sendEvent(fe.data(), &timeout);
    QTRY_COMPARE(m_Boxes.size(), 1);
    QVERIFY(
        m_Boxes.first().text.startsWith(QLatin1String("The Runtime system is not responding...")));
    QCOMPARE(m_Boxes.first().parent.data(), &window);
    QCOMPARE(m_Boxes.first().parent.data(), monitor.currentParentWidget());
    // Yes ends the application, which leaves the Monitor.
    QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 10000);
    QCOMPARE(removed.first().first().toInt(), number);
    QCOMPARE(monitor.connections().rowCount(), 0);
    QTRY_VERIFY(fe.isNull());
    monitor.unregisterWindow(&window);
}

void TestConnectionEnd::renderedApplicationIsListed()
{
    Monitor &monitor = Monitor::instance();
    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer peer(options);
    peer.setScript(
        parseRuntimeScript("om 1 {{an 0 UserInterface 0 {{name \"orders\"}{text \"Order entry\"}"
                           "{runtimeStatus \"interactive\"}} {}}}\n"));
    peer.start();
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    const int number = CFEAui::frontEnds().first()->connection()->number();
    QTRY_COMPARE(monitor.connections().rowCount(), 1);
    const ConnectionsModel::Row row = monitor.connections().m_Rows.first();
    QCOMPARE(row.id, number);
    // Listed under its name, then titled by its text.
    QCOMPARE(row.name, QStringLiteral("Order entry"));
    QCOMPARE(row.type, QStringLiteral("direct"));
    QCOMPARE(row.rendering, QStringLiteral("native"));
    QCOMPARE(row.wpkVersion, QStringLiteral("-"));
    QCOMPARE(row.wpkTheme, QStringLiteral("-"));
    QVERIFY(row.date.isValid());

    QSignalSpy removed(&monitor, &Monitor::connectionRemoved);
    peer.send("meta Stop\n");
    QVERIFY(removed.wait(10000));
    QCOMPARE(removed.first().first().toInt(), number);
    QCOMPARE(monitor.connections().rowCount(), 0);
}

void TestConnectionEnd::endAsksThenClosesTheApplication()
{
    Monitor &monitor = Monitor::instance();
    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{name \"orders\"}{runtimeStatus \"interactive\"}} "
        "{{Window 1 {{name \"main\"}} {}}}}}\n"));
    QSignalSpy aboutToQuit(&monitor, &Monitor::aboutToQuit);
    // The runtime obeys its close order at once; the program must still run
    // when the order arrives.
    int quitWhenClosed = -1;
    connect(&peer, &RuntimePeer::messageReceived, this, [&](int type, const QByteArray &data) {
        if (type == 4 && data.isEmpty() && quitWhenClosed == -1) {
            quitWhenClosed = int(aboutToQuit.size());
            peer.close();
        }
    });
    peer.start();
    // The row comes from the rendered user interface.
    QTRY_COMPARE(monitor.connections().rowCount(), 1);

    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("There are still applications running.\nAre you sure you want to "
                            "exit ?"));
    QCOMPARE(m_Boxes.first().buttons, QMessageBox::Yes | QMessageBox::No);
    QTRY_COMPARE_WITH_TIMEOUT(quitWhenClosed, 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(aboutToQuit.size(), 1, 10000);
    QCOMPARE(monitor.connections().rowCount(), 0);
}

MOX_ISOLATED_TEST_MAIN(TestConnectionEnd, QApplication)

#include "tst_connectionend.moc"

// The connections page of the connection-manager window with runtime
// stand-ins connected through the Monitor's listener: Switch brings an
// application's window to the front, Close asks once and sends every
// selected application the close order, Close All sends it to all of them,
// and the rows go as the applications end.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "connection/connection.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "runtimepeer.h"
#include "view/core/node.h"
#include "view/core/view.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

class TestMonitorConnections : public QObject
{
    Q_OBJECT

    MonitorConnectionHost m_ConnectionHost;
    MonitorConfigurationHost m_ConfigurationHost;
    QList<MessageBoxManager::Request> m_Boxes;
    std::vector<std::unique_ptr<RuntimePeer>> m_Peers;
    int m_Closes = 0;

    // A runtime stand-in whose application shows a window; it ends when it
    // is told to close.
    void connectApplication(const QByteArray &name)
    {
        RuntimePeer::Options options;
        options.port = quint16(Monitor::instance().port());
        options.frontEndId = frontEndId();
        auto peer = std::make_unique<RuntimePeer>(options);
        peer->setScript(parseRuntimeScript(
            "om 1 {{an 0 UserInterface 0 {{name \"" + name + "\"}{text \"" + name +
            "\"}{runtimeStatus \"interactive\"}} {{Window 1 {{name \"main\"}} {}}}}}\n"));
        RuntimePeer *raw = peer.get();
        connect(raw, &RuntimePeer::messageReceived, this,
                [this, raw](int type, const QByteArray &) {
                    if (type == 4) {
                        ++m_Closes;
                        raw->close();
                    }
                });
        peer->start();
        m_Peers.push_back(std::move(peer));
    }

    void selectAll(QTableView *view) { view->selectAll(); }

private slots:
    void initTestCase();
    void cleanup();
    void closeAsksOnceAndClosesEach();
    void closeAllClosesEvery();
    void switchRaisesTheApplication_data();
    void switchRaisesTheApplication();
};

void TestMonitorConnections::initTestCase()
{
    CFEAui::install();
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(Monitor::instance().startListening(port, false, false));
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &request) {
        m_Boxes.append(request);
        return QMessageBox::Yes;
    });
}

void TestMonitorConnections::cleanup()
{
    m_Boxes.clear();
    m_Closes = 0;
    for (auto &peer : m_Peers)
        peer->close();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    QTRY_COMPARE(Monitor::instance().connections().rowCount(), 0);
    m_Peers.clear();
    for (QWidget *window : Monitor::instance().windows())
        delete window;
}

void TestMonitorConnections::closeAsksOnceAndClosesEach()
{
    auto *window = new MOX;
    connectApplication("orders");
    connectApplication("stock");
    QTableView *view = window->m_ConnectionsTableView;
    QTRY_COMPARE(view->model()->rowCount(), 2);
    QVERIFY(window->m_ConnectionsCloseAllPushButton->isEnabled());
    QVERIFY(!window->m_ConnectionsClosePushButton->isEnabled());
    selectAll(view);
    QVERIFY(window->m_ConnectionsClosePushButton->isEnabled());
    window->m_ConnectionsClosePushButton->click();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Close connection"));
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("The application is still running. Are you sure to close this "
                            "application ?"));
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(m_Boxes.first().defaultButton, QMessageBox::No);
    QTRY_COMPARE_WITH_TIMEOUT(m_Closes, 2, 10000);
    // The rows go as the applications end, and the buttons follow.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 0, 10000);
    QVERIFY(!window->m_ConnectionsCloseAllPushButton->isEnabled());
    QVERIFY(!window->m_ConnectionsSwitchPushButton->isEnabled());
}

void TestMonitorConnections::closeAllClosesEvery()
{
    auto *window = new MOX;
    connectApplication("orders");
    connectApplication("stock");
    connectApplication("billing");
    QTRY_COMPARE(window->m_ConnectionsTableView->model()->rowCount(), 3);
    window->m_ConnectionsCloseAllPushButton->click();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title,
             QStringLiteral("Ostrand Desktop Client - Close all connections"));
    QTRY_COMPARE_WITH_TIMEOUT(m_Closes, 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(window->m_ConnectionsTableView->model()->rowCount(), 0, 10000);
}

void TestMonitorConnections::switchRaisesTheApplication_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Switch") << false;
    QTest::newRow("a double click on the row") << true;
}

void TestMonitorConnections::switchRaisesTheApplication()
{
    QFETCH(bool, doubleClick);
    auto *window = new MOX;
    window->show();
    connectApplication("orders");
    QTableView *view = window->m_ConnectionsTableView;
    QTRY_COMPARE(view->model()->rowCount(), 1);
    CFEAui *frontEnd = CFEAui::frontEnds().first();
    QTRY_VERIFY(frontEnd->view() && frontEnd->view()->userInterfaceNode());
    window->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == window);
    if (doubleClick) {
        window->m_ConnectionsPushButton->click();
        QWidget *rows = view->viewport();
        QTRY_VERIFY(rows->rect().contains(view->visualRect(view->model()->index(0, 0))));
        const QRect cell = view->visualRect(view->model()->index(0, 0));
        QSignalSpy doubleClicked(view, &QAbstractItemView::doubleClicked);
        // The first click of the pair, then the second as a double click.
        QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(rows, Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(doubleClicked.size(), 1);
    } else {
        selectAll(view);
        window->m_ConnectionsSwitchPushButton->click();
    }
    QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow() != window);
    QVERIFY(m_Boxes.isEmpty());
}

MOX_ISOLATED_TEST_MAIN(TestMonitorConnections, QApplication)
#include "tst_monitorconnections.moc"

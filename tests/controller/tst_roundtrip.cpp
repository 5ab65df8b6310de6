// The first full round trip with the runtime stand-in over real TCP: orders
// applied to the View, events queued and sent as "event _om" orders, the
// token given back by the answer, the ping of a quiet connection, the close,
// the termination question and the teardown. Also the ping manager alone.
#include "../common/isolatedhome.h"
#include "appfixture.h"
#include "connection/cbeauiplugin.h"
#include "connection/cbeplugin.h"
#include "connection/cbesocket.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/frontendid.h"
#include "controller/pingmanager.h"
#include "runtimepeer.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QTimerEvent>
#include <QtTest>

namespace {

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// Records what a ping manager writes.
class Writer : public ConnectionBackEndThreadPrivate
{
public:
    Writer()
        : ConnectionBackEndThreadPrivate(nullptr)
    {}
    void start() override {}
    void writeToPeer(const QByteArray &bytes, int msgType) override
    {
        written.append(bytes);
        types.append(msgType);
    }
    void helloMessageParsed() override {}

    QList<QByteArray> written;
    QList<int> types;
};

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void pingManager_data();
    void pingManager();
};

void TestRoundTrip::initTestCase()
{
    CFEAui::install();
}

void TestRoundTrip::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
}

void TestRoundTrip::roundTrip_data()
{
    QTest::addColumn<bool>("encapsulation");
    QTest::addColumn<bool>("compression");
    QTest::newRow("framed and compressed") << true << true;
    QTest::newRow("framed") << true << false;
    QTest::newRow("lines") << false << false;
}

void TestRoundTrip::roundTrip()
{
    QFETCH(bool, encapsulation);
    QFETCH(bool, compression);
    RecordingHost host;
    BoxAnswers boxes(QMessageBox::Yes);
    Listener listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    host.port = listener.serverPort();
    // A quiet second after the last runtime data brings a ping.
    PingManager::setPingTimeout(encapsulation ? 1 : 0);

    RuntimePeer::Options options;
    options.port = listener.serverPort();
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("roundtrip-1");
    options.encapsulation = encapsulation;
    options.compression = compression;
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"3\"}} "
        "{{Window 1 {} {{Form 2 {} {{FormField 3 {{value \"a\"}} {{Edit 4 {} {}}}} "
        "{Action 7 {{name \"accept\"}} {}}}}}}}}}\n"
        "wait\n"
        "om 2 {{un 3 {{value \"x\"}}}{un 0 {{runtimeStatus \"interactive\"}}}}\n"
        "wait\n"
        "om 3 {{un 0 {{runtimeStatus \"interactive\"}}}}\n"));
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();

    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    const QPointer<CFEAui> fe = CFEAui::frontEnds().first();
    QTRY_VERIFY(fe->view() && fe->view()->nodeById(7));
    const QPointer<View> view = fe->view();
    ControllerUI *queue = view->controllerUI();
    QTRY_VERIFY(fe->auiConnection()->canSend());

    // Events of one pass of the event loop go out as one order, numbered 0.
    const auto events = [&peer] {
        QList<QByteArray> texts;
        for (const RuntimePeer::Message &m : peer.received())
            if (m.data.startsWith("event"))
                texts.append(m.data);
        return texts;
    };
    // The field commits what its widget shows: the user typed the value.
    if (auto *edit = qobject_cast<QLineEdit *>(view->nodeById(3)->widget())) {
        edit->setText(QStringLiteral("x \"y\""));
        edit->setCursorPosition(0);
    }
    queue->addConfigureEvent(view->nodeById(3), aui::attr::value, QStringLiteral("x \"y\""));
    queue->addActionEvent(view->nodeById(7));
    QTRY_COMPARE(events().size(), 1);
    QCOMPARE(events().at(0), QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"3\"}"
                                        "{ value \"x \\\"y\\\"\"}}}{ActionEvent 0{{idRef "
                                        "\"7\"}}}}\n"));
    // The answer gives the token back and the runtime's value lands.
    QTRY_COMPARE(view->nodeById(3)->getValue(), QStringLiteral("x"));
    QTRY_VERIFY(fe->auiConnection()->canSend());

    // A key typed while the order is in flight waits; a key event goes alone.
    queue->addKeyEvent(QStringLiteral("F5-CONTROL-"), 3);
    QTRY_COMPARE(events().size(), 2);
    QCOMPARE(events().at(1),
             QByteArray("event _om 1{}{{KeyEvent 0{{keyName \"F5-CONTROL-\"}{idRef \"3\"}}}}\n"));
    QTRY_VERIFY(fe->auiConnection()->canSend());

    if (encapsulation) {
        // The quiet connection gets a bare frame of type 2.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(peer.received().cbegin(), peer.received().cend(),
                        [](const RuntimePeer::Message &m) { return m.type == 2; }),
            5000);
        for (const RuntimePeer::Message &m : peer.received())
            if (m.type == 2)
                QVERIFY(m.data.isEmpty());
    }

    // The user closes: "close" goes out, the runtime stays silent, the
    // question comes and Yes ends the application.
    QVERIFY(view->userInterfaceNode()->widget());
    fe->tryTerminate();
    QTRY_VERIFY(std::any_of(
        peer.received().cbegin(), peer.received().cend(),
        [](const RuntimePeer::Message &m) { return m.type == 4 || m.data == "close\n"; }));
    QVERIFY(fe->terminationTimerId() != 0);
    QTimerEvent timeout(fe->terminationTimerId());
    QCoreApplication::sendEvent(fe.data(), &timeout);
    QTRY_COMPARE(boxes.requests.size(), 1);
    QVERIFY(boxes.requests.first().text.startsWith(
        QLatin1String("The Runtime system is not responding...")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QTRY_VERIFY(view.isNull());
    QTRY_VERIFY(fe.isNull());
    QVERIFY2(peer.errorText().isEmpty(), qPrintable(peer.errorText()));
    PingManager::setPingTimeout(120);
}

void TestRoundTrip::pingManager_data()
{
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QString>("restartText");
    QTest::addColumn<QByteArray>("ping");
    QTest::newRow("socket, 30 s") << 30 << false << true
                                  << "PingManager: Restart Ping, timeout=30000"
                                  << QByteArray(8, '\0') + QByteArray(1, '\2');
    // A frame would corrupt a line-mode stream: nothing is written.
    QTest::newRow("socket, not framed")
        << 30 << false << false << "PingManager: Restart Ping, timeout=30000" << QByteArray();
    QTest::newRow("http, 25 s") << 25 << true << false << "PingManager: Restart Ping, timeout=25000"
                                << QByteArray("ping\n");
    QTest::newRow("off") << 0 << false << true << "PingManager: timeout is 0, disable ping!"
                         << QByteArray();
}

void TestRoundTrip::pingManager()
{
    QFETCH(int, timeout);
    QFETCH(bool, http);
    QFETCH(bool, framed);
    QFETCH(QString, restartText);
    QFETCH(QByteArray, ping);
    Writer writer;
    if (framed)
        writer.setPlugin(new CBEAUIPlugin(&writer, false));
    auto *manager = new PingManager(&writer, http);
    PingManager::setPingTimeout(http ? 99 : timeout);
    manager->setHttpPeriod(timeout);
    QSignalSpy log(manager, &PingManager::logComment);
    manager->restartPing();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().at(0).toString(), restartText);
    QCOMPARE(log.first().at(1).toBool(), false);
    if (timeout == 0) {
        QCOMPARE(manager->timerId(), 0);
        PingManager::setPingTimeout(120);
        return;
    }
    QVERIFY(manager->timerId() != 0);
    // The period ends without data: one ping, and counting starts again.
    QTimerEvent event(manager->timerId());
    QCoreApplication::sendEvent(manager, &event);
    QCOMPARE(log.at(1).at(0).toString(),
             QStringLiteral("PingManager: timed out, send ping and restart !"));
    QCOMPARE(log.at(1).at(1).toBool(), true);
    if (ping.isEmpty()) {
        QVERIFY(writer.written.isEmpty());
        QCOMPARE(log.at(2).at(0).toString(),
                 QStringLiteral("PingManager: connection is not framed, no ping sent"));
        log.removeAt(2);
    } else {
        QCOMPARE(writer.written, QList<QByteArray>{ping});
        QCOMPARE(writer.types, QList<int>{int(CBEPlugin::Ping)});
    }
    QCOMPARE(log.at(2).at(0).toString(), restartText);
    QVERIFY(manager->timerId() != 0);
    PingManager::setPingTimeout(120);
}

MOX_ISOLATED_TEST_MAIN(TestRoundTrip, QApplication)
#include "tst_roundtrip.moc"

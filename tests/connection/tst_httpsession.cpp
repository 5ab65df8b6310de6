// The repository's demo played through the application-server stand-in with
// the real front end: the runtime receives the same messages as over TCP.
#include "../common/isolatedhome.h"
#include "../controller/sessionfixture.h"
#include "../view/readyforkeys.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "connection/cbehttpv2.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "view/core/view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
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

QByteArray demoScript()
{
    QFile file(QStringLiteral(MOX_DEMO_SCRIPT));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The client answers an application server without framing: each order
// must then be one line, so the file's continued lines are joined.
QList<RuntimeStep> oneLineOrders()
{
    QList<RuntimeStep> steps = parseRuntimeScript(demoScript());
    for (RuntimeStep &step : steps)
        step.message.replace("\\\n", "");
    return steps;
}

// The widget of the node, or the first of its kind inside it.
template<class T>
T *widgetOf(View *view, int id)
{
    const NodePointer node = view ? view->nodeById(id) : NodePointer();
    QWidget *widget = node ? node->widget() : nullptr;
    if (auto *found = qobject_cast<T *>(widget))
        return found;
    return widget ? widget->findChild<T *>() : nullptr;
}

} // namespace

class tst_HttpSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void demoLeavesTheSameRecordAsOverTcp();

private:
    // Types a name and a postcode, saves and quits; the runtime's record.
    void play(const std::function<RuntimePeer *()> &runtime, QByteArray *record);
};

void tst_HttpSession::initTestCase()
{
    CFEAui::install();
    QVERIFY(!demoScript().isEmpty());
}

void tst_HttpSession::play(const std::function<RuntimePeer *()> &runtime, QByteArray *record)
{
    QTRY_COMPARE_WITH_TIMEOUT(CFEAui::frontEnds().size(), 1, 10000);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(15) && view->nodeById(15)->widget());
    auto *name = widgetOf<QLineEdit>(view, 8);
    auto *postcode = widgetOf<QLineEdit>(view, 11);
    auto *save = widgetOf<QPushButton>(view, 14);
    QVERIFY(name && postcode && save);
    RuntimePeer *peer = runtime();
    QTRY_VERIFY(name->isVisible());
    QApplication::setActiveWindow(name->window());
    QTRY_VERIFY(name->hasFocus());
    QVERIFY(viewReadyForKeys(view));
    QTest::keyClicks(name, QStringLiteral("ada"));
    QTest::keyClick(name, Qt::Key_Tab);
    QTRY_COMPARE(peer->received().size(), 2);
    QTRY_VERIFY(postcode->hasFocus());
    QVERIFY(viewReadyForKeys(view));
    QTest::keyClicks(postcode, QStringLiteral("12345"));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(peer->received().size(), 3);
    QTRY_COMPARE(view->nodeById(13)->getText(), QStringLiteral("Customer saved."));
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Escape);
    QTRY_COMPARE(peer->received().size(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(peer->state() == RuntimePeer::State::Finished, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    *record = peer->record();
}

void tst_HttpSession::demoLeavesTheSameRecordAsOverTcp()
{
    IsolatedHome home;
    RecordingHost host;
    QByteArray overTcp;
    {
        Listener listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        RuntimePeer::Options options;
        options.port = listener.serverPort();
        options.frontEndId = frontEndId();
        options.encapsulation = false;
        RuntimePeer peer(options);
        peer.setScript(oneLineOrders());
        peer.start();
        play([&peer] { return &peer; }, &overTcp);
        if (QTest::currentTestFailed())
            return;
    }
    QByteArray overHttp;
    {
        AppServer server;
        server.options().runtime.frontEndId = frontEndId();
        server.options().script = oneLineOrders();
        QVERIFY(server.listen());
        HTTPShortcut shortcut;
        shortcut.setUrl(
            QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/customer").arg(server.port())));
        QVERIFY(shortcut.start());
        play([&server] { return server.runtimes().last(); }, &overHttp);
        if (QTest::currentTestFailed())
            return;
        // The session ended with the runtime: the server said so.
        QCOMPARE(server.requests().first().path(), QByteArray("/srv/ua/r/customer"));
    }
    QVERIFY(overTcp.contains("ActionEvent"));
    // The handshake answers differ only in the road's own client details
    // (address, application id, connection mode).
    QList<QByteArray> http = overHttp.split('\n');
    QList<QByteArray> tcp = overTcp.split('\n');
    QVERIFY(http.size() > 1 && tcp.size() > 1);
    const QByteArray handshake = http.takeFirst();
    const QByteArray tcpHandshake = tcp.takeFirst();
    QCOMPARE(handshake.left(handshake.indexOf("{clientInfo")),
             tcpHandshake.left(tcpHandshake.indexOf("{clientInfo")));
    QVERIFY(handshake.contains("cx-mode   =hvn"));
    QCOMPARE(http, tcp);
}

MOX_TEST_MAIN(tst_HttpSession)
#include "tst_httpsession.moc"

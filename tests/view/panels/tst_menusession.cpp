// Menus against the runtime stand-in over loopback: a message window
// answered through the message-box seam sends its choice, and a message
// window whose menu the runtime removes sends nothing.
#include "../../common/isolatedhome.h"
#include "../../controller/sessionfixture.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "exe-monitor/messageboxmanager.h"
#include "runtimepeer.h"
#include "view/view.h"

#include <QApplication>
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

const QByteArray messageWindow =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 "
    "{{name \"w\"}} {{Menu 2 {{style \"winmsg\"}{active \"1\"}{text \"Quit\"}"
    "{comment \"Really?\"}{image \"question\"}} {{MenuAction 3 {{name \"yes\"}{active \"1\"}} {}}"
    "{MenuAction 4 {{name \"no\"}{active \"1\"}} {}}}}}}}}}\n";

} // namespace

class TestMenuSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void messageWindowSendsTheChoice();
    void messageWindowOfARemovedMenuSendsNothing();

private:
    View *start(RuntimePeer &peer, const QByteArray &tree);
    void stop(RuntimePeer &peer);

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
};

void TestMenuSession::initTestCase()
{
    CFEAui::install();
}

void TestMenuSession::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

void TestMenuSession::cleanup()
{
    MessageBoxManager::instance()->setAnswerer({});
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

View *TestMenuSession::start(RuntimePeer &peer, const QByteArray &tree)
{
    peer.setScript(parseRuntimeScript(tree));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    if (!handshake.wait(5000))
        return nullptr;
    if (!QTest::qWaitFor([] { return CFEAui::frontEnds().size() == 1; }, 5000))
        return nullptr;
    return CFEAui::frontEnds().first()->view();
}

void TestMenuSession::stop(RuntimePeer &peer)
{
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

RuntimePeer::Options options(quint16 port)
{
    RuntimePeer::Options options;
    options.port = port;
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("menus-1");
    return options;
}

void TestMenuSession::messageWindowSendsTheChoice()
{
    QList<MessageBoxManager::Request> asked;
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &request) {
        asked << request;
        return QMessageBox::No;
    });
    RuntimePeer peer(options(m_listener->serverPort()));
    const qsizetype before = peer.received().size();
    QPointer<View> view = start(peer, messageWindow);
    QVERIFY(view);
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Quit"));
    QCOMPARE(asked.first().text, QStringLiteral("Really?"));
    QCOMPARE(asked.first().icon, QMessageBox::Question);
    QCOMPARE(asked.first().buttons, QMessageBox::Yes | QMessageBox::No);
    // The handshake answer comes first; the choice is the next message.
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().last().data,
             QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"4\"}}}}\n"));
    stop(peer);
}

void TestMenuSession::messageWindowOfARemovedMenuSendsNothing()
{
    RuntimePeer *running = nullptr;
    bool removed = false;
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &) {
        // The runtime takes the menu away while the box waits.
        running->send("om 2 {{rn 2}}\n");
        removed = QTest::qWaitFor(
            [] {
                const QList<CFEAui *> ends = CFEAui::frontEnds();
                return !ends.isEmpty() && ends.first()->view() &&
                       !ends.first()->view()->nodeById(2);
            },
            5000);
        return QMessageBox::Yes;
    });
    RuntimePeer peer(options(m_listener->serverPort()));
    running = &peer;
    QPointer<View> view = start(peer, messageWindow);
    QVERIFY(view);
    QTRY_VERIFY(removed);
    const qsizetype after = peer.received().size();
    // The window's next message shows that no choice went before it.
    peer.send("om 3 {{un 1 {{name \"w2\"}}}}\n");
    QTRY_COMPARE(view->nodeById(1)->getName(), QStringLiteral("w2"));
    QCOMPARE(peer.received().size(), after);
    stop(peer);
}

MOX_ISOLATED_TEST_MAIN(TestMenuSession, QApplication)
#include "tst_menusession.moc"

// Menus against the runtime stand-in over loopback: a message window
// answered through the message-box seam sends its choice, and a message
// window whose menu the runtime removes sends nothing.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "exe-monitor/messageboxmanager.h"
#include "view/view.h"

#include <QApplication>
#include <QtTest>

namespace {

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
    StandInSession m_session;
};

void TestMenuSession::initTestCase()
{
    CFEAui::install();
}

void TestMenuSession::init()
{
    QVERIFY(m_session.listen());
}

void TestMenuSession::cleanup()
{
    MessageBoxManager::instance()->setAnswerer({});
    QVERIFY(m_session.close());
}

void TestMenuSession::messageWindowSendsTheChoice()
{
    QList<MessageBoxManager::Request> asked;
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &request) {
        asked << request;
        return QMessageBox::No;
    });
    RuntimePeer peer(m_session.options(QStringLiteral("menus-1")));
    const qsizetype before = peer.received().size();
    QPointer<View> view = StandInSession::start(peer, messageWindow);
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
    QVERIFY(StandInSession::stop(peer));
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
    RuntimePeer peer(m_session.options(QStringLiteral("menus-1")));
    running = &peer;
    QPointer<View> view = StandInSession::start(peer, messageWindow);
    QVERIFY(view);
    QTRY_VERIFY(removed);
    const qsizetype after = peer.received().size();
    // The window's next message shows that no choice went before it.
    peer.send("om 3 {{un 1 {{name \"w2\"}}}}\n");
    QTRY_COMPARE(view->nodeById(1)->getName(), QStringLiteral("w2"));
    QCOMPARE(peer.received().size(), after);
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestMenuSession, QApplication)
#include "tst_menusession.moc"

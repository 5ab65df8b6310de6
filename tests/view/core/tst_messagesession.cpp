// The runtime's messages against the runtime stand-in over loopback: a
// message of a window that is not the current one shows in the status bar
// of its own window and leaves the current window's bar alone.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"

#include <QApplication>
#include <QtTest>

namespace {

// Two windows, the second one current.
const QByteArray twoWindows =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"2\"}} {"
    "{Window 1 {{name \"w1\"}} {{Form 11 {} {{Grid 12 {} {{Label 13 {{text \"one\"}} {}}}}}}}}"
    "{Window 2 {{name \"w2\"}} {{Form 21 {} {{Grid 22 {} {{Label 23 {{text \"two\"}} {}}}}}}}}"
    "}}}\n";

StatusBar *barOf(View *view, int window)
{
    auto *node = view ? dynamic_cast<NWindow *>(view->nodeById(window).get()) : nullptr;
    return node ? node->statusBar() : nullptr;
}

// What the bar's message and error labels show, "-" for a missing label.
QString shown(const StatusBar *bar)
{
    const auto text = [](const StatusLabel *label) {
        return label ? label->text() : QStringLiteral("-");
    };
    return bar ? text(bar->messageLabel()) + QLatin1Char('|') + text(bar->errorLabel())
               : QStringLiteral("no bar");
}

} // namespace

class TestMessageSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void messageOfAnotherWindowShowsInItsOwnBar_data();
    void messageOfAnotherWindowShowsInItsOwnBar();

private:
    StandInSession m_session;
};

void TestMessageSession::initTestCase()
{
    CFEAui::install();
}

void TestMessageSession::init()
{
    QVERIFY(m_session.listen());
}

void TestMessageSession::cleanup()
{
    QVERIFY(m_session.close());
}

void TestMessageSession::messageOfAnotherWindowShowsInItsOwnBar_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("error");
    QTest::newRow("message") << QByteArray("info") << false;
    QTest::newRow("error") << QByteArray("error") << true;
}

void TestMessageSession::messageOfAnotherWindowShowsInItsOwnBar()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, error);
    RuntimePeer peer(m_session.options(QStringLiteral("messages-1")));
    QPointer<View> view = StandInSession::start(peer, twoWindows, 23);
    QVERIFY(view);
    QTRY_VERIFY(view->nodeById(2)->widget() && view->nodeById(2)->widget()->isVisible());
    StatusBar *own = barOf(view, 1);
    StatusBar *current = barOf(view, 2);
    QVERIFY(own && current && own != current);
    QCOMPARE(shown(current), QStringLiteral("|"));

    peer.send("om 2 {{an 1 Message 5 {{type \"" + type + "\"}{text \"Saved\"}} {}}}\n");
    const StatusLabel *label = error ? own->errorLabel() : own->messageLabel();
    QVERIFY(label);
    QTRY_COMPARE(label->text(), QStringLiteral("Saved"));
    QCOMPARE(shown(current), QStringLiteral("|"));
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestMessageSession, QApplication)
#include "tst_messagesession.moc"

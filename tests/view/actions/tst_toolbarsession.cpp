// Tool bars and menus against the runtime stand-in over loopback: the tool
// bar's enabled rule under runtimes 2.40 and 3.20.05 and its click, and the
// choices of a menu window and of a ring menu sent as the runtime reads them.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "view/actions/ntoolbaritem.h"
#include "view/core/view.h"
#include "view/widget/wtoolbarbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

namespace {

// Item 3 and action 5 share the name "save", which links them. The dialog and the action are
// active, but the item carries no actionActive of its own; that difference separates the two
// runtime versions.
const QByteArray toolBarTree =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 "
    "{{name \"w\"}} {{ToolBar 2 {{name \"main\"}} {{ToolBarItem 3 {{name \"save\"}"
    "{text \"Save\"}} {}}}}{Dialog 4 {{active \"1\"}} {{Action 5 {{name \"save\"}"
    "{active \"1\"}} {}}}}}}}}}\n";

// The same menu with two choices in either style, so the test below can expect the same event. The
// style goes into the quoted text unescaped and must not contain quotes or braces.
QByteArray menuTree(const char *style)
{
    return QByteArray("om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 "
                      "{{name \"w\"}} {{Menu 2 {{style \"") +
           style +
           "\"}{active \"1\"}{text \"Pick\"}} {{MenuAction 3 {{name \"one\"}{active \"1\"}} {}}"
           "{MenuAction 4 {{name \"two\"}{active \"1\"}} {}}}}}}}}}\n";
}

} // namespace

// All tests share one session object. Qt Test runs init() and cleanup() around each data row, so
// each row starts with a fresh listen() and ends with close(), even when it fails.
class TestToolBarSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enabledRuleByRuntimeVersion_data();
    void enabledRuleByRuntimeVersion();
    void menuChoiceIsSent_data();
    void menuChoiceIsSent();
    void closedWindowKeepsItsToolBarShown();

private:
    StandInSession m_session;
};

void TestToolBarSession::initTestCase()
{
    // Done once, before the first view exists.
    CFEAui::install();
}

void TestToolBarSession::init()
{
    QVERIFY(m_session.listen());
}

void TestToolBarSession::cleanup()
{
    QVERIFY(m_session.close());
}

void TestToolBarSession::enabledRuleByRuntimeVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("2.40") << QStringLiteral("2.40") << true;
    QTest::newRow("3.20.05") << QStringLiteral("3.20.05") << false;
}

void TestToolBarSession::enabledRuleByRuntimeVersion()
{
    QFETCH(QString, version);
    QFETCH(bool, enabled);
    RuntimePeer::Options options = m_session.options(QStringLiteral("bars-1"));
    // Set before the peer is constructed, since the peer takes its options there.
    options.runtimeVersion = version;
    RuntimePeer peer(options);
    // The last argument is the id of the last node in the tree; the other tests likewise pass 4
    // and 10.
    QPointer<View> view = StandInSession::start(peer, toolBarTree, 5);
    QVERIFY(view);
    auto *item = dynamic_cast<NToolBarItem *>(view->nodeById(3).get());
    QVERIFY(item);
    const NodePointer window = view->nodeById(1);
    // The node can be present before its widgets are, so the button is awaited and fetched after
    // that.
    QTRY_VERIFY(item->buttonOf(window));
    WToolBarButton *button = item->buttonOf(window);
    QTRY_COMPARE(button->isEnabled(), enabled);
    if (enabled) {
        const qsizetype before = peer.received().size();
        button->click();
        // Exactly one message may follow the click. It carries idRef 5, the action in the dialog,
        // and not 3, the item.
        QTRY_COMPARE(peer.received().size(), before + 1);
        QCOMPARE(peer.received().last().data,
                 QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"5\"}}}}\n"));
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestToolBarSession::menuChoiceIsSent_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::newRow("menu window") << QByteArray("dialog");
    QTest::newRow("ring menu") << QByteArray("default");
}

void TestToolBarSession::menuChoiceIsSent()
{
    QFETCH(QByteArray, style);
    RuntimePeer peer(m_session.options(QStringLiteral("bars-2")));
    QPointer<View> view = StandInSession::start(peer, menuTree(style.constData()), 4);
    QVERIFY(view);
    // In both styles the choice has to be a real button, so one click() covers the menu window and
    // the ring menu alike.
    QTRY_VERIFY(qobject_cast<QAbstractButton *>(view->nodeById(4)->widget()));
    auto *button = qobject_cast<QAbstractButton *>(view->nodeById(4)->widget());
    const qsizetype before = peer.received().size();
    button->click();
    QTRY_COMPARE(peer.received().size(), before + 1);
    // Here the idRef is the choice itself, node 4: a MenuAction is its own action, unlike a tool
    // bar item.
    QCOMPARE(peer.received().last().data,
             QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"4\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

// The runtime closes a window while the application goes on: the window's
// settings are saved with its copy of the application's tool bar still
// shown, so the next window of that name shows it too.
void TestToolBarSession::closedWindowKeepsItsToolBarShown()
{
    RuntimePeer peer(m_session.options(QStringLiteral("bars-3")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {"
        "{ToolBar 2 {{name \"main\"}} {{ToolBarItem 3 {{name \"save\"}{text \"Save\"}} {}}}}"
        "{Window 1 {{name \"w\"}} {}}{Window 10 {{name \"x\"}} {}}}}}\n",
        10);
    QVERIFY(view);
    auto *item = dynamic_cast<NToolBarItem *>(view->nodeById(3).get());
    QVERIFY(item);
    QTRY_VERIFY(item->buttonOf(view->nodeById(1)));
    // The tool bar must really be on screen before the window closes, because its shown state is
    // what gets saved. Window 10 stays open, so the application goes on.
    QTRY_VERIFY(item->buttonOf(view->nodeById(1))->isVisible());
    peer.send("om 2 {{rn 1}}\n");
    // Waits for the old window to be gone before the next one of the same name arrives; its
    // settings have to be saved before they are read again.
    QTRY_VERIFY(!view->nodeById(1));
    // A new id but the old name "w": the settings are found again by name, not by node id.
    peer.send("om 3 {{an 0 Window 20 {{name \"w\"}} {}}}\n");
    QTRY_VERIFY(view->nodeById(20) && item->buttonOf(view->nodeById(20)));
    QWidget *window = view->nodeById(20)->widget();
    QTRY_VERIFY(window && window->isVisible());
    // The tool bar is checked once, without polling, so the window must be up and the view done
    // with its input first. Checked earlier, it might pass before stored settings hide it.
    QTRY_VERIFY(!view->isProcessing());
    QVERIFY(item->buttonOf(view->nodeById(20))->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestToolBarSession, QApplication)
#include "tst_toolbarsession.moc"

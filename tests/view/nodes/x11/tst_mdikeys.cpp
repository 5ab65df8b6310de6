// Keys typed into a window of an MDI container's workspace on a virtual X
// server, whose keyboard scheme gives the sub-window's close entry Ctrl+W
// alone: a Ctrl+W held while an order is in flight is played back once the
// runtime answers, and closes through the window's close action once.
#include "../../../common/isolatedhome.h"
#include "../../standinsession.h"
#include "controller/controllerui.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QtTest>

namespace {

// A container whose window 1 runs a dialog with the close action 6.
const QByteArray containerTree =
    "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
    "\"interactive\"}{currentWindow \"1\"}} {{Window 1 {{name \"first\"}} {{Dialog 5 "
    "{{active \"1\"}} {{Action 6 {{name \"close\"}{active \"1\"}} {}}}}{Form 2 {} {{Grid 3 {} "
    "{{Label 4 {{posX \"0\"}{text \"x\"}} {}}}}}}}}}}}\n";

const QByteArray closeAction = "{ActionEvent 0{{idRef \"6\"}}}}\n";

int countEndingWith(const RuntimePeer &peer, const QByteArray &end)
{
    int n = 0;
    for (const RuntimePeer::Message &message : peer.received())
        n += message.data.endsWith(end) ? 1 : 0;
    return n;
}

} // namespace

class TestMdiKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void heldControlWClosesOnceAnswered();

private:
    StandInSession m_session;
};

void TestMdiKeys::initTestCase()
{
    CFEAui::install();
}

void TestMdiKeys::init()
{
    QVERIFY(m_session.listen());
}

void TestMdiKeys::cleanup()
{
    QVERIFY(m_session.close());
}

void TestMdiKeys::heldControlWClosesOnceAnswered()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> view = StandInSession::start(container, containerTree, 6);
    QVERIFY(view);
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    QVERIFY(root && root->workspace());
    QWidget *window = view->nodeById(1)->widget();
    QVERIFY(window);
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QVERIFY(sub);
    QWidget *main = root->widget();
    QTRY_VERIFY(sub->isVisible());
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    root->workspace()->setActiveSubWindow(sub);
    sub->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(QApplication::focusWidget() == sub ||
                sub->isAncestorOf(QApplication::focusWidget()));

    // The first close goes to the runtime, which does not answer yet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(countEndingWith(container, closeAction), 1, 10000);
    // The second waits for the answer (with the Control key's own press).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(view->controllerUI()->storedKeyCount() > 0);
    QCOMPARE(countEndingWith(container, closeAction), 1);

    container.send("om 2 {}\n");
    QTRY_COMPARE_WITH_TIMEOUT(countEndingWith(container, closeAction), 2, 10000);
    QTRY_COMPARE(view->controllerUI()->storedKeyCount(), 0);
    // Played back once: another round trip brings nothing more.
    const qsizetype sent = container.received().size();
    container.send("om 3 {{un 1 {{text \"First\"}}}}\n");
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("First"));
    QCOMPARE(container.received().size(), sent);
    QCOMPARE(view->controllerUI()->storedKeyCount(), 0);
    QVERIFY(sub->isVisible());
    QVERIFY(StandInSession::stop(container));
}

MOX_ISOLATED_TEST_MAIN(TestMdiKeys, QApplication)
#include "tst_mdikeys.moc"

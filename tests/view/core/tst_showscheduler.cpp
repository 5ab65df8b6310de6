// The show scheduler with real widgets and the real timer registry: the show
// order, the parent rule, MDI children maximised together, the front-call
// guard on a clock the test drives, size fixing, the end of scheduling, and
// nodes or Views that go while a pass is queued.
#include "../../common/isolatedhome.h"
#include "../timedconnection.h"
#include "common/monotonicclock.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/widget/sizefixable.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace aui;

namespace {

// Records the order in which watched widgets are shown.
class ShowRecorder : public QObject
{
public:
    // Names in show order. The recorder lives as long as the test object, so init() empties the
    // list before each test.
    QStringList shown;
    // Runs at each show, with the name of the widget.
    std::function<void(const QString &)> onShow;
    // The object name is what eventFilter() records, so names must differ within a test for the
    // order to be readable.
    void watch(QWidget *widget, const QString &name)
    {
        widget->setObjectName(name);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            shown.append(watched->objectName());
            if (onShow)
                onShow(watched->objectName());
        }
        // Returning false passes the event on, so watching does not change how the widget is
        // shown.
        return false;
    }
};

// QLabel comes first among the bases, so the widget part is built before SizeFixable receives it
// and is destroyed after it. The false here, against true in FixableButton, goes with the two ways
// of measuring that sizesAreFixedOnce() checks.
class FixableLabel : public QLabel, public SizeFixable
{
public:
    explicit FixableLabel(const QString &text)
        : QLabel(text)
        , SizeFixable(this, false)
    {}
};

class FixableButton : public QPushButton, public SizeFixable
{
public:
    explicit FixableButton(const QString &text)
        : QPushButton(text)
        , SizeFixable(this, true)
    {}
};

} // namespace

// Each test runs against a fresh View with its own root node, built in init() and taken down in
// cleanup(). Windows come from window(), shows are read from m_recorder, and time passes for the
// clock when a test raises m_now. The scheduler works through the event loop, so results are
// awaited with the QTRY macros.
class TestShowScheduler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void currentWindowIsShownLast();
    void requestedTwiceIsQueuedOnce();
    void childWaitsForItsParentsPass();
    void mdiChildrenAreMaximisedTogether();
    void frontCallHoldsYoungWindowsBack_data();
    void frontCallHoldsYoungWindowsBack();
    void remoteControllerNeverShows();
    void removalForgetsPendingCurrent();
    void isToBeShownForAField();
    void sizesAreFixedOnce();
    void sizeFixableOutlivesItsView();
    void endOfSchedulingFlushesOnce();
    void nodeRemovedWhileQueued();
    void viewDisposedWithAPassQueued();

private:
    NodePointer window(int id, const QString &name);

    std::unique_ptr<TimedConnection> m_connection;
    // A QPointer, because some tests destroy the View themselves; it then turns null instead of
    // dangling.
    QPointer<View> m_view;
    NodePointer m_root;
    ShowRecorder m_recorder;
    qint64 m_now = 100000;
    // Counts how often the clock was asked, which lets a test see that a retry has run without
    // measuring real time.
    int m_clockReads = 0;
};

void TestShowScheduler::init()
{
    m_now = 100000;
    m_clockReads = 0;
    // Installed before the View and any window exist, so their times come from m_now. The lambda
    // refers to this object, and cleanup() takes it out again.
    MonotonicClock::setSource([this] {
        ++m_clockReads;
        return m_now;
    });
    m_connection = std::make_unique<TimedConnection>();
    m_view = new View(m_connection.get());
    m_root = NodePointer(createNode(m_view, nullptr, 0, u"UserInterface"));
    m_root->creationDone();
    m_view->setUserInterface(m_root);
    m_recorder.shown.clear();
}

void TestShowScheduler::cleanup()
{
    // Taken down in the reverse of the order in init(): the root reference, the View, then the
    // connection the View was given.
    m_root = nullptr;
    // If the test has already destroyed the View the pointer is null, and deleting null does
    // nothing.
    delete m_view.data();
    m_connection.reset();
    MonotonicClock::setSource({});
}

// Makes a window node below the root with a plain widget of its own, so a show can be observed
// without a real main window. Nothing is queued yet; the test calls addToBeShown() itself.
NodePointer TestShowScheduler::window(int id, const QString &name)
{
    NodePointer node(createNode(m_view, m_root, id, u"Window"));
    node->creationDone();
    auto *widget = new QWidget;
    widget->resize(120, 80);
    node->setWidget(widget);
    m_recorder.watch(widget, name);
    return node;
}

void TestShowScheduler::currentWindowIsShownLast()
{
    const NodePointer a = window(1, QStringLiteral("A"));
    const NodePointer b = window(2, QStringLiteral("B"));
    const NodePointer c = window(3, QStringLiteral("C"));
    static_cast<NUserInterface *>(m_root.get())->makeCurrentWindow(c);
    ShowScheduler *scheduler = m_view->showScheduler();
    QSignalSpy performed(scheduler, &ShowScheduler::schedulingPerformed);
    // The current window is queued first on purpose: coming out last then follows from its being
    // current, while A and B keep their queue order.
    scheduler->addToBeShown(c);
    scheduler->addToBeShown(a);
    scheduler->addToBeShown(b);
    QVERIFY(scheduler->isBusy());
    QTRY_COMPARE(m_recorder.shown, (QStringList{"A", "B", "C"}));
    QTRY_VERIFY(!scheduler->isBusy());
    QVERIFY(performed.size() >= 1);
    QVERIFY(scheduler->toBeShown().isEmpty());
    QVERIFY(!c->flags().queuedToBeShown);
    QVERIFY(c->flags().visibilityApplied);
}

void TestShowScheduler::requestedTwiceIsQueuedOnce()
{
    const NodePointer a = window(1, QStringLiteral("A"));
    const NodePointer b = window(2, QStringLiteral("B"));
    ShowScheduler *scheduler = m_view->showScheduler();
    scheduler->addToBeShown(a);
    scheduler->addToBeShown(b);
    scheduler->addToBeShown(a);
    // A repeated request moves the node to the end instead of adding it twice: A, B, A leaves B,
    // A, and the windows are shown in that order.
    QCOMPARE(scheduler->toBeShown(), (QList<NodePointer>{b, a}));
    QTRY_COMPARE(m_recorder.shown, (QStringList{"B", "A"}));
}

void TestShowScheduler::childWaitsForItsParentsPass()
{
    const NodePointer a = window(1, QStringLiteral("A"));
    const NodePointer c = window(3, QStringLiteral("C"));
    // The attribute names the parent by id, so C belongs to A, which window() gave id 1.
    c->setAttribute(attr::parent, QStringLiteral("1"));
    static_cast<NUserInterface *>(m_root.get())->makeCurrentWindow(c);
    ShowScheduler *scheduler = m_view->showScheduler();
    QSignalSpy performed(scheduler, &ShowScheduler::schedulingPerformed);
    // C waits for a later pass, after its parent is on screen.
    bool childQueuedWhenParentShown = false;
    // Runs inside A's show event, the one moment at which the queue can prove that C was left for
    // later. Checking after both are shown would be too late.
    m_recorder.onShow = [&](const QString &name) {
        if (name == QLatin1String("A"))
            childQueuedWhenParentShown = scheduler->toBeShown().contains(c);
    };
    scheduler->addToBeShown(c);
    scheduler->addToBeShown(a);
    QTRY_COMPARE(m_recorder.shown, (QStringList{"A", "C"}));
    // The callback refers to local variables while the recorder outlives this function, so it is
    // removed before they go out of scope.
    m_recorder.onShow = {};
    QVERIFY(childQueuedWhenParentShown);
    QTRY_VERIFY(!scheduler->isBusy());
}

void TestShowScheduler::mdiChildrenAreMaximisedTogether()
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    NodePointer nodes[2];
    WMainWindow *mains[2];
    for (int i = 0; i < 2; ++i) {
        nodes[i] = NodePointer(createNode(m_view, m_root, i + 1, u"Window"));
        nodes[i]->creationDone();
        auto *sub = new WMdiSubWindow;
        mains[i] = new WMainWindow;
        // The node's widget is the inner main window, while the visible state belongs to the
        // sub-window around it. That is why the checks at the end go through parentWidget().
        sub->setWidget(mains[i]);
        area.addSubWindow(sub);
        nodes[i]->setWidget(mains[i]);
        static_cast<NWindow *>(nodes[i].get())->setMdiChild(true);
    }
    // One window asks to be maximised and the other to be minimised. A single maximised child
    // decides for all, so both end up with mustMaximize() and the minimise request is dropped.
    mains[1]->setMaximized(true);
    mains[0]->setMinimized(true);
    static_cast<NUserInterface *>(m_root.get())->makeCurrentWindow(nodes[1]);
    ShowScheduler *scheduler = m_view->showScheduler();
    scheduler->addToBeShown(nodes[0]);
    scheduler->addToBeShown(nodes[1]);
    QTRY_VERIFY(!scheduler->isBusy());
    for (WMainWindow *main : mains) {
        QVERIFY(main->mustMaximize());
        QVERIFY(!main->mustMinimize());
        QVERIFY(!main->mustSetFullScreen());
    }
    // Only the current window is shown maximised.
    QVERIFY(mains[1]->parentWidget()->isMaximized());
    QVERIFY(!mains[0]->parentWidget()->isMaximized());
    QVERIFY(mains[0]->parentWidget()->isVisible());
}

void TestShowScheduler::frontCallHoldsYoungWindowsBack_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("heldBack");
    // The module of the pending call decides: a "standard" call holds young windows back, a
    // "webcomponent" call lets them through at once.
    QTest::newRow("standard front call") << "standard" << true;
    QTest::newRow("web component call") << "webcomponent" << false;
}

void TestShowScheduler::frontCallHoldsYoungWindowsBack()
{
    QFETCH(QString, module);
    QFETCH(bool, heldBack);
    const NodePointer a = window(1, QStringLiteral("A"));
    NodePointer call(createNode(m_view, m_root, 9, u"FunctionCall"));
    call->setAttribute(attr::moduleName, module);
    m_view->setPendingFunctionCall(call);
    // The window was created at 100000, so it is now 300 ms old, well under the limit of 800.
    m_now += 300;
    ShowScheduler *scheduler = m_view->showScheduler();
    scheduler->addToBeShown(a);
    if (!heldBack) {
        QTRY_COMPARE(m_recorder.shown, QStringList{"A"});
        return;
    }
    // Retried every 50 ms until the window is 800 ms old.
    QTRY_VERIFY(scheduler->retryTimerId() != 0);
    // 300 + 499 makes 799 ms, the last age at which the window is held. The single millisecond
    // added further down reaches 800 and releases it, so the limit itself no longer counts as
    // young.
    m_now += 499;
    // Each retry reads the clock: two retries later the window is still held.
    const int reads = m_clockReads;
    QTRY_VERIFY(m_clockReads >= reads + 2);
    QVERIFY(m_recorder.shown.isEmpty());
    QVERIFY(scheduler->retryTimerId() != 0);
    QVERIFY(a->flags().queuedToBeShown);
    m_now += 1;
    QTRY_COMPARE(m_recorder.shown, QStringList{"A"});
    QTRY_VERIFY(!scheduler->isBusy());
}

void TestShowScheduler::remoteControllerNeverShows()
{
    m_root->setAttribute(attr::type, QStringLiteral("qa_remote_controller"));
    // Handing over the same root again makes the View take up the changed type, as the mode
    // checked next shows.
    m_view->setUserInterface(m_root);
    QCOMPARE(m_view->mdiMode(), int(View::QaRemote));
    const NodePointer a = window(1, QStringLiteral("A"));
    ShowScheduler *scheduler = m_view->showScheduler();
    scheduler->addToBeShown(a);
    QTRY_VERIFY(!scheduler->isBusy());
    QVERIFY(m_recorder.shown.isEmpty());
    // Idle does not mean empty here: the scheduler stops working while the window stays in its
    // queue, unshown.
    QVERIFY(scheduler->toBeShown().contains(a));
}

void TestShowScheduler::removalForgetsPendingCurrent()
{
    const NodePointer a = window(1, QStringLiteral("A"));
    ShowScheduler *scheduler = m_view->showScheduler();
    scheduler->setPendingCurrent(a);
    scheduler->setPendingFocusWindow(a);
    // The window was not queued at all, yet removing it also clears both pending references, so
    // neither can keep pointing at a window that is going away.
    scheduler->removeToBeShown(a);
    QVERIFY(!scheduler->pendingCurrent());
    QVERIFY(!scheduler->pendingFocusWindow());
}

void TestShowScheduler::isToBeShownForAField()
{
    const NodePointer a = window(1, QStringLiteral("A"));
    NodePointer form(createNode(m_view, a, 2, u"Form"));
    NodePointer field(createNode(m_view, form, 3, u"FormField"));
    ShowScheduler *scheduler = m_view->showScheduler();
    QVERIFY(!scheduler->isToBeShown(field));
    scheduler->addToBeShown(a);
    // The question is answered for the window around the node: the field sits in a form in A, so
    // it counts as waiting exactly while A is queued.
    QVERIFY(scheduler->isToBeShown(field));
    QVERIFY(scheduler->isToBeShown(a));
    QTRY_COMPARE(m_recorder.shown, QStringList{"A"});
    QVERIFY(!scheduler->isToBeShown(field));
}

void TestShowScheduler::sizesAreFixedOnce()
{
    ShowScheduler *scheduler = m_view->showScheduler();
    QWidget host;
    auto *label = new FixableLabel(QStringLiteral("a label"));
    auto *button = new FixableButton(QStringLiteral("a button"));
    auto *gone = new FixableLabel(QStringLiteral("gone"));
    label->setParent(&host);
    button->setParent(&host);
    // A size far from the preferred one, so that the final size check proves the button really was
    // resized.
    button->resize(300, 200);
    host.show();
    scheduler->addSizeFixable(label);
    scheduler->addSizeFixable(button);
    scheduler->addSizeFixable(gone);
    // Adding the label again changes nothing: the count stays at 3 and the label stays first,
    // unlike addToBeShown(), which moves a repeated node to the end.
    scheduler->addSizeFixable(label);
    QCOMPARE(scheduler->sizeFixables().size(), 3);
    QCOMPARE(scheduler->sizeFixables().first(), static_cast<SizeFixable *>(label));
    // Destroying a waiting widget takes it off the list at once, so the pass that follows does not
    // meet a dangling pointer.
    delete gone;
    QCOMPARE(scheduler->sizeFixables().size(), 2);
    QTRY_VERIFY(!scheduler->isBusy());
    QVERIFY(scheduler->sizeFixables().isEmpty());
    // The label by its preferred size; the visible button resized to its own
    // preferred size first, then measured as it is.
    QCOMPARE(label->fixedSize, label->sizeHint());
    QCOMPARE(button->fixedSize, button->sizeHint());
    QCOMPARE(button->size(), button->sizeHint());
}

// A widget that outlives its View must not reach back into it.
void TestShowScheduler::sizeFixableOutlivesItsView()
{
    auto *label = new FixableLabel(QStringLiteral("kept"));
    m_view->showScheduler()->addSizeFixable(label);
    QCOMPARE(label->view.data(), m_view.data());
    m_root = nullptr;
    delete m_view.data();
    // The label's link to the View is cleared when the View goes, so deleting the label afterwards
    // has no scheduler to sign off from.
    QVERIFY(!label->view);
    delete label;
}

void TestShowScheduler::endOfSchedulingFlushesOnce()
{
    const NodePointer a = window(1, QStringLiteral("A"));
    ShowScheduler *scheduler = m_view->showScheduler();
    QSignalSpy performed(scheduler, &ShowScheduler::schedulingPerformed);
    // The wish is set before anything is queued and holds for one run: it is cleared by the time
    // the scheduler is idle.
    scheduler->setFlushWanted(true);
    scheduler->addToBeShown(a);
    QTRY_VERIFY(!scheduler->isBusy());
    QVERIFY(!performed.isEmpty());
    QVERIFY(!scheduler->flushWanted());
}

void TestShowScheduler::nodeRemovedWhileQueued()
{
    const NodePointer a = window(1, QStringLiteral("A"));
    const NodePointer b = window(2, QStringLiteral("B"));
    ShowScheduler *scheduler = m_view->showScheduler();
    scheduler->addToBeShown(a);
    scheduler->addToBeShown(b);
    // Removal takes A out of the queue immediately, before the event loop gets to run the pass, so
    // the next line can compare without waiting.
    a->removeFromTree();
    QCOMPARE(scheduler->toBeShown(), QList<NodePointer>{b});
    QTRY_VERIFY(!scheduler->isBusy());
    QCOMPARE(m_recorder.shown, QStringList{"B"});
}

void TestShowScheduler::viewDisposedWithAPassQueued()
{
    // This reference keeps the node alive beyond its View, so its removed flag can still be read
    // at the end.
    const NodePointer a = window(1, QStringLiteral("A"));
    m_view->showScheduler()->addToBeShown(a);
    QPointer<View> view = m_view;
    m_root = nullptr;
    view->dispose();
    // The View may go later than the dispose() call, so its end is awaited. The queued pass must
    // not show A in the meantime.
    QTRY_VERIFY(!view);
    QVERIFY(m_recorder.shown.isEmpty());
    QVERIFY(a->flags().removed);
}

MOX_TEST_MAIN(TestShowScheduler)
#include "tst_showscheduler.moc"

// MDI containers and children against two and more runtime stand-ins on one
// client: the registry's failure table with the DestroyEvent texts each
// runtime receives, the three registry answers, the child windows inside
// the container's workspace or tabs, the status bar and bars they share with
// the container's window, and Control+W in a sub-window.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "controller/controllerui.h"
#include "view/actions/actionframe.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/ntoolbar.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/mdimanager.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/widget/windowmenucontainer.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wtabbedmdi.h"
#include "view/widget/wworkspace.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

QByteArray containerTree(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "om 1 {{an 0 UserInterface 0 {{name \"" + name +
           "\"}{type \"container\"}{runtimeStatus \"interactive\"}" + extra + "} {}}}\n";
}

// A container whose Window.main style is tabbed when asked, with children.
QByteArray styledContainerTree(bool tabbed, const QByteArray &attributes,
                               const QByteArray &children)
{
    // The style list takes the ids 9 to 11, so children passed in together with tabbed need other
    // ids. Without tabbed the list is left out altogether.
    const QByteArray tabs = tabbed ? "{StyleList 9 {} {{Style 10 {{name \"Window.main\"}} "
                                     "{{StyleAttribute 11 {{name \"tabbedContainer\"}{value "
                                     "\"1\"}} {}}}}}}"
                                   : QByteArray();
    // The attributes go inside the braces of node 0, the style list and the children into its
    // child list. Either may be empty.
    return "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
           "\"interactive\"}" +
           attributes + "} {" + tabs + children + "}}}\n";
}

QByteArray childTree(const QByteArray &container, const QByteArray &name = "kid", bool form = true)
{
    // The ids are fixed: window 1, form 2, grid 3, label 4. A caller awaits node 4 to know that
    // the form has arrived, or node 1 when form is false, because the window is then the last
    // node.
    return "om 1 {{an 0 UserInterface 0 {{name \"" + name + "\"}{type \"child\"}{container \"" +
           container + "\"}{runtimeStatus \"interactive\"}} {{Window 1 {{name \"w\"}} {" +
           (form ? QByteArray("{Form 2 {} {{Grid 3 {} {{Label 4 {{posX \"0\"}{text \"x\"}} "
                              "{}}}}}}")
                 : QByteArray()) +
           "}}}}}\n";
}

// A form window of the container itself, with a label.
QByteArray formWindow(int id, const QByteArray &attributes)
{
    // Uses four ids in a row: formWindow(5, ...) makes window 5, form 6, grid 7 and label 8, so
    // the next window can start at 9 and a caller awaits 8. The text starts with a brace; a caller
    // that adds the window by an "an 0 " order drops it with mid(1).
    const QByteArray base = QByteArray::number(id);
    return "{Window " + base + " {" + attributes + "} {{Form " + QByteArray::number(id + 1) +
           " {} {{Grid " + QByteArray::number(id + 2) + " {} {{Label " +
           QByteArray::number(id + 3) + " {{posX \"0\"}{text \"x\"}} {}}}}}}}}";
}

// The first event a fresh connection sends.
QByteArray destroyEvent(int status, const QByteArray &message)
{
    // The leading 0 is the event's number, so the text matches only when the peer was sent no
    // other event before it. The status is written as text, for example "-101".
    return "event _om 0{}{{DestroyEvent 0{{status \"" + QByteArray::number(status) +
           "\"}{message \"" + message + "\"}}}}\n";
}

// Looks through everything received so far, so the order of messages does not matter. The whole
// text has to be equal; a message that merely contains it does not count.
bool receivedExactly(const RuntimePeer &peer, const QByteArray &text)
{
    for (const RuntimePeer::Message &message : peer.received()) {
        if (message.data == text)
            return true;
    }
    return false;
}

} // namespace

// The tests share the session and the box answers through members, while the peers are locals of
// each test and are gone by the time cleanup() runs.
class TestMdiSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failureTable_data();
    void failureTable();
    void secondContainerOfTheSameNameEnds();
    void childBeforeItsContainerEnds_data();
    void childBeforeItsContainerEnds();
    void registryAnswers();
    void childWindowsLiveInTheContainer_data();
    void childWindowsLiveInTheContainer();
    void containerStyleReachesItsWindowParts();
    void windowMenuEntryFollowsTheRuntime();
    void windowMenuListsAWindowOnceTheWorkspaceHeldOne();
    void modalWindowOutlivesTheWindowItWasMadeOn();
    void focusBehindTheCurrentSubWindowIsLetPass();
    void controlTabMovesTheContainersTab();
    void windowMessageShowsInTheSharedStatusBar_data();
    void windowMessageShowsInTheSharedStatusBar();
    void containersOwnWindowGetsNoApplicationBars_data();
    void containersOwnWindowGetsNoApplicationBars();
    void controlWGoesToTheApplicationsAction();

    void childFieldTakesItsSelectionAnewWhenShown();

private:
    // Starts one more stand-in; its View once awaited exists.
    View *startPeer(RuntimePeer &peer, const QByteArray &tree, int awaited);

    // Listens from init() to cleanup(). Its options() give each peer the settings to connect with,
    // under a name that differs between the peers of one test.
    StandInSession m_session;
    // Made anew for each row, so a test that expects one request counts its own only.
    std::unique_ptr<BoxAnswers> m_boxes;
    int m_peers = 0;
};

// Runs once, before the first init(), so the front ends that startPeer() searches can come into
// being for all tests.
void TestMdiSession::initTestCase()
{
    CFEAui::install();
}

// Qt Test calls this before each data row, not only before each function. A failing listen() skips
// the row.
void TestMdiSession::init()
{
    QVERIFY(m_session.listen());
    m_boxes = std::make_unique<BoxAnswers>();
}

// Runs after a failed row too. The session closes first, while the box answers still exist, so a
// box asked for during the closing still finds them.
void TestMdiSession::cleanup()
{
    QVERIFY(m_session.close());
    m_boxes.reset();
}

// Finds the new View by difference: it notes the Views that exist, starts the peer and waits for
// one that was not there. Peers therefore have to be started one after the other; with two at once
// the wrong View could be returned. Gives null when the handshake or the View takes longer than
// five seconds each, so callers check the result.
View *TestMdiSession::startPeer(RuntimePeer &peer, const QByteArray &tree, int awaited)
{
    // May contain null for a front end that has no View yet, which is why the search below tests
    // the View before looking it up here.
    QList<View *> known;
    for (CFEAui *frontEnd : CFEAui::frontEnds())
        known.append(frontEnd->view());
    peer.setScript(parseRuntimeScript(tree));
    // Set up before start(), or a quick handshake could pass unseen and the wait would run out.
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    if (!waitUntil([&handshake] { return !handshake.isEmpty(); }, 5000))
        return nullptr;
    View *found = nullptr;
    const bool started = waitUntil(
        [&] {
            for (CFEAui *frontEnd : CFEAui::frontEnds()) {
                View *view = frontEnd->view();
                // An awaited id of 0 or more also asks for that node, so the tree has been built
                // up to it; choose the last node of the tree. A negative id takes any new View,
                // for a peer whose tree may not last.
                if (view && !known.contains(view) && (awaited < 0 || view->nodeById(awaited)))
                    found = view;
            }
            return found != nullptr;
        },
        5000);
    // On a time-out the caller gets null and its QVERIFY ends the test.
    return started ? found : nullptr;
}

// How a container ends: every child hears -101 with the container's name,
// the children's Views leave, and the name is free again.
void TestMdiSession::failureTable_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("runtime stops") << QStringLiteral("stop");
    QTest::newRow("socket closed") << QStringLiteral("close");
    QTest::newRow("container renamed") << QStringLiteral("rename");
}

// Two children join one container, which then ends in the way the row names. The rows differ only
// in that step; what the children hear and what the registry holds afterwards is checked by the
// same code.
void TestMdiSession::failureTable()
{
    QFETCH(QString, ending);
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    // The Views are deleted while the test runs, so they are held in QPointers that turn null.
    QPointer<View> containerView = startPeer(container, containerTree("c/1"), 0);
    QVERIFY(containerView);
    QVERIFY(MDIManager::instance().hasContainer(QStringLiteral("c/1")));

    RuntimePeer first(m_session.options(QStringLiteral("mdi-1")));
    RuntimePeer second(m_session.options(QStringLiteral("mdi-2")));
    QPointer<View> firstView = startPeer(first, childTree("c/1"), 4);
    QPointer<View> secondView = startPeer(second, childTree("c/1", "other"), 4);
    QVERIFY(firstView && secondView);
    QCOMPARE(MDIManager::instance().childCount(QStringLiteral("c/1")), 2);
    // The list keeps the order in which the children joined: the one started first comes first.
    QCOMPARE(containerView->mdiChildViews().first().data(), firstView.data());

    if (ending == QLatin1String("stop")) {
        QVERIFY(StandInSession::stop(container));
    } else if (ending == QLatin1String("close")) {
        container.close();
    } else {
        // Renames node 0 from "c/1" to "d". The container itself is told -103, and its children
        // are then treated as if it had ended.
        container.send("om 2 {{un 0 {{name \"d\"}}}}\n");
        QTRY_VERIFY(receivedExactly(container,
                                    destroyEvent(-103, "Renaming a container is not supported.")));
    }
    // The text carries the name under which the children joined, in the rename row too, where "d"
    // does not appear.
    const QByteArray destroyed = destroyEvent(-101, "The container 'c/1' was destroyed");
    QTRY_VERIFY(receivedExactly(first, destroyed));
    QTRY_VERIFY(receivedExactly(second, destroyed));
    QTRY_VERIFY(!MDIManager::instance().hasContainer(QStringLiteral("c/1")));
    // Depending on timing the child's View is already deleted or still there and marked, so both
    // states are accepted.
    QVERIFY(!firstView || firstView->containerDestroyed());

    first.close();
    second.close();
    // The QPointers turn null once the Views are deleted, which shows that closing the sockets
    // released them.
    QTRY_VERIFY(!firstView && !secondView);
    // The name can be taken again.
    RuntimePeer again(m_session.options(QStringLiteral("mdi-3")));
    // Would be refused with -100 if the ended container still held the name.
    QVERIFY(startPeer(again, containerTree("c/1"), 0));
    QVERIFY(MDIManager::instance().hasContainer(QStringLiteral("c/1")));
    QVERIFY(StandInSession::stop(again));
    // In the close row this socket was shut above; the other two rows shut it here.
    if (ending != QLatin1String("close"))
        container.close();
}

// Names are taken first come, first served: the later container is refused, and the test then
// makes sure that its leaving does no harm to the registered one.
void TestMdiSession::secondContainerOfTheSameNameEnds()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> containerView = startPeer(container, containerTree("c"), 0);
    QVERIFY(containerView);
    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    QVERIFY(startPeer(child, childTree("c"), 4));

    RuntimePeer twin(m_session.options(QStringLiteral("mdi-2")));
    // Takes any new View, because the twin is refused and waiting for one of its nodes could come
    // too late.
    QVERIFY(startPeer(twin, containerTree("c"), -1));
    QTRY_VERIFY(receivedExactly(twin, destroyEvent(-100, "The container 'c' already exists")));
    // The box is a second effect of the refusal beside the event, so it gets a wait of its own.
    QTRY_COMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests.first().title, QStringLiteral("MDI Error"));
    QCOMPARE(m_boxes->requests.first().text, QStringLiteral("The container 'c' already exists"));
    // The refused one goes; the registered one keeps its name and child.
    twin.close();
    // The container and its child are left; the twin's front end was the third.
    QTRY_COMPARE(CFEAui::frontEnds().size(), 2);
    QCOMPARE(MDIManager::instance().containerView(QStringLiteral("c")), containerView.data());
    QCOMPARE(MDIManager::instance().childCount(QStringLiteral("c")), 1);
    // Asked only after the twin's front end has gone, when a removal of the wrong container would
    // already have shown.
    QVERIFY(!receivedExactly(child, destroyEvent(-101, "The container 'c' was destroyed")));
    QVERIFY(StandInSession::stop(child));
    // The child ended by itself, so the count falls from 1 to 0 while the container stays
    // registered.
    QTRY_COMPARE(MDIManager::instance().childCount(QStringLiteral("c")), 0);
    QVERIFY(StandInSession::stop(container));
}

void TestMdiSession::childBeforeItsContainerEnds_data()
{
    QTest::addColumn<QByteArray>("container");
    QTest::newRow("not registered") << QByteArray("nope");
    QTest::newRow("empty") << QByteArray();
    // The slash alone is no reason for a refusal: failureTable() registers "c/1" and children join
    // it. Here no container has that name.
    QTest::newRow("slash") << QByteArray("a/b");
}

// No container runs in this test, so each name fails the lookup, and the child is told -102 with
// the name it asked for.
void TestMdiSession::childBeforeItsContainerEnds()
{
    QFETCH(QByteArray, container);
    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    QVERIFY(startPeer(child, childTree(container), 0));
    // Used for the event and for the box, so both have to quote the name in the same words.
    const QByteArray text = "The container '" + container + "' doesn't exist";
    QTRY_VERIFY(receivedExactly(child, destroyEvent(-102, text)));
    QTRY_COMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests.first().text, QString::fromUtf8(text));
    // The box belongs to no window; it must not hang on a widget of the child that is about to go.
    QVERIFY(m_boxes->requests.first().parent == nullptr);
    child.close();
}

void TestMdiSession::registryAnswers()
{
    MDIManager &registry = MDIManager::instance();
    // Before any peer has started, an unknown name answers with zero or false and not with an
    // error.
    QCOMPARE(registry.childCount(QStringLiteral("c")), 0);
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("kid")), 0);
    QVERIFY(!registry.hasContainer(QStringLiteral("c")));

    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QVERIFY(startPeer(container, containerTree("c"), 0));
    RuntimePeer a(m_session.options(QStringLiteral("mdi-1")));
    RuntimePeer b(m_session.options(QStringLiteral("mdi-2")));
    RuntimePeer c(m_session.options(QStringLiteral("mdi-3")));
    // Two children share the name "kid". Unlike container names, child names may repeat.
    QVERIFY(startPeer(a, childTree("c", "kid"), 4));
    QVERIFY(startPeer(b, childTree("c", "kid"), 4));
    QVERIFY(startPeer(c, childTree("c", "other"), 4));
    QCOMPARE(registry.childCount(QStringLiteral("c")), 3);
    // Of the three children two are called "kid", so the instance count is 2 while the child count
    // is 3.
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("kid")), 2);
    // Names are compared with case, so "KID" matches none of them.
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("KID")), 0);
    // The container is part of the question: "kid" exists, but not in "x".
    QCOMPARE(registry.childInstanceCount(QStringLiteral("x"), QStringLiteral("kid")), 0);

    // A child that ends by itself leaves the list.
    QVERIFY(StandInSession::stop(b));
    // Only one of the two equal names leaves: the child count goes from 3 to 2 and the instances
    // of "kid" from 2 to 1.
    QTRY_COMPARE(registry.childCount(QStringLiteral("c")), 2);
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("kid")), 1);
    QVERIFY(StandInSession::stop(container));
    // The container has ended before them, so these two are only closed and not stopped in the
    // regular way.
    a.close();
    c.close();
}

// A child's window is a sub-window of the container's workspace, or a tab.
void TestMdiSession::childWindowsLiveInTheContainer_data()
{
    QTest::addColumn<bool>("tabbed");
    QTest::addColumn<bool>("form");
    QTest::newRow("workspace") << false << true;
    QTest::newRow("tabs") << true << true;
    // A window without a form is in the container from its creation.
    QTest::newRow("workspace, no form") << false << false;
    QTest::newRow("tabs, no form") << true << false;
}

// Covers both kinds of container with and without a form, from the arrival of the child's window
// to its removal when the child's runtime stops.
void TestMdiSession::childWindowsLiveInTheContainer()
{
    QFETCH(bool, tabbed);
    QFETCH(bool, form);
    // Starts with the braces that close the runtimeStatus attribute and the attribute list, which
    // the tabbed tree below leaves open. The two pieces are valid only when joined.
    const QByteArray styles =
        tabbed ? "}} {{StyleList 9 {} {{Style 10 {{name \"Window.main\"}} {{StyleAttribute 11 "
                 "{{name \"tabbedContainer\"}{value \"1\"}} {}}}}}}}}}\n"
               : QByteArray();
    QByteArray tree = containerTree("c");
    if (tabbed)
        tree = "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
               "\"interactive\"" +
               styles;
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> containerView = startPeer(container, tree, 0);
    QVERIFY(containerView);
    auto *root = dynamic_cast<NUserInterface *>(containerView->userInterfaceNode().get());
    QVERIFY(root);
    // Checks that the style took effect before the test relies on one layout or the other.
    QCOMPARE(root->isTabbedContainer(), tabbed);

    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    // The form's label is node 4. Without a form the window, node 1, is the last node that will
    // come.
    QPointer<View> childView = startPeer(child, childTree("c", "kid", form), form ? 4 : 1);
    QVERIFY(childView);
    QWidget *window = childView->nodeById(1)->widget();
    QVERIFY(window);
    if (tabbed) {
        auto *tabs = qobject_cast<WTabbedMdi *>(root->tabWidget());
        QVERIFY(tabs);
        QTRY_COMPARE(tabs->count(), 1);
        // The page is the window's own widget, with no sub-window in between.
        QCOMPARE(tabs->widget(0), window);
    } else {
        WWorkspace *area = root->workspace();
        QVERIFY(area);
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QCOMPARE(area->subWindowList().first()->widget(), window);
        // Built from the window's name: childTree() calls it "w", which gives
        // "w_Window_MDISubWindow".
        QCOMPARE(area->subWindowList().first()->objectName(),
                 QStringLiteral("w_Window_MDISubWindow"));
    }
    // Only the child stops. Its window has to leave the container, which goes on running with no
    // tab or sub-window.
    QVERIFY(StandInSession::stop(child));
    if (tabbed)
        QTRY_COMPARE(qobject_cast<QTabWidget *>(root->tabWidget())->count(), 0);
    else
        QTRY_COMPARE(root->workspace()->subWindowList().size(), 0);
    QVERIFY(StandInSession::stop(container));
}

// The container's style: its background image lies on the workspace, the
// menu bar and the status bar (the workspace covers the main window), its
// colours reach the status bar and the action panel's dock, its font the
// main window and the menu bar's widgets.
void TestMdiSession::containerStyleReachesItsWindowParts()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    // The size serves as the mark: a widget whose texture measures 40 by 20 carries this image.
    QImage background(40, 20, QImage::Format_ARGB32);
    background.fill(Qt::yellow);
    QVERIFY(background.save(files.filePath(QStringLiteral("bg.png"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("mdi-c"));
    // The image is not part of the tree. The client has to fetch bg.png from this peer's
    // directory, so file transfer must be on.
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer container(options);
    const QByteArray attributes[][2] = {{"backgroundImage", "bg.png"},
                                        {"backgroundColor", "#204080"},
                                        {"textColor", "#ffe000"},
                                        {"fontSize", "17pt"}};
    QByteArray style;
    // The attributes get the ids 11 to 14, following style list 9 and style 10.
    int id = 11;
    for (const auto &[name, value] : attributes)
        style += "{StyleAttribute " + QByteArray::number(id++) + " {{name \"" + name +
                 "\"}{value \"" + value + "\"}} {}}";
    QPointer<View> view =
        startPeer(container,
                  "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
                  "\"interactive\"}} {{StyleList 9 {} {{Style 10 {{name \"Window.main\"}} {" +
                      style + "}}}}}}}\n",
                  0);
    QVERIFY(view);
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    QVERIFY(root);
    auto *main = qobject_cast<WMainWindow *>(root->widget());
    WWorkspace *area = root->workspace();
    QVERIFY(main && area);
    // A brush without a texture gives a null pixmap of size 0 by 0, so a missing background shows
    // as a failed comparison.
    const auto texture = [](const QWidget *widget) {
        return widget->palette().brush(widget->backgroundRole()).texture().size();
    };
    // The image arrives by file transfer after the tree, hence the longer wait. The comparisons
    // below do not wait, so the other parts must have their background by the time the workspace
    // has it.
    QTRY_COMPARE_WITH_TIMEOUT(area->background().texture().size(), QSize(40, 20), 10000);
    QCOMPARE(texture(area), QSize(40, 20));
    QCOMPARE(texture(main->menuBar()), QSize(40, 20));
    // Asked first, because QMainWindow::statusBar() creates a bar when there is none.
    QVERIFY(main->hasStatusBar());
    QCOMPARE(texture(main->statusBar()), QSize(40, 20));
    // The main window itself gets no image, only the colour checked below.
    QVERIFY(main->palette().brush(main->backgroundRole()).texture().isNull());

    const QColor back(QStringLiteral("#204080"));
    const QColor text(QStringLiteral("#ffe000"));
    QCOMPARE(main->palette().color(QPalette::Window), back);
    QCOMPARE(main->statusBar()->palette().color(QPalette::WindowText), text);
    // The ring menu goes first where there is one; otherwise the action panel holds the dock.
    ActionFrame *panel = root->ringMenu() ? root->ringMenu() : root->actionPanel();
    QVERIFY(panel && panel->dockWidget());
    QCOMPARE(panel->dockWidget()->palette().color(QPalette::Window), back);
    QCOMPARE(panel->dockWidget()->palette().color(QPalette::WindowText), text);

    QCOMPARE(main->font().pointSizeF(), 17.0);
    const QList<QWidget *> barWidgets = main->menuBar()->findChildren<QWidget *>();
    // With an empty list the loop below would pass without comparing anything.
    QVERIFY(!barWidgets.isEmpty());
    for (const QWidget *widget : barWidgets)
        QCOMPARE(widget->font(), main->font());
    QVERIFY(StandInSession::stop(container));
}

// The container's own windows in its workspace, with a Window menu: the
// runtime renames a window and its entry follows; the entry shows it.
void TestMdiSession::windowMenuEntryFollowsTheRuntime()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> view = startPeer(
        container,
        "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
        "\"interactive\"}{currentWindow \"5\"}} {{StyleList 90 {} {{Style 91 {{name "
        "\"Window.main\"}} {{StyleAttribute 92 {{name \"windowMenu\"}{value \"1\"}} {}}}}}}" +
            formWindow(1, "{name \"first\"}") + formWindow(5, "{name \"second\"}") + "}}}\n",
        8);
    QVERIFY(view);
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    QVERIFY(root && root->workspace());
    WindowMenu *menu = root->workspace()->windowMenu();
    QVERIFY(menu && menu->menu());
    // Reads the entries afresh at each call, so it also works when an update replaces the actions.
    const auto entryTexts = [menu] {
        QStringList texts;
        for (const QAction *action : menu->menu()->actions())
            texts.append(action->text());
        return texts;
    };
    QTRY_VERIFY(entryTexts().contains(QStringLiteral("first")));
    // The window was listed under its name; a text set later takes over as title and as entry.
    container.send("om 2 {{un 1 {{text \"Orders\"}}}}\n");
    QTRY_COMPARE(view->nodeById(1)->widget()->windowTitle(), QStringLiteral("Orders"));
    QTRY_VERIFY(entryTexts().contains(QStringLiteral("Orders")));
    // The old entry must be gone, which tells a renamed entry from an added one.
    QVERIFY(!entryTexts().contains(QStringLiteral("first")));

    QWidget *first = view->nodeById(1)->widget();
    auto *firstSub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    auto *secondSub = qobject_cast<QMdiSubWindow *>(view->nodeById(5)->widget()->parentWidget());
    QVERIFY(firstSub && secondSub);
    QTRY_VERIFY(firstSub->isVisible() && secondSub->isVisible());
    // The second window is made active first, so that triggering the entry of the first has
    // something to change.
    root->workspace()->setActiveSubWindow(secondSub);
    // actions() returns a list of its own, so the loop keeps running over the same entries even if
    // the trigger changes the menu.
    for (QAction *action : menu->menu()->actions()) {
        if (action->text() == QLatin1String("Orders"))
            action->trigger();
    }
    QCOMPARE(root->workspace()->activeSubWindow(), firstSub);
    QVERIFY(StandInSession::stop(container));
}

// A window that came without a form has no sub-window yet: its first form
// finds the workspace empty and files no Window-menu entry; a window placed
// while the workspace holds one is listed at once, and the first window is
// listed when a form of its own is placed again.
void TestMdiSession::windowMenuListsAWindowOnceTheWorkspaceHeldOne()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> view = startPeer(
        container,
        "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
        "\"interactive\"}{currentWindow \"1\"}} {{StyleList 90 {} {{Style 91 {{name "
        "\"Window.main\"}} {{StyleAttribute 92 {{name \"windowMenu\"}{value \"1\"}} {}}}}}}"
        "{Window 1 {{name \"first\"}} {}}}}}\n",
        1);
    QVERIFY(view);
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    QVERIFY(root && root->workspace());
    WindowMenu *menu = root->workspace()->windowMenu();
    QVERIFY(menu && menu->menu());
    // Looks the widget up again by node id each time, and answers false while the node or its
    // widget does not exist.
    const auto listed = [menu, &view](int id) {
        const NodePointer node = view ? view->nodeById(id) : NodePointer();
        return node && node->widget() && menu->entry(node->widget());
    };
    // Null until the window has been placed, because its widget then has no sub-window as parent.
    const auto subWindowOf = [&view](int id) {
        const NodePointer node = view ? view->nodeById(id) : NodePointer();
        QWidget *widget = node ? node->widget() : nullptr;
        return widget ? qobject_cast<QMdiSubWindow *>(widget->parentWidget()) : nullptr;
    };
    // Window 1 exists by now, yet nothing has been placed: this is the empty workspace that its
    // first form will find.
    QVERIFY(root->workspace()->subWindowList().isEmpty());

    container.send("om 2 {{an 1 Form 2 {} {{Grid 3 {} {{Label 4 {{posX \"0\"}{text \"x\"}} "
                   "{}}}}}}}\n");
    QTRY_VERIFY(view->nodeById(4));
    // The placing is awaited before the menu is checked, otherwise the missing entry would only
    // mean that the window is not there yet.
    QTRY_VERIFY(subWindowOf(1));
    QCOMPARE(root->workspace()->subWindowList().size(), 1);
    QVERIFY(!listed(1));

    // mid(1) drops the opening brace of the window's text, as the order already opened one. The
    // second order in the message makes the new window current.
    container.send("om 3 {{an 0 " + formWindow(5, "{name \"second\"}").mid(1) +
                   "{un 0 {{currentWindow \"5\"}}}}\n");
    QTRY_VERIFY(subWindowOf(5));
    QTRY_VERIFY(listed(5));
    // Listing window 5 does not make up for the missing entry of window 1.
    QVERIFY(!listed(1));

    // Removes form 2 and adds form 20 in one message. The workspace now holds sub-windows when the
    // window is placed, so this time the entry is filed.
    container.send("om 4 {{rn 2}{an 1 Form 20 {} {{Grid 21 {} {{Label 22 {{posX \"0\"}"
                   "{text \"y\"}} {}}}}}}}\n");
    QTRY_VERIFY(view->nodeById(22));
    QTRY_VERIFY(listed(1));
    QVERIFY(StandInSession::stop(container));
}

// A modal window of the container opens on the widget of the window current
// before it; the runtime removes that window, the modal one stays, on its
// own.
void TestMdiSession::modalWindowOutlivesTheWindowItWasMadeOn()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> view =
        startPeer(container,
                  "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
                  "\"interactive\"}{currentWindow \"1\"}} {{StyleList 90 {} {{Style 91 {{name "
                  "\"Window.modal\"}} {{StyleAttribute 92 {{name \"windowType\"}{value \"modal\"}} "
                  "{}}}}}}" +
                      formWindow(1, "{name \"below\"}") + "}}}\n",
                  4);
    QVERIFY(view);
    QWidget *below = view->nodeById(1)->widget();
    QVERIFY(below);
    // The style "modal" selects Window.modal from the tree above, whose windowType makes this
    // window modal.
    container.send("om 2 {{an 0 " + formWindow(5, "{name \"m\"}{style \"modal\"}").mid(1) +
                   "{un 0 {{currentWindow \"5\"}}}}\n");
    QTRY_VERIFY(view->nodeById(8));
    // A QPointer, so that a deletion together with the parent shows as null below.
    const QPointer<QWidget> modal = view->nodeById(5)->widget();
    QVERIFY(modal);
    // Qt deletes child widgets with their parent, so the modal window has to be taken off this one
    // before it is removed.
    QCOMPARE(modal->parentWidget(), below);
    QTRY_VERIFY(modal->isVisible());

    container.send("om 3 {{rn 1}}\n");
    QTRY_VERIFY(!view->nodeById(1));
    QVERIFY(modal);
    // Without a parent it is a top-level window, which no later removal of another widget can take
    // with it.
    QVERIFY(!modal->parentWidget());
    QVERIFY(modal->isWindow());
    // Qt hides a widget whose parent changes, so it has to be shown again to pass this.
    QTRY_VERIFY(modal->isVisible());
    QVERIFY(StandInSession::stop(container));
}

// The focus arrives in a window of the workspace behind the current
// sub-window: that sub-window lets the focus change pass and the runtime
// hears nothing; the front window's own focus is not marked.
void TestMdiSession::focusBehindTheCurrentSubWindowIsLetPass()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> view = startPeer(container,
                                    "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type "
                                    "\"container\"}{runtimeStatus \"interactive\"}{currentWindow "
                                    "\"1\"}} {" +
                                        formWindow(1, "{name \"front\"}") +
                                        formWindow(5, "{name \"behind\"}") + "}}}\n",
                                    8);
    QVERIFY(view);
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    QVERIFY(root && root->workspace());
    QWidget *front = view->nodeById(1)->widget();
    QWidget *behind = view->nodeById(5)->widget();
    auto *frontSub = qobject_cast<WMdiSubWindow *>(front->parentWidget());
    auto *behindSub = qobject_cast<WMdiSubWindow *>(behind->parentWidget());
    QVERIFY(frontSub && behindSub);
    QTRY_VERIFY(frontSub->isVisible() && behindSub->isVisible());
    root->workspace()->setActiveSubWindow(frontSub);
    // The area's current sub-window is what the focus handling goes by, so it has to be settled
    // before any focus event is sent.
    QTRY_COMPARE(currentSubWindow(root->workspace()), frontSub);
    // Counted after the windows are up, so messages sent while they opened do not matter.
    const qsizetype before = container.received().size();

    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    // sendEvent() delivers at once, so the mark can be read in the next line without waiting.
    QApplication::sendEvent(behind, &focusIn);
    QVERIFY(behindSub->skipsNextFocusChange());
    // The counterpart: in the current sub-window the same event leaves no mark.
    QApplication::sendEvent(front, &focusIn);
    QVERIFY(!frontSub->skipsNextFocusChange());
    // An order of the runtime round trips: nothing was sent before it.
    container.send("om 2 {{un 1 {{text \"Front\"}}}}\n");
    QTRY_COMPARE(front->windowTitle(), QStringLiteral("Front"));
    QCOMPARE(container.received().size(), before);
    QVERIFY(StandInSession::stop(container));
}

// Control+Tab and Control+Backtab typed in a child move the container's tab,
// wrapping at either end, and still reach the widget.
void TestMdiSession::controlTabMovesTheContainersTab()
{
    // The container has a tabbed style and no windows of its own, so its tabs are exactly those of
    // the two children, 0 and 1.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
        "\"interactive\"}} {{StyleList 9 {} {{Style 10 {{name \"Window.main\"}} {{StyleAttribute "
        "11 {{name \"tabbedContainer\"}{value \"1\"}} {}}}}}}}}}\n";
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> containerView = startPeer(container, tree, 0);
    QVERIFY(containerView);
    auto *root = dynamic_cast<NUserInterface *>(containerView->userInterfaceNode().get());
    QVERIFY(root && root->isTabbedContainer());
    RuntimePeer first(m_session.options(QStringLiteral("mdi-1")));
    QVERIFY(startPeer(first, childTree("c"), 4));
    RuntimePeer second(m_session.options(QStringLiteral("mdi-2")));
    QPointer<View> child = startPeer(second, childTree("c", "kid2"), 4);
    QVERIFY(child);
    auto *tabs = qobject_cast<WTabbedMdi *>(root->tabWidget());
    QVERIFY(tabs);
    QTRY_COMPARE(tabs->count(), 2);
    // Opening windows could still change the current tab, so the test waits for the scheduler
    // before it sets one.
    QTRY_VERIFY(!child->showScheduler()->isBusy());
    child->setFocusTaken(true);
    // Starts on the last tab, so that one step forward has to wrap.
    tabs->setCurrentIndex(1);

    QKeyEvent next(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    // False means that the key was not consumed, so the widget with the focus still gets it.
    QVERIFY(!child->controllerUI()->filterKeyPress(&next));
    // From 1, the last of two tabs, forward to 0.
    QCOMPARE(tabs->currentIndex(), 0);
    // Qt reports Tab with Shift as Key_Backtab, hence the additional modifier.
    QKeyEvent previous(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!child->controllerUI()->filterKeyPress(&previous));
    // Backward from 0, the first tab, to the last, 1.
    QCOMPARE(tabs->currentIndex(), 1);
    // Tab without Control belongs to the fields and must leave the container's tab alone.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    child->controllerUI()->filterKeyPress(&plain);
    QCOMPARE(tabs->currentIndex(), 1);

    QVERIFY(StandInSession::stop(second));
    QVERIFY(StandInSession::stop(first));
    QVERIFY(StandInSession::stop(container));
}

// A field of a window shown as an MDI child applies its selection anew each
// time it is shown: a field that is not current shows its cursor at the
// start again.
void TestMdiSession::childFieldTakesItsSelectionAnewWhenShown()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> containerView = startPeer(container, containerTree("c"), 0);
    QVERIFY(containerView);
    // The focus names field 4, so field 6, the one under test, is not the current one. Its edit,
    // node 7, is the last node and therefore the one to await.
    const QByteArray fields =
        "om 1 {{an 0 UserInterface 0 {{name \"kid\"}{type \"child\"}{container \"c\"}"
        "{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 {{name \"w\"}} {{Form 2 {} "
        "{{Grid 3 {} {{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} "
        "{{Edit 5 {} {}}}}{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}"
        "{value \"hello\"}} {{Edit 7 {} {}}}}}}}}}}}}\n";
    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    QPointer<View> childView = startPeer(child, fields, 7);
    QVERIFY(childView);
    auto *element = dynamic_cast<FormElement *>(childView->nodeById(6).get());
    QVERIFY(element && element->controller());
    WLineEdit *edit = element->controller()->wLineEdit();
    QVERIFY(edit);
    // The line edit has to know that it is inside an MDI child, as the behaviour checked here is
    // tied to that.
    QVERIFY(edit->inMdiChild());
    QTRY_VERIFY(edit->isVisible());
    QTRY_COMPARE(edit->text(), QStringLiteral("hello"));
    // Puts the cursor inside "hello", so that 0 at the end can only come from the showing.
    edit->setCursorPosition(3);
    QWidget *window = childView->nodeById(1)->widget();
    // Hiding and showing the window also hides and shows the edit inside it.
    window->hide();
    window->show();
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->cursorPosition(), 0);
    QVERIFY(StandInSession::stop(child));
    QVERIFY(StandInSession::stop(container));
}

// A message of a window that shows inside the container: the container's
// own windows and the tabs of a tabbed container show it in the container's
// status bar; a child's window in the workspace keeps a bar of its own.
void TestMdiSession::windowMessageShowsInTheSharedStatusBar_data()
{
    // tabbed picks the layout, childWindow whose window gets the message, type which label shows
    // it, and shared whether that is the container's bar.
    QTest::addColumn<bool>("tabbed");
    QTest::addColumn<bool>("childWindow");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("shared");
    QTest::newRow("container's window in the workspace")
        << false << false << QByteArray("info") << true;
    QTest::newRow("container's window, an error") << false << false << QByteArray("error") << true;
    QTest::newRow("container's window in a tab") << true << false << QByteArray("info") << true;
    QTest::newRow("child's window in a tab") << true << true << QByteArray("info") << true;
    QTest::newRow("child's window in a tab, an error")
        << true << true << QByteArray("error") << true;
    // The only row with a bar of its own. The same child in a tab, two rows up, shares the
    // container's.
    QTest::newRow("child's window in the workspace")
        << false << true << QByteArray("info") << false;
}

void TestMdiSession::windowMessageShowsInTheSharedStatusBar()
{
    QFETCH(bool, tabbed);
    QFETCH(bool, childWindow);
    QFETCH(QByteArray, type);
    QFETCH(bool, shared);
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    // When the message goes to a child's window, the container has no window, so its root, node 0,
    // is awaited in place of label 4.
    QPointer<View> containerView = startPeer(
        container,
        styledContainerTree(tabbed, childWindow ? QByteArray() : "{currentWindow \"1\"}",
                            childWindow ? QByteArray() : formWindow(1, "{name \"first\"}")),
        childWindow ? 0 : 4);
    QVERIFY(containerView);
    auto *root = dynamic_cast<NUserInterface *>(containerView->userInterfaceNode().get());
    QVERIFY(root && root->statusBar());
    QCOMPARE(root->isTabbedContainer(), tabbed);
    // Made in every row but started only when the row asks for a child's window.
    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    // View and sender start out as the container's and are both switched for a child. The window
    // is node 1 in either tree, so the rest of the test is the same for both.
    QPointer<View> view = containerView;
    RuntimePeer *owner = &container;
    if (childWindow) {
        view = startPeer(child, childTree("c"), 4);
        QVERIFY(view);
        owner = &child;
    }
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    QVERIFY(window && window->widget());
    QTRY_VERIFY(window->widget()->isVisible());

    owner->send("om 2 {{an 1 Message 50 {{type \"" + type + "\"}{text \"hello\"}} {}}}\n");
    const bool error = type == "error";
    // An error shows in a label of its own. A missing bar or label gives "no label", so it cannot
    // pass for an empty one.
    const auto shown = [error](const StatusBar *bar) {
        const StatusLabel *label =
            bar ? (error ? bar->errorLabel() : bar->messageLabel()) : nullptr;
        return label ? label->text() : QStringLiteral("no label");
    };
    if (shared) {
        QTRY_COMPARE(shown(root->statusBar()), QStringLiteral("hello"));
        // Not just the same text: both have to be the same bar object.
        QCOMPARE(window->statusBar(), root->statusBar());
    } else {
        QTRY_COMPARE(shown(window->statusBar()), QStringLiteral("hello"));
        QVERIFY(window->statusBar() != root->statusBar());
        // The message has reached the child's bar by now, so an empty label here shows that it did
        // not go to the container's as well.
        QCOMPARE(shown(root->statusBar()), QString());
    }
    if (childWindow)
        QVERIFY(StandInSession::stop(child));
    QVERIFY(StandInSession::stop(container));
}

// The container's own window shows inside the container's window, which
// carries the application's tool bar and start-menu tree: the window gets
// neither a second time.
void TestMdiSession::containersOwnWindowGetsNoApplicationBars_data()
{
    QTest::addColumn<bool>("tabbed");
    QTest::newRow("workspace") << false;
    QTest::newRow("tabs") << true;
}

void TestMdiSession::containersOwnWindowGetsNoApplicationBars()
{
    QFETCH(bool, tabbed);
    // The style asks for the start menu as a tree in any Window, so the container's own window
    // would qualify too if it were not shown inside another.
    const QByteArray children =
        "{StyleList 90 {} {{Style 91 {{name \"Window\"}} {{StyleAttribute 92 {{name "
        "\"startMenuPosition\"}{value \"tree\"}} {}}}}}}"
        "{ToolBar 30 {{name \"tb\"}} {{ToolBarItem 31 {{name \"save\"}{text \"Save\"}} {}}}}"
        "{StartMenu 20 {{text \"Programs\"}} {{StartMenuGroup 21 {{text \"File\"}{name \"g\"}} "
        "{{StartMenuCommand 22 {{text \"Open\"}{name \"o\"}} {}}}}}}" +
        formWindow(1, "{name \"first\"}");
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> view =
        startPeer(container, styledContainerTree(tabbed, "{currentWindow \"1\"}", children), 4);
    QVERIFY(view);
    const NodePointer root = view->userInterfaceNode();
    const NodePointer window = view->nodeById(1);
    auto *toolBar = dynamic_cast<NToolBar *>(view->nodeById(30).get());
    auto *startMenu = dynamic_cast<NStartMenu *>(view->startMenu().get());
    QVERIFY(root && window && toolBar && startMenu);
    QTRY_VERIFY(window->widget() && window->widget()->isVisible());
    // An order round trips: the render passes that install the bars are over.
    container.send("om 2 {{un 1 {{text \"First\"}}}}\n");
    QTRY_COMPARE(window->widget()->windowTitle(), QStringLiteral("First"));
    // The root is checked first: only when it has both bars does their absence in the window below
    // mean anything.
    QVERIFY(toolBar->toolBarOf(root));
    QVERIFY(startMenu->treeOf(root));
    QVERIFY(!toolBar->toolBarOf(window));
    // Searches all levels below the window, so a tool bar nested in another widget would be found
    // too.
    QVERIFY(window->widget()->findChildren<QToolBar *>().isEmpty());
    QVERIFY(!startMenu->treeOf(window));
    // A window shown inside the container is not kept among the View's own windows.
    QVERIFY(!view->windows().contains(window));
    QVERIFY(StandInSession::stop(container));
}

// Control+W in a window of the workspace is the application's when it binds
// the key: bound to the interrupt, it interrupts the busy runtime, and the
// sub-window stays.
void TestMdiSession::controlWGoesToTheApplicationsAction()
{
    // The tree binds control-w to the interrupt action and opens one window in a workspace, so the
    // key could be meant for the application or for the sub-window.
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> view = startPeer(
        container,
        styledContainerTree(false, "{currentWindow \"1\"}",
                            "{ActionDefaultList 60 {} {{ActionDefault 61 {{name \"interrupt\"}"
                            "{acceleratorName \"control-w\"}} {}}}}" +
                                formWindow(1, "{name \"first\"}")),
        4);
    QVERIFY(view);
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    QVERIFY(root && root->workspace());
    QWidget *window = view->nodeById(1)->widget();
    QVERIFY(window);
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QVERIFY(sub);
    QTRY_VERIFY(sub->isVisible());
    QWidget *main = root->widget();
    // Keys go to the focus widget, and Qt has one only in an active window, so the main window is
    // activated first.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    root->workspace()->setActiveSubWindow(sub);
    sub->setFocus(Qt::OtherFocusReason);
    // A sub-window may pass the focus on to a widget inside it, so either place will do.
    QTRY_VERIFY(QApplication::focusWidget() == sub ||
                sub->isAncestorOf(QApplication::focusWidget()));
    // Makes the runtime busy, the state in which there is something to interrupt, and waits until
    // the client has taken it in.
    container.send("om 2 {{un 0 {{runtimeStatus \"processing\"}}}}\n");
    QTRY_VERIFY(view->isProcessing());
    // Also the index of the next message to arrive, which is how the interrupt is picked out
    // below.
    const qsizetype before = container.received().size();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    // The interrupt: an empty message of type 3.
    QTRY_COMPARE(container.received().size(), before + 1);
    QCOMPARE(container.received().at(before).type, 3);
    QCOMPARE(container.received().at(before).data, QByteArray());
    // The key was used up by the action: the sub-window is neither hidden nor taken out of the
    // workspace.
    QVERIFY(sub->isVisible());
    QCOMPARE(root->workspace()->subWindowList().size(), 1);
    QVERIFY(StandInSession::stop(container));
}

MOX_ISOLATED_TEST_MAIN(TestMdiSession, QApplication)
#include "tst_mdisession.moc"

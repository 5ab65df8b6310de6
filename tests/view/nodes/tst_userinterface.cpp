// The user-interface root node with real widgets, trees sent through the
// front end: the root window's flags, the plain, QA, container and child
// modes and the refused ones, the current-window list, the application icon
// and date format, the Monitor's row, the busy cursor and interrupt action,
// the root window's events, the container's deferred activation, the end of
// the application in order and the type-ahead taken from a parent
// application.
#include "../../common/isolatedhome.h"
#include "../../controller/sessionfixture.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/nodes/mdimanager.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/statusbar.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QtTest>

using namespace aui;

namespace {

// What the root node tells the host of its application, one line each.
class RowHost : public RecordingHost
{
public:
    void addApplication(int number, const QString &name, const QString &kind,
                        const QString &rendering, const QString &version,
                        const QString &theme) override
    {
        // The number is filled in first and the five texts together in one call, so a percent sign
        // in one of them cannot be taken for a placeholder. A directly connected application named
        // "orders" gives "add 1 'orders' direct native - -" if its number is 1.
        rows << QStringLiteral("add %1 '%2' %3 %4 %5 %6")
                    .arg(number)
                    .arg(name, kind, rendering, version, theme);
    }
    void setApplicationName(int number, const QString &name) override
    {
        rows << QStringLiteral("name %1 '%2'").arg(number).arg(name);
    }
    void setApplicationWindows(int number, const QStringList &windows) override
    {
        rows << QStringLiteral("windows %1 %2").arg(number).arg(windows.join(QLatin1Char('|')));
    }
    // The icon is empty unless a test sets one. iconAndDateFormat fills the member before it
    // builds its Runtime, so that the picture is there when the root window asks for it.
    QIcon applicationIcon() const override { return icon; }
    void traceId(const QString &text, const char *function, const char *, int, int) override
    {
        traces << QString::fromLatin1(function) + QLatin1String(": ") + text;
    }

    QStringList rows;
    QStringList traces;
    QIcon icon;
};

// An application past its handshake; what it sends is recorded as text.
struct Runtime
{
    // Goes through the handshake first, then clears what was sent, then delivers the tree. So
    // "sent" starts with the application's reaction to its tree, such as a refusal. helloExtra
    // adds fields to the handshake, for example procId, and http selects the other kind of
    // connection.
    explicit Runtime(const QByteArray &tree, const QByteArray &helloExtra = {}, bool http = false)
        : session(false, http)
    {
        session.frontEnd->processHello(
            QString::fromLatin1("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}" +
                                helloExtra + "}\n"));
        session.sent.clear();
        receive(tree);
    }
    // Hands over the bytes as if they had come from the runtime. The effects on nodes can be
    // checked right after the call, while the tests wait with QTRY for things that happen later in
    // the event loop, such as windows being shown.
    void receive(const QByteArray &message) { session.frontEnd->incomingData(message); }
    View *view() const { return session.frontEnd->view(); }
    NodePointer node(int id) const { return view()->nodeById(id); }
    // Gives null once the application has ended and the view has no root node any more. root()
    // uses the result unchecked, so a test that disposes of the view must fetch the node or window
    // before that.
    NUserInterface *ui() const
    {
        return dynamic_cast<NUserInterface *>(view()->userInterfaceNode().get());
    }
    WMainWindow *root() const { return qobject_cast<WMainWindow *>(ui()->widget()); }
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const QByteArray &bytes : session.sent)
            texts << QString::fromUtf8(bytes);
        return texts;
    }
    // The window node's main widget; a plain one when its node made none.
    QWidget *windowWidget(int id)
    {
        // The id must belong to an existing node. A widget made here is handed to the node, so a
        // test that deletes it itself has to call setWidget(nullptr) on the node first.
        const NodePointer window = node(id);
        if (!window->widget())
            window->setWidget(
                new WMainWindow(QStringLiteral("w%1").arg(id), nullptr, view(), Qt::Window, false));
        return window->widget();
    }

    Session session;
};

// Builds the first message of an application: order 0, which adds the root node with id 0. The
// attributes and children come ready with their braces. runtimeStatus is always "interactive", so
// an application starts out idle and a test has to make it busy.
QByteArray uiTree(const QByteArray &attributes, const QByteArray &children = {})
{
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}" + attributes + "} {" +
           children + "}}}\n";
}

// Changes attributes of the root node, id 0. The numbers start at 1 because the tree was order 0:
// update(1, "{text \"A\"}") gives om 1 {{un 0 {{text "A"}}}} and a line end.
QByteArray update(int order, const QByteArray &attributes)
{
    return "om " + QByteArray::number(order) + " {{un 0 {" + attributes + "}}}\n";
}

QString order(int number, const QString &payload)
{
    return QStringLiteral("event _om %1{}{%2}\n").arg(number).arg(payload);
}

// The message by which the client tells the runtime that its interface has ended. A status of -102
// with text "x" reads event _om 0{}{{DestroyEvent 0{{status "-102"}{message "x"}}}}. The
// comparisons are exact, so number, status and wording must all match.
QString destroyEvent(int status, const QString &text)
{
    return order(
        0,
        QStringLiteral("{DestroyEvent 0{{status \"%1\"}{message \"%2\"}}}").arg(status).arg(text));
}

// Writes the ids from the front of the list to its end, so "2 1 3" means that window 2 is the
// current one.
QString windowOrder(const NUserInterface *ui)
{
    QStringList ids;
    for (const NodePointer &window : ui->windowList())
        ids << QString::number(window->id());
    return ids.join(QLatin1Char(' '));
}

QWidget *windowUnderCursor(WMainWindow *window)
{
    // The centre of this rectangle is the point 199, 174. It lies well inside the window, so a
    // frame or a small shift by the window system doesn't put the pointer outside.
    window->setGeometry(100, 100, 200, 150);
    window->show();
    QCursor::setPos(window->geometry().center());
    return window;
}

// The top-level window under the pointer (the pointer is over its central
// widget).
QWidget *windowAtCursor()
{
    // No widget of this process under the pointer gives null, which is also the answer while a
    // window is not on the screen yet. That is why the callers repeat the question until the
    // expected window appears.
    QWidget *under = QApplication::widgetAt(QCursor::pos());
    return under ? under->window() : nullptr;
}

} // namespace

class TestUserInterface : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void rootWindowFlags_data();
    void rootWindowFlags();
    void plainRootStaysHidden();
    void containerShowsItsWorkspace();
    void childLivesInItsContainer();
    void refusedApplications_data();
    void refusedApplications();
    void renamingAContainerEndsIt();
    void currentWindowList_data();
    void currentWindowList();
    void iconAndDateFormat();
    void monitorRow();
    void busyCursor_data();
    void busyCursor();
    void interruptActionFollowsTheStatus();
    void rootWindowEvents();
    void activationWhileRaisingIsIgnored();
    void containerActivation_data();
    void containerActivation();
    void removalEndsWindowsInOrder();
    void removalEndsContainerChildrenInOrder();
    void typeAhead_data();
    void typeAhead();
};

void TestUserInterface::cleanup()
{
    // Override cursors form a stack that belongs to the whole application, so one left over would
    // falsify the next row. The row "busy" ends with the other application's wait cursor still
    // set, and a failed check can leave one as well; the loop removes them all.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestUserInterface::rootWindowFlags_data()
{
    // The five texts are the values as a style would give them, and an empty one means not set.
    // Together the rows use "no", "none", "false" and "0" as ways to switch something off.
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("sizable");
    QTest::addColumn<QString>("minimize");
    QTest::addColumn<QString>("maximize");
    QTest::addColumn<QString>("systemMenu");
    QTest::addColumn<int>("expected");
    // The buttons every root window starts with.
    const int buttons = 0x02000000 | 0x08000000 | 0x4000 | 0x8000;
    QTest::newRow("no style") << ""
                              << ""
                              << ""
                              << ""
                              << "" << (buttons | 0x1 | 0x1000 | 0x2000);
    QTest::newRow("frame") << "frame"
                           << ""
                           << ""
                           << ""
                           << "" << (buttons | 0x1);
    // A frame has neither 0x1000 nor 0x2000 to begin with, so the fixed size only adds 0x100 to
    // the flags of the row before.
    QTest::newRow("frame, fixed size: no title, no system menu") << "frame"
                                                                 << "no"
                                                                 << ""
                                                                 << ""
                                                                 << "" << (buttons | 0x1 | 0x100);
    // The counterpart of the row above: without a border the fixed size adds nothing, and the
    // flags are the same as those of a sizable frame.
    QTest::newRow("no border, fixed size: no fixed-size hint") << "none"
                                                               << "0"
                                                               << ""
                                                               << ""
                                                               << "" << (buttons | 0x1);
    QTest::newRow("tool") << "tool"
                          << ""
                          << ""
                          << ""
                          << "" << (buttons | 0xb | 0x1000 | 0x2000);
    QTest::newRow("fixed size") << ""
                                << "false"
                                << ""
                                << ""
                                << "" << (buttons | 0x1 | 0x1000 | 0x2000 | 0x100);
    // Minimize and maximize each own one bit, 0x4000 and 0x8000. With both off, the mask 0xc000
    // takes out exactly these two, and the rest is as in the row without a style.
    QTest::newRow("no minimize, no maximize")
        << ""
        << ""
        << "no"
        << "none"
        << "" << ((buttons & ~0xc000) | 0x1 | 0x1000 | 0x2000);
    QTest::newRow("system menu off") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "0" << (buttons | 0x1 | 0x1000);
    // An explicit value wins over what the border implies: a frame leaves 0x2000 out by itself,
    // and "yes" brings it back without 0x1000.
    QTest::newRow("system menu on a frame") << "frame"
                                            << ""
                                            << ""
                                            << ""
                                            << "yes" << (buttons | 0x1 | 0x2000);
    QTest::newRow("sizable yes") << ""
                                 << "yes"
                                 << ""
                                 << ""
                                 << "" << (buttons | 0x1 | 0x1000 | 0x2000);
}

void TestUserInterface::rootWindowFlags()
{
    QFETCH(QString, border);
    QFETCH(QString, sizable);
    QFETCH(QString, minimize);
    QFETCH(QString, maximize);
    QFETCH(QString, systemMenu);
    QFETCH(int, expected);
    const Qt::WindowFlags flags =
        NUserInterface::rootWindowFlags(border, sizable, minimize, maximize, systemMenu);
    // Compared as hexadecimal text, so that a failure prints the two values in the notation of the
    // table and the differing bit can be read off.
    QCOMPARE(QString::number(int(flags), 16), QString::number(expected, 16));
}

void TestUserInterface::plainRootStaysHidden()
{
    RowHost host;
    Runtime app(
        uiTree("{text \"Orders\"}{currentWindow \"1\"}", "{Window 1 {{name \"main\"}} {}}"));
    QCOMPARE(app.view()->mdiMode(), int(View::Ordinary));
    WMainWindow *root = app.root();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("USERINTERFACE_Orders"));
    QCOMPARE(root->windowTitle(), QStringLiteral("Orders"));
    QCOMPARE(root->getView(), app.view());
    QVERIFY(!root->isVisible());

    // Shown by anyone, it goes again and the View shows its windows instead.
    app.view()->showScheduler()->setPendingCurrent(NodePointer());
    // The pending window was emptied just before, so the value found at the end can only come from
    // this show(). The root hides itself again later, from the event loop, hence the wait.
    root->show();
    QTRY_VERIFY(!root->isVisible());
    QCOMPARE(app.view()->showScheduler()->pendingCurrent(), app.node(1));
}

void TestUserInterface::containerShowsItsWorkspace()
{
    RowHost host;
    Runtime app(uiTree("{type \"container\"}{name \"desk\"}{text \"Desk\"}"));
    QCOMPARE(app.view()->mdiMode(), int(View::MdiContainer));
    WMainWindow *root = app.root();
    QVERIFY(root);
    QTRY_VERIFY(root->isVisible());
    auto *workspace = qobject_cast<WWorkspace *>(root->centralWidget());
    QVERIFY(workspace);
    QCOMPARE(workspace, app.ui()->workspace());
    // The workspace has WindowMenuContainer as one of its bases, and a base may start at another
    // address than the object. The cast makes both sides the same type before the pointers are
    // compared.
    QCOMPARE(app.ui()->windowMenuContainer(), static_cast<WindowMenuContainer *>(workspace));
    // Two different values feed the names: the object names are built from the text "Desk", while
    // the settings group and the registration as a container use the name "desk". Changing the
    // title therefore touches other names than changing the name does.
    QCOMPARE(workspace->objectName(), QStringLiteral("USERINTERFACE_Desk_WORKSPACE"));
    QCOMPARE(root->menuBar()->objectName(), QStringLiteral("USERINTERFACE_Desk_MENUBAR"));
    QCOMPARE(app.ui()->settingsGroup(), QStringLiteral("Application/desk/MDIContainer/desk/"));
    QVERIFY(app.ui()->statusBar());
    QVERIFY(root->hasStatusBar());
    QCOMPARE(app.ui()->statusBar()->widget(), root->statusBar());
    // A container's root is itself listed among the view's windows, unlike the hidden root of a
    // plain application, which stands for no window the user sees.
    QVERIFY(app.view()->windows().contains(app.view()->userInterfaceNode()));
    QCOMPARE(MDIManager::instance().containerView(QStringLiteral("desk")), app.view());
    // Disposing of the view has to give the name back at once; otherwise a later container of the
    // same name would be refused as a duplicate.
    app.view()->dispose();
    QVERIFY(!MDIManager::instance().containerView(QStringLiteral("desk")));
}

void TestUserInterface::childLivesInItsContainer()
{
    RowHost host;
    Runtime container(uiTree("{type \"container\"}{name \"box\"}"));
    // On the heap, so that the child can end in the middle of the test while its container goes
    // on. The container has to exist first, because a child that names an unknown one is refused.
    auto child =
        std::make_unique<Runtime>(uiTree("{type \"child\"}{container \"box\"}{name \"part\"}"));
    QCOMPARE(child->view()->mdiMode(), int(View::MdiChild));
    QPointer<WMainWindow> containerWindow = container.root();
    // A child has no root window of its own: window, workspace and status bar are all the
    // container's. Ending the child must therefore not delete any of them.
    QCOMPARE(child->ui()->widget(), containerWindow.data());
    QCOMPARE(child->ui()->containerView(), container.view());
    QCOMPARE(child->view()->containerView(), container.view());
    QCOMPARE(child->ui()->containerNode(), container.view()->userInterfaceNode());
    QCOMPARE(child->ui()->workspace(), container.ui()->workspace());
    QCOMPARE(child->ui()->statusBar(), container.ui()->statusBar());
    QVERIFY(container.view()->mdiChildViews().contains(child->view()));

    // The child ends; the container's window is only held by it.
    const QPointer<View> childView = child->view();
    // The runtime's stop message comes first and the Runtime is dropped after it. The view goes
    // later, from the event loop, so the container's list of children is checked only when the
    // view's pointer has turned null.
    child->receive("meta Stop\n");
    child.reset();
    QTRY_VERIFY(childView.isNull());
    QVERIFY(containerWindow);
    QVERIFY(container.view()->mdiChildViews().isEmpty());
    container.view()->dispose();
}

void TestUserInterface::refusedApplications_data()
{
    // "before" holds the attributes of an application started first, or nothing. "name" is a
    // container name that must be free afterwards, and "box" says whether the user gets an error
    // box besides the message to the runtime.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("box");
    QTest::newRow("child without container name")
        << QByteArray() << QByteArray("{type \"child\"}") << QString() << -102
        << QStringLiteral("The container '' doesn't exist") << true;
    QTest::newRow("child of a container that is not there")
        << QByteArray() << QByteArray("{type \"child\"}{container \"nowhere\"}") << QString()
        << -102 << QStringLiteral("The container 'nowhere' doesn't exist") << true;
    // The one refusal without a box. The name is given so that the test also checks that a
    // container which was turned down did not stay registered.
    QTest::newRow("container in the traditional mode")
        << QByteArray() << QByteArray("{type \"container\"}{name \"old\"}{uiMode \"traditional\"}")
        << QStringLiteral("old") << -5 << QStringLiteral("MDI not available in traditional mode")
        << false;
    // The name column stays empty here, because "taken" rightly still belongs to the first
    // application after the second one was refused.
    QTest::newRow("second container of a name")
        << QByteArray("{type \"container\"}{name \"taken\"}")
        << QByteArray("{type \"container\"}{name \"taken\"}") << QString() << -100
        << QStringLiteral("The container 'taken' already exists") << true;
}

void TestUserInterface::refusedApplications()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, tree);
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(bool, box);
    RowHost host;
    BoxAnswers answers;
    std::unique_ptr<Runtime> first;
    if (!before.isEmpty())
        first = std::make_unique<Runtime>(uiTree(before));
    // Drops the rows of the application that was started first, so that anything left in the list
    // at the end could only come from the refused one.
    host.rows.clear();
    Runtime app(uiTree(tree));
    QCOMPARE(app.sentTexts(), QStringList{destroyEvent(status, text)});
    QVERIFY(app.view()->isFailed());
    if (box) {
        // The box is asked for from the event loop, after the refusal itself, so the request has
        // to be waited for. The message to the runtime is already there when the constructor
        // returns.
        QTRY_COMPARE(answers.requests.size(), 1);
        QCOMPARE(answers.requests.first().title, QStringLiteral("MDI Error"));
        QCOMPARE(answers.requests.first().text, text);
        // Over the window of the container that has the name, if any.
        QCOMPARE(answers.requests.first().parent.data(), first ? first->ui()->widget() : nullptr);
    }
    // Nothing of the application is announced, and a container name is free
    // again.
    QVERIFY(host.rows.isEmpty());
    if (!name.isEmpty())
        QVERIFY(!MDIManager::instance().containerView(name));
}

void TestUserInterface::renamingAContainerEndsIt()
{
    RowHost host;
    Runtime container(uiTree("{type \"container\"}{name \"first\"}"));
    Runtime child(uiTree("{type \"child\"}{container \"first\"}"));
    // Only the container's list is cleared. The child's is left alone, so the comparison below
    // also proves that it had sent nothing before the container ended.
    container.session.sent.clear();
    // The container ends instead of taking the new name, and its child ends with it. Each runtime
    // gets its own reason: -101 with the old name for the child, -103 for the container.
    container.receive(update(1, "{name \"second\"}"));
    QCOMPARE(child.sentTexts(), QStringList{destroyEvent(
                                    -101, QStringLiteral("The container 'first' was destroyed"))});
    QCOMPARE(
        container.sentTexts(),
        QStringList{destroyEvent(-103, QStringLiteral("Renaming a container is not supported."))});
    QVERIFY(!MDIManager::instance().containerView(QStringLiteral("first")));
}

void TestUserInterface::currentWindowList_data()
{
    QTest::addColumn<QStringList>("updates");
    QTest::addColumn<QString>("expected");
    // The windows are made in the order 1 2 3; the tree names 2 current.
    QTest::newRow("as built") << QStringList() << "2 1 3";
    QTest::newRow("the first again keeps the order") << QStringList{"2"} << "2 1 3";
    QTest::newRow("a later one moves to the front") << QStringList{"3"} << "3 2 1";
    // Each id moves to the front and the others keep their order: "2 1 3" becomes "3 2 1", then "1
    // 3 2", then "3 1 2".
    QTest::newRow("back and forth") << QStringList{"3", "1", "3"} << "3 1 2";
    QTest::newRow("an id of no node") << QStringList{"99"} << "2 1 3";
    QTest::newRow("an id of a form") << QStringList{"4"} << "2 1 3";
    QTest::newRow("id 0") << QStringList{"0"} << "2 1 3";
    // The interrupt action, a node of the client's own, is no window.
    QTest::newRow("a node of the client's own") << QStringList{"-1000"} << "2 1 3";
}

void TestUserInterface::currentWindowList()
{
    QFETCH(QStringList, updates);
    QFETCH(QString, expected);
    RowHost host;
    // Window 2 contains form 4, so that one row can name a node which exists but is no window.
    // That is a different case from id 99, which finds no node at all.
    Runtime app(uiTree("{currentWindow \"2\"}",
                       "{Window 1 {{name \"a\"}} {}} {Window 2 {{name \"b\"}} {{Form 4 {} {}}}} "
                       "{Window 3 {{name \"c\"}} {}}"));
    int number = 0;
    for (const QString &id : std::as_const(updates))
        app.receive(update(++number, "{currentWindow \"" + id.toLatin1() + "\"}"));
    QCOMPARE(windowOrder(app.ui()), expected);
    // The current window has to be the head of the list, also after an id that was ignored. The
    // first field of the expected text is that head.
    QCOMPARE(app.ui()->currentWindowNode()->id(), expected.section(QLatin1Char(' '), 0, 0).toInt());
}

void TestUserInterface::iconAndDateFormat()
{
    RowHost host;
    QPixmap picture(128, 128);
    picture.fill(Qt::red);
    host.icon = QIcon(picture);
    Runtime app(uiTree("{dbDate \"DMY4/\"}"));
    // The runtime named no image: the program's icon, named "id".
    WMainWindow *root = app.root();
    QCOMPARE(root->imageName(), QStringLiteral("id"));
    QTRY_VERIFY(!root->windowIcon().isNull());
    QCOMPARE(root->windowIcon().pixmap(64, 64).toImage().pixelColor(10, 10), QColor(Qt::red));
    // The letters give the order of the parts, the digit after the Y the length of the year, and
    // the last character the separator. "DMY4/" thus becomes dd/MM/yyyy, and "Y2MD-" further down
    // becomes yy-MM-dd.
    QCOMPARE(app.ui()->dateFormat(), QStringLiteral("dd/MM/yyyy"));
    // An empty format keeps the one the runtime gave before.
    app.receive(update(1, "{dbDate \"\"}"));
    QCOMPARE(app.ui()->dateFormat(), QStringLiteral("dd/MM/yyyy"));
    app.receive(update(2, "{dbDate \"Y2MD-\"}"));
    QCOMPARE(app.ui()->dateFormat(), QStringLiteral("yy-MM-dd"));
}

void TestUserInterface::monitorRow()
{
    RowHost host;
    {
        Runtime app(uiTree("{name \"orders\"}", "{Window 1 {{name \"main\"}{text \"Orders\"}} {}} "
                                                "{Window 2 {{name \"help\"}} {}}"));
        const int number = app.view()->connectionNumber();
        QCOMPARE(host.rows.first(),
                 QStringLiteral("add %1 'orders' direct native - -").arg(number));
        // The list is emptied before every step, so each comparison shows exactly the rows this
        // one step caused and would also fail on a surplus row.
        host.rows.clear();
        app.receive(update(1, "{text \"Order entry\"}"));
        QCOMPARE(host.rows, QStringList{QStringLiteral("name %1 'Order entry'").arg(number)});
        host.rows.clear();
        // A window lists its text, else its name.
        app.ui()->updateMonitorWindowList();
        QCOMPARE(host.rows, QStringList{QStringLiteral("windows %1 Orders|help").arg(number)});
    }
    host.rows.clear();
    Runtime http(uiTree("{name \"remote\"}"), {}, true);
    QCOMPARE(
        host.rows.first(),
        QStringLiteral("add %1 'remote' http native - -").arg(http.view()->connectionNumber()));
}

void TestUserInterface::busyCursor_data()
{
    QTest::addColumn<QString>("pointerOver");
    QTest::addColumn<bool>("waitWhileBusy");
    // "waitWhileBusy" and "waitAfterBusy" say whether an override cursor is set at all, no matter
    // which application set it. In the row "busy" it belongs to the other application and must
    // survive when the first one becomes idle.
    QTest::addColumn<bool>("waitAfterBusy");
    QTest::newRow("own window") << "own" << true << false;
    QTest::newRow("another application's window") << "other" << false << false;
    QTest::newRow("another application's window, that one busy") << "busy" << true << true;
    QTest::newRow("no window") << "none" << false << false;
}

void TestUserInterface::busyCursor()
{
    QFETCH(QString, pointerOver);
    QFETCH(bool, waitWhileBusy);
    QFETCH(bool, waitAfterBusy);
    RowHost host;
    Runtime app(uiTree({}, "{Window 1 {{name \"a\"}} {}}"));
    Runtime other(uiTree({}, "{Window 1 {{name \"b\"}} {}}"));
    // The applications' root windows are hidden, so the test makes a visible window for each view.
    // Both are declared after the applications and are thus destroyed before the views they refer
    // to.
    WMainWindow own(QStringLiteral("own"), nullptr, app.view(), Qt::Window, false);
    WMainWindow foreign(QStringLiteral("foreign"), nullptr, other.view(), Qt::Window, false);
    if (pointerOver == QLatin1String("own")) {
        windowUnderCursor(&own);
    } else if (pointerOver != QLatin1String("none")) {
        windowUnderCursor(&foreign);
    } else {
        QCursor::setPos(-500, -500);
    }
    // The window system may take a moment to show the window, and the busy state looks at what is
    // under the pointer when the status arrives. Without this wait the update could come too early
    // and find no window.
    if (pointerOver == QLatin1String("own"))
        QTRY_COMPARE(windowAtCursor(), &own);
    else if (pointerOver != QLatin1String("none"))
        QTRY_COMPARE(windowAtCursor(), &foreign);
    if (pointerOver == QLatin1String("busy")) {
        other.receive(update(1, "{runtimeStatus \"processing\"}"));
        QVERIFY(QGuiApplication::overrideCursor());
    }

    app.receive(update(1, "{runtimeStatus \"processing\"}"));
    QCOMPARE(QGuiApplication::overrideCursor() != nullptr, waitWhileBusy);
    if (waitWhileBusy)
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    app.receive(update(2, "{runtimeStatus \"interactive\"}"));
    QCOMPARE(QGuiApplication::overrideCursor() != nullptr, waitAfterBusy);
}

void TestUserInterface::interruptActionFollowsTheStatus()
{
    RowHost host;
    Runtime app(uiTree({}));
    const NodePointer interrupt = app.ui()->interruptAction();
    QVERIFY(interrupt);
    // The action is made by the client and not by the runtime, and the negative id keeps it apart
    // from the nodes of the tree, whose ids are not negative here.
    QVERIFY(interrupt->id() < 0);
    QCOMPARE(interrupt->getName(), QStringLiteral("interrupt"));
    QCOMPARE(app.view()->localActionManager()->findLocalAction(QStringLiteral("interrupt")),
             interrupt);
    QStringList written;
    connect(interrupt.get(), &Node::onSetAttribute, this,
            [&written](const char *name, const QString &value) {
                written << QLatin1String(name) + QLatin1Char('=') + value;
            });
    QVERIFY(!interrupt->getActive());
    app.receive(update(1, "{runtimeStatus \"processing\"}"));
    // "childstart" counts as busy just like "processing", so it writes nothing. The four updates
    // give two writes: active=1 at the first and active=0 at the third.
    app.receive(update(2, "{runtimeStatus \"childstart\"}"));
    app.receive(update(3, "{runtimeStatus \"interactive\"}"));
    app.receive(update(4, "{runtimeStatus \"interactive\"}"));
    // Written only when it changes.
    QCOMPARE(written, (QStringList{"active=1", "active=0"}));
}

void TestUserInterface::rootWindowEvents()
{
    RowHost host;
    Runtime app(uiTree("{type \"container\"}{name \"events\"}"));
    WMainWindow *root = app.root();
    QTRY_VERIFY(root->isVisible());
    // An action named "close" of no window is the root's.
    const NodePointer ui = app.view()->userInterfaceNode();
    Node *made = createNode(app.view(), ui, 50, u"Action");
    QVERIFY(made);
    NodePointer close(made);
    close->setAttribute(attr::name, QStringLiteral("close"));
    close->setAttribute(attr::active, QStringLiteral("1"));
    // Built as the render pass builds it: the action files itself.
    close->buildView();
    // Building the action is over at this point, so whatever is sent from now on was caused by the
    // close event.
    app.session.sent.clear();

    // The window refuses to close and stays; the wish goes to the runtime as an ActionEvent for
    // node 50, and the runtime decides what follows. The event is sent directly, so its accepted
    // state can be read at once, but the message is sent later.
    QCloseEvent closing;
    QCoreApplication::sendEvent(root, &closing);
    QVERIFY(!closing.isAccepted());
    QVERIFY(root->isVisible());
    QTRY_COMPARE(app.sentTexts(),
                 QStringList{order(0, QStringLiteral("{ActionEvent 0{{idRef \"50\"}}}"))});

    // A popup asked for after the application ended is not shown.
    app.view()->setEnded(true);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), root->mapToGlobal(QPoint()));
    QVERIFY(QCoreApplication::sendEvent(root, &menu));
    QCOMPARE(host.traces,
             QStringList{QStringLiteral("eventFilter: execPopupMenuS: view deleted or ended")});
    // The ended state was only set for the popup check. It is taken back so that the removal of
    // the action and the disposal below run as for a live application.
    app.view()->setEnded(false);
    close->removeFromTree();
    app.view()->dispose();
}

void TestUserInterface::activationWhileRaisingIsIgnored()
{
    RowHost host;
    Runtime container(uiTree("{type \"container\"}{name \"raise\"}"));
    NUserInterface *ui = container.ui();
    QWidget apart;
    // A window in this list is what gives the container something to raise. It is a local widget,
    // so the list is emptied again before the test ends and the widget goes.
    ui->workspace()->windowList().append(&apart);
    QEvent activate(QEvent::WindowActivate);

    // While the flag is set, an activation counts as a result of the node's own raising. The
    // filter must let it pass and start no timer; otherwise raising a window would activate the
    // container, which would raise the window again without end.
    ui->setActivating(true);
    QVERIFY(!ui->eventFilter(container.root(), &activate));
    QCOMPARE(ui->activationTimerId(), 0);
    ui->setActivating(false);
    // Otherwise the container's separate window is raised later instead.
    QVERIFY(ui->eventFilter(container.root(), &activate));
    // An id other than 0 means that the timer is running. The event was consumed, and the raising
    // is left to that timer.
    QVERIFY(ui->activationTimerId() != 0);
    ui->workspace()->windowList().clear();
    container.view()->dispose();
}

void TestUserInterface::containerActivation_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("raised");
    QTest::newRow("plain window") << Qt::WindowNoState << true;
    QTest::newRow("minimised window") << Qt::WindowMinimized << false;
    QTest::newRow("maximised window") << Qt::WindowMaximized << false;
}

void TestUserInterface::containerActivation()
{
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, raised);
    RowHost host;
    Runtime container(uiTree("{type \"container\"}{name \"hub\"}"));
    Runtime child(uiTree("{type \"child\"}{container \"hub\"}{currentWindow \"1\"}",
                         "{Window 1 {{name \"apart\"}} {}}"));
    QTRY_VERIFY(container.root()->isVisible());
    // A window of the child that stays a top-level window of its own, taken
    // out of its sub-window as a modal window of a child is.
    QWidget *apart = child.windowWidget(1);
    // Giving a widget a new parent hides it, so it has to be shown again afterwards. The state is
    // set in between, so the window first appears minimised or maximised.
    apart->setParent(nullptr, apart->windowFlags() | Qt::Window);
    apart->setWindowState(state);
    apart->show();
    QTRY_COMPARE(apart->windowState(), Qt::WindowStates(state));
    NUserInterface *ui = container.ui();
    // Raising sends the window a z-order change; the node's own raise comes
    // while it marks the activation as its own.
    int raises = 0;
    struct Counter : QObject
    {
        int *count;
        NUserInterface *ui;
        Counter(int *c, NUserInterface *u)
            : count(c)
            , ui(u)
        {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Z-order changes also come from showing the window. Only those that arrive while the
            // node marks itself as activating are counted, which leaves just the raise under test.
            if (event->type() == QEvent::ZOrderChange && ui->isActivating())
                ++*count;
            return false;
        }
    } counter(&raises, ui);
    apart->installEventFilter(&counter);

    // With an empty list there is nothing to raise, so no timer is started and the activation
    // would take its normal course.
    QVERIFY(!ui->scheduleContainerActivation());
    ui->workspace()->windowList().append(apart);
    QVERIFY(ui->scheduleContainerActivation());
    QVERIFY(ui->activationTimerId() != 0);
    // The id returns to 0 when the timer has fired. After that the count is final, so the rows
    // that expect no raise can be checked without an arbitrary delay.
    QTRY_COMPARE(ui->activationTimerId(), 0);
    QCOMPARE(raises > 0, raised);
    if (raised)
        QTRY_COMPARE(QApplication::activeWindow(), apart);
    // A window that closed is no reason for a timer.
    apart->removeEventFilter(&counter);
    // The node has to let go of the widget before it is deleted, or it would keep a pointer to
    // freed memory. The workspace's list still has its entry for the window, and that entry must
    // not start a timer any more.
    child.node(1)->setWidget(nullptr);
    delete apart;
    QVERIFY(!ui->scheduleContainerActivation());
}

void TestUserInterface::removalEndsWindowsInOrder()
{
    RowHost host;
    Runtime app(uiTree("{currentWindow \"1\"}", "{Window 1 {{name \"a\"}} {}} "
                                                "{Window 2 {{name \"b\"}} {}}"));
    QStringList ended;
    const auto watch = [&ended](QObject *object, const QString &name) {
        // Every watched object notes its own end in one shared list, so the list shows the order
        // across all of them. The object serves as its own context, which drops the connection
        // together with it.
        QObject::connect(object, &QObject::destroyed, object, [&ended, name] { ended << name; });
    };
    watch(app.windowWidget(1), QStringLiteral("window 1"));
    watch(app.windowWidget(2), QStringLiteral("window 2"));
    watch(app.root(), QStringLiteral("root window"));
    const QPointer<View> view = app.view();
    // Holding the node keeps it alive after the view has let go of it. Without this, reading the
    // window list through "root" and the removed flag after dispose would touch a destroyed node.
    const NodePointer ui = view->userInterfaceNode();
    auto *root = app.ui();

    view->dispose();
    QCOMPARE(ended, (QStringList{"window 1", "window 2", "root window"}));
    QVERIFY(!view->userInterfaceNode());
    QVERIFY(root->windowList().isEmpty());
    QVERIFY(!view->localActionManager()->findLocalAction(QStringLiteral("interrupt")));
    QVERIFY(ui->flags().removed);
}

void TestUserInterface::removalEndsContainerChildrenInOrder()
{
    RowHost host;
    Runtime container(uiTree("{type \"container\"}{name \"frame\"}"));
    Runtime first(uiTree("{type \"child\"}{container \"frame\"}"));
    Runtime second(uiTree("{type \"child\"}{container \"frame\"}"));
    QPointer<WMainWindow> root = container.root();
    QStringList told;
    for (Runtime *child : {&first, &second}) {
        child->session.sent.clear();
        // The lists of sent messages are separate for each child and say nothing about who came
        // first. This shared list records every send from either child, so it shows both the order
        // and that each was told exactly once.
        QObject::connect(
            child->session.frontEnd.data(), &ConnectionFrontEnd::sendData,
            child->session.frontEnd.data(), [&told, child, &first](const QByteArray &) {
                told << (child == &first ? QStringLiteral("first") : QStringLiteral("second"));
            });
    }

    container.view()->dispose();
    const QString text = destroyEvent(-101, QStringLiteral("The container 'frame' was destroyed"));
    QCOMPARE(told, (QStringList{"first", "second"}));
    QCOMPARE(first.sentTexts(), QStringList{text});
    QCOMPARE(second.sentTexts(), QStringList{text});
    QVERIFY(!first.view()->userInterfaceNode());
    QVERIFY(!second.view()->userInterfaceNode());
    // The children only held the container's window; it goes with the
    // container, and the name is free again.
    QVERIFY(root.isNull());
    QVERIFY(!MDIManager::instance().containerView(QStringLiteral("frame")));
}

void TestUserInterface::typeAhead_data()
{
    // "childParent" is the process the child names as its parent, "parentState" the condition the
    // parent is put into, "moved" whether the keys change over, and "parentAccepting" whether the
    // parent takes input afterwards.
    QTest::addColumn<QByteArray>("childParent");
    QTest::addColumn<QString>("parentState");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("parentAccepting");
    QTest::newRow("from the parent it names") << QByteArray("owner") << "busy" << true << true;
    QTest::newRow("from a parent waiting for its runtime")
        << QByteArray("owner") << "waiting" << true << false;
    QTest::newRow("names that do not match") << QByteArray("other") << "busy" << false << true;
    QTest::newRow("no parent named") << QByteArray() << "busy" << false << true;
    QTest::newRow("a parent that has ended") << QByteArray("owner") << "ended" << false << true;
    // The parent calls itself "elsewhere", but the test files its view under "owner". The lookup
    // finds a view whose own id doesn't match, and the keys must stay where they are.
    QTest::newRow("the name's entry is another application")
        << QByteArray("owner") << "stale" << false << true;
}

void TestUserInterface::typeAhead()
{
    QFETCH(QByteArray, childParent);
    QFETCH(QString, parentState);
    QFETCH(bool, moved);
    QFETCH(bool, parentAccepting);
    RowHost host;
    const QByteArray fields = "{Window 1 {} {{Form 2 {} {{FormField 3 {} {}}}}}}";
    Runtime parent(uiTree("{focus \"3\"}", fields), parentState == QLatin1String("stale")
                                                        ? "{procId \"elsewhere\"}"
                                                        : "{procId \"owner\"}");
    Runtime child(uiTree("{focus \"3\"}", fields),
                  childParent.isEmpty() ? QByteArray() : "{procIdParent \"" + childParent + "\"}");
    if (parentState == QLatin1String("stale"))
        View::procIdEntry(QStringLiteral("owner")) = parent.view();

    // The user types ahead while the parent's runtime works.
    if (parentState == QLatin1String("waiting")) {
        // Sending a key event leaves the parent waiting for an answer, so its connection cannot
        // send. In the other rows the status "processing" makes it busy instead, without anything
        // having been sent.
        parent.view()->controllerUI()->addKeyEvent(QStringLiteral("F1"), 3);
        parent.view()->controllerUI()->flush();
        QVERIFY(!parent.view()->connection()->canSend());
    } else {
        parent.receive(update(1, "{runtimeStatus \"processing\"}"));
    }
    for (const QChar c : QStringLiteral("ab")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, c);
        QVERIFY(parent.view()->controllerUI()->storeKeyEvent(&key));
    }
    // The parent is ended only after the keys were stored, so there are two keys to take and the
    // refusal is due to the ended state alone.
    if (parentState == QLatin1String("ended"))
        parent.view()->setEnded(true);
    QWidget top;
    auto *edit = new QLineEdit(&top);
    // Both trees name field 3 as the focus, so this line edit is where the keys should arrive in
    // the child.
    child.node(3)->setWidget(edit);
    top.show();

    QCOMPARE(child.view()->takeParentTypeAhead(), moved);
    QCOMPARE(child.view()->typeAheadTaken(), moved);
    // The keys move together or not at all: 0 are left with the parent after a transfer, and
    // otherwise both are still there.
    QCOMPARE(parent.view()->controllerUI()->storedKeyCount(), moved ? 0 : 2);
    QCOMPARE(parent.view()->controllerUI()->isAccepting(), parentAccepting);
    // Only once per application.
    QVERIFY(!child.view()->takeParentTypeAhead());
    if (moved) {
        // The keys arrive at the child's field in their order.
        QTRY_COMPARE(edit->text(), QStringLiteral("ab"));
        QCOMPARE(child.view()->controllerUI()->storedKeyCount(), 0);
    } else {
        QCOMPARE(child.view()->controllerUI()->storedKeyCount(), 0);
    }
    // The line edit belongs to the local window "top" and goes with it, so the node must forget it
    // before the test returns.
    child.node(3)->setWidget(nullptr);
    parent.view()->setEnded(false);
}

MOX_ISOLATED_TEST_MAIN(TestUserInterface, QApplication)

#include "tst_userinterface.moc"

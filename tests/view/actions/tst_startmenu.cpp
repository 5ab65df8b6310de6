// The start menu on real widgets: one per View, its menu, tree and pop-up
// forms, mnemonics, delayed tree activation with delivered timer events,
// keys in the trees and the pop-up window, and the stored tree sizes read
// back with Python's configparser.
#include "../../common/isolatedhome.h"
#include "../panelapp.h"
#include "connection/connectionhost.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/nstartmenucommand.h"
#include "view/actions/nstartmenugroup.h"
#include "view/core/showscheduler.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wstartmenutree.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTimerEvent>
#include <QTreeWidgetItem>
#include <QtTest>

namespace {

// The whole event as the connection sends it: actionEvent(12) gives {ActionEvent 0{{idRef "12"}}}.
// Tests compare it with everything taken, so a second event in the same batch fails them too.
QString actionEvent(int id)
{
    return QStringLiteral("{ActionEvent 0{{idRef \"%1\"}}}").arg(id);
}

// The helpers only make nodes. A test adds the children first and then calls build() on the top
// node, and calls installStartMenus() after that when windows show the menu.
struct StartApp : PanelApp
{
    NodePointer startMenu(int id = 100)
    {
        return make(ui, id, u"StartMenu", {{aui::attr::text, QStringLiteral("Programs")}});
    }
    // The name comes from the id, so group 10 is "g10"; distinct ids keep the names distinct.
    NodePointer group(const NodePointer &parent, int id, const QString &text)
    {
        return make(parent, id, u"StartMenuGroup",
                    {{aui::attr::text, text}, {aui::attr::name, QStringLiteral("g%1").arg(id)}});
    }
    // The attributes in "more" follow text and name, for example disabled "1" for a command that
    // cannot be chosen.
    NodePointer command(const NodePointer &parent, int id, const QString &text,
                        const QList<QPair<const char *, QString>> &more = {})
    {
        QList<QPair<const char *, QString>> attributes{
            {aui::attr::text, text}, {aui::attr::name, QStringLiteral("c%1").arg(id)}};
        attributes += more;
        return make(parent, id, u"StartMenuCommand", attributes);
    }
    // Null when the view has no start menu. The tests use the result unchecked, so they call this
    // only while a start menu is set, and keep their own pointer when they need it after its
    // removal.
    NStartMenu *start() const { return dynamic_cast<NStartMenu *>(view->startMenu().get()); }
    // The activation timer fires now.
    void fireActivation()
    {
        // The event carries the id of the timer running now and is delivered synchronously, so no
        // test waits for the real delay and the result can be compared on the next line.
        QTimerEvent event(start()->activationTimerId());
        QCoreApplication::sendEvent(start(), &event);
    }
};

// Reads the text back from the node, so a "&" put in for the mnemonic shows in the result.
QString textOf(const NodePointer &node)
{
    QString text;
    node->getAttribute(text, aui::attr::uText);
    return text;
}

// A start menu with the presentation styles the test gives.
class StyledStartMenu : public NStartMenu
{
public:
    StyledStartMenu(View *view, const NodePointer &parent, int id, const Styles &styles)
        : NStartMenu(view, parent, id)
        , m_styles(styles)
    {}
    // Every style attribute is answered from the map. One that is not in it overwrites the value
    // with an empty string, so no other style gets through to the start menu.
    void styleAttribute(QString &value, int attribute, int *) override
    {
        value = m_styles.value(attribute);
    }

private:
    Styles m_styles;
};

// The cast is unchecked: pass only nodes made as commands. Groups need NStartMenuGroup instead.
NStartMenuCommand *asCommand(const NodePointer &node)
{
    return static_cast<NStartMenuCommand *>(node.get());
}

} // namespace

// Each test builds its own StartApp, so nodes and widgets are not shared. The settings store is
// one instance for the whole program, so a test that writes keys there must keep them from
// reaching the next one.
class TestStartMenu : public QObject
{
    Q_OBJECT

private slots:
    void secondStartMenuEndsTheView();
    void mnemonics();
    void entriesInEveryForm();
    void treeActivationIsDelayed();
    void pendingCommandRemovedOrIdReused_data();
    void pendingCommandRemovedOrIdReused();
    void menuChoiceSentAtOnce();
    void keysInTheTree_data();
    void keysInTheTree();
    void popupKeysHideAndKeepSize();
    void shortcutOpensThePopup();
    void storedTreeSizes();
    void forcedDefaultSizes_data();
    void forcedDefaultSizes();
    void removedWhileMenuBuilt();
    void releasedFormsLeaveNothing_data();
    void releasedFormsLeaveNothing();
    void treeTakesTheProgramsFont();
};

// The first start menu stays the view's own; making the second one already sends the end of the
// view, without any build.
void TestStartMenu::secondStartMenuEndsTheView()
{
    StartApp app;
    const NodePointer first = app.startMenu(100);
    const NodePointer second = app.startMenu(101);
    QCOMPARE(app.view->startMenu(), first);
    QCOMPARE(app.connection.sent.last(),
             QStringLiteral("{DestroyEvent 0{{status \"-3\"}{message \"Invalid AUI Tree: "
                            "Multiple Start Menu nodes\"}}}"));
}

// Among entries of one parent, the earlier one has first choice of a letter. Each takes the first
// letter of its text that is still free, so the order in which the nodes are made decides the
// results below.
void TestStartMenu::mnemonics()
{
    StartApp app;
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 1, QStringLiteral("File"));
    const NodePointer format = app.group(menu, 2, QStringLiteral("Format"));
    const NodePointer fill = app.group(menu, 3, QStringLiteral("Fill"));
    const NodePointer x = app.command(file, 4, QStringLiteral("X"));
    const NodePointer save = app.command(file, 5, QStringLiteral("Save &As"));
    const NodePointer ab = app.command(file, 6, QStringLiteral("ab"));
    const NodePointer ba = app.command(file, 7, QStringLiteral("ba"));
    const NodePointer aab = app.command(file, 8, QStringLiteral("aab"));
    StartApp::build(menu);
    QCOMPARE(textOf(file), QStringLiteral("&File"));
    // "F" went to File, so Format moves on to "o"; Fill finds "F" taken as well and gets "i".
    QCOMPARE(textOf(format), QStringLiteral("F&ormat"));
    QCOMPARE(textOf(fill), QStringLiteral("F&ill"));
    QCOMPARE(textOf(x), QStringLiteral("&X"));
    // A "&" already in the text is left where it is. It does not reserve its letter either: "ab"
    // below still gets "a".
    QCOMPARE(textOf(save), QStringLiteral("Save &As"));
    QCOMPARE(textOf(ab), QStringLiteral("&ab"));
    QCOMPARE(textOf(ba), QStringLiteral("&ba"));
    // Every letter taken: "&" goes in front of the last one.
    QCOMPARE(textOf(aab), QStringLiteral("aa&b"));
    // A new text takes a letter anew; the old one is free again.
    StartApp::change(x, aui::attr::text, QStringLiteral("Exit"));
    QCOMPARE(textOf(x), QStringLiteral("&Exit"));
}

// Follows one command through two menu bars, one dock tree and the pop-up tree: creation, changes,
// release of a single host, a later addition, and removal.
void TestStartMenu::entriesInEveryForm()
{
    StartApp app;
    NWindow *menuHost = app.styledWindow(
        1, QStringLiteral("w1"), {{StyleAttribute::startMenuPosition, QStringLiteral("menu")}});
    NWindow *treeHost = app.styledWindow(
        2, QStringLiteral("w2"), {{StyleAttribute::startMenuPosition, QStringLiteral("tree")}});
    NWindow *secondMenuHost = app.styledWindow(
        3, QStringLiteral("w3"), {{StyleAttribute::startMenuPosition, QStringLiteral("menu")}});
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 10, QStringLiteral("File"));
    const NodePointer open = app.command(file, 11, QStringLiteral("Open"));
    StartApp::build(menu);
    // Puts the menu or tree into each window according to its position style; the entries must be
    // built by then. The pop-up tree belongs to no window.
    app.view->installStartMenus();
    NStartMenu *start = app.start();

    QMenuBar *bar = start->menuBarOf(NodePointer(menuHost));
    QVERIFY(bar);
    // The menu entry shows the mnemonic "&", while the tree items below show the plain text.
    QCOMPARE(bar->actions().first()->text(), QStringLiteral("&File"));
    WStartMenuTree *tree = start->treeOf(NodePointer(treeHost));
    QVERIFY(tree);
    QCOMPARE(qobject_cast<QDockWidget *>(tree->parentWidget())->windowTitle(),
             QStringLiteral("Programs"));
    QCOMPARE(tree->parentWidget()->objectName(),
             treeHost->qaObjectName() + QStringLiteral("_StartMenuDockWindow"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Open"));
    QCOMPARE(start->popupTree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Open"));
    // One pop-up item and one dock item. Menu entries are not counted here, although two windows
    // have one.
    QCOMPARE(start->commandItems().size(), 2);

    // One change reaches the pop-up item, the dock item and the menu entry.
    StartApp::change(open, aui::attr::text, QStringLiteral("Load"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Load"));
    QCOMPARE(start->popupTree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Load"));
    QCOMPARE(asCommand(open)->actionOf(NodePointer(menuHost))->text(), QStringLiteral("&Load"));
    // The value "2" hides the command in menus only: its entry turns invisible, and its tree item
    // stays.
    StartApp::change(open, aui::attr::hidden, QStringLiteral("2"));
    QVERIFY(!asCommand(open)->actionOf(NodePointer(menuHost))->isVisible());
    QVERIFY(!tree->topLevelItem(0)->child(0)->isHidden());
    // The answer depends on the window asked about: the menu host reports "1" for hidden, though
    // the attribute was set to "2".
    QCOMPARE(asCommand(open)->qaAttributeValue(NodePointer(menuHost), QStringLiteral("hidden")),
             QStringLiteral("1"));
    QCOMPARE(asCommand(open)->qaAttributeValue(NodePointer(treeHost), QStringLiteral("text")),
             QStringLiteral("Load"));

    // Each menu host has its own entry; an icon reaches every copy.
    QAction *first = asCommand(open)->actionOf(NodePointer(menuHost));
    QAction *second = asCommand(open)->actionOf(NodePointer(secondMenuHost));
    QVERIFY(first && second && first != second);
    QCOMPARE(second->text(), QStringLiteral("&Load"));
    QPixmap red(8, 8);
    red.fill(Qt::red);
    asCommand(open)->setPixmap(red, QStringLiteral("red"), true, Node::PIXMAPTYPEFOUND);
    QVERIFY(!first->icon().isNull() && !second->icon().isNull());
    QVERIFY(!tree->topLevelItem(0)->child(0)->icon(0).isNull());
    QVERIFY(!start->popupTree()->topLevelItem(0)->child(0)->icon(0).isNull());
    // Releasing one host drops its entry only.
    asCommand(open)->releaseWindowMenu(NodePointer(secondMenuHost));
    QVERIFY(!asCommand(open)->hasActionIn(NodePointer(secondMenuHost)));
    QCOMPARE(asCommand(open)->actionOf(NodePointer(menuHost)), first);
    QCOMPARE(asCommand(open)->treeItemOf(NodePointer(treeHost)), tree->topLevelItem(0)->child(0));

    // A group added later shows in every form.
    const NodePointer later = app.group(file, 12, QStringLiteral("More"));
    // The forms are installed already, so building the new group alone has to add it to them;
    // there is no second installStartMenus().
    StartApp::build(later);
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("More"));
    QCOMPARE(bar->actions().first()->menu()->actions().last()->text(), QStringLiteral("&More"));

    // The command goes: none of its three items stays filed.
    open->removeFromTree();
    // Group "More" is still there, but groups are not among the command items, so the count falls
    // from 2 to 0.
    QCOMPARE(start->commandItems().size(), 0);
    // The tree host goes: its dock goes with it.
    QPointer<QWidget> dock = tree->parentWidget();
    NodePointer(treeHost)->removeFromTree();
    QVERIFY(!dock);
}

// A double click in a tree only notes the command and starts a timer; the event goes out when the
// timer fires. A later double click replaces the noted command, so Open followed by Save sends 12
// alone.
void TestStartMenu::treeActivationIsDelayed()
{
    StartApp app;
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 10, QStringLiteral("File"));
    const NodePointer open = app.command(file, 11, QStringLiteral("Open"));
    const NodePointer save = app.command(file, 12, QStringLiteral("Save"));
    const NodePointer gone =
        app.command(file, 13, QStringLiteral("Off"), {{aui::attr::disabled, QStringLiteral("1")}});
    StartApp::build(menu);
    NStartMenu *start = app.start();
    // Drops what has been sent so far, so that the comparisons below see only what the double
    // clicks cause.
    app.taken();
    // Neither a disabled command nor a group may start the timer, so its id stays 0.
    start->tree_double_clicked(asCommand(gone)->popupItem(), 0);
    start->tree_double_clicked(static_cast<NStartMenuGroup *>(file.get())->popupItem(), 0);
    QCOMPARE(start->activationTimerId(), 0);
    start->tree_double_clicked(asCommand(open)->popupItem(), 0);
    // The view already waits while the timer runs, before anything is sent.
    QVERIFY(app.view->isWaiting());
    start->tree_double_clicked(asCommand(save)->popupItem(), 0);
    QCOMPARE(app.taken(), QString());
    app.fireActivation();
    QCOMPARE(app.taken(), actionEvent(12));
    // -1 means that no command is pending; it must be back once the event has gone out.
    QCOMPARE(start->pendingCommandId(), -1);
}

void TestStartMenu::pendingCommandRemovedOrIdReused_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("removed") << "removed";
    QTest::newRow("id reused by a command") << "command";
    QTest::newRow("id reused by a group") << "group";
    QTest::newRow("start menu removed") << "startmenu";
}

// The pending command is known by its id, and the runtime may give that id to a new node before
// the timer fires. The choice was made for the old node, so nothing may be sent for the new one,
// be it a command or a group.
void TestStartMenu::pendingCommandRemovedOrIdReused()
{
    QFETCH(QString, what);
    StartApp app;
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 10, QStringLiteral("File"));
    const NodePointer open = app.command(file, 11, QStringLiteral("Open"));
    StartApp::build(menu);
    QPointer<NStartMenu> start = app.start();
    // Starts the delay by id, without a tree item or a double click.
    start->itemActivated(11);
    // Kept because the removal sets the start menu's own timer id to 0; the late event below needs
    // the old one.
    const int timer = start->activationTimerId();
    QVERIFY(timer != 0);
    app.taken();
    if (what == QLatin1String("startmenu")) {
        menu->removeFromTree();
        QCOMPARE(start->activationTimerId(), 0);
        // A timer event with the old id can still arrive after the timer was stopped. It has to be
        // ignored.
        QTimerEvent late(timer);
        QCoreApplication::sendEvent(start, &late);
        QCOMPARE(app.taken(), QString());
        return;
    }
    open->removeFromTree();
    // In the "removed" row neither branch applies, and id 11 stays without a node.
    if (what == QLatin1String("command"))
        StartApp::build(app.command(file, 11, QStringLiteral("Other")));
    else if (what == QLatin1String("group"))
        StartApp::build(app.group(file, 11, QStringLiteral("Other")));
    app.fireActivation();
    QCOMPARE(app.taken(), QString());
}

// Unlike a double click in a tree, a menu entry sends its event inside trigger(): no timer to
// fire, and the view is not left waiting.
void TestStartMenu::menuChoiceSentAtOnce()
{
    StartApp app;
    NWindow *host = app.styledWindow(1, QStringLiteral("w1"),
                                     {{StyleAttribute::startMenuPosition, QStringLiteral("menu")}});
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 10, QStringLiteral("File"));
    const NodePointer open = app.command(file, 11, QStringLiteral("Open"));
    StartApp::build(menu);
    app.view->installStartMenus();
    app.taken();
    asCommand(open)->actionOf(NodePointer(host))->trigger();
    QCOMPARE(app.taken(), actionEvent(11));
    QVERIFY(!app.view->isWaiting());
}

void TestStartMenu::keysInTheTree_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sent");
    // A null exec string means that the window has no such style at all; Return and Space then
    // activate the item.
    QTest::newRow("Return, no exec key") << QString() << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Space, no exec key") << QString() << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("exec key F9") << QStringLiteral("f9") << int(Qt::Key_F9) << 0 << true;
    QTest::newRow("Return with exec key")
        << QStringLiteral("f9") << int(Qt::Key_Return) << 0 << false;
    // Text that is no key still counts as a set style: it switches Return off without putting
    // another key in its place.
    QTest::newRow("unparsable exec key")
        << QStringLiteral("no such key!") << int(Qt::Key_Return) << 0 << false;
}

void TestStartMenu::keysInTheTree()
{
    QFETCH(QString, exec);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, sent);
    StartApp app;
    Styles styles{{StyleAttribute::startMenuPosition, QStringLiteral("tree")}};
    // The style is inserted only when the row gives one, because a style that is present already
    // replaces the default keys.
    if (!exec.isNull())
        styles.insert(StyleAttribute::startMenuExecShortcut, exec);
    NWindow *host = app.styledWindow(1, QStringLiteral("w1"), styles);
    app.makeCurrent(1);
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 10, QStringLiteral("File"));
    const NodePointer open = app.command(file, 11, QStringLiteral("Open"));
    StartApp::build(menu);
    app.view->installStartMenus();
    WStartMenuTree *tree = app.start()->treeOf(NodePointer(host));
    // Keys act on the tree's current item, so the command must be made current first.
    tree->setCurrentItem(asCommand(open)->treeItemOf(NodePointer(host)));
    app.taken();
    QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A key that is refused starts no timer. Firing is then skipped, and the comparison expects
    // that nothing was sent.
    if (app.start()->activationTimerId() != 0)
        app.fireActivation();
    QCOMPARE(app.taken(), sent ? actionEvent(11) : QString());
}

// Each way of hiding the pop-up gets its own size, 310x220 and then 330x240, so a size left from
// the time before would be noticed.
void TestStartMenu::popupKeysHideAndKeepSize()
{
    StartApp app;
    app.styledWindow(1, QStringLiteral("w1"), {});
    app.makeCurrent(1);
    const NodePointer menu = app.startMenu();
    app.command(app.group(menu, 10, QStringLiteral("File")), 11, QStringLiteral("Open"));
    StartApp::build(menu);
    NStartMenu *start = app.start();
    WMainWindow *popup = start->popupWindow();
    QCOMPARE(popup->objectName(), QStringLiteral("STARTMENU"));
    start->activateTree();
    QTRY_VERIFY(popup->isVisible());
    popup->resize(310, 220);
    QTest::keyClick(start->popupTree(), Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    // The size is taken over when the window hides, and the next activateTree() opens the pop-up
    // with it.
    QCOMPARE(start->popupSize(), QSize(310, 220));

    start->activateTree();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->size(), QSize(310, 220));
    popup->resize(330, 240);
    // This key goes to the window itself, whereas Escape above went to the tree in it; both have
    // to hide the pop-up.
    QTest::keyClick(popup, Qt::Key_F4, Qt::AltModifier);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(start->popupSize(), QSize(330, 240));
    // A close request hides it too and leaves it for the next time.
    start->activateTree();
    QTRY_VERIFY(popup->isVisible());
    popup->close();
    QVERIFY(!popup->isVisible());
    QVERIFY(start->popupWindow());
}

// The key presses are handed straight to the queue's filter. True means that the key was used up,
// false that it goes on to its normal receiver.
void TestStartMenu::shortcutOpensThePopup()
{
    StartApp app;
    NWindow *host = app.styledWindow(
        1, QStringLiteral("w1"), {{StyleAttribute::startMenuPosition, QStringLiteral("poptree")}});
    app.makeCurrent(1);
    const NodePointer menu = app.startMenu();
    StartApp::build(menu);
    // The window is shown and has the focus.
    QTRY_VERIFY(!app.view->showScheduler()->isBusy());
    app.view->setFocusTaken(true);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier);
    // Ctrl+F12 without Shift is not the shortcut and must pass through.
    QVERIFY(!app.queue()->filterKeyPress(&other));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(app.queue()->filterKeyPress(&key));
    QTRY_VERIFY(app.start()->popupWindow()->isVisible());
    Q_UNUSED(host)
}

// A dock tree's size is stored when its window is removed. The test reads the settings file in
// another process, so it checks the keys as written to disk and not as the settings class gives
// them back.
void TestStartMenu::storedTreeSizes()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is missing");
    {
        StartApp app;
        NWindow *named = app.styledWindow(
            1, QStringLiteral("w1"), {{StyleAttribute::startMenuPosition, QStringLiteral("tree")}});
        // Made by hand because styledWindow() takes a name. Without one, the key has no window
        // part: orders\Windows\StartMenuTreeSizeWidth.
        const NodePointer nameless = NodePointer(new StyledWindow(
            app.view, app.ui, 2, {{StyleAttribute::startMenuPosition, QStringLiteral("tree")}}));
        nameless->setDefaultAttributes();
        nameless->creationDone();
        StartApp::build(nameless);
        const NodePointer menu = app.startMenu();
        app.command(app.group(menu, 10, QStringLiteral("File")), 11, QStringLiteral("Open"));
        StartApp::build(menu);
        app.view->installStartMenus();
        // The sizes differ in every number, so a value stored under the wrong window's key shows
        // up in the output.
        app.start()->treeOf(NodePointer(named))->resize(140, 230);
        app.start()->treeOf(nameless)->resize(150, 240);
        NodePointer(named)->removeFromTree();
        nameless->removeFromTree();
    }
    // The values must be in the file before the other process opens it.
    SettingsManager::instance().sync();
    QProcess reader;
    // The four backslashes in the C++ text become two in the Python source and one in the key.
    // Setting optionxform to str keeps upper and lower case; configparser would otherwise turn the
    // keys into lower case and not find these.
    reader.start(python,
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.ConfigParser()\n"
                                 "c.optionxform=str\n"
                                 "c.read(sys.argv[1])\n"
                                 "s=c['Application']\n"
                                 "print(s['orders\\\\Windows\\\\w1\\\\StartMenuTreeSizeWidth'],"
                                 "s['orders\\\\Windows\\\\w1\\\\StartMenuTreeSizeHeight'],"
                                 "s['orders\\\\Windows\\\\StartMenuTreeSizeWidth'])\n"),
                  SettingsManager::instance().fileName()});
    QVERIFY(reader.waitForFinished(30000));
    // Checked before the output, so that a missing key shows its Python error instead of just an
    // empty result.
    QCOMPARE(QString::fromUtf8(reader.readAllStandardError()), QString());
    // Width and height of w1, then the width of the nameless window.
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
             QStringLiteral("140 230 150"));
}

void TestStartMenu::forcedDefaultSizes_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("forced");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("unset") << "" << false;
    QTest::newRow("no") << "no" << false;
}

// Forced defaults: the tree's size comes from the style, the dock's first
// minimum is still the stored size, and nothing is written back.
void TestStartMenu::forcedDefaultSizes()
{
    QFETCH(QString, style);
    QFETCH(bool, forced);
    StartApp app;
    SettingsManager &store = SettingsManager::instance();
    const QString base = app.view->settingsKeyPrefix() + QStringLiteral("Windows/w1");
    const QString widthKey = base + QStringLiteral("/StartMenuTreeSizeWidth/");
    const QString heightKey = base + QStringLiteral("/StartMenuTreeSizeHeight/");
    // Stored before the window and the start menu exist, so that the tree finds the sizes when it
    // is made.
    store.setValue(widthKey, 140);
    store.setValue(heightKey, 230);
    NWindow *host = app.styledWindow(1, QStringLiteral("w1"),
                                     {{StyleAttribute::startMenuPosition, QStringLiteral("tree")}});
    // Made by hand, as the helper makes a plain NStartMenu that cannot take the test's style. The
    // two calls after it do the set-up for this node.
    const NodePointer menu(new StyledStartMenu(app.view, app.ui, 100,
                                               {{StyleAttribute::forceDefaultSettings, style}}));
    menu->setDefaultAttributes();
    menu->creationDone();
    app.command(app.group(menu, 10, QStringLiteral("File")), 11, QStringLiteral("Open"));
    StartApp::build(menu);
    app.view->installStartMenus();
    WStartMenuTree *tree = app.start()->treeOf(NodePointer(host));
    QVERIFY(tree);
    // Without forcing, the hint must be exactly the stored 140x230. With forcing it only has to
    // differ; the size from the style is not checked itself.
    QCOMPARE(tree->sizeHint() != QSize(140, 230), forced);
    QCOMPARE(tree->parentWidget()->minimumSize(), QSize(140, 230));
    tree->resize(170, 260);
    NodePointer(host)->removeFromTree();
    // Removing the window stores the new 170x260 only when defaults are not forced; otherwise the
    // 140x230 from above is still there.
    QCOMPARE(store.value(widthKey, 0).toInt(), forced ? 140 : 170);
    QCOMPARE(store.value(heightKey, 0).toInt(), forced ? 230 : 260);
    // The other tests also name their window "w1" and would find these sizes in the shared store.
    store.remove(widthKey);
    store.remove(heightKey);
}

// Takes away a submenu and then the whole start menu while the menu above them is on screen. The
// visible menu must lose the entry at once but may itself be deleted only later.
void TestStartMenu::removedWhileMenuBuilt()
{
    StartApp app;
    NWindow *host = app.styledWindow(1, QStringLiteral("w1"),
                                     {{StyleAttribute::startMenuPosition, QStringLiteral("menu")}});
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 10, QStringLiteral("File"));
    const NodePointer sub = app.group(file, 11, QStringLiteral("Sub"));
    app.command(sub, 12, QStringLiteral("Deep"));
    StartApp::build(menu);
    app.view->installStartMenus();
    // A guarded pointer, since the menu is deleted during the test and its end is checked through
    // this pointer.
    QPointer<QMenu> fileMenu =
        static_cast<NStartMenuGroup *>(file.get())->actionOf(NodePointer(host))->menu();
    QCOMPARE(fileMenu->actions().size(), 1);
    // The runtime takes entries away while the menu is open.
    fileMenu->popup(QPoint(10, 10));
    QTRY_VERIFY(fileMenu->isVisible());
    sub->removeFromTree();
    QCOMPARE(fileMenu->actions().size(), 0);
    menu->removeFromTree();
    QVERIFY(!app.view->startMenu());
    // The menu goes only when events are processed, so this has to wait and cannot check at once.
    QTRY_VERIFY(fileMenu.isNull());
    // The window must also come down cleanly after its start menu has gone.
    NodePointer(host)->removeFromTree();
}

void TestStartMenu::releasedFormsLeaveNothing_data()
{
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<bool>("viewEnded");
    QTest::newRow("menus closed") << false << false;
    QTest::newRow("a menu open") << true << false;
    QTest::newRow("view ended: the dock stays") << false << true;
}

// The start menu goes with its menus and dock trees: every entry, item and
// menu is gone (the menus once control is back in the event loop), an open
// menu is emptied at once, and a dock that stays keeps no item.
void TestStartMenu::releasedFormsLeaveNothing()
{
    QFETCH(bool, menuOpen);
    QFETCH(bool, viewEnded);
    StartApp app;
    NWindow *menuHost = app.styledWindow(
        1, QStringLiteral("w1"), {{StyleAttribute::startMenuPosition, QStringLiteral("menu")}});
    NWindow *treeHost = app.styledWindow(
        2, QStringLiteral("w2"), {{StyleAttribute::startMenuPosition, QStringLiteral("tree")}});
    const NodePointer menu = app.startMenu();
    const NodePointer file = app.group(menu, 10, QStringLiteral("File"));
    const NodePointer open = app.command(file, 11, QStringLiteral("Open"));
    const NodePointer sub = app.group(file, 12, QStringLiteral("Recent"));
    const NodePointer first = app.command(sub, 13, QStringLiteral("First"));
    const NodePointer edit = app.group(menu, 20, QStringLiteral("Edit"));
    const NodePointer copy = app.command(edit, 21, QStringLiteral("Copy"));
    StartApp::build(menu);
    app.view->installStartMenus();
    NStartMenu *start = app.start();
    // These keep the windows at hand as keys for the lookups before and after the removal.
    const NodePointer menuWindow(menuHost);
    const NodePointer treeWindow(treeHost);

    // Guarded pointers turn null when their object is deleted, so the checks at the end see real
    // deletion and not just a cleared lookup.
    QList<QPointer<QAction>> entries;
    for (const NodePointer &command : {open, first, copy})
        entries << QPointer<QAction>(asCommand(command)->actionOf(menuWindow));
    QList<QPointer<QMenu>> menus;
    for (const NodePointer &group : {file, sub, edit})
        menus << QPointer<QMenu>(
            static_cast<NStartMenuGroup *>(group.get())->actionOf(menuWindow)->menu());
    for (const QPointer<QAction> &entry : std::as_const(entries))
        QVERIFY(entry);
    WStartMenuTree *tree = start->treeOf(treeWindow);
    QVERIFY(tree);
    QPointer<QWidget> dock = tree->parentWidget();
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Pop-up and dock items.
    QCOMPARE(start->commandItems().size(), 6);
    if (menuOpen) {
        menus.first()->popup(QPoint(10, 10));
        QTRY_VERIFY(menus.first()->isVisible());
    }
    app.view->setEnded(viewEnded);

    menu->removeFromTree();
    QVERIFY(!app.view->startMenu());
    // The local pointers still hold the command nodes, so they can be asked after the removal;
    // they must no longer know an entry or an item.
    for (const NodePointer &command : {open, first, copy}) {
        QVERIFY(!asCommand(command)->actionOf(menuWindow));
        QVERIFY(!asCommand(command)->treeItemOf(treeWindow));
    }
    if (menuOpen) {
        // The open menu shows its own entries no more; the closed submenu
        // still hangs in it until it goes.
        QVERIFY(!entries.at(0));
        // File held Open and the submenu Recent; with Open gone, one action is left.
        QCOMPARE(menus.first()->actions().size(), 1);
    }
    if (viewEnded) {
        QVERIFY(dock);
        // The dock outlives the start menu here, so its tree must not keep items whose commands
        // are gone.
        QCOMPARE(tree->topLevelItemCount(), 0);
    } else {
        QVERIFY(!dock);
    }
    // No event loop runs in this test, so the deferred deletions are delivered by hand; before
    // this line the menus may still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QMenu> &gone : std::as_const(menus))
        QVERIFY(!gone);
    for (const QPointer<QAction> &gone : std::as_const(entries))
        QVERIFY(!gone);
    // The bar belongs to the window and stays; only the entries of the start menu have to be gone
    // from it.
    QMenuBar *bar = qobject_cast<WMainWindow *>(menuHost->widget())->menuBar();
    QVERIFY(bar->actions().isEmpty());
    app.view->setEnded(false);
}

// The dock tree shows the font the user chose for the program; without one,
// the font its dock would give it.
void TestStartMenu::treeTakesTheProgramsFont()
{
    // Installs itself as the connection host on construction and withdraws on destruction, so it
    // must outlive every StartApp that asks it for options.
    struct FontHost : ConnectionHost
    {
        FontHost() { ConnectionHost::install(this); }
        ~FontHost() override { ConnectionHost::install(nullptr); }
        // Built anew on each call, so a change of "chosen" takes effect the next time the options
        // are read.
        WebClientOptions webClientOptions() const override
        {
            WebClientOptions options;
            options.hasFont = chosen;
            // The font is filled in even when hasFont is false. A tree that ignored the flag would
            // show 17 points and fail the second pass.
            options.font = QFont(QStringLiteral("DejaVu Serif"), 17);
            return options;
        }
        bool chosen = true;
    } host;
    // Each pass has its own StartApp, so the tree of the second one is made after "chosen" has
    // changed.
    for (const bool chosen : {true, false}) {
        host.chosen = chosen;
        StartApp app;
        NWindow *treeHost = app.styledWindow(
            1, QStringLiteral("w1"), {{StyleAttribute::startMenuPosition, QStringLiteral("tree")}});
        const NodePointer menu = app.startMenu();
        app.command(app.group(menu, 10, QStringLiteral("File")), 11, QStringLiteral("Open"));
        StartApp::build(menu);
        app.view->installStartMenus();
        WStartMenuTree *tree = app.start()->treeOf(NodePointer(treeHost));
        QVERIFY(tree);
        if (chosen) {
            QCOMPARE(tree->font().pointSize(), 17);
            QCOMPARE(tree->font().family(), QStringLiteral("DejaVu Serif"));
        } else {
            // Compared with the application's font for the dock, which can differ from its general
            // font by widget class.
            QCOMPARE(tree->font(), QApplication::font(tree->parentWidget()));
        }
    }
}

MOX_ISOLATED_TEST_MAIN(TestStartMenu, QApplication)
#include "tst_startmenu.moc"

// The View of one application: the registry by procId and by widget, the
// widget table, the registration lists, detaching and disposing, building the
// views of a subtree and clones that follow their source.
#include "../../common/isolatedhome.h"
#include "../recordingnode.h"
#include "controller/auiconnection.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace aui;

namespace {

// A node that makes a widget when its view is built and records what its
// parent is asked to lay out.
class WidgetNode : public RecordingNode
{
public:
    // The nodes of one test share a log, so the order of its entries shows the order of calls
    // across the whole tree.
    WidgetNode(View *view, const NodePointer &parent, int id, const char *tag, QStringList *log)
        : RecordingNode(view, parent, id, tag, log)
        , m_log(log)
    {}
    void createView() override
    {
        setWidget(new QWidget);
        m_log->append(QStringLiteral("createView %1").arg(id()));
    }
    // The position argument is ignored; the log tells only which child went into which parent.
    void insertChildWidget(const NodePointer &child, int) override
    {
        m_log->append(QStringLiteral("insert %1 into %2").arg(child->id()).arg(id()));
    }
    void afterChildrenBuilt() override
    {
        m_log->append(QStringLiteral("afterChildrenBuilt %1").arg(id()));
    }
    // The list is empty until createView has run, so a node without a widget never reports a null
    // pointer.
    QList<QObject *> widgets() const override
    {
        QList<QObject *> list;
        if (widget())
            list.append(widget());
        return list;
    }

private:
    // Not owned. The log has to be declared before the nodes that write to it, so that it outlives
    // them.
    QStringList *m_log;
};

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private slots:
    // The counter is static and shared by the tests. Resetting it lets
    // detachForgetsTheNodeEverywhere and nodesByIdentifier compare it with fixed numbers.
    void init() { RecordingNode::s_live = 0; }

    void procIdRegistry();
    void deadViewStaysRegisteredUntilPurged();
    void innermostRegisteredWidgetDecides();
    void widgetLookupFollowsTheRegistry();
    void widgetRegisteredTwice();
    void menuRefreshOrder_data();
    void menuRefreshOrder();
    void messagesByType();
    void queriesWithoutUserInterface();
    void settingsKeyPrefix_data();
    void settingsKeyPrefix();
    void disposeUnregistersAndRemovesTheTree();
    void detachForgetsTheNodeEverywhere();
    void nodesByIdentifier_data();
    void nodesByIdentifier();
    void buildViewBuildsTheSubtree();
    void functionCallIsParkedNotBuilt();
    void cloneTakesTheSourcesValues();
    void cloneFollowsItsSource();
};

void TestView::procIdRegistry()
{
    View view(nullptr);
    view.setProcId(QStringLiteral("p1"));
    QCOMPARE(findView(QStringLiteral("p1")), &view);
    // An empty procId leaves the older entry.
    view.setProcId(QString());
    // Calling setProcId with an empty string is no way to unregister: "p1" still finds the View.
    QCOMPARE(findView(QStringLiteral("p1")), &view);
    // A second procId replaces the first mapping.
    view.setProcId(QStringLiteral("p2"));
    QCOMPARE(findView(QStringLiteral("p2")), &view);
    QVERIFY(!viewExists(QStringLiteral("p1")));
    // A procId already taken by another View moves to the newer one.
    View other(nullptr);
    other.setProcId(QStringLiteral("p2"));
    QCOMPARE(findView(QStringLiteral("p2")), &other);
    // The return value tells whether an entry was there, so the second removal answers false. It
    // also leaves no entry of this test behind in the registry, which outlasts the Views.
    QVERIFY(View::removeProcId(QStringLiteral("p2")));
    QVERIFY(!View::removeProcId(QStringLiteral("p2")));
}

void TestView::deadViewStaysRegisteredUntilPurged()
{
    // The count is compared with its value at the start, so other Views that are alive do not
    // disturb the test.
    const int live = View::liveViewCount();
    auto *view = new View(nullptr);
    QCOMPARE(View::liveViewCount(), live + 1);
    view->setProcId(QStringLiteral("gone"));
    delete view;
    QCOMPARE(View::liveViewCount(), live);
    // The key outlives its View here: viewExists answers for the key, findView for the object, and
    // the two differ until the entry is purged.
    QVERIFY(viewExists(QStringLiteral("gone")));
    QCOMPARE(findView(QStringLiteral("gone")), nullptr);
    QWidget widget;
    // This call is made for its side effect. Looking up a widget goes through the registry and
    // drops entries whose View is gone, which is why viewExists turns false right after it.
    QCOMPARE(View::ofWidget(&widget), nullptr);
    QVERIFY(!viewExists(QStringLiteral("gone")));
}

void TestView::innermostRegisteredWidgetDecides()
{
    View a(nullptr);
    View b(nullptr);
    a.setProcId(QStringLiteral("A"));
    b.setProcId(QStringLiteral("B"));
    NodePointer nodeA(new RecordingNode(&a, nullptr, 1, tag::Window));
    NodePointer nodeB(new RecordingNode(&b, nullptr, 2, tag::Label));
    // The widgets are declared after the Views and therefore destroyed before them, while the
    // Views that list them still exist.
    QWidget outer;
    auto *inner = new QWidget(&outer);
    auto *leaf = new QWidget(inner);
    a.addQWidget(&outer, nodeA);
    b.addQWidget(inner, nodeB);
    // The leaf is not registered itself. Going up from it, the inner widget of the second View is
    // met before the outer one of the first, so the nearer registration wins.
    QCOMPARE(View::ofWidget(leaf), &b);
    QCOMPARE(View::ofWidget(&outer), &a);
    QWidget stranger;
    // A widget with no registered widget among itself and its parents belongs to no View.
    QCOMPARE(View::ofWidget(&stranger), nullptr);
}

// The lookup keeps the registry's Views in order between calls: every change
// of the registry shows in the next answer.
void TestView::widgetLookupFollowsTheRegistry()
{
    QWidget widget;
    auto *view = new View(nullptr);
    NodePointer node(new RecordingNode(view, nullptr, 1, tag::Window));
    view->addQWidget(&widget, node);
    // The widget is in the View's own table, but the View has no procId yet. The lookup asks
    // registered Views only, so it finds nothing.
    QCOMPARE(View::ofWidget(&widget), nullptr);
    view->setProcId(QStringLiteral("lookup"));
    QCOMPARE(View::ofWidget(&widget), view);
    QVERIFY(View::removeProcId(QStringLiteral("lookup")));
    QCOMPARE(View::ofWidget(&widget), nullptr);
    // procIdEntry hands out the registry's entry by reference, so this assignment changes the
    // registry without going through setProcId. The lookup has to notice that change too.
    View::procIdEntry(QStringLiteral("entry")) = view;
    QCOMPARE(View::ofWidget(&widget), view);
    // The node leaves the tree and the test drops its reference before the View it belongs to is
    // deleted.
    node->removeFromTree();
    node.reset();
    delete view;
    // The View was deleted with its entry still in place. This lookup must not answer with the
    // dead View, and it purges "entry" on the way.
    QCOMPARE(View::ofWidget(&widget), nullptr);
    QVERIFY(!viewExists(QStringLiteral("entry")));
    auto *second = new View(nullptr);
    NodePointer other(new RecordingNode(second, nullptr, 2, tag::Window));
    second->addQWidget(&widget, other);
    second->setProcId(QStringLiteral("lookup"));
    QCOMPARE(View::ofWidget(&widget), second);
    // Disposing takes the View out of the registry at once, although the object still exists and
    // still has the widget in its table.
    second->dispose();
    QCOMPARE(View::ofWidget(&widget), nullptr);
    other->removeFromTree();
    other.reset();
    // The test deletes the View itself instead of waiting for the event loop; Qt discards events
    // still posted to an object when it is destroyed.
    delete second;
}

void TestView::widgetRegisteredTwice()
{
    View view(nullptr);
    NodePointer first(new RecordingNode(&view, nullptr, 1, tag::Label));
    NodePointer second(new RecordingNode(&view, nullptr, 2, tag::Label));
    auto *widget = new QWidget;
    view.addQWidget(widget, first);
    view.addQWidget(widget, second);
    // The later registration replaces the earlier one, so the widget answers with node 2 rather
    // than node 1.
    QCOMPARE(view.nodeIdOfWidget(widget), 2);
    // One removal per destruction: a second connection would remove the
    // entry of a new widget that reused the address.
    int removals = 0;
    QObject::connect(widget, &QObject::destroyed, &view, [&] { ++removals; });
    QVERIFY(QObject::disconnect(widget, &QObject::destroyed, &view, &View::removeQWidget));
    QVERIFY(!QObject::disconnect(widget, &QObject::destroyed, &view, &View::removeQWidget));
    // The disconnect calls above took away the link that clears the table when the widget dies.
    // Registering once more puts it back, so the deletion below leaves no stale entry.
    view.addQWidget(widget, second);
    delete widget;
    QCOMPARE(removals, 1);
    QCOMPARE(view.nodeIdOfWidget(widget), -1);
    // A null widget is ignored instead of being entered under a null key, and -1 is the answer for
    // a widget that is not in the table.
    view.addQWidget(nullptr, first);
    QCOMPARE(view.nodeIdOfWidget(nullptr), -1);
}

void TestView::menuRefreshOrder_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<int>("refresh");
    QTest::addColumn<int>("topMenus");
    QTest::newRow("start menu") << QStringList{"StartMenu"} << 1 << 0;
    QTest::newRow("top menu") << QStringList{"TopMenu"} << 2 << 1;
    // The order of registration counts: the start menu before the top menu gives 3, the reverse
    // order in the next row gives 4.
    QTest::newRow("start menu, then top menu") << QStringList{"StartMenu", "TopMenu"} << 3 << 1;
    QTest::newRow("top menu, then start menu") << QStringList{"TopMenu", "StartMenu"} << 4 << 1;
    // The name "TopMenu2" only makes menuRefreshOrder create a second node; both nodes carry the
    // same tag. A top menu that follows another one gives 3, just as one that follows a start menu
    // does.
    QTest::newRow("two top menus") << QStringList{"TopMenu", "TopMenu2"} << 3 << 2;
    // The repeated registration still moves the refresh value from 2 to 3, but the list takes the
    // node once, so its size stays 1.
    QTest::newRow("the same top menu twice") << QStringList{"TopMenu", "TopMenu"} << 3 << 1;
    QTest::newRow("another tag") << QStringList{"Window"} << 0 << 0;
}

void TestView::menuRefreshOrder()
{
    QFETCH(QStringList, tags);
    QFETCH(int, refresh);
    QFETCH(int, topMenus);
    View view(nullptr);
    int id = 1;
    NodePointer firstTopMenu;
    for (const QString &name : tags) {
        const char *nodeTag = name.startsWith(QLatin1String("TopMenu")) ? tag::TopMenu
                              : name == QLatin1String("StartMenu")      ? tag::StartMenu
                                                                        : tag::Window;
        // A second "TopMenu" in a row reuses the first node, which is how the row with the same
        // menu twice registers one node two times. Other names get a node with the next
        // identifier.
        NodePointer node = name == QLatin1String("TopMenu") && firstTopMenu
                               ? firstTopMenu
                               : NodePointer(new RecordingNode(&view, nullptr, id++, nodeTag));
        if (name == QLatin1String("TopMenu") && !firstTopMenu)
            firstTopMenu = node;
        view.registerMenuNode(node);
    }
    QCOMPARE(view.menuRefresh(), refresh);
    QCOMPARE(view.topMenus().size(), topMenus);
}

void TestView::messagesByType()
{
    View view(nullptr);
    NodePointer info(createNode(&view, nullptr, 2, u"Message"));
    info->setAttribute(attr::type, QStringLiteral("info"));
    NodePointer plain(createNode(&view, nullptr, 3, u"Message"));
    NodePointer realError(createNode(&view, nullptr, 4, u"Message"));
    realError->setAttribute(attr::type, QStringLiteral("error"));
    // The type is set before the nodes are registered, since it decides in which of the two lists
    // a message is found.
    for (const NodePointer &m : {info, plain, realError})
        view.registerMessageNode(m);
    QCOMPARE(view.errorMessages(), QList<NodePointer>{realError});
    // A message without a type counts as an ordinary one, and the list keeps the order of
    // registration.
    QCOMPARE(view.messages(), (QList<NodePointer>{info, plain}));
}

void TestView::queriesWithoutUserInterface()
{
    View view(nullptr);
    // Without a UserInterface the name part is empty, which leaves two slashes in a row. The View
    // must still answer instead of reaching for a missing node.
    QCOMPARE(view.settingsKeyPrefix(), QStringLiteral("Application//"));
    QVERIFY(view.isClosed());
    QVERIFY(!view.isProcessing());
    QCOMPARE(view.applicationText(), QString());
    QCOMPARE(view.statusBar(), nullptr);
    // With true the "file:" in front is taken off; with false the name is kept and marked as not
    // found.
    QCOMPARE(View::qaImageName(QStringLiteral("file:a.png"), true), QStringLiteral("a.png"));
    QCOMPARE(View::qaImageName(QStringLiteral("b.png"), false), QStringLiteral("not found:b.png"));
    view.setLastDirectory(QStringLiteral("/tmp/x/report.pdf"));
    // What is kept is the folder of the given file: "/tmp/x/report.pdf" becomes "/tmp/x".
    QCOMPARE(view.lastDirectory(), QStringLiteral("/tmp/x"));
    // An empty path changes nothing, so the folder of the last real file stays.
    view.setLastDirectory(QString());
    QCOMPARE(view.lastDirectory(), QStringLiteral("/tmp/x"));
}

// The application's name is one group of the settings keys: a name with
// "/" must not reach into another application's group, and every other name
// keeps the key it always had.
void TestView::settingsKeyPrefix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("plain name") << "orders" << QString() << "Application/orders/";
    QTest::newRow("spaces and percent kept") << "50% off" << QString() << "Application/50% off/";
    // A name without a slash or backslash is taken as it is, even if it looks encoded already.
    // Encoding its percent sign would move the settings stored under the old key out of reach.
    QTest::newRow("encoded-looking name kept") << "a%2Fb" << QString() << "Application/a%2Fb/";
    QTest::newRow("no name, no text") << QString() << QString() << "Application//";
    // The text stands in when the name attribute is not set.
    QTest::newRow("the text when there is no name") << QString() << "Orders"
                                                    << "Application/Orders/";
    QTest::newRow("slash") << "sales/east" << QString() << "Application/sales%2Feast/";
    QTest::newRow("slash at the end") << "sales/" << QString() << "Application/sales%2F/";
    QTest::newRow("only a slash") << "/" << QString() << "Application/%2F/";
    // A backslash is treated like a slash, because QSettings may take it for a separator as well.
    QTest::newRow("backslash") << "sales\\east" << QString() << "Application/sales%5Ceast/";
    // Once a name needs encoding, its percent signs are encoded too: "%" becomes "%25" and "/"
    // becomes "%2F", so "a%2Fb/c" turns into "a%252Fb%2Fc". Otherwise the "%2F" that was in the
    // name could not be told from an encoded slash.
    QTest::newRow("percent with a slash") << "a%2Fb/c" << QString() << "Application/a%252Fb%2Fc/";
    // Left as it is, this name would give "Application/x/Windows/main/", which is the group of the
    // window "main" in an application called "x".
    QTest::newRow("a group's own words")
        << "x/Windows/main" << QString() << "Application/x%2FWindows%2Fmain/";
    QTest::newRow("the text with a slash") << QString() << "Orders/2024"
                                           << "Application/Orders%2F2024/";
}

void TestView::settingsKeyPrefix()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, prefix);

    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, "UserInterface"));
    // A null string leaves the attribute unset, so the rows without a name test a missing
    // attribute and not an empty one.
    if (!name.isNull())
        root->setAttribute(attr::name, name);
    if (!text.isNull())
        root->setAttribute(attr::text, text);
    view.setUserInterface(root);
    QCOMPARE(view.settingsKeyPrefix(), prefix);
    view.setUserInterface(nullptr);
}

void TestView::disposeUnregistersAndRemovesTheTree()
{
    // The QPointer turns null when the View is deleted, which lets the test watch for the end of
    // an object it does not delete itself.
    QPointer<View> view = new View(nullptr);
    view->setProcId(QStringLiteral("disposed"));
    // The remote controller is given the same procId, so that disposing this View has to clear the
    // name as well.
    View::setRemoteControllerName(QStringLiteral("disposed"));
    NodePointer root(createNode(view, nullptr, 0, u"UserInterface"));
    view->setUserInterface(root);
    NodePointer window(createNode(view, root, 1, u"Window"));
    view->dispose();
    QVERIFY(!viewExists(QStringLiteral("disposed")));
    QCOMPARE(View::remoteControllerName(), QString());
    // The test's own references keep both nodes alive after the tree is taken down, so their flags
    // can still be read.
    QVERIFY(root->flags().removed);
    QVERIFY(window->flags().removed);
    // The View must survive its own dispose call, since callers further up the stack may still use
    // it. It is deleted later from the event loop, which the next line runs while it waits.
    QVERIFY(view);
    QTRY_VERIFY(!view);
}

void TestView::detachForgetsTheNodeEverywhere()
{
    View view(nullptr);
    QSignalSpy deleted(&view, &View::nodeDeleted);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer field(new RecordingNode(&view, root, 1, tag::FormField));
    // The same field is put into every place listed here where the View remembers a node. A place
    // that removal forgot would go on pointing to a node outside the tree.
    view.setCurrentNode(field);
    view.setCursorNode(field);
    view.setPressedNode(field, 1);
    view.setButtonPressedNode(field);
    view.setDragSource(field);
    view.setDeferredNode(field);
    view.addToBeRendered(field);
    // This flag speaks about the current node, so it has to fall together with it.
    view.setFocusTaken(true);
    field->removeFromTree();
    // The removal is announced once, however many places held the node.
    QCOMPARE(deleted.size(), 1);
    QVERIFY(!view.currentNode());
    QVERIFY(!view.focusTaken());
    QVERIFY(!view.cursorNode());
    QVERIFY(!view.pressedNode());
    QVERIFY(!view.buttonPressedNode());
    QVERIFY(!view.dragSource());
    QVERIFY(!view.deferredNode());
    QVERIFY(view.toBeRendered().isEmpty());
    QVERIFY(!view.nodeById(1));
    // A signal spy keeps the arguments of the signals it recorded, so it is emptied before the
    // live nodes are counted.
    deleted.clear();
    field = nullptr;
    // Only the root is left. A count of 2 would mean that something still holds a reference to the
    // field.
    QCOMPARE(RecordingNode::s_live, 1);
}

void TestView::nodesByIdentifier_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("dense from 0") << QList<int>{0, 1, 2, 3, 4};
    // The gaps here are far too wide for one array indexed by the identifier: 1 << 30 is
    // 1073741824 and 2147483647 is the largest 32-bit int. Negative values cannot be an index at
    // all.
    QTest::newRow("far and negative") << QList<int>{0, 1 << 30, -1000, 7, -1, 2147483647};
    // A far identifier first, then enough near ones that the vector reaches
    // it and takes it over.
    QList<int> overtaken{0, 9000};
    // With 0 and 9000 in front, the loop adds 1 to 5999, which makes 6001 identifiers. 9000 stays
    // the second entry, so nodesByIdentifier later removes exactly that one.
    for (int id = 1; id < 6000; ++id)
        overtaken.append(id);
    QTest::newRow("far one overtaken") << overtaken;
    QList<int> descending;
    // The steps of 7 run from 5000 down to 2, which is 715 identifiers with gaps between them. The
    // root gets 5000 here, so nothing may rely on the root being node 0.
    for (int id = 5000; id >= 0; id -= 7)
        descending.append(id);
    QTest::newRow("descending") << descending;
}

void TestView::nodesByIdentifier()
{
    QFETCH(QList<int>, ids);
    {
        // The View lives in a block of its own, so that it has ended before the live nodes are
        // counted below.
        View view(nullptr);
        NodePointer root(new RecordingNode(&view, nullptr, ids.first(), tag::UserInterface));
        view.setUserInterface(root);
        QList<NodePointer> nodes{root};
        for (qsizetype i = 1; i < ids.size(); ++i)
            nodes.append(NodePointer(new RecordingNode(&view, root, ids.at(i), tag::FormField)));
        // The first identifier belongs to the root, and the root counts as well.
        QCOMPARE(view.nodeCount(), ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QCOMPARE(view.nodeById(ids.at(i)), nodes.at(i));
            QCOMPARE(view.rawNodeById(ids.at(i)), nodes.at(i).get());
        }
        // Neither -5 nor 123456789 occurs in any row, so both must come back empty, below the
        // range as well as far above it.
        QVERIFY(!view.nodeById(-5));
        QVERIFY(!view.nodeById(123456789));

        // The newest node with an identifier wins; its removal leaves the
        // identifier empty, the older node's removal leaves it alone.
        const int taken = ids.last();
        NodePointer newer(new RecordingNode(&view, root, taken, tag::FormField));
        QCOMPARE(view.nodeById(taken), newer);
        // Two nodes now carry the same identifier, yet the count is unchanged: it counts the
        // identifiers in use, not the nodes.
        QCOMPARE(view.nodeCount(), ids.size());
        // Removing the older node must compare the node and not just its identifier, or the newer
        // node would lose its entry.
        nodes.last()->removeFromTree();
        QCOMPARE(view.nodeById(taken), newer);
        newer->removeFromTree();
        // The older node does not come back; the identifier is simply free again.
        QVERIFY(!view.nodeById(taken));
        QCOMPARE(view.nodeCount(), ids.size() - 1);
        // In the row with the overtaken identifier this is 9000, the one that changed its place in
        // the storage.
        const int second = ids.at(1);
        nodes.at(1)->removeFromTree();
        QVERIFY(!view.nodeById(second));
        QCOMPARE(view.nodeCount(), ids.size() - 2);
        // The loop leaves out the root and the two removed identifiers, the second and the last.
        // With 0 to 4 it checks 2 and 3.
        for (qsizetype i = 2; i + 1 < ids.size(); ++i)
            QCOMPARE(view.nodeById(ids.at(i)), nodes.at(i));
        // The test gives up its references first, so that the nodes still in the tree are held by
        // the View alone when the block ends.
        nodes.clear();
        newer = nullptr;
        root = nullptr;
    }
    // The View's end frees every node it still held.
    QCOMPARE(RecordingNode::s_live, 0);
}

void TestView::buildViewBuildsTheSubtree()
{
    QStringList log;
    View view(nullptr);
    NodePointer root(new WidgetNode(&view, nullptr, 0, tag::Window, &log));
    NodePointer shown(new WidgetNode(&view, root, 1, tag::Label, &log));
    NodePointer hidden(new WidgetNode(&view, root, 2, tag::Label, &log));
    hidden->setAttribute(attr::hidden, QStringLiteral("1"));
    // The hidden state is settled before the build, and the log is emptied after it, so that the
    // list below holds nothing but the calls made by buildView.
    root->updateHidden(false, true);
    log.clear();
    // A parent gets its widget before its children do, while afterChildrenBuilt runs from the
    // bottom up: 1, then 2, then 0.
    root->buildView();
    // A hidden child gets its widget but is not laid out.
    QCOMPARE(log, (QStringList{"createView 0", "applyStyle ", "createView 1", "applyStyle ",
                               "insert 1 into 0", "afterChildrenBuilt 1", "createView 2",
                               "applyStyle ", "afterChildrenBuilt 2", "afterChildrenBuilt 0"}));
    QVERIFY(root->flags().viewBuilt && root->flags().subtreeBuilt);
    QVERIFY(hidden->flags().subtreeBuilt);
    // A hidden node is still entered in the widget table, so its widget can be traced back to it
    // although no layout holds it.
    QCOMPARE(view.nodeIdOfWidget(hidden->widget()), 2);
    // Removing the subtree releases the widgets and the widget table.
    QPointer<QWidget> widget = shown->widget();
    // The widget is deleted during the removal itself; the QPointer is checked without a turn of
    // the event loop in between.
    shown->removeFromTree();
    QVERIFY(!widget);
    QCOMPARE(view.nodeIdOfWidget(widget), -1);
}

void TestView::functionCallIsParkedNotBuilt()
{
    View view(nullptr);
    NodePointer root(createNode(&view, nullptr, 0, u"UserInterface"));
    NodePointer call(createNode(&view, root, 5, u"FunctionCall"));
    call->buildView();
    // After the build request the node is found as the View's pending call. It has no widget and
    // its viewBuilt flag stays unset.
    QCOMPARE(view.pendingFunctionCall(), call);
    QVERIFY(!call->widget());
    QVERIFY(!call->flags().viewBuilt);
}

void TestView::cloneTakesTheSourcesValues()
{
    View view(nullptr);
    NodePointer root(createNode(&view, nullptr, 0, u"UserInterface"));
    NodePointer grid(createNode(&view, root, 1, u"ScrollGrid"));
    NodePointer source(createNode(&view, grid, 2, u"FormField"));
    source->setAttribute(attr::active, QStringLiteral("1"));
    source->setAttribute(attr::value, QStringLiteral("first"));
    // This attribute is set so that the test can show below that it is not copied: the clone takes
    // over the state and the value, but not uActive.
    source->setAttribute(attr::uActive, QStringLiteral("1"));
    // A FormField stores "active" "0" when it is made: the clone must show the
    // source's state, not its own creation value.
    const NodePointer clone = grid->createClone(source, grid, tag::FormField, -7);
    QVERIFY(clone);
    QCOMPARE(clone->cloneSource(), source);
    QVERIFY(clone->getActive());
    QString value;
    clone->getAttribute(value, attr::value);
    QCOMPARE(value, QStringLiteral("first"));
    QVERIFY(!clone->isAttributeSet(attr::uActive));
    // The list and the node's own flag have to agree, since both say whether the clone waits for
    // the next render pass.
    QVERIFY(view.toBeRendered().contains(clone));
    QVERIFY(clone->flags().queuedForRender);
}

void TestView::cloneFollowsItsSource()
{
    View view(nullptr);
    NodePointer root(createNode(&view, nullptr, 0, u"UserInterface"));
    NodePointer grid(createNode(&view, root, 1, u"ScrollGrid"));
    NodePointer source(createNode(&view, grid, 2, u"Label"));
    source->setAttribute(attr::text, QStringLiteral("before"));
    const NodePointer clone = grid->createClone(source, grid, tag::Label, -8);
    // Both changes come after the clone was made. They reach it directly through setAttribute,
    // with no render pass in between.
    source->setAttribute(attr::text, QStringLiteral("after"));
    source->setAttribute(attr::hidden, QStringLiteral("1"));
    QCOMPARE(clone->getText(), QStringLiteral("after"));
    QCOMPARE(clone->getHidden(), 1);
}

MOX_TEST_MAIN(TestView)
#include "tst_view.moc"

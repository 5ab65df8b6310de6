#include "../../common/isolatedhome.h"
#include "../recordingnode.h"
#include "controller/auiconnection.h"
#include "view/core/view.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace aui;

namespace {

// Notes in the log, as it goes, whether it still reaches a View.
class TeardownNode : public RecordingNode
{
public:
    TeardownNode(View *view, const NodePointer &parent, int id, const char *tag, QStringList *log)
        : RecordingNode(view, parent, id, tag, log)
        , m_notes(log)
    {}
    ~TeardownNode() override
    {
        m_notes->append(QStringLiteral("freed %1 %2").arg(id()).arg(view() ? "with" : "without"));
    }

private:
    QStringList *m_notes;
};

} // namespace

class TestNode : public QObject
{
    Q_OBJECT

private slots:
    void init() { RecordingNode::s_live = 0; }

    // --- reference counts and release ---
    void referenceCounts();
    void creatorReleaseKeepsNodeInTree();
    void removalKeepsExternallyHeldNode();
    void removalOrderAndNotifications();
    void removeTwiceDoesNothing();
    void viewTeardownFreesEveryNode();
    void viewTeardownFreesOrphanRoots();
    void viewTeardownFreesNodesAsItGoes();
    void nodeOutlivingItsView();
    void sharedPointerAssignment();
    void deepTreeIsRemovedWithoutRecursion();
    void removedNodeLeavesTheRenderList();
    void nodeOfTheTagAskedForDoesNotHoldItself_data();
    void nodeOfTheTagAskedForDoesNotHoldItself();

    // --- identifier table ---
    void duplicateIdentifierReplacesEntry();
    void removingOlderDuplicateKeepsNewerEntry();

    // --- tree queries ---
    void childrenByTag();
    void ancestorByTagAndSiblings();
    void indexInParentAfterChanges_data();
    void indexInParentAfterChanges();
    void windowAndFindWindow();
    void windowLookupIsCached();
    void formName();
    void isInCurrentTable();
    void allMatricesVertical_data();
    void allMatricesVertical();
    void debugDescription();
    void focusNode();
    void qaObjectName();
    void hostWidget();

    // --- attribute storage and notification ---
    void metaObjectSignatures();
    void styleWithoutView();
    void notificationOrderOnBuiltNode();
    void setAttributeWithoutCheck_data();
    void setAttributeWithoutCheck();
    void onSetAttributeOncePerCall();
    void cloneConnectionRelays();
    void hiddenOutsideUpdate();
    void hiddenInsideUpdate();
    void actionActive_data();
    void actionActive();
    void cursorMarksChange();
    void dynamicAttributes();
    void identifierName();
    void styleNameUsesConnectionEncoding();
    void effectiveGridWidth_data();
    void effectiveGridWidth();
};

void TestNode::referenceCounts()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    // the tree's reference, the identifier table's and ours
    QCOMPARE(root->refcount(), 3);
    NodePointer child(new RecordingNode(&view, root, 1, tag::Window));
    QCOMPARE(child->refcount(), 4); // + parent's children list
    NodePointer copy = child;
    QCOMPARE(child->refcount(), 5);
    copy = nullptr;
    QCOMPARE(child->refcount(), 4);

    // Without a view and a parent only the tree's reference is there.
    Node *loose = new RecordingNode(nullptr, nullptr, 7, tag::Label);
    QCOMPARE(loose->refcount(), 1);
    loose->removeFromTree(); // drops it: deleted
    QCOMPARE(RecordingNode::s_live, 2);
}

void TestNode::creatorReleaseKeepsNodeInTree()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    {
        NodePointer child(new RecordingNode(&view, root, 1, tag::Window));
    }
    QCOMPARE(RecordingNode::s_live, 2);
    const NodePointer child = view.nodeById(1);
    QVERIFY(child);
    QCOMPARE(child->refcount(), 4); // tree, table, parent's list, ours
    QCOMPARE(root->childNodes().size(), 1);
}

void TestNode::removalKeepsExternallyHeldNode()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer child(new RecordingNode(&view, root, 1, tag::Window));
    child->removeFromTree();
    QCOMPARE(child->refcount(), 1);
    QVERIFY(child->flags().removed);
    QVERIFY(!child->parentNode());
    QVERIFY(root->childNodes().isEmpty());
    QVERIFY(!view.nodeById(1));
    QCOMPARE(RecordingNode::s_live, 2);
    child = nullptr;
    QCOMPARE(RecordingNode::s_live, 1);
}

void TestNode::removalOrderAndNotifications()
{
    QStringList log;
    View view(nullptr);
    QSignalSpy deleted(&view, &View::nodeDeleted);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface, &log));
    {
        NodePointer a(new RecordingNode(&view, root, 1, tag::Window, &log));
        NodePointer a1(new RecordingNode(&view, a, 2, tag::Form, &log));
        NodePointer b(new RecordingNode(&view, root, 3, tag::Window, &log));
    }
    root = nullptr;
    view.nodeById(0)->removeFromTree();

    // Deepest first within each branch; a node's view goes after its children's.
    const QStringList expected = {
        QStringLiteral("removing 0"),    QStringLiteral("removing 1"),
        QStringLiteral("removing 2"),    QStringLiteral("releaseView 2"),
        QStringLiteral("releaseView 1"), QStringLiteral("removing 3"),
        QStringLiteral("releaseView 3"), QStringLiteral("releaseView 0"),
    };
    QCOMPARE(log, expected);
    QCOMPARE(deleted.count(), 4);
    QList<int> ids;
    for (const QList<QVariant> &args : deleted)
        ids << args.at(0).value<NodePointer>()->id();
    QCOMPARE(ids, (QList<int>{2, 1, 3, 0}));
    // The spy's copies were the last references.
    QCOMPARE(RecordingNode::s_live, 4);
    deleted.clear();
    QCOMPARE(view.nodeCount(), 0);
    QCOMPARE(RecordingNode::s_live, 0);
}

void TestNode::removeTwiceDoesNothing()
{
    QStringList log;
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 5, tag::Label, &log));
    node->removeFromTree();
    node->removeFromTree();
    QCOMPARE(log.count(QStringLiteral("removing 5")), 1);
    QCOMPARE(node->refcount(), 1);
}

void TestNode::viewTeardownFreesEveryNode()
{
    {
        AUIConnection connection;
        View view(&connection);
        QCOMPARE(connection.view(), &view);
        NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
        view.setUserInterfaceNode(root);
        NodePointer window(new RecordingNode(&view, root, 1, tag::Window));
        for (int i = 0; i < 50; ++i)
            new RecordingNode(&view, window, 100 + i, tag::Label);
        view.setCurrentNode(view.nodeById(120));
        root = nullptr;
        window = nullptr;
        QCOMPARE(RecordingNode::s_live, 52);
    }
    QCOMPARE(RecordingNode::s_live, 0);
}

void TestNode::nodeOutlivingItsView()
{
    NodePointer kept;
    {
        View view(nullptr);
        NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
        view.setUserInterfaceNode(root);
        kept = NodePointer(new RecordingNode(&view, root, 1, tag::Label));
        kept->flags().viewBuilt = true;
        view.setUpdateInProgress(true);
    }
    QVERIFY(kept->flags().removed);
    QCOMPARE(kept->view(), nullptr);
    QCOMPARE(RecordingNode::s_live, 1);
    kept->setAttribute(attr::hidden, QStringLiteral("1"));
    kept->setAttribute(attr::actionActive, QStringLiteral("0"));
    QCOMPARE(kept->getHidden(), 1);
    kept = nullptr;
    QCOMPARE(RecordingNode::s_live, 0);
}

void TestNode::viewTeardownFreesOrphanRoots()
{
    {
        View view(nullptr);
        NodePointer top(new RecordingNode(&view, nullptr, 3, tag::Window));
        new RecordingNode(&view, top, 4, tag::Form);
        new RecordingNode(&view, nullptr, 9, tag::Label);
        // A node made under a parent that already left the tree.
        NodePointer gone(new RecordingNode(&view, nullptr, 10, tag::Group));
        gone->removeFromTree();
        new RecordingNode(&view, gone, 11, tag::Label);
        // A parentless node whose identifier a newer one takes.
        new RecordingNode(&view, nullptr, 12, tag::Label);
        new RecordingNode(&view, nullptr, 12, tag::Label);
        top = nullptr;
        gone = nullptr;
    }
    QCOMPARE(RecordingNode::s_live, 0);
}

void TestNode::viewTeardownFreesNodesAsItGoes()
{
    QStringList log;
    NodePointer kept;
    {
        View view(nullptr);
        NodePointer root(new TeardownNode(&view, nullptr, 0, tag::UserInterface, &log));
        view.setUserInterfaceNode(root);
        NodePointer window(new TeardownNode(&view, root, 1, tag::Window, &log));
        for (int id = 10; id <= 12; ++id)
            new TeardownNode(&view, window, id, tag::Label, &log);
        kept = view.nodeById(11);
        root = nullptr;
        window = nullptr;
    }
    // A node that nobody else holds is freed as soon as it is out of the
    // tree; none sees the View any more when it goes. The UserInterface,
    // which the View holds, goes after the walk; a node held elsewhere stays.
    const QStringList expected = {
        QStringLiteral("removing 0"),       QStringLiteral("removing 1"),
        QStringLiteral("removing 10"),      QStringLiteral("releaseView 10"),
        QStringLiteral("freed 10 without"), QStringLiteral("deleted 10"),
        QStringLiteral("removing 11"),      QStringLiteral("releaseView 11"),
        QStringLiteral("removing 12"),      QStringLiteral("releaseView 12"),
        QStringLiteral("freed 12 without"), QStringLiteral("deleted 12"),
        QStringLiteral("releaseView 1"),    QStringLiteral("freed 1 without"),
        QStringLiteral("deleted 1"),        QStringLiteral("releaseView 0"),
        QStringLiteral("freed 0 without"),  QStringLiteral("deleted 0"),
    };
    QCOMPARE(log, expected);
    QVERIFY(kept->flags().removed);
    QCOMPARE(kept->view(), nullptr);
    QCOMPARE(RecordingNode::s_live, 1);
    log.clear();
    kept = nullptr;
    QCOMPARE(log, QStringList{QStringLiteral("freed 11 without")} << QStringLiteral("deleted 11"));
    QCOMPARE(RecordingNode::s_live, 0);
}

// Far deeper than the stack would allow for a recursive walk.
void TestNode::deepTreeIsRemovedWithoutRecursion()
{
    constexpr int depth = 300000;
    const auto chain = [](View &view, const NodePointer &top, int firstId) {
        NodePointer node = top;
        for (int id = firstId; id < firstId + depth; ++id)
            node = NodePointer(new RecordingNode(&view, node, id, tag::Group));
    };
    {
        View view(nullptr);
        NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
        view.setUserInterfaceNode(root);
        NodePointer window(new RecordingNode(&view, root, 1, tag::Window));
        chain(view, window, 2);
        view.nodeById(2)->removeFromTree();
        QCOMPARE(RecordingNode::s_live, 2);
        QCOMPARE(view.nodeCount(), 2);
        // The View's teardown takes a deep tree too.
        chain(view, window, 2);
        window = nullptr;
        root = nullptr;
    }
    QCOMPARE(RecordingNode::s_live, 0);
}

void TestNode::removedNodeLeavesTheRenderList()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    for (int id = 1; id <= 3; ++id) {
        NodePointer window(new RecordingNode(&view, root, id, tag::Window));
        window->flags().queuedForRender = true;
        view.addToBeRendered(window);
    }
    view.nodeById(2)->removeFromTree();
    QCOMPARE(view.toBeRendered(), (QList<NodePointer>{view.nodeById(1), view.nodeById(3)}));
    // Nothing else holds the removed window: it is gone.
    QCOMPARE(RecordingNode::s_live, 3);
}

void TestNode::nodeOfTheTagAskedForDoesNotHoldItself_data()
{
    QTest::addColumn<QByteArray>("tagName");
    QTest::newRow("Window") << QByteArray("Window");
    QTest::newRow("Form") << QByteArray("Form");
    QTest::newRow("Page") << QByteArray("Page");
}

void TestNode::nodeOfTheTagAskedForDoesNotHoldItself()
{
    QFETCH(QByteArray, tagName);
    const char *nodeTag = tagName == "Window" ? tag::Window
                          : tagName == "Form" ? tag::Form
                                              : tag::Page;
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer node(new RecordingNode(&view, root, 1, nodeTag));
    NodePointer inner(new RecordingNode(&view, node, 2, tag::Label));
    const NodePointer found = nodeTag == tag::Window ? node->window()
                              : nodeTag == tag::Form ? node->form()
                                                     : node->page();
    QCOMPARE(found, node);
    QCOMPARE(nodeTag == tag::Window ? inner->window()
             : nodeTag == tag::Form ? inner->form()
                                    : inner->page(),
             node);
    inner = nullptr;
    node->removeFromTree();
    node = nullptr;
    QCOMPARE(found->refcount(), 1);
    QCOMPARE(RecordingNode::s_live, 2);
}

void TestNode::sharedPointerAssignment()
{
    View view(nullptr);
    NodePointer a(new RecordingNode(&view, nullptr, 1, tag::Label));
    NodePointer b = a;
    b = b; // self-assignment keeps the count
    QCOMPARE(a->refcount(), 4);
    a->removeFromTree();
    // The last holder assigns from an object that its old target owns.
    NodePointer c(new RecordingNode(&view, nullptr, 2, tag::Label));
    b = nullptr;
    QCOMPARE(a->refcount(), 1);
    a = a; // sole reference assigned to itself: must not delete
    QCOMPARE(RecordingNode::s_live, 2);
    a = std::move(a);
    QCOMPARE(RecordingNode::s_live, 2);
    a = nullptr;
    QCOMPARE(RecordingNode::s_live, 1);
}

void TestNode::duplicateIdentifierReplacesEntry()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer first(new RecordingNode(&view, root, 5, tag::Label));
    QCOMPARE(first->refcount(), 4);
    NodePointer second(new RecordingNode(&view, root, 5, tag::Button));
    QCOMPARE(view.nodeById(5), second);
    QCOMPARE(first->refcount(), 3); // the table released it
    QCOMPARE(root->childNodes().size(), 2);
    QCOMPARE(root->childNodes().first(), first);
}

void TestNode::removingOlderDuplicateKeepsNewerEntry()
{
    View view(nullptr);
    QSignalSpy deleted(&view, &View::nodeDeleted);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer first(new RecordingNode(&view, root, 5, tag::Label));
    NodePointer second(new RecordingNode(&view, root, 5, tag::Button));
    first->removeFromTree();
    QCOMPARE(view.nodeById(5), second);
    QCOMPARE(deleted.count(), 1);
    second->removeFromTree();
    QVERIFY(!view.nodeById(5));
}

void TestNode::childrenByTag()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::Form));
    NodePointer grid(new RecordingNode(&view, root, 1, tag::Grid));
    NodePointer screen(new RecordingNode(&view, root, 2, tag::Grid));
    screen->setAlternativeTag(tag::Screen);
    NodePointer inner(new RecordingNode(&view, grid, 3, tag::Grid));
    NodePointer label(new RecordingNode(&view, inner, 4, tag::Label));
    NodePointer notGrid(new RecordingNode(&view, root, 5, tag::VBox));
    notGrid->setAlternativeTag(tag::Screen); // only a Grid stands for another tag

    QCOMPARE(root->childrenByTag(tag::Screen, false), (QList<NodePointer>{screen}));
    QCOMPARE(root->childrenByTag(tag::Grid, false), (QList<NodePointer>{grid, screen}));
    // a child's own match comes before its descendants'
    QCOMPARE(root->childrenByTag(tag::Grid, true), (QList<NodePointer>{grid, inner, screen}));
    QCOMPARE(root->childrenByTag(tag::Label, true), (QList<NodePointer>{label}));
    QVERIFY(root->childrenByTag(tag::Label, false).isEmpty());
    // a literal with the tag's characters is not the atom
    static const char otherLabel[] = "Label";
    QVERIFY(root->childrenByTag(otherLabel, true).isEmpty());
    QCOMPARE(label->ancestorByTag(tag::Screen), NodePointer());
    NodePointer deep(new RecordingNode(&view, screen, 6, tag::Label));
    QCOMPARE(deep->ancestorByTag(tag::Screen), screen);
}

void TestNode::ancestorByTagAndSiblings()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer w(new RecordingNode(&view, root, 1, tag::Window));
    NodePointer a(new RecordingNode(&view, w, 2, tag::Label));
    NodePointer b(new RecordingNode(&view, w, 3, tag::Label));
    QCOMPARE(b->ancestorByTag(tag::UserInterface), root);
    QCOMPARE(b->ancestorByTag(tag::Label), NodePointer()); // starts at the parent
    QCOMPARE(a->nextSibling(), b);
    QCOMPARE(b->nextSibling(), NodePointer());
    QCOMPARE(root->nextSibling(), NodePointer());
    QCOMPARE(root->indexInParent(), -1);
    QCOMPARE(b->indexInParent(), 1);
    b->removeFromTree();
    QCOMPARE(b->indexInParent(), -1);
    QCOMPARE(a->nextSibling(), NodePointer());
}

void TestNode::indexInParentAfterChanges_data()
{
    // Steps: "+" appends a child, "-n" removes the child at n, "?" asks every
    // child for its position (positions are kept between changes).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("front") << QStringList{"?", "-0", "?", "-0", "-0", "?"};
    QTest::newRow("middle") << QStringList{"?", "-3", "?", "-2", "-4", "?"};
    QTest::newRow("end") << QStringList{"?", "-7", "-6", "?", "+", "?"};
    QTest::newRow("front then append") << QStringList{"?", "-0", "+", "-0", "+", "+", "?"};
    QTest::newRow("middle then append unasked") << QStringList{"-4", "+", "-1", "+", "?"};
    QTest::newRow("all from the front")
        << QStringList{"?", "-0", "-0", "-0", "-0", "-0", "-0", "-0", "-0", "+", "?"};
    QTest::newRow("mixed") << QStringList{"-0", "?", "-5", "+", "-0", "?", "-2", "-0", "+", "?"};
}

void TestNode::indexInParentAfterChanges()
{
    QFETCH(QStringList, steps);
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::VBox));
    QList<NodePointer> expected;
    int nextId = 1;
    for (; nextId <= 8; ++nextId)
        expected.append(NodePointer(new RecordingNode(&view, root, nextId, tag::Label)));
    const auto check = [&] {
        QCOMPARE(root->childNodes(), expected);
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(expected.at(i)->indexInParent(), i);
            QCOMPARE(expected.at(i)->nextSibling(),
                     i + 1 < expected.size() ? expected.at(i + 1) : NodePointer());
        }
    };
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("+")) {
            expected.append(NodePointer(new RecordingNode(&view, root, nextId++, tag::Label)));
        } else if (step == QLatin1String("?")) {
            check();
            if (QTest::currentTestFailed())
                return;
        } else {
            const NodePointer gone = expected.takeAt(step.mid(1).toInt());
            gone->removeFromTree();
            QCOMPARE(gone->indexInParent(), -1);
        }
    }
    check();
}

void TestNode::windowAndFindWindow()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer outer(new RecordingNode(&view, root, 1, tag::Window));
    NodePointer form(new RecordingNode(&view, outer, 2, tag::Form));
    NodePointer inner(new RecordingNode(&view, form, 3, tag::Window));
    NodePointer page(new RecordingNode(&view, inner, 4, tag::Page));
    NodePointer field(new RecordingNode(&view, page, 5, tag::FormField));

    QCOMPARE(outer->findWindow(), NodePointer());
    QCOMPARE(outer->window(), outer);
    // A Window's own cached answer is not its enclosing window.
    QCOMPARE(outer->findWindow(), NodePointer());
    QCOMPARE(inner->window(), inner);
    QCOMPARE(inner->findWindow(), outer);
    QCOMPARE(field->window(), inner);
    QCOMPARE(field->page(), page);
    QCOMPARE(field->form(), form);
    QCOMPARE(root->window(), NodePointer());
    QCOMPARE(root->form(), NodePointer());
}

void TestNode::windowLookupIsCached()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer w(new RecordingNode(&view, root, 1, tag::Window));
    NodePointer label(new RecordingNode(&view, w, 2, tag::Label));
    NodePointer orphan(new RecordingNode(&view, root, 3, tag::Label));
    QCOMPARE(label->window(), w);
    QCOMPARE(orphan->window(), NodePointer());
    QVERIFY(orphan->flags().windowCached);
    // Once cached, findWindow answers the cache too.
    QCOMPARE(label->findWindow(), w);
    // The cache outlives the window leaving the tree until the node goes too.
    w->removeFromTree();
    QCOMPARE(label->flags().removed, true);
    QCOMPARE(orphan->window(), NodePointer());
}

void TestNode::formName()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer form(new RecordingNode(&view, root, 1, tag::Form));
    form->setAttribute(attr::name, QStringLiteral("customers"));
    NodePointer field(new RecordingNode(&view, form, 2, tag::FormField));
    QCOMPARE(field->formName(), QStringLiteral("customers"));
    QCOMPARE(root->formName(), QStringLiteral("_notfound_"));
}

void TestNode::isInCurrentTable()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer w(new RecordingNode(&view, root, 1, tag::Window));
    NodePointer table(new RecordingNode(&view, w, 2, tag::Table));
    NodePointer column(new RecordingNode(&view, table, 3, tag::TableColumn));
    NodePointer value(new RecordingNode(&view, column, 4, tag::Value));
    NodePointer other(new RecordingNode(&view, w, 5, tag::FormField));
    QVERIFY(!value->isInCurrentTable());
    view.setCurrentNode(table);
    QVERIFY(value->isInCurrentTable());
    QVERIFY(!other->isInCurrentTable());
    QVERIFY(!table->isInCurrentTable());
    view.setCurrentNode(other); // not a Table
    QVERIFY(!value->isInCurrentTable());
}

void TestNode::allMatricesVertical_data()
{
    QTest::addColumn<QString>("stepX");
    QTest::addColumn<QString>("stepY");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("vertical") << "0"
                              << "1" << true;
    QTest::newRow("tall steps") << "0"
                                << "3" << true;
    QTest::newRow("horizontal") << "1"
                                << "0" << false;
    QTest::newRow("no step") << "0"
                             << "0" << false;
    QTest::newRow("not numbers") << "x"
                                 << "y" << false;
}

void TestNode::allMatricesVertical()
{
    QFETCH(QString, stepX);
    QFETCH(QString, stepY);
    QFETCH(bool, vertical);
    View view(nullptr);
    NodePointer form(new RecordingNode(&view, nullptr, 0, tag::Form));
    QVERIFY(form->allMatricesVertical()); // none at all
    NodePointer grid(new RecordingNode(&view, form, 1, tag::Grid));
    NodePointer good(new RecordingNode(&view, grid, 2, tag::Matrix));
    good->setAttribute(attr::stepX, QStringLiteral("0"));
    good->setAttribute(attr::stepY, QStringLiteral("1"));
    NodePointer matrix(new RecordingNode(&view, grid, 3, tag::Matrix));
    matrix->setAttribute(attr::stepX, stepX);
    matrix->setAttribute(attr::stepY, stepY);
    // The search does not descend into a matrix.
    NodePointer hidden(new RecordingNode(&view, good, 4, tag::Matrix));
    hidden->setAttribute(attr::stepX, QStringLiteral("5"));
    QCOMPARE(form->allMatricesVertical(), vertical);
}

void TestNode::debugDescription()
{
    View view(nullptr);
    QCOMPARE(Node::debugDescription(NodePointer()), QStringLiteral("(NULL)"));
    NodePointer node(new RecordingNode(&view, nullptr, 12, tag::Button));
    node->setAttribute(attr::name, QStringLiteral("ok"));
    node->setAttribute(attr::text, QStringLiteral("OK"));
    node->setAttribute(attr::active, QStringLiteral("7"));
    QCOMPARE(Node::debugDescription(node),
             QStringLiteral("Button(12),name:'ok',text:'OK',active:'1'"));
}

void TestNode::focusNode()
{
    View view(nullptr);
    NodePointer root(new RecordingNode(&view, nullptr, 0, tag::UserInterface));
    NodePointer field(new RecordingNode(&view, root, 14, tag::FormField));
    QVERIFY(!field->isFocusNode()); // no UserInterface node known yet
    view.setUserInterfaceNode(root);
    QVERIFY(!field->isFocusNode());
    QVERIFY(root->isFocusNode()); // an unset focus reads as identifier 0
    root->setAttribute(attr::focus, QStringLiteral("14"));
    QVERIFY(field->isFocusNode());
    QVERIFY(!root->isFocusNode());
}

void TestNode::qaObjectName()
{
    View view(nullptr);
    NodePointer window(new RecordingNode(&view, nullptr, 1, tag::Window));
    window->setAttribute(attr::name, QStringLiteral("main"));
    NodePointer button(new RecordingNode(&view, window, 2, tag::Button));
    button->setAttribute(attr::text, QStringLiteral("Save all"));
    QCOMPARE(button->qaObjectName(), QStringLiteral("main_Button_txt_Save_all"));
    button->setAttribute(attr::name, QStringLiteral("ok"));
    QCOMPARE(button->qaObjectName(), QStringLiteral("main_Button_name_ok")); // name before text
    button->setContainerIndex(3);
    QCOMPARE(button->qaObjectName(), QStringLiteral("main_Button_name_ok_3"));
    NodePointer loose(new RecordingNode(&view, nullptr, 3, tag::Label));
    QCOMPARE(loose->qaObjectName(), QStringLiteral("Label"));
}

void TestNode::hostWidget()
{
    AUIConnection connection;
    View view(&connection);
    QWidget host;
    view.setHostWidget(&host);
    NodePointer window(new RecordingNode(&view, nullptr, 1, tag::Window));
    NodePointer label(new RecordingNode(&view, window, 2, tag::Label));
    auto *own = new QWidget(&host);
    window->setWidget(own);
    label->setWidget(own);
    QCOMPARE(window->widget(), own);
    connection.setRendersInHostWidget(true);
    QCOMPARE(window->widget(), &host);
    QCOMPARE(label->widget(), own);
    QCOMPARE(window->widgets(), (QList<QObject *>{&host}));
    delete own; // the guard clears itself
    QCOMPARE(label->widget(), nullptr);
    QVERIFY(label->widgets().isEmpty());
}

void TestNode::metaObjectSignatures()
{
    const QMetaObject &mo = Node::staticMetaObject;
    const char *const signalsInOrder[] = {"onSetAttribute(const char*,QString)",
                                          "onSetAttributeWithoutCheck(const char*,QString,bool)",
                                          "onEventuallyShowAfterUpdate()", "onAfterUpdateDone()"};
    const char *const slotsInOrder[] = {"setAttribute(const char*,QString)",
                                        "setAttributeWithoutCheck(const char*,QString,bool)",
                                        "eventuallyShowAfterUpdate()", "afterUpdateDone()"};
    int previous = -1;
    for (const char *signature : signalsInOrder) {
        const int index = mo.indexOfSignal(signature);
        QVERIFY2(index > previous, signature);
        previous = index;
    }
    previous = -1;
    for (const char *signature : slotsInOrder) {
        const int index = mo.indexOfSlot(signature);
        QVERIFY2(index > previous, signature);
        previous = index;
    }
    const QMetaMethod set = mo.method(mo.indexOfSlot("setAttribute(const char*,QString)"));
    QCOMPARE(set.parameterNames(), (QList<QByteArray>{"name", "value"}));
    const QMetaEnum pixmapTypes = QMetaEnum::fromType<Node::pixmapType>();
    QCOMPARE(pixmapTypes.keyToValue("PIXMAPTYPETTF"), 3);
}

void TestNode::styleWithoutView()
{
    QStringList log;
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label, &log));
    QVERIFY(!node->styleName());
    node->setAttribute(attr::style, QStringLiteral("bold"));
    QCOMPARE(QByteArray(node->styleName()), QByteArray("bold"));
    QCOMPARE(log, QStringList{QStringLiteral("store style=bold")});
    // An empty style is still a style name, not "none".
    node->setAttribute(attr::style, QString());
    QVERIFY(node->styleName());
    QCOMPARE(QByteArray(node->styleName()), QByteArray());
}

void TestNode::notificationOrderOnBuiltNode()
{
    QStringList log;
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label, &log));
    node->setAttribute(attr::style, QStringLiteral("old"));
    node->setAttribute(attr::text, QStringLiteral("before"));
    node->flags().viewBuilt = true;
    log.clear();
    connect(node.get(), &Node::onSetAttribute, this,
            [&log](const char *name, const QString &value) {
                log << QStringLiteral("onSetAttribute %1=%2").arg(QLatin1String(name), value);
            });
    node->setAttribute(attr::style, QStringLiteral("new"));
    node->setAttribute(attr::text, QStringLiteral("after"));
    const QStringList expected = {
        QStringLiteral("applyStyle new"),
        QStringLiteral("attributeChanged style=new (was old)"),
        QStringLiteral("store style=new"),
        QStringLiteral("onSetAttribute style=new"),
        QStringLiteral("attributeChanged text=after (was before)"),
        QStringLiteral("store text=after"),
        QStringLiteral("onSetAttribute text=after"),
    };
    QCOMPARE(log, expected);
}

void TestNode::setAttributeWithoutCheck_data()
{
    QTest::addColumn<bool>("setBefore");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QString>("result");
    QTest::newRow("unset, keep") << false << false << "default";
    QTest::newRow("unset, erase") << false << true << "default";
    QTest::newRow("set, keep") << true << false << "runtime";
    QTest::newRow("set, erase") << true << true << "default";
}

void TestNode::setAttributeWithoutCheck()
{
    QFETCH(bool, setBefore);
    QFETCH(bool, erase);
    QFETCH(QString, result);
    QStringList log;
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label, &log));
    if (setBefore)
        node->setAttribute(attr::text, QStringLiteral("runtime"));
    node->flags().viewBuilt = true;
    log.clear();
    QSignalSpy spy(node.get(), &Node::onSetAttributeWithoutCheck);
    node->setAttributeWithoutCheck(attr::text, QStringLiteral("default"), erase);
    QCOMPARE(node->getText(), result);
    QVERIFY(node->isSetText());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("default"));
    QCOMPARE(spy.at(0).at(2).toBool(), erase);
    for (const QString &entry : log)
        QVERIFY2(!entry.startsWith(QLatin1String("attributeChanged")),
                 qPrintable(entry)); // no view hook
}

void TestNode::onSetAttributeOncePerCall()
{
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label));
    QSignalSpy spy(node.get(), &Node::onSetAttribute);
    node->setAttribute(attr::text, QStringLiteral("a"));
    QCOMPARE(spy.count(), 1);
    node->setAttribute(attr::text, QStringLiteral("a")); // same value: still one announcement
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<const char *>(), attr::text);
    QSignalSpy quiet(node.get(), &Node::onSetAttributeWithoutCheck);
    QCOMPARE(quiet.count(), 0);
}

void TestNode::cloneConnectionRelays()
{
    // Clones follow their source through connections made by signature.
    View view(nullptr);
    NodePointer source(new RecordingNode(&view, nullptr, 1, tag::Label));
    NodePointer clone(new RecordingNode(&view, nullptr, -1, tag::Label));
    QVERIFY(connect(source.get(), SIGNAL(onSetAttribute(const char *, QString)), clone.get(),
                    SLOT(setAttribute(const char *, QString))));
    QVERIFY(connect(source.get(), SIGNAL(onSetAttributeWithoutCheck(const char *, QString, bool)),
                    clone.get(), SLOT(setAttributeWithoutCheck(const char *, QString, bool))));
    source->setAttribute(attr::text, QStringLiteral("relayed"));
    QCOMPARE(clone->getText(), QStringLiteral("relayed")); // before setAttribute returned
    clone->setAttribute(attr::name, QStringLiteral("mine"));
    source->setAttributeWithoutCheck(attr::name, QStringLiteral("theirs"), false);
    QCOMPARE(clone->getName(), QStringLiteral("mine"));
    QCOMPARE(source->getName(), QStringLiteral("theirs"));
}

void TestNode::hiddenOutsideUpdate()
{
    QStringList log;
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label, &log));
    node->flags().viewBuilt = true;
    node->setAttribute(attr::hidden, QStringLiteral("1"));
    QCOMPARE(node->getHidden(), 1);
    QVERIFY(!node->flags().hiddenChanged);
    log.clear();
    node->eventuallyShowAfterUpdate();
    QVERIFY(log.isEmpty());
}

void TestNode::hiddenInsideUpdate()
{
    QStringList log;
    View view(nullptr);
    NodePointer parent(new RecordingNode(&view, nullptr, 1, tag::Group, &log));
    NodePointer child(new RecordingNode(&view, parent, 2, tag::Label, &log));
    parent->flags().viewBuilt = true;
    parent->updateHidden(false, true);
    QVERIFY(!parent->isHidden());
    QVERIFY(!child->isHidden());

    view.setUpdateInProgress(true);
    parent->setAttribute(attr::hidden, QStringLiteral("1"));
    view.setUpdateInProgress(false);
    QVERIFY(parent->flags().hiddenChanged);
    QVERIFY(parent->isHidden());
    QVERIFY(child->isHidden()); // the subtree follows
    log.clear();
    parent->eventuallyShowAfterUpdate();
    QCOMPARE(log, QStringList{QStringLiteral("hide 1")});
    QVERIFY(!parent->flags().hiddenChanged);
    QVERIFY(!view.isShownAfterUpdate());

    view.setUpdateInProgress(true);
    parent->setAttribute(attr::hidden, QStringLiteral("0"));
    view.setUpdateInProgress(false);
    QVERIFY(!child->isHidden());
    log.clear();
    parent->eventuallyShowAfterUpdate();
    QCOMPARE(log, QStringList{QStringLiteral("show 1")});
    QVERIFY(view.isShownAfterUpdate());

    // A hidden parent hides the subtree whatever the children say.
    child->setAttribute(attr::hidden, QStringLiteral("0"));
    parent->updateHidden(true, false);
    QVERIFY(child->isHidden());
}

void TestNode::actionActive_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("true") << "true" << false;
}

void TestNode::actionActive()
{
    QFETCH(QString, value);
    QFETCH(bool, kept);
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Action));
    node->flags().viewBuilt = true;
    node->flags().pendingEvents = true;
    node->setAttribute(attr::actionActive, value);
    QCOMPARE(node->flags().pendingEvents, kept);
}

void TestNode::cursorMarksChange()
{
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::FormField));
    node->setAttribute(attr::cursor, QStringLiteral("3")); // no view yet: no hook
    QVERIFY(!node->cursorChanged());
    node->flags().viewBuilt = true;
    node->setAttribute(attr::cursor2, QStringLiteral("4"));
    QVERIFY(node->cursorChanged());
}

void TestNode::dynamicAttributes()
{
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label));
    QCOMPARE(node->totalAttributeCount(), node->attributeCount());
    QString value = QStringLiteral("stale");
    node->getDynamicAttribute(value, "colorScheme");
    QVERIFY(value.isEmpty());
    QVERIFY(!node->isDynamicAttributeSet(QStringLiteral("colorScheme")));
    QCOMPARE(node->dynamicAttributeName(0), QString());

    node->setDynamicAttribute("colorScheme", QStringLiteral("dark"));
    node->setDynamicAttribute("x-extra", QString());
    QCOMPARE(node->totalAttributeCount(), node->attributeCount() + 2);
    node->getDynamicAttribute(value, "colorScheme");
    QCOMPARE(value, QStringLiteral("dark"));
    QVERIFY(node->isDynamicAttributeSet(QStringLiteral("x-extra")));
    QCOMPARE(node->dynamicAttributeName(0), QStringLiteral("colorScheme"));
    QCOMPARE(node->dynamicAttributeName(1), QStringLiteral("x-extra"));
    QCOMPARE(node->dynamicAttributeName(2), QString());
    QCOMPARE(node->dynamicAttributeName(-1), QString());
    node->getDynamicAttribute(value, "neverSet");
    QVERIFY(value.isEmpty());
}

void TestNode::identifierName()
{
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Button));
    node->setAttribute(attr::name, QStringLiteral("named"));
    QCOMPARE(node->identifierName(), QStringLiteral("named"));
    node->setAttribute(attr::action, QStringLiteral("accept"));
    QCOMPARE(node->identifierName(), QStringLiteral("accept"));
    QCOMPARE(node->effectiveDialogType(), QString());
    QVERIFY(!node->isDialogTypeSet());
    node->setAttribute(attr::dialogType, QStringLiteral("DisplayArray"));
    QCOMPARE(node->effectiveDialogType(), QStringLiteral("DisplayArray"));
}

void TestNode::styleNameUsesConnectionEncoding()
{
    const QString style = QStringLiteral("caf\u00e9");
    // Without a connection the name is UTF-8.
    View plain(nullptr);
    NodePointer first(new RecordingNode(&plain, nullptr, 1, tag::Label));
    first->setAttribute(attr::style, style);
    QCOMPARE(QByteArray(first->styleName()), QByteArray("caf\xc3\xa9"));

    AUIConnection connection;
    QVERIFY(connection.setEncoding("ISO-8859-1"));
    View view(&connection);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label));
    node->setAttribute(attr::style, style);
    QCOMPARE(QByteArray(node->styleName()), QByteArray("caf\xe9"));
    NodePointer second(new RecordingNode(&view, nullptr, 2, tag::Label));
    second->setAttribute(attr::style, style);
    QCOMPARE(QByteArray(second->styleName()), QByteArray("caf\xe9"));

    // The same text after the encoding changed is converted again.
    QVERIFY(connection.setEncoding("UTF-8"));
    NodePointer third(new RecordingNode(&view, nullptr, 3, tag::Label));
    third->setAttribute(attr::style, style);
    QCOMPARE(QByteArray(third->styleName()), QByteArray("caf\xc3\xa9"));
    QCOMPARE(QByteArray(node->styleName()), QByteArray("caf\xe9"));
    NodePointer other(new RecordingNode(&view, nullptr, 4, tag::Label));
    other->setAttribute(attr::style, QStringLiteral("cafe"));
    QCOMPARE(QByteArray(other->styleName()), QByteArray("cafe"));
}

void TestNode::effectiveGridWidth_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("gridWidth");
    QTest::addColumn<int>("result");
    QTest::newRow("nothing set") << QString() << QString() << 1;
    QTest::newRow("grid only") << QString() << "12" << 12;
    QTest::newRow("width wins") << "20"
                                << "12" << 20;
    QTest::newRow("pixels ignored") << "200PX"
                                    << "12" << 12;
    QTest::newRow("not a number") << "wide"
                                  << "12" << 1;
    QTest::newRow("below two") << QString() << "0" << 1;
}

void TestNode::effectiveGridWidth()
{
    QFETCH(QString, width);
    QFETCH(QString, gridWidth);
    QFETCH(int, result);
    View view(nullptr);
    NodePointer node(new RecordingNode(&view, nullptr, 1, tag::Label));
    if (!width.isNull())
        node->setAttribute(attr::width, width);
    if (!gridWidth.isNull())
        node->setAttribute(attr::gridWidth, gridWidth);
    QCOMPARE(node->effectiveGridWidth(), result);
}

MOX_TEST_MAIN(TestNode)
#include "tst_node.moc"

// Tree tables against the runtime stand-in over loopback: the stand-in
// sends a Table with a TreeInfo, appends, removes and changes TreeItems, and
// the tree model is checked by Qt's model tester at every step; arrows,
// keys and clicks must come back as the exact "expanded" and "currentRow"
// events written by hand from the event format.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/ntreeitem.h"
#include "view/tables/tableprivatetree.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/witemdelegatefortree.h"
#include "view/widget/wsummaryline.h"
#include "view/widget/wtreemodel.h"
#include "view/widget/wtreeview.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QGestureEvent>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

namespace {

// Ids run up from first while the texts count from 0, so values(100, 10, "n") gives Value 100 with
// "n0" up to Value 109 with "n9". The text number is therefore the program row, and the Value for
// row r of the first column has id 100 + r. Tests that change a single Value rely on that sum.
QByteArray values(int first, int count, const QByteArray &prefix)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(first + i) + " {{value \"" + prefix +
                QByteArray::number(i) + "\"}} {}}";
    return text;
}

// Table 20 with two Edit columns (21 and 31, values n0.. and k0..) and the
// TreeInfo 60: item 61 (row 0, expanded) holds 62 (row 1) and 63 (row 2);
// item 64 (row 3) has children not sent yet.
QByteArray treeTree(const QByteArray &tableAttributes, const QByteArray &items)
{
    // The whole document goes out as order message 1, which is why send() numbers its first
    // message 2. The items text is spliced in as the child list of TreeInfo 60, and the braces
    // after it close everything still open. A caller may therefore close the TreeInfo early and
    // add siblings, as long as it leaves the same number of levels open.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}"
           "{posY \"0\"}{gridWidth \"40\"}{gridHeight \"10\"}" +
           tableAttributes +
           "} {{TableColumn 21 {{colName \"a\"}{text \"Name\"}} {{Edit 22 {{width \"10\"}} {}}"
           "{ValueList 23 {} {" +
           values(100, 10, "n") +
           "}}}}"
           "{TableColumn 31 {{colName \"b\"}{text \"Kind\"}} {{Edit 32 {{width \"6\"}} {}}"
           "{ValueList 33 {} {" +
           values(200, 10, "k") + "}}}}{TreeInfo 60 {{currentParentRow \"0\"}} {" + items +
           "}}}}}}}}}}}}\n";
}

// Rows 0 to 3 are taken and everything from row 4 on is free, so tests append items with new ids
// in the higher rows. Item 64 says hasChildren but brings none, which makes it the collapsed item
// with a placeholder child that the expand tests need.
const QByteArray standardItems = "{TreeItem 61 {{row \"0\"}{hasChildren \"1\"}{expanded \"1\"}} {"
                                 "{TreeItem 62 {{row \"1\"}} {}}{TreeItem 63 {{row \"2\"}} {}}}}"
                                 "{TreeItem 64 {{row \"3\"}{hasChildren \"1\"}} {}}";

// Several tests build variants by replacing parts of this text, such as {size "10"} or
// DisplayArray. QByteArray::replace changes nothing when the pattern is not found, so a new
// spelling or number here must be carried over to those patterns, or the variants silently turn
// into the plain case.
const QByteArray displayArray = "{size \"10\"}{offset \"0\"}{bufferSize \"10\"}{pageSize \"10\"}"
                                "{currentRow \"0\"}{currentColumn \"0\"}{active \"1\"}"
                                "{dialogType \"DisplayArray\"}";

// Builds the event text a gesture must produce. The pairs are separated by "|" and sorted, so
// callers need not care about their order: currentRow "0"|currentColumn "0" with id 20 still puts
// the currentColumn pair first. Each pair is wrapped with a space after the opening brace.
QString configure(int id, const QString &pairs)
{
    QStringList list = pairs.split(QLatin1Char('|'));
    for (QString &item : list)
        item = QStringLiteral("{ %1}").arg(item);
    list.sort();
    return QStringLiteral("{ConfigureEvent 0{{idRef \"%1\"}%2}}").arg(id).arg(list.join(QString()));
}

// Gives null for a null view, for a missing node 20 and for a node of another class. The result is
// a raw pointer taken out of the node pointer, so it must not be used after the table node is
// gone.
NTable *tableOf(View *view)
{
    return view ? dynamic_cast<NTable *>(view->nodeById(20).get()) : nullptr;
}

// Null when the table has no strategy yet or when its strategy runs a model other than the tree's,
// so a non-null result also proves that the table was built as a tree.
WTreeModel *treeModelOf(View *view)
{
    NTable *table = tableOf(view);
    return table && table->strategy() ? qobject_cast<WTreeModel *>(table->strategy()->model())
                                      : nullptr;
}

WTreeView *treeViewOf(View *view)
{
    NTable *table = tableOf(view);
    return table && table->strategy() ? qobject_cast<WTreeView *>(table->strategy()->widget())
                                      : nullptr;
}

// The ids of the rows under an index, "p" for the placeholder.
QString childIds(const WTreeModel *model, const QModelIndex &parent)
{
    // Lists direct children only and in view order, so the standard items give "61 64" for the
    // root and "62 63" for item 61. One string compare thus checks count, order and identity
    // together.
    QStringList ids;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        const NodePointer item = model->treeItemNode(child);
        ids << (item ? QString::number(item->id()) : QStringLiteral("p"));
    }
    return ids.join(QLatin1Char(' '));
}

// Looks the index up afresh on each call. A plain QModelIndex is not kept up to date when rows
// come or go, so tests call this again after orders instead of holding an index from before.
QModelIndex indexOfId(const WTreeModel *model, View *view, int id)
{
    return model->itemIndex(view->nodeById(id));
}

} // namespace

// A test makes its own RuntimePeer, gets a ready tree from startTree(), changes it with send(),
// reads the answers with nextEvent() and ends with StandInSession::stop(). The two counters below
// tie these helpers together and are valid for one peer only, so init() resets them before each
// test and each data row.
class TestTreeSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void treeShowsTheNestedItemsAndCells();
    void ordersKeepTheModelConsistent();
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills a table, and
    // the test then runs once per row with init() and cleanup() around it. Renaming one of a pair
    // without the other breaks the link.
    void followingSiblingsLeaveAsOneRange_data();
    void followingSiblingsLeaveAsOneRange();
    void badInputLeavesNoStaleIndex_data();
    void badInputLeavesNoStaleIndex();
    void gesturesReportExpandedAndCurrentRow_data();
    void gesturesReportExpandedAndCurrentRow();
    void arrowAsksAndTheViewFollowsTheRuntime();
    void doubleClickAsksInsteadOfToggling();
    void copyVisibleTreeFillsThePage();
    void treeColumnPaintsWithThePlatformLook();
    void summaryLineHasOneColumnLess();
    void treeInfoUnderAPlainTableEndsTheApplication();
    void removedOldTreeInfoLeavesTheNewOne();
    void rowSelectionFollowsTheRowInfos();
    void rebuildTellsCellChangesAsSiblingRanges();
    void treeFlagsFollowTheTableRule_data();
    void treeFlagsFollowTheTableRule();
    void panGestureScrollsNothing();
    void imageCellWithAnActionRunsItOnPress();
    void rootHasChildrenBeforeAnyItem();
    void offsetMovesRowsAndEditorsTogether();

private:
    View *startTree(RuntimePeer &peer, const QByteArray &attributes, const QByteArray &items);
    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray());
    void send(RuntimePeer &peer, const QByteArray &orders);

    // Opened in init() and closed in cleanup(), so it outlives the peer and the view that a test
    // creates inside its own body.
    StandInSession m_session;
    // Reading position in the messages the peer has received. It is handed to nextEventMessage()
    // and compared with received().size() where a test waits for something new to arrive.
    qsizetype m_seen = 0;
    // Number of the last order message. It starts at 1 because treeTree() already used that number
    // for the first message.
    int m_order = 1;
};

void TestTreeSession::initTestCase()
{
    // Qt Test calls this once, before the first init(), so the installation is in place before any
    // test starts a view.
    CFEAui::install();
}

void TestTreeSession::init()
{
    // When this check fails, Qt Test skips the test function, so no test runs against a session
    // that is not listening.
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
}

void TestTreeSession::cleanup()
{
    // Runs also after a test that returned early from a failed check and so never reached its own
    // stop() call; the next init() can then listen again.
    QVERIFY(m_session.close());
}

void TestTreeSession::send(RuntimePeer &peer, const QByteArray &orders)
{
    // The number is raised before use, so the first call after startTree() sends "om 2". All
    // orders in one call travel in one message, which matters to the tests that count rebuilds or
    // expect neighbouring removals to be joined: splitting such a call changes what they test.
    peer.send("om " + QByteArray::number(++m_order) + " {" + orders + "}\n");
}

QString TestTreeSession::nextEvent(RuntimePeer &peer, const QByteArray &answer)
{
    // Passes on the same reading position and order number that the rest of the class uses.
    // Reading messages past this helper would leave m_seen behind, and the next call would then
    // return an old event.
    return nextEventMessage(peer, m_seen, m_order, answer);
}

View *TestTreeSession::startTree(RuntimePeer &peer, const QByteArray &attributes,
                                 const QByteArray &items)
{
    // 60 is the id of the TreeInfo, which treeTree() writes even when the item list is empty.
    View *view = StandInSession::start(peer, treeTree(attributes, items), 60);
    NTable *table = tableOf(view);
    // A table that is missing, has no widget or does not become visible within five seconds gives
    // null instead of a failed check here, because QVERIFY cannot return a value from this
    // function. Callers must therefore verify the returned view before using it.
    if (!table || !table->widget() ||
        !waitUntil([table] { return table->widget()->isVisible(); }, 5000))
        return nullptr;
    // The page-size negotiation is answered with the row model unchanged.
    const QString first = nextEvent(peer);
    // The first event is consumed here so that the first nextEvent() in a test returns the answer
    // to the test's own gesture. Another event is only logged, not treated as an error.
    if (!first.contains(QLatin1String("pageSize")))
        qWarning("first event: %s", qPrintable(first));
    WTreeModel *model = treeModelOf(view);
    // Waiting for the startup rebuild gives the tests a settled model. Without it, a
    // rebuildCount() taken as a baseline could still grow because of the startup and not because
    // of the orders under test.
    if (!model || !waitUntil([model] { return !model->isRebuildPending(); }, 5000))
        return nullptr;
    return view;
}

void TestTreeSession::treeShowsTheNestedItemsAndCells()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    // A QPointer turns null by itself when the view is destroyed, so a test that outlives its view
    // sees null and not a dangling pointer.
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    NTable *table = tableOf(view);
    QCOMPARE(table->strategy()->viewKind(), 1);
    WTreeModel *model = treeModelOf(view);
    WTreeView *tree = treeViewOf(view);
    QVERIFY(model && tree);
    QCOMPARE(model->objectName(), table->qaObjectName() + QLatin1String("_model"));
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(childIds(model, QModelIndex()), QStringLiteral("61 64"));
    const QModelIndex top = indexOfId(model, view, 61);
    QCOMPARE(childIds(model, top), QStringLiteral("62 63"));
    // Program rows through the buffer positions; cells from the columns.
    QCOMPARE(model->programRowOf(model->index(1, 0, top)), 2);
    // Item 63 is the second child of 61 and holds program row 2, so its cells show the Values "n2"
    // and "k2". The checks retry because the texts may be filled in after the rows exist.
    QTRY_COMPARE(model->data(model->index(1, 0, top), Qt::DisplayRole).toString(),
                 QStringLiteral("n2"));
    QTRY_COMPARE(model->data(model->index(1, 1, top), Qt::DisplayRole).toString(),
                 QStringLiteral("k2"));
    // Program rows count through the whole tree while index rows count among siblings: program row
    // 3 is item 64, which is only row 1 under the root. Mixing up the two numberings would find a
    // wrong or invalid index here.
    QCOMPARE(model->indexForRow(3, 1), indexOfId(model, view, 64).siblingAtColumn(1));
    // Cells of columns above 0 have no children; the font is its text.
    QCOMPARE(model->rowCount(top.siblingAtColumn(1)), 0);
    QVERIFY(!model->hasChildren(top.siblingAtColumn(1)));
    const QVariant font = model->data(top, Qt::FontRole);
    QCOMPARE(font.userType(), QMetaType::QString);
    QCOMPARE(font.toString(), model->item(top)->font.toString());
    // The model hands out the font as a string, but Qt converts a string variant to QFont on
    // request. A delegate that asks for a QFont therefore still gets the same font, and the round
    // trip proves it.
    QCOMPARE(font.value<QFont>().toString(), font.toString());
    // An invalid check state tells Qt's item views that the cell has no check box; a valid
    // "unchecked" would draw an empty one.
    QVERIFY(!model->data(top, Qt::CheckStateRole).isValid());
    // The item with children not sent yet draws an expander; the view
    // follows the runtime's expanded state.
    QVERIFY(model->hasChildren(indexOfId(model, view, 64)));
    QTRY_VERIFY(tree->isExpanded(top));
    QVERIFY(!tree->isExpanded(indexOfId(model, view, 64)));
    // The runtime moves the current row: the view's current index follows.
    send(peer, "{un 20 {{currentRow \"2\"}}}");
    QTRY_COMPARE(model->programRowOf(tree->currentIndex()), 2);
    QCOMPARE(table->strategy()->currentViewRow(), 2);
    QVERIFY(StandInSession::stop(peer));
}

// Append, remove and change orders, each checked by Qt's model tester and
// by the rows the views were told about.
void TestTreeSession::ordersKeepTheModelConsistent()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-2")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    // Made after startTree(), because it needs the finished model. From here on it inspects the
    // model on each of its signals and reports a broken index, parent or count as a failure of the
    // running test.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    // startTree() has waited until no rebuild was pending, so a later rise of this count comes
    // from the orders below.
    int rebuilds = model->rebuildCount();

    // A subtree in one order: one insertion, ended after its children.
    send(peer, "{an 60 TreeItem 65 {{row \"4\"}{hasChildren \"1\"}{expanded \"1\"}} "
               "{{TreeItem 66 {{row \"5\"}} {}}{TreeItem 67 {{row \"6\"}} {}}}}");
    // Three items arrive but only one rowsInserted is expected: 66 and 67 come as part of their
    // parent's insertion. The signal names the root as parent and row 2, the place after 61 and
    // 64.
    QTRY_COMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(0).value<QModelIndex>(), QModelIndex());
    QCOMPARE(inserted.first().at(1).toInt(), 2);
    QCOMPARE(childIds(model, indexOfId(model, view, 65)), QStringLiteral("66 67"));
    QTRY_VERIFY(!model->isRebuildPending());
    QVERIFY(model->rebuildCount() > rebuilds);

    // hasChildren without children: a placeholder that names its item as
    // parent; the first child replaces it.
    inserted.clear();
    // Item 66 has no children so far, so this change alone must insert a row. The spy was cleared
    // just before, which makes the placeholder the first insertion counted.
    send(peer, "{un 66 {{hasChildren \"1\"}}}");
    QTRY_COMPARE(childIds(model, indexOfId(model, view, 66)), QStringLiteral("p"));
    const QModelIndex placeholder = model->index(0, 0, indexOfId(model, view, 66));
    // The placeholder stands for no node, so its parent cannot be found through a tree item and
    // must come from the index itself. It also has no text and no children, or a view would offer
    // to expand it further.
    QCOMPARE(model->parent(placeholder), indexOfId(model, view, 66));
    QVERIFY(!model->data(placeholder, Qt::DisplayRole).isValid());
    QVERIFY(!model->hasChildren(placeholder));
    send(peer, "{an 66 TreeItem 68 {{row \"7\"}} {}}");
    QTRY_COMPARE(childIds(model, indexOfId(model, view, 66)), QStringLiteral("68"));
    // The placeholder row went before the child's row came.
    QCOMPARE(removed.size(), 1);
    // Insertions since the clear are the placeholder and then item 68. The single removal is the
    // placeholder, as nothing else has left since the spies were made.
    QCOMPARE(inserted.size(), 2);

    // The only child of a collapsed item goes: the expander stays.
    removed.clear();
    send(peer, "{rn 68}");
    QTRY_COMPARE(removed.size(), 1);
    QCOMPARE(childIds(model, indexOfId(model, view, 66)), QStringLiteral("p"));
    // hasChildren 0 takes the placeholder away.
    send(peer, "{un 66 {{hasChildren \"0\"}}}");
    QTRY_COMPARE(model->rowCount(indexOfId(model, view, 66)), 0);

    // A removed subtree is one removal.
    removed.clear();
    // The wait for a row count of 0 above is what makes clearing the spy correct: the
    // placeholder's removal has been counted by then and cannot slip into this step. Items 65, 66
    // and 67 then go with one signal.
    send(peer, "{rn 65}");
    QTRY_COMPARE(removed.size(), 1);
    QCOMPARE(childIds(model, QModelIndex()), QStringLiteral("61 64"));
    // Row 5 belonged to item 66, a child of the removed 65. It is checked with no wait for a
    // rebuild, so the rows of a whole subtree must be freed and not just that of its top item.
    QVERIFY(!model->treeItemForRow(5));

    // Ten changes in one order are walked once, not ten times (the table's
    // own refresh may add one walk of its own).
    QTRY_VERIFY(!model->isRebuildPending());
    rebuilds = model->rebuildCount();
    QByteArray burst;
    // Each pass sends item 62 to row 9 and back to row 1. The ten changes cancel out, so the final
    // row must be 1 again, while each of them alone is a reason to rebuild.
    for (int i = 0; i < 5; ++i)
        burst += "{un 62 {{row \"9\"}}}{un 62 {{row \"1\"}}}";
    send(peer, burst);
    // The counter has to be waited for first. Until the orders arrive nothing is pending, so a
    // wait on isRebuildPending() alone would pass at once and the bound below would be checked too
    // early.
    QTRY_VERIFY(model->rebuildCount() > rebuilds);
    QTRY_VERIFY(!model->isRebuildPending());
    QVERIFY2(model->rebuildCount() <= rebuilds + 2,
             qPrintable(QString::number(model->rebuildCount() - rebuilds)));
    QCOMPARE(model->programRowOf(indexOfId(model, view, 62)), 1);

    // A new row: the program row follows, the old one is free.
    send(peer, "{un 63 {{row \"8\"}}}");
    // Row 2 was held by item 63 alone, since 62 sits in row 1 and 64 in row 3. After the move it
    // must lead to no item, and row 8 must lead to 63.
    QTRY_COMPARE(model->programRowOf(indexOfId(model, view, 63)), 8);
    QVERIFY(!model->treeItemForRow(2));
    QCOMPARE(model->treeItemForRow(8)->id(), 63);
    QVERIFY(StandInSession::stop(peer));
}

void TestTreeSession::followingSiblingsLeaveAsOneRange_data()
{
    // The removals column lists the rowsRemoved signals in order as parent:first-last. Both ends
    // are inclusive and count the rows as they are at that moment, so "61:0-2" is one signal for
    // the first three children of item 61.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("orders");
    QTest::addColumn<QString>("removals");
    QTest::addColumn<QString>("topRows");
    QTest::addColumn<QString>("rowsOf61");

    // Items 62, 63 and 65 are rows 0, 1 and 2 under 61, each the next sibling of the one before,
    // so they leave in one signal and only 66 stays.
    QTest::newRow("first three children")
        << QByteArray() << QByteArray("{rn 62}{rn 63}{rn 65}") << "61:0-2"
        << "61 64 67"
        << "66";
    QTest::newRow("last three children")
        << QByteArray() << QByteArray("{rn 63}{rn 65}{rn 66}") << "61:1-3"
        << "61 64 67"
        << "62";
    // Item 61 takes its four children along without signals of their own. Since 61 itself is gone,
    // the empty rowsOf61 is not compared.
    QTest::newRow("top rows with their subtrees")
        << QByteArray() << QByteArray("{rn 61}{rn 64}{rn 67}") << "root:0-2"
        << ""
        << "";
    // The second order names the sibling before the first one, not after it, so nothing is joined:
    // 63 leaves from row 1 and then 62 from row 0.
    QTest::newRow("preceding sibling")
        << QByteArray() << QByteArray("{rn 63}{rn 62}") << "61:1-1 61:0-0"
        << "61 64 67"
        << "65 66";
    // Item 63 stands between the two. Once 62 has left row 0, the rest is 63, 65, 66 in rows 0 to
    // 2, so 65 leaves from row 1 although it started in row 2.
    QTest::newRow("a gap") << QByteArray() << QByteArray("{rn 62}{rn 65}") << "61:0-0 61:1-1"
                           << "61 64 67"
                           << "63 66";
    // The order for item 67 sets the row it already has, yet it ends the run of removals. Item 63
    // has moved up to row 0 by the time it leaves, which is why the same range shows twice.
    QTest::newRow("another order between")
        << QByteArray() << QByteArray("{rn 62}{un 67 {{row \"6\"}}}{rn 63}") << "61:0-0 61:0-0"
        << "61 64 67"
        << "65 66";
    // The last children of a collapsed item: the expander stays, as when
    // they go one by one.
    QTest::newRow("all children of a collapsed item")
        << QByteArray("{un 61 {{expanded \"0\"}}}") << QByteArray("{rn 62}{rn 63}{rn 65}{rn 66}")
        << "61:0-0 61:0-0 61:0-0 61:0-0"
        << "61 64 67"
        << "p";
}

// Remove orders that follow each other and name following siblings leave as
// one row range; the rows left are those that single removals leave.
void TestTreeSession::followingSiblingsLeaveAsOneRange()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, orders);
    QFETCH(QString, removals);
    QFETCH(QString, topRows);
    QFETCH(QString, rowsOf61);

    RuntimePeer peer(m_session.options(QStringLiteral("tree-range")));
    // Ids are deliberately not in row order here: under 61 come 62, 63, 65 and 66 with program
    // rows 1 to 4, and the top-level items 64 and 67 follow in rows 5 and 6. The expected ranges
    // are to be read against this list.
    const QByteArray items = "{TreeItem 61 {{row \"0\"}{hasChildren \"1\"}{expanded \"1\"}} {"
                             "{TreeItem 62 {{row \"1\"}} {}}{TreeItem 63 {{row \"2\"}} {}}"
                             "{TreeItem 65 {{row \"3\"}} {}}{TreeItem 66 {{row \"4\"}} {}}}}"
                             "{TreeItem 64 {{row \"5\"}{hasChildren \"1\"}} {}}"
                             "{TreeItem 67 {{row \"6\"}} {}}";
    QPointer<View> view = startTree(peer, displayArray, items);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    WTreeView *tree = treeViewOf(view);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    if (!before.isEmpty()) {
        send(peer, before);
        // The attribute on the node shows that the order has arrived. Only then does it make sense
        // to wait for the rebuild, which carries the collapse over to the view.
        QTRY_VERIFY(!static_cast<NTreeItem *>(view->nodeById(61).get())->getExpanded());
        QTRY_VERIFY(!model->isRebuildPending());
    }
    // Passes at once when a first order collapsed item 61. Otherwise it waits until the view has
    // expanded 61, because removing the last children is treated differently for a collapsed item.
    QTRY_VERIFY(!before.isEmpty() || tree->isExpanded(indexOfId(model, view, 61)));
    // Made only now, so signals from the start and from the collapse order are not among the
    // ranges compared.
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    send(peer, orders);
    QTRY_COMPARE(childIds(model, QModelIndex()), topRows);
    if (view->nodeById(61)) {
        QTRY_COMPARE(childIds(model, indexOfId(model, view, 61)), rowsOf61);
        // Item 61 must keep the state it had before the removals: collapsed if the before order
        // ran, expanded if not.
        QCOMPARE(tree->isExpanded(indexOfId(model, view, 61)), before.isEmpty());
    }
    QTRY_VERIFY(!model->isRebuildPending());
    QStringList ranges;
    for (const QList<QVariant> &signal : std::as_const(removed)) {
        // The parent index was stored when the signal came and is resolved only now. That works
        // because 61 stays the first top row in each case where it is the parent, and a removal at
        // the root carries an invalid index, which yields no node and prints as "root".
        const QModelIndex parent = signal.at(0).value<QModelIndex>();
        const NodePointer item = model->treeItemNode(parent);
        ranges << QStringLiteral("%1:%2-%3")
                      .arg(item ? QString::number(item->id()) : QStringLiteral("root"))
                      .arg(signal.at(1).toInt())
                      .arg(signal.at(2).toInt());
    }
    QCOMPARE(ranges.join(QLatin1Char(' ')), removals);
    // The row table no longer holds a removed item.
    for (int row = 0; row < 7; ++row) {
        // Rows 0 to 6 are all the program rows that the items of this test ever held.
        const NodePointer item = model->treeItemForRow(row);
        QVERIFY(!item || !item->flags().removed);
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestTreeSession::badInputLeavesNoStaleIndex_data()
{
    QTest::addColumn<QByteArray>("orders");
    QTest::addColumn<QString>("topRows");

    // An item with no usable program row is still part of the tree: it gets its place after 64 and
    // is only unreachable by row.
    QTest::newRow("row -1") << QByteArray("{an 60 TreeItem 70 {{row \"-1\"}} {}}")
                            << QStringLiteral("61 64 70");
    // The number fits an int, so it arrives as a valid value far beyond the buffer of 10 rows. The
    // item must be listed and the lookup by row must not be led astray by it.
    QTest::newRow("row beyond the buffer")
        << QByteArray("{an 60 TreeItem 70 {{row \"2000000000\"}} {}}")
        << QStringLiteral("61 64 70");
    // Item 70 claims row 3, which 64 already holds, and then 64 leaves. A row entry still naming
    // 64 would lead to a removed node, which the loop in the test looks for.
    QTest::newRow("row shared by two items")
        << QByteArray("{an 60 TreeItem 70 {{row \"3\"}} {}}{rn 64}") << QStringLiteral("61 70");
    // Item 62 goes first and its parent 61 next, so the second removal works on a subtree that has
    // just shrunk. Item 63 leaves along with 61.
    QTest::newRow("an item and then its parent in one order")
        << QByteArray("{rn 62}{rn 61}") << QStringLiteral("64");
    // Item 63 frees row 2, and within the same message a new subtree under 62 takes that row over.
    // The top level does not change, so this case is really about the row lookup afterwards.
    QTest::newRow("a subtree under a removed item's row")
        << QByteArray("{rn 63}{an 62 TreeItem 70 {{row \"2\"}} {{TreeItem 71 {{row \"9\"}} {}}}}")
        << QStringLiteral("61 64");
}

void TestTreeSession::badInputLeavesNoStaleIndex()
{
    QFETCH(QByteArray, orders);
    QFETCH(QString, topRows);
    RuntimePeer peer(m_session.options(QStringLiteral("tree-bad")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    send(peer, orders);
    QTRY_COMPARE(childIds(model, QModelIndex()), topRows);
    QTRY_VERIFY(!model->isRebuildPending());
    // No program row leads to a node that left the tree.
    for (int row = 0; row < 30; ++row) {
        const NodePointer item = model->treeItemForRow(row);
        QVERIFY(!item || !item->flags().removed);
        // An item found by row must also be reachable as an index from the model. That is a
        // stronger demand than not being marked as removed. The loop runs to row 29, past the
        // buffer and past each small row number used in the data.
        QVERIFY(!item || model->itemIndex(item).isValid());
    }
    // The table is still there, so the odd input did not bring the view down.
    QVERIFY(view->nodeById(20));
    QVERIFY(StandInSession::stop(peer));
}

// Keys on the tree view, each expecting one message (an empty text: none,
// then the next key's message is the next one received).
void TestTreeSession::gesturesReportExpandedAndCurrentRow_data()
{
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    // Needs one entry per key, as the test reads both lists by the same position.
    QTest::addColumn<QStringList>("expected");

    // This event names the table, id 20, because the current row is a table attribute; requests to
    // expand or collapse name the tree item itself.
    const QString row0 = configure(20, QStringLiteral("currentColumn \"0\"|currentRow \"0\""));
    // Program row 3 is item 64, which is collapsed and shows only its placeholder. The key must
    // ask the runtime with a request on 64 and must not move the current row.
    QTest::newRow("right on a collapsed item with children to come")
        << 3 << QList<QKeyCombination>{Qt::Key_Right}
        << QStringList{configure(64, QStringLiteral("expanded \"1\""))};
    QTest::newRow("plus on a collapsed item")
        << 3 << QList<QKeyCombination>{Qt::Key_Plus}
        << QStringList{configure(64, QStringLiteral("expanded \"1\""))};
    // Item 61 in row 0 is open already, so the same key now moves on to row 1, its first child 62,
    // and asks for no expansion.
    QTest::newRow("right on an expanded item: its first child")
        << 0 << QList<QKeyCombination>{Qt::Key_Right}
        << QStringList{configure(20, QStringLiteral("currentColumn \"0\"|currentRow \"1\""))};
    QTest::newRow("minus on an expanded item")
        << 0 << QList<QKeyCombination>{Qt::Key_Minus}
        << QStringList{configure(61, QStringLiteral("expanded \"0\""))};
    QTest::newRow("left on an expanded item collapses it")
        << 0 << QList<QKeyCombination>{Qt::Key_Left}
        << QStringList{configure(61, QStringLiteral("expanded \"0\""))};
    // Row 2 is item 63. Its parent 61 has row 0, and the TreeInfo's currentParentRow is 0 as well,
    // so the table is asked to go to row 0.
    QTest::newRow("left on a child: the runtime's parent row")
        << 2 << QList<QKeyCombination>{Qt::Key_Left} << QStringList{row0};
    // Minus must send nothing. This is proved by the Plus after it: its request has to be the next
    // message read, and anything sent for Minus would turn up in its place.
    QTest::newRow("minus on a collapsed item is swallowed")
        << 3 << QList<QKeyCombination>{Qt::Key_Minus, Qt::Key_Plus}
        << QStringList{QString(), configure(64, QStringLiteral("expanded \"1\""))};
}

void TestTreeSession::gesturesReportExpandedAndCurrentRow()
{
    QFETCH(int, currentRow);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QStringList, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("tree-keys")));
    QByteArray attributes = displayArray;
    attributes.replace("{currentRow \"0\"}",
                       "{currentRow \"" + QByteArray::number(currentRow) + "\"}");
    QPointer<View> view = startTree(peer, attributes, standardItems);
    QVERIFY(view);
    WTreeView *tree = treeViewOf(view);
    // Keys act on the view's current index, so the view must have taken over the runtime's current
    // row before the first key is pressed.
    QTRY_COMPARE(treeModelOf(view)->programRowOf(tree->currentIndex()), currentRow);
    QStringList received;
    for (int i = 0; i < keys.size(); ++i) {
        QTest::keyClick(tree, keys.at(i).key(), keys.at(i).keyboardModifiers());
        if (expected.at(i).isEmpty())
            continue;
        received << nextEvent(peer);
    }
    // Swallowed keys added nothing to the received list, so their empty entries are dropped to
    // make both lists line up.
    expected.removeAll(QString());
    QCOMPARE(received, expected);
    QVERIFY(StandInSession::stop(peer));
}

void TestTreeSession::arrowAsksAndTheViewFollowsTheRuntime()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-arrow")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    WTreeView *tree = treeViewOf(view);
    const QModelIndex collapsed = indexOfId(model, view, 64);
    // Qt returns an empty rectangle when no indicator can be placed for the row. Its centre would
    // then be no place to click, hence the check.
    const QRect arrow = tree->branchIndicatorRect(collapsed);
    QVERIFY(!arrow.isEmpty());
    // Item views take mouse input on their viewport, and the arrow's rectangle is in viewport
    // coordinates too, so the click must go there and not to the tree widget.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, arrow.center());
    QCOMPARE(nextEvent(peer), configure(64, QStringLiteral("expanded \"1\"")));
    // The click expanded nothing by itself.
    QVERIFY(!tree->isExpanded(collapsed));
    // The runtime answers with the children: the rebuild expands the row.
    send(peer, "{un 64 {{expanded \"1\"}}}{an 64 TreeItem 65 {{row \"4\"}} {}}");
    // Nothing but the runtime's order may open the row. Both orders travel in one message, and
    // afterwards item 65 stands where the placeholder was, so the child list has no "p" left.
    QTRY_VERIFY(tree->isExpanded(indexOfId(model, view, 64)));
    QCOMPARE(childIds(model, indexOfId(model, view, 64)), QStringLiteral("65"));
    // The arrow of the expanded row asks for the collapse.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->branchIndicatorRect(indexOfId(model, view, 64)).center());
    QCOMPARE(nextEvent(peer), configure(64, QStringLiteral("expanded \"0\"")));
    // The collapse has only been requested at this point. The view must hold its state until the
    // runtime sends expanded "0".
    QVERIFY(tree->isExpanded(indexOfId(model, view, 64)));
    send(peer, "{un 64 {{expanded \"0\"}}}");
    QTRY_VERIFY(!tree->isExpanded(indexOfId(model, view, 64)));
    QVERIFY(StandInSession::stop(peer));
}

void TestTreeSession::doubleClickAsksInsteadOfToggling()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-double")));
    QByteArray attributes = displayArray;
    attributes.replace("DisplayArray", "InputArray");
    QPointer<View> view = startTree(peer, attributes, standardItems);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    WTreeView *tree = treeViewOf(view);
    const QModelIndex top = indexOfId(model, view, 61);
    // The expected request is a collapse, so the row has to be open before the double click.
    QTRY_VERIFY(tree->isExpanded(top));
    // A cell in column 1 lies away from the arrow in the tree column, so this tests the double
    // click on a row and not the arrow.
    const QPoint cell = tree->visualRect(top.siblingAtColumn(1)).center();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    // The view stays as the runtime left it; the runtime is asked.
    QVERIFY(tree->isExpanded(top));
    QStringList events;
    QTRY_VERIFY(peer.received().size() > m_seen);
    // Other messages may precede the one looked for, so up to three are read, and reading stops at
    // the first that mentions "expanded". The check afterwards is on the joined text and prints
    // all of it on failure.
    for (int i = 0; i < 3 && events.filter(QStringLiteral("expanded")).isEmpty(); ++i)
        events << nextEvent(peer);
    QVERIFY2(events.join(QString()).contains(configure(61, QStringLiteral("expanded \"0\""))),
             qPrintable(events.join(QLatin1Char('\n'))));
    QVERIFY(StandInSession::stop(peer));
}

// The tree column has the platform's item look; while Qt renders the
// image of a drag from the selected rows, each row gives one selection
// panel.
void TestTreeSession::treeColumnPaintsWithThePlatformLook()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-delegate")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    WTreeView *tree = treeViewOf(view);
    WTreeModel *model = treeModelOf(view);
    auto *strategy = dynamic_cast<TablePrivateTreeView *>(tableOf(view)->strategy());
    QVERIFY(tree && model && strategy);
    auto *delegate = qobject_cast<WItemDelegateForTree *>(tree->itemDelegateForColumn(0));
    QVERIFY(delegate);
    // Null here means that column 1 has no delegate of its own and falls back to the view's
    // general one, so only the tree column is drawn by the special delegate.
    QVERIFY(!tree->itemDelegateForColumn(1));
    QVERIFY(qobject_cast<WItemDelegate *>(tree->itemDelegate()));

    const QModelIndex child = indexOfId(model, view, 62);
    WTableItem *cell = model->item(child);
    QVERIFY(cell);
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // The delegate is called directly on an image with a hand-made option, so the number of paints
    // does not depend on when the window repaints. The rectangle starts at x 40, leaving room to
    // its left as for an indented row.
    option.rect = QRect(40, 0, 120, 20);
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    option.widget = tree;
    const int before = cell->paintCount;
    delegate->paint(&painter, option, child);
    QCOMPARE(cell->paintCount, before + 1);

    // Marks from earlier painting are cleared first, as a row already marked would be skipped
    // during the drag and the count below would not rise.
    strategy->resetRowPainted();
    strategy->setViewFlag(TablePrivateItemView::dragRunning, true);
    delegate->paint(&painter, option, child);
    QCOMPARE(cell->paintCount, before + 2);
    QVERIFY(strategy->isRowPainted(child));
    // The row is marked by the paint before, so this one must leave the cell's counter at before +
    // 2.
    delegate->paint(&painter, option, child);
    QCOMPARE(cell->paintCount, before + 2);
    // Not selected: the cell as ever.
    option.state = QStyle::State_Enabled;
    // The row still carries its mark and the drag flag is still set, yet an unselected cell is
    // painted and counted: skipping applies to selected rows only.
    delegate->paint(&painter, option, child);
    QCOMPARE(cell->paintCount, before + 3);
    // Both the flag and the marks are taken back, so the view's own later painting does not run as
    // if a drag were going on.
    strategy->setViewFlag(TablePrivateItemView::dragRunning, false);
    strategy->resetRowPainted();
    painter.end();
    QVERIFY(StandInSession::stop(peer));
}

void TestTreeSession::copyVisibleTreeFillsThePage()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-copy")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    auto *strategy = dynamic_cast<TablePrivateTreeView *>(tableOf(view)->strategy());
    QVERIFY(strategy);
    // Row 3 in column 1 belongs to the last item. Waiting for its text avoids copying a page whose
    // cells are not filled yet.
    QTRY_COMPARE(
        treeModelOf(view)->data(treeModelOf(view)->indexForRow(3, 1), Qt::DisplayRole).toString(),
        QStringLiteral("k3"));
    const QStringList lines = strategy->visibleTreeText().split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.at(0), QStringLiteral("n0\tk0"));
    QCOMPARE(lines.at(3), QStringLiteral("n3\tk3"));
    // Rows past the last item: bare separators; the column: empty lines.
    QCOMPARE(lines.at(4), QStringLiteral("\t"));
    const QStringList column = strategy->visibleColumnText(0).split(QLatin1Char('\n'));
    QCOMPARE(column.at(2), QStringLiteral("n2"));
    QCOMPARE(column.at(4), QString());
    strategy->copyVisibleTable();
    // Both texts come from the same unchanged tree, so the clipboard must hold exactly what
    // visibleTreeText() returns.
    QCOMPARE(QGuiApplication::clipboard()->text(), strategy->visibleTreeText());
    QVERIFY(StandInSession::stop(peer));
}

// The tree's first column carries the tree: the summary line paints one
// column less than the table has.
void TestTreeSession::summaryLineHasOneColumnLess()
{
    // Set before the peer and the view exist, so the whole start already runs with it. The painted
    // texts are read back further down from properties of the summary line.
    m_session.host()->qaMode = true;
    RuntimePeer peer(m_session.options(QStringLiteral("tree-summary")));
    QPointer<View> view = startTree(peer, displayArray + "{aggregateText \"Sum\"}", standardItems);
    QVERIFY(view);
    send(peer, "{un 21 {{aggregateValue \"11\"}}}{un 31 {{aggregateValue \"22\"}}}");
    const auto aggregate = [&view] {
        QString value;
        if (const NodePointer column = view->nodeById(31))
            column->getAttribute(value, aui::attr::aggregateValue);
        return value;
    };
    // The order for column 31 is the second in the message, so once its value has arrived the one
    // for column 21 is there too.
    QTRY_COMPARE(aggregate(), QStringLiteral("22"));
    WTreeView *tree = treeViewOf(view);
    QVERIFY(tree);
    auto *line = qobject_cast<WSummaryLine *>(tree->summaryLine);
    QVERIFY(line);
    // grab() paints the line at once. The properties read below then describe a finished paint,
    // whenever the window itself gets to repaint.
    line->grab();
    QStringList texts;
    const int count = line->property("sumItemCount").toInt();
    // The text properties are numbered from 1, so the loop runs up to and including the count.
    for (int k = 1; k <= count; ++k)
        texts << line->property(qPrintable(QStringLiteral("sumText%1").arg(k))).toString();
    QVERIFY2(texts.contains(QStringLiteral("11")) && texts.contains(QStringLiteral("Sum")),
             qPrintable(texts.join(QLatin1Char('|'))));
    // The table has two columns with the values 11 and 22. With one column less only the first is
    // painted, so 22 must not appear.
    QVERIFY2(!texts.contains(QStringLiteral("22")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(StandInSession::stop(peer));
}

void TestTreeSession::treeInfoUnderAPlainTableEndsTheApplication()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-late")));
    QPointer<View> view = startTree(peer, displayArray, QByteArray());
    QVERIFY(view);
    // The table was built as a tree already; a second table without a tree
    // gets its TreeInfo only afterwards.
    send(peer, "{an 3 Table 80 {{posX \"0\"}{posY \"12\"}{gridWidth \"20\"}{gridHeight \"4\"}} "
               "{{TableColumn 81 {{text \"x\"}} {{Edit 82 {} {}}{ValueList 83 {} {}}}}}}");
    // The wait for the widget makes sure table 80 has been built as a plain table before its
    // TreeInfo arrives; sent earlier, the TreeInfo would not come late.
    QTRY_VERIFY(view->nodeById(80) && view->nodeById(80)->widget());
    send(peer, "{an 80 TreeInfo 84 {} {}}");
    const QByteArray expected = "{DestroyEvent 0{{status \"-3\"}{message \"Cannot initialize "
                                "tree model without TreeInfo\"}}}";
    // Searches all messages received so far and not just the next one, since others may come
    // before the DestroyEvent.
    QTRY_VERIFY(std::any_of(
        peer.received().cbegin(), peer.received().cend(),
        [&](const RuntimePeer::Message &message) { return message.data.contains(expected); }));
    // The result is not checked, unlike in the other tests, because the application has already
    // ended by itself at this point.
    StandInSession::stop(peer);
}

// A TreeInfo the runtime sent a newer one after is removed: the table
// keeps the newer one; removing that one empties the tree.
void TestTreeSession::removedOldTreeInfoLeavesTheNewOne()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-infos")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    NTable *table = tableOf(view);
    send(peer, "{an 20 TreeInfo 90 {} {{TreeItem 91 {{row \"0\"}} {}}}}");
    QTRY_VERIFY(view->nodeById(91));
    // The table must switch to the newer TreeInfo as soon as it is appended, while the older one
    // still exists beside it.
    QCOMPARE(table->treeInfo, view->nodeById(90));
    send(peer, "{rn 60}");
    QTRY_VERIFY(!view->nodeById(60));
    // Removing node 60 may clear the table's pointer only if it still points at 60. It points at
    // 90, so it has to stay.
    QCOMPARE(table->treeInfo, view->nodeById(90));
    send(peer, "{rn 90}");
    QTRY_VERIFY(!view->nodeById(90));
    QVERIFY(!table->treeInfo);
    WTreeModel *model = treeModelOf(view);
    QVERIFY(model);
    // The model outlives its TreeInfo and must end up with no top rows, and row 0, last held by
    // item 91, must lead nowhere.
    QTRY_COMPARE(model->rowCount(), 0);
    QVERIFY(!model->treeItemForRow(0));
    QVERIFY(StandInSession::stop(peer));
}

// A display array's rows are selected as its RowInfos say, after each
// change and after each rebuild of the rows.
void TestTreeSession::rowSelectionFollowsTheRowInfos()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-selection")));
    // The RowInfoList comes after the TreeInfo, as the table's last child.
    const QByteArray rowInfos =
        standardItems + "}}{RowInfoList 70 {} {{RowInfo 71 {{selected \"0\"}} {}}"
                        "{RowInfo 72 {{selected \"1\"}} {}}{RowInfo 73 {{selected \"0\"}} {}}"
                        "{RowInfo 74 {{selected \"1\"}} {}}";
    // The RowInfo text starts by closing the TreeInfo and leaves its own list open, so the braces
    // that treeTree() appends close the RowInfoList instead. An extra or missing brace there would
    // shift the whole document.
    QPointer<View> view = startTree(peer, displayArray + "{multiRowSelection \"1\"}", rowInfos);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    WTreeView *tree = treeViewOf(view);
    QVERIFY(model && tree);
    const auto selectedIds = [model, tree] {
        QList<int> ids;
        // selectedRows() gives one index per selected row instead of one per cell. The ids are
        // sorted because Qt promises no order for them.
        for (const QModelIndex &index : tree->selectionModel()->selectedRows()) {
            if (const NodePointer item = model->treeItemNode(index))
                ids.append(item->id());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // The RowInfos belong to program rows by position: 72 is the second and marks row 1, item 62,
    // and 74 is the fourth and marks row 3, item 64.
    QTRY_COMPARE(selectedIds(), (QList<int>{62, 64}));
    send(peer, "{un 72 {{selected \"0\"}}}");
    QTRY_COMPARE(selectedIds(), (QList<int>{64}));
    send(peer, "{un 71 {{selected \"1\"}}}");
    QTRY_COMPARE(selectedIds(), (QList<int>{61, 64}));
    // Rows remapped: the rebuild deselects the unselected rows and keeps the
    // selected ones.
    const int rebuilds = model->rebuildCount();
    // Moves the row away and back, which forces a rebuild without changing the result, so any
    // change in the selection would come from the rebuild itself.
    send(peer, "{un 62 {{row \"9\"}}}{un 62 {{row \"1\"}}}");
    QTRY_VERIFY(model->rebuildCount() > rebuilds);
    QTRY_VERIFY(!model->isRebuildPending());
    QCOMPARE(selectedIds(), (QList<int>{61, 64}));
    send(peer, "{un 74 {{selected \"0\"}}}{un 71 {{selected \"0\"}}}");
    QTRY_COMPARE(selectedIds(), QList<int>());
    QVERIFY(StandInSession::stop(peer));
}

namespace {

// What a rebuild told: the ranges that broke the rule, and each told cell's
// text and foreground colour as read while it was told.
struct ToldCells
{
    // Holds the first and last cell of each range that spans two parents or runs backwards, as
    // "66/0..68/1".
    QStringList problems;
    // Keyed by item id and column, such as "67/0", with the text and the colour name as value. A
    // cell told twice keeps the later reading.
    QMap<QString, QString> cells;
};

QString cellName(const WTreeModel *model, const QModelIndex &index)
{
    // A cell without a node, such as a placeholder's, gets the id -1.
    const NodePointer item = model->treeItemNode(index);
    return QStringLiteral("%1/%2").arg(item ? item->id() : -1).arg(index.column());
}

} // namespace

void TestTreeSession::rebuildTellsCellChangesAsSiblingRanges()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-ranges")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ToldCells told;
    connect(model, &QAbstractItemModel::dataChanged, this,
            [&told, model](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Qt expects both corners of a changed range to share one parent, with the top
                // left corner not below or to the right of the other. A range built from program
                // rows could break this where a subtree ends.
                if (topLeft.parent() != bottomRight.parent() || topLeft.row() > bottomRight.row() ||
                    topLeft.column() > bottomRight.column())
                    told.problems << cellName(model, topLeft) + QLatin1String("..") +
                                         cellName(model, bottomRight);
                const QModelIndex parent = topLeft.parent();
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
                        const QModelIndex cell = model->index(row, column, parent);
                        // The slot runs inside the emit, so it reads what a view would read at
                        // that moment. A change told before the cell is filled would be recorded
                        // with the old content.
                        told.cells.insert(
                            cellName(model, cell),
                            model->data(cell, Qt::DisplayRole).toString() + QLatin1Char(' ') +
                                model->data(cell, Qt::ForegroundRole).value<QColor>().name());
                    }
                }
            });

    // A subtree and a top-level row: every new cell is told once filled, in
    // ranges of sibling rows that never reach over another parent's rows.
    send(peer, "{an 60 TreeItem 65 {{row \"4\"}{hasChildren \"1\"}{expanded \"1\"}} "
               "{{TreeItem 66 {{row \"5\"}} {}}{TreeItem 67 {{row \"6\"}} {}}}}"
               "{an 60 TreeItem 68 {{row \"7\"}} {}}");
    QTRY_COMPARE(childIds(model, indexOfId(model, view, 65)), QStringLiteral("66 67"));
    QTRY_VERIFY(!model->isRebuildPending());
    QVERIFY2(told.problems.isEmpty(), qPrintable(told.problems.join(QLatin1Char(' '))));
    for (const auto &[id, row] : {std::pair{65, 4}, {66, 5}, {67, 6}, {68, 7}}) {
        for (int column = 0; column < 2; ++column) {
            const QString name = QStringLiteral("%1/%2").arg(id).arg(column);
            // The trailing space is part of the comparison: cells are stored as text, space,
            // colour, so "n4 " matches the complete text and not just its beginning.
            const QString text = QString(column == 0 ? QLatin1Char('n') : QLatin1Char('k')) +
                                 QString::number(row) + QLatin1Char(' ');
            QVERIFY2(told.cells.value(name).startsWith(text),
                     qPrintable(name + QLatin1Char('=') + told.cells.value(name)));
        }
    }

    // One Value's colour: its cell is told with the colour it now shows.
    told.cells.clear();
    // Value 106 is "n6" in the first column, and program row 6 belongs to item 67, so the cell to
    // be told is "67/0".
    send(peer, "{un 106 {{color \"red\"}}}");
    QTRY_VERIFY(told.cells.contains(QStringLiteral("67/0")));
    QTRY_VERIFY(!model->isRebuildPending());
    QVERIFY2(told.problems.isEmpty(), qPrintable(told.problems.join(QLatin1Char(' '))));
    const QModelIndex red = model->index(1, 0, indexOfId(model, view, 65));
    const QString shown = model->data(red, Qt::ForegroundRole).value<QColor>().name();
    // Rules out the case where both readings agree only because the colour never changed from
    // black.
    QVERIFY(shown != QLatin1String("#000000"));
    QCOMPARE(told.cells.value(QStringLiteral("67/0")), QStringLiteral("n6 ") + shown);
    QVERIFY(StandInSession::stop(peer));
}

void TestTreeSession::treeFlagsFollowTheTableRule_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::newRow("display array") << displayArray;
    // The items keep program rows 0 to 3 while the table size is 2, so rows 2 and 3 lie beyond it.
    QTest::newRow("display array, rows beyond the size")
        << QByteArray(displayArray).replace("{size \"10\"}", "{size \"2\"}");
    QTest::newRow("input array") << QByteArray(displayArray).replace("DisplayArray", "InputArray");
    QTest::newRow("input array, rows beyond size and buffer")
        << QByteArray(displayArray)
               .replace("DisplayArray", "InputArray")
               .replace("{size \"10\"}", "{size \"1\"}")
               .replace("{bufferSize \"10\"}", "{bufferSize \"2\"}");
}

void TestTreeSession::treeFlagsFollowTheTableRule()
{
    QFETCH(QByteArray, attributes);
    RuntimePeer peer(m_session.options(QStringLiteral("tree-flags")));
    QPointer<View> view = startTree(peer, attributes, standardItems);
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    // The tree answers by a walk of its own; the table model's rule is the
    // measure, for every cell of the tree.
    const auto check = [model](const char *step) {
        // Walks the tree level by level from the root. The result is the number of cells compared,
        // or -1 at the first difference, so a check for more than 0 also fails if the tree was
        // empty.
        QList<QModelIndex> pending{QModelIndex()};
        int seen = 0;
        while (!pending.isEmpty()) {
            const QModelIndex parent = pending.takeFirst();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    const QModelIndex index = model->index(row, column, parent);
                    // The qualified call skips the tree's override and runs the table model's
                    // version on the same index.
                    if (model->flags(index) != model->WTableModel::flags(index)) {
                        qWarning("%s: %s", step, qPrintable(cellName(model, index)));
                        return -1;
                    }
                    ++seen;
                }
                // Only column 0 can have children, so one index per row is enough. A placeholder
                // is queued as well and simply contributes no rows.
                pending.append(model->index(row, 0, parent));
            }
        }
        return seen;
    };
    QVERIFY(check("start") > 0);
    // Expands item 64 without sending children, so the walk also covers an open item that holds
    // just a placeholder.
    send(peer, "{an 61 TreeItem 65 {{row \"4\"}} {}}{un 64 {{expanded \"1\"}}}");
    QTRY_COMPARE(childIds(model, indexOfId(model, view, 61)), QStringLiteral("62 63 65"));
    QTRY_VERIFY(!model->isRebuildPending());
    QVERIFY(check("appended") > 0);
    // The rows move past the table's size.
    send(peer, "{un 20 {{size \"1\"}}}{un 63 {{row \"6\"}}}");
    // Size 1 leaves only row 0 inside the table, and item 63 now sits in row 6, well beyond it.
    // The wait on the second order covers the first one too.
    QTRY_COMPARE(model->programRowOf(indexOfId(model, view, 63)), 6);
    QTRY_VERIFY(!model->isRebuildPending());
    QVERIFY(check("moved") > 0);
    QVERIFY(StandInSession::stop(peer));
}

// A pan on the viewport is taken by the tree and moves no bar: the rows
// scroll through the runtime's offset.
void TestTreeSession::panGestureScrollsNothing()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-pan")));
    QPointer<View> view = startTree(peer, displayArray, standardItems);
    QVERIFY(view);
    WTreeView *tree = treeViewOf(view);
    QVERIFY(tree);
    QScrollBar *bar = tree->horizontalScrollBar();
    // The bar gets a range by hand and a value in the middle. With nowhere to go it could not
    // move, and the check would prove nothing.
    bar->setRange(0, 100);
    bar->setValue(50);
    QPanGesture pan;
    pan.setLastOffset(QPointF(0, 0));
    // Qt takes a pan step as the offset minus the last offset, here 20 to the side, which is
    // enough to show on the bar if the gesture were passed on to the scroll area.
    pan.setOffset(QPointF(20, 0));
    QGestureEvent event({&pan});
    QVERIFY(QCoreApplication::sendEvent(tree->viewport(), &event));
    QCOMPARE(bar->value(), 50);
    QVERIFY(StandInSession::stop(peer));
}

// An image cell with an action shows the pointing hand and runs the action
// when pressed; the name column keeps the arrow.
void TestTreeSession::imageCellWithAnActionRunsItOnPress()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-image")));
    QByteArray tree = treeTree(displayArray, standardItems);
    // Works on the finished document, so both patterns must match treeTree() letter by letter. The
    // image refers to Action 9 by actionIdRef, and the second replacement adds that action to the
    // dialog.
    tree.replace("{Edit 32 {{width \"6\"}} {}}",
                 "{Image 32 {{width \"6\"}{action \"go\"}{actionIdRef \"9\"}"
                 "{actionActive \"1\"}} {}}");
    tree.replace("{Dialog 10 {{active \"1\"}} {}}",
                 "{Dialog 10 {{active \"1\"}} {{Action 9 {{name \"go\"}{active \"1\"}} {}}}}");
    // startTree() builds its own document, so its waits are repeated here for the altered one,
    // including reading the page-size event first.
    QPointer<View> view = StandInSession::start(peer, tree, 60);
    NTable *table = tableOf(view);
    QVERIFY(table && table->widget());
    QTRY_VERIFY(table->widget()->isVisible());
    QVERIFY(nextEvent(peer).contains(QLatin1String("pageSize")));
    WTreeModel *model = treeModelOf(view);
    QTRY_VERIFY(!model->isRebuildPending());
    WTreeView *own = treeViewOf(view);
    const QModelIndex top = indexOfId(model, view, 61);
    // A shape that neither case uses, so each of the two shapes checked below must really have
    // been set by the tree.
    own->setCursor(Qt::CrossCursor);
    emit own->entered(top.siblingAtColumn(1));
    QCOMPARE(own->cursor().shape(), Qt::PointingHandCursor);
    emit own->entered(top);
    QCOMPARE(own->cursor().shape(), Qt::ArrowCursor);
    const QPoint cell = own->visualRect(top.siblingAtColumn(1)).center();
    // Only the press is sent before the event is read, and the release follows after the check. An
    // action that ran on release would not be seen in time.
    QTest::mousePress(own->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QStringList events;
    for (int i = 0; i < 3 && events.filter(QStringLiteral("ActionEvent")).isEmpty(); ++i)
        events << nextEvent(peer);
    QVERIFY2(events.join(QString()).contains(QLatin1String("{ActionEvent 0{{idRef \"9\"}")),
             qPrintable(events.join(QLatin1Char('\n'))));
    QTest::mouseRelease(own->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QVERIFY(StandInSession::stop(peer));
}

// The root answers that it has children before the runtime sent any item.
void TestTreeSession::rootHasChildrenBeforeAnyItem()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-empty")));
    QPointer<View> view = startTree(peer, displayArray, QByteArray());
    QVERIFY(view);
    WTreeModel *model = treeModelOf(view);
    // The root gets no placeholder row, unlike an item with hasChildren, so the two answers differ
    // on purpose: no rows, yet children are reported.
    QCOMPARE(model->rowCount(QModelIndex()), 0);
    QVERIFY(model->hasChildren(QModelIndex()));
    QVERIFY(StandInSession::stop(peer));
}

namespace {

// What the backing store holds of a widget: what the screen shows, blits
// included, unlike grab(), which paints afresh.
QImage shownImage(QWidget *widget)
{
    // The window's picture is grabbed by window id, so the widget's corner must be given in window
    // coordinates.
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), origin.x(), origin.y(), widget->width(),
                     widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Renders the widget with its children afresh, which gives the picture the screen ought to show.
// Both helpers convert to the same format, as images that differ only in format would not compare
// equal.
QImage paintedImage(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The runtime scrolls a tree of one item holding 29: the row at the new
// offset goes to the top, an editor open on a row moves with it, and the
// screen shows the rows where a fresh paint puts them, down, up, and after
// Qt pulled the bar back by itself in a taller view.
void TestTreeSession::offsetMovesRowsAndEditorsTogether()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-scroll")));
    QByteArray children;
    // Item ids are 70 + row, so the last one is 99, just below the first Value id 100; more rows
    // would make the ids collide. Only rows 0 to 9 have Values, so the later rows show no text.
    for (int row = 1; row < 30; ++row)
        children += "{TreeItem " + QByteArray::number(70 + row) + " {{row \"" +
                    QByteArray::number(row) + "\"}} {}}";
    const QByteArray items =
        "{TreeItem 70 {{row \"0\"}{hasChildren \"1\"}{expanded \"1\"}} {" + children + "}}";
    QByteArray attributes = displayArray;
    attributes.replace("{size \"10\"}", "{size \"30\"}");
    attributes.replace("{bufferSize \"10\"}", "{bufferSize \"30\"}");
    QPointer<View> view = StandInSession::start(peer, treeTree(attributes, items), 60);
    NTable *table = tableOf(view);
    QVERIFY(table && table->widget());
    QTRY_VERIFY(table->widget()->isVisible());
    QVERIFY(nextEvent(peer).contains(QLatin1String("pageSize")));
    WTreeModel *model = treeModelOf(view);
    QTRY_VERIFY(!model->isRebuildPending());
    WTreeView *own = treeViewOf(view);
    // The comparison reads the window from the screen, which only works once the window has been
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(own->window()));
    QScrollBar *bar = static_cast<QAbstractScrollArea *>(own)->verticalScrollBar();
    // Id 75 is program row 5, and this 5 returns in the position formula of the scroll steps.
    const QModelIndex cell = indexOfId(model, view, 75).siblingAtColumn(1);
    own->QTreeView::openPersistentEditor(cell);
    QWidget *editor = own->indexWidget(cell);
    QVERIFY(editor);
    // A focused editor has a blinking text cursor, which could differ between two pictures taken
    // one after the other.
    editor->clearFocus();
    const int rowHeight = own->visualRect(cell).height();
    QVERIFY(rowHeight > 0);
    // Distance of the editor from the top of its cell. Each scroll must keep it, which shows that
    // the editor moved by exactly as much as the row.
    const int gap = editor->y() - own->visualRect(cell).top();
    QTRY_COMPARE(shownImage(own->viewport()), paintedImage(own->viewport()));
    // The buffer starts at the offset: the rows above it leave the buffer.
    auto scroll = [&](int offset) {
        // All thirty row changes travel with the offset in one message. With offset 3, rows 0 to 2
        // get -1, row 3 becomes buffer row 0 and row 5 becomes buffer row 2.
        QByteArray orders = "{un 20 {{offset \"" + QByteArray::number(offset) + "\"}}}";
        for (int row = 0; row < 30; ++row)
            orders += "{un " + QByteArray::number(70 + row) + " {{row \"" +
                      QByteArray::number(row < offset ? -1 : row - offset) + "\"}}}";
        send(peer, orders);
        QTRY_COMPARE(bar->value(), offset);
        QTRY_VERIFY(!model->isRebuildPending());
        // The bar counts rows, and row 5 stands 5 - offset rows below the top: two rows down for
        // offset 3, and fifteen rows above the viewport for offset 20. This relies on all rows
        // having the same height.
        QCOMPARE(own->visualRect(cell).top(), (5 - offset) * rowHeight);
        QTRY_COMPARE(shownImage(own->viewport()), paintedImage(own->viewport()));
        QCOMPARE(editor->y() - own->visualRect(cell).top(), gap);
    };
    scroll(3);
    scroll(1);
    scroll(20);
    // Other hints move nothing.
    own->scrollTo(indexOfId(model, view, 70), QAbstractItemView::EnsureVisible);
    QCOMPARE(bar->value(), 20);
    // A taller view: Qt pulls the bar back by itself; the rows and the
    // editor still go together on the next scrolls.
    const int before = bar->maximum();
    own->window()->resize(own->window()->width(), own->window()->height() + 4 * rowHeight);
    // Four more visible rows leave less to scroll, so the bar's maximum falls. Qt then limits the
    // value to the new maximum, while the runtime still has offset 20.
    QTRY_VERIFY(bar->maximum() < before);
    QVERIFY(bar->value() < 20);
    QTRY_COMPARE(shownImage(own->viewport()), paintedImage(own->viewport()));
    // Starts from a bar value that Qt chose and not the runtime, so a distance worked out from the
    // last offset would put rows and editor in the wrong place.
    scroll(5);
    scroll(0);
    QVERIFY(StandInSession::stop(peer));
}

// The tests show real widgets, so the application object must be a QApplication. The moc output is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
MOX_ISOLATED_TEST_MAIN(TestTreeSession, QApplication)
#include "tst_treesession.moc"

// Drag and drop between a tree table and the runtime stand-in over
// loopback. Qt's drag events with hand-built mime data go to the real
// viewport of the tree; the insertion points the runtime hears as
// "dragOver" and "drop" (with the parent item as "dndParentIdRef") and the
// frames drawn for them are compared with what was written by hand.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "dragsessiontest.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtreemodel.h"
#include "view/widget/wtreeview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QtTest>

namespace {

// Table 20 (one column 21, Values 100 + row of six buffered rows) with the
// DragDropInfo 95 and the TreeInfo 60:
//   61 (row 0, expanded) holds 62 (row 1) and 63 (row 2);
//   64 (row 3) and 65 (row 4) are leaves at the top.
// Five rows: Value 105 is where a new row goes.
QByteArray dragTree(const QByteArray &active = "1", const QByteArray &dialogType = "DisplayArray")
{
    QByteArray values;
    for (int i = 0; i < 6; ++i)
        values += "{Value " + QByteArray::number(100 + i) + " {{value \"r" + QByteArray::number(i) +
                  "\"}} {}}";
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}"
           "{procId \"host:78\"}} {{DragDropInfo 95 {} {}}"
           "{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}"
           "{posY \"0\"}{gridWidth \"30\"}{gridHeight \"9\"}{size \"5\"}{offset \"0\"}"
           "{bufferSize \"6\"}{pageSize \"6\"}{currentRow \"0\"}{currentColumn \"0\"}{active \"" +
           active + "\"}{dialogType \"" + dialogType +
           "\"}} {{TableColumn 21 {{colName \"a\"}{text \"A\"}} "
           "{{Edit 22 {{width \"8\"}} {}}{ValueList 23 {} {" +
           values +
           "}}}}{TreeInfo 60 {} {"
           "{TreeItem 61 {{row \"0\"}{hasChildren \"1\"}{expanded \"1\"}} {"
           "{TreeItem 62 {{row \"1\"}} {}}{TreeItem 63 {{row \"2\"}} {}}}}"
           "{TreeItem 64 {{row \"3\"}} {}}{TreeItem 65 {{row \"4\"}} {}}}}}}}}}}}}}}}\n";
}

QString dnd(int id, const char *type, const QString &pairs = QString())
{
    return QStringLiteral("{DragDropEvent 0{{idRef \"%1\"}{dndEventType \"%2\"}%3}}")
        .arg(id)
        .arg(QLatin1String(type), pairs);
}

// The pair naming the parent item, none for an empty parent.
QString parentPair(const QString &parent)
{
    return parent.isEmpty() ? QString() : QStringLiteral("{dndParentIdRef \"%1\"}").arg(parent);
}

NTable *tableOf(View *view)
{
    return view ? dynamic_cast<NTable *>(view->nodeById(20).get()) : nullptr;
}

} // namespace

class TestTreeDragSession : public DragSessionTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void insertionPoints_data();
    void insertionPoints();
    void refusedInsertionPointOnlyIsGone();
    void inactiveTreeStillHearsTheDrag();
    void inputArrayTakesNoDrag();
    void dragFromTheTreeCarriesTheRuntimesData();

private:
    View *startTree(RuntimePeer &peer, const QByteArray &active = "1",
                    const QByteArray &dialogType = "DisplayArray");
    // A point in the row of the item: "above" its top edge, "on" it,
    // "below" its bottom edge, "under" it in the empty viewport.
    QPoint pointAt(int item, const QString &where) const;
    QRect rowRect(int programRow) const;
    bool enter(QMimeData *data, const QPoint &at);
    Qt::DropAction move(QMimeData *data, const QPoint &at);
    bool drop(QMimeData *data, const QPoint &at);
    TableDrag &drag() const { return m_table->strategy()->itemView()->drag(); }

    WTreeView *m_view = nullptr;
};

void TestTreeDragSession::initTestCase()
{
    CFEAui::install();
}

void TestTreeDragSession::init()
{
    QVERIFY(m_session.listen());
    resetCase();
    m_view = nullptr;
}

void TestTreeDragSession::cleanup()
{
    restoreDragLoop();
    QVERIFY(m_session.close());
}

View *TestTreeDragSession::startTree(RuntimePeer &peer, const QByteArray &active,
                                     const QByteArray &dialogType)
{
    View *view = StandInSession::start(peer, dragTree(active, dialogType), 65);
    m_table = tableOf(view);
    if (!m_table || !m_table->widget() ||
        !waitUntil([this] { return m_table->widget()->isVisible(); }, 5000))
        return nullptr;
    m_view = qobject_cast<WTreeView *>(m_table->widget());
    auto *model = m_view ? qobject_cast<WTreeModel *>(m_view->model()) : nullptr;
    if (!model)
        return nullptr;
    // The page negotiation keeps the six rows.
    while (waitUntil([&] { return peer.received().size() > m_seen; }, 200))
        nextEvent(peer, "{un 20 {{pageSize \"6\"}{bufferSize \"6\"}}}");
    if (!waitUntil([model] { return !model->isRebuildPending(); }, 5000))
        return nullptr;
    return view;
}

QRect TestTreeDragSession::rowRect(int programRow) const
{
    const auto *model = qobject_cast<const WTreeModel *>(m_view->model());
    return m_view->visualRect(model->indexForRow(programRow, 0));
}

QPoint TestTreeDragSession::pointAt(int item, const QString &where) const
{
    const QRect rect = rowRect(item - 61);
    const int x = rect.center().x();
    if (where == QLatin1String("above"))
        return QPoint(x, rect.top() + 1);
    if (where == QLatin1String("below"))
        return QPoint(x, rect.bottom() - 1);
    if (where == QLatin1String("under"))
        return QPoint(x, rect.bottom() + 8);
    return rect.center();
}

bool TestTreeDragSession::enter(QMimeData *data, const QPoint &at)
{
    QDragEnterEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
    return event.isAccepted();
}

Qt::DropAction TestTreeDragSession::move(QMimeData *data, const QPoint &at)
{
    QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setDropAction(Qt::CopyAction);
    QApplication::sendEvent(m_view->viewport(), &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

bool TestTreeDragSession::drop(QMimeData *data, const QPoint &at)
{
    QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
    return event.isAccepted();
}

// The item and the place of the pointer; the target the runtime hears,
// its parent item ("-1" for none while inserting, empty when the drop has
// none), the row whose edge is marked and how; the parent's row framed too
// (-1: one frame only).
void TestTreeDragSession::insertionPoints_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("markedRow");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("parentRow");

    QTest::newRow("on an item: into it") << 61 << "on" << 100 << "61" << 0 << "frame" << -1;
    QTest::newRow("above a child: before it, in its parent")
        << 62 << "above" << 101 << "61" << 1 << "top" << 0;
    QTest::newRow("below an expanded item: before its first child")
        << 61 << "below" << 101 << "61" << 0 << "bottom" << 0;
    QTest::newRow("below a child with a sibling: before the sibling")
        << 62 << "below" << 102 << "61" << 1 << "bottom" << 0;
    QTest::newRow("below the last child: at the end of its parent")
        << 63 << "below" << 100 << "61" << 2 << "bottom" << 0;
    QTest::newRow("above a top-level item: no parent")
        << 64 << "above" << 103 << "-1" << 3 << "top" << -1;
    QTest::newRow("below the last item: the new row")
        << 65 << "below" << 105 << "-1" << 4 << "bottom" << -1;
    QTest::newRow("under the last row: the new row, indented")
        << 65 << "under" << 105 << "-1" << 4 << "indented" << -1;
}

void TestTreeDragSession::insertionPoints()
{
    QFETCH(int, item);
    QFETCH(QString, where);
    QFETCH(int, target);
    QFETCH(QString, parent);
    QFETCH(int, markedRow);
    QFETCH(QString, mark);
    QFETCH(int, parentRow);
    RuntimePeer peer(m_session.options(QStringLiteral("tree-drag-1")));
    QVERIFY(startTree(peer));
    QMimeData data;
    data.setText(QStringLiteral("leaf"));
    QVERIFY(enter(&data, pointAt(61, "on")));
    QCOMPARE(nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}"),
             dnd(20, "dragEnter",
                 QStringLiteral("{dndMimeTypes \"text/plain\"}{dndOperation \"copy\"}")));
    QVERIFY(answerApplied());

    const QPoint at = pointAt(item, where);
    QCOMPARE(move(&data, at), Qt::CopyAction);
    const QByteArray accepted =
        "{un 95 {{dndIdRef \"" + QByteArray::number(target) + "\"}{dndAccepted \"1\"}}}";
    QCOMPARE(
        nextEvent(peer, accepted),
        dnd(target, "dragOver", QStringLiteral("{dndOperation \"copy\"}") + parentPair(parent)));
    QVERIFY(answerApplied());

    // The marked row, and the parent item's cell in a second frame.
    WIndicatorRect *bars = drag().indicators();
    QVERIFY(bars);
    const int shift = m_view->viewport()->y();
    const QRect row = m_table->strategy()->itemView()->rowRect(markedRow);
    QTRY_VERIFY(bars->indicator(0)->isVisible());
    const QRect first = bars->indicator(0)->geometry();
    if (mark == QLatin1String("frame")) {
        QCOMPARE(first.top(), row.top() + shift);
        QVERIFY(bars->indicator(1)->isVisible());
        QCOMPARE(bars->indicator(1)->y(), row.bottom() + shift);
    } else {
        QCOMPARE(first.top(), (mark == QLatin1String("top") ? row.top() : row.bottom()) + shift);
        QCOMPARE(first.height(), 2);
        QCOMPARE(first.left(),
                 mark == QLatin1String("indented") ? m_view->indentation() : row.left());
        QVERIFY(!bars->indicator(1)->isVisible());
    }
    QCOMPARE(bars->indicator(4)->isVisible(), parentRow >= 0);
    if (parentRow >= 0) {
        const QRect cell = rowRect(parentRow);
        QCOMPARE(bars->indicator(4)->geometry(),
                 QRect(cell.left(), cell.top() + shift, cell.width(), 2));
        QCOMPARE(bars->indicator(5)->y(), cell.bottom() + shift);
        QVERIFY(bars->indicator(7)->isVisible());
    }

    // The drop goes to the same insertion point; a top-level one names no
    // parent.
    QVERIFY(drop(&data, at));
    QCOMPARE(nextEvent(peer),
             dnd(target, "drop",
                 QStringLiteral("{dndBuffer \"leaf\"}") +
                     parentPair(parent == QLatin1String("-1") ? QString() : parent)));
    QVERIFY(!bars->indicator(0)->isVisible());
    QVERIFY(!bars->indicator(4)->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

// A refused answer takes only that insertion point away: the same row
// still takes insertions above or below its item.
void TestTreeDragSession::refusedInsertionPointOnlyIsGone()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-drag-2")));
    QVERIFY(startTree(peer));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, pointAt(62, "on")));
    nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}");
    QVERIFY(answerApplied());
    QCOMPARE(move(&data, pointAt(62, "on")), Qt::CopyAction);
    QCOMPARE(
        nextEvent(peer, "{un 95 {{dndIdRef \"101\"}{dndAccepted \"0\"}}}"),
        dnd(101, "dragOver", QStringLiteral("{dndOperation \"copy\"}{dndParentIdRef \"62\"}")));
    QVERIFY(answerApplied());
    QVERIFY(!drag().indicators() || !drag().indicators()->indicator(0)->isVisible());
    QCOMPARE(move(&data, pointAt(62, "on") + QPoint(3, 0)), Qt::IgnoreAction);
    QVERIFY(quiet(peer));
    // Before the same row, in its parent: a new question.
    QCOMPARE(move(&data, pointAt(62, "above")), Qt::CopyAction);
    QCOMPARE(
        nextEvent(peer, "{un 95 {{dndIdRef \"101\"}{dndAccepted \"1\"}}}"),
        dnd(101, "dragOver", QStringLiteral("{dndOperation \"copy\"}{dndParentIdRef \"61\"}")));
    QVERIFY(answerApplied());
    QTRY_VERIFY(drag().indicators()->indicator(4)->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

// The tree, unlike the plain table, goes on reporting a drag over it while
// it is not active; the runtime decides.
void TestTreeDragSession::inactiveTreeStillHearsTheDrag()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-drag-3")));
    QVERIFY(startTree(peer, "0"));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, pointAt(64, "on")));
    QCOMPARE(eventContaining(peer, QStringLiteral("DragDropEvent")),
             dnd(20, "dragEnter",
                 QStringLiteral("{dndMimeTypes \"text/plain\"}{dndOperation \"copy\"}")));
    QVERIFY(StandInSession::stop(peer));
}

// An input array takes no drops: the tree refuses the drag at its enter
// and tells the runtime nothing.
void TestTreeDragSession::inputArrayTakesNoDrag()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-drag-5")));
    QVERIFY(startTree(peer, "1", "InputArray"));
    m_seen = peer.received().size();
    QMimeData data;
    data.setText(QStringLiteral("x"));
    enter(&data, pointAt(62, "on"));
    QCOMPARE(drag().leaveState(), 0);
    QVERIFY(quiet(peer));
    QVERIFY(!drag().dropTarget().targetNode);
    QVERIFY(StandInSession::stop(peer));
}

// A press and a move on a row report "dragStart"; Qt's drag then asks the
// tree's model for the data, which is the runtime's.
void TestTreeDragSession::dragFromTheTreeCarriesTheRuntimesData()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-drag-4")));
    QVERIFY(startTree(peer));
    QStringList carried;
    QAbstractItemModel *model = m_view->model();
    TableDrag::dragLoop() = [&](QAbstractItemView *, QMimeData *data, Qt::DropActions,
                                Qt::DropAction) {
        delete data;
        // What a real drag would carry: the model's data.
        const std::unique_ptr<QMimeData> fromModel(model->mimeData({}));
        carried = fromModel ? fromModel->formats() : QStringList();
        if (fromModel)
            carried << fromModel->text();
        return Qt::CopyAction;
    };
    QWidget *port = m_view->viewport();
    const QPoint from = pointAt(64, "on");
    QMouseEvent press(QEvent::MouseButtonPress, from, port->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 2);
    QMouseEvent motion(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(port, &motion);
    QCOMPARE(eventContaining(peer, QStringLiteral("dragStart"),
                             "{un 95 {{dndMimeTypes \"text/plain\"}{dndBuffer \"branch\"}"
                             "{dndOperation \"copy\"}{dndCanCopy \"1\"}}}")
                 .section(QLatin1String("{DragDropEvent"), 1)
                 .prepend(QLatin1String("{DragDropEvent")),
             dnd(20, "dragStart"));
    // A copy removed no rows here: the drag ends without an operation.
    QCOMPARE(eventContaining(peer, QStringLiteral("dragFinished")), dnd(20, "dragFinished"));
    QCOMPARE(carried, (QStringList{QStringLiteral("text/plain"), QStringLiteral("branch")}));
    QMouseEvent release(QEvent::MouseButtonRelease, to, port->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestTreeDragSession, QApplication)
#include "tst_treedragsession.moc"

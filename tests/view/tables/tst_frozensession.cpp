// Tables with frozen columns against the runtime stand-in over loopback:
// the style freezes columns, the parts divide the columns as written in the
// division table, header changes reach every part exactly once (counted with
// signal spies), a press on a part goes to the table, and the header menu's
// freeze entries change the division.
#include "../../common/isolatedhome.h"
#include "../../common/testprocess.h"
#include "../../common/waituntil.h"
#include "../popupwatcher.h"
#include "../standinsession.h"
#include "config/settingsmanager.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivatefrozen.h"
#include "view/tables/tableprivatetableview.h"
#include "view/widget/wfrozentableview.h"
#include "view/widget/wtablemodel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The expected divisions in the data tables are written out for six columns, such as "2 3 4" and
// "5", so changing this number means rewriting them as well as the tree.
constexpr int Columns = 6;

// Builds a run of Value nodes with consecutive ids and numbered texts: values(100, 10, "v0_")
// gives ids 100 to 109 holding "v0_0" to "v0_9". The caller has to leave room for count ids after
// first.
QByteArray values(int first, int count, const QByteArray &prefix)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(first + i) + " {{value \"" + prefix +
                QByteArray::number(i) + "\"}} {}}";
    return text;
}

// A style "Table" with the given attributes, and Table 20 of six Edit
// columns (ids 21 + 10 c) of ten rows.
QByteArray frozenTree(const QList<std::pair<QByteArray, QByteArray>> &style,
                      const QByteArray &tabName = "t", const QByteArray &tableAttributes = {})
{
    // Attribute ids count up from 9001, just above the StyleList's own 9000, so they stay clear of
    // the window, form, column and value ids used further down.
    QByteArray attributes;
    int id = 9001;
    for (const auto &[name, value] : style)
        attributes += "{StyleAttribute " + QByteArray::number(id++) + " {{name \"" + name +
                      "\"}{value \"" + value + "\"}} {}}";
    QByteArray columns;
    for (int c = 0; c < Columns; ++c) {
        // Column c takes the ids 21, 22 and 23 plus 10 c, and its values start at 100 + 20 c.
        // Column 5 thus has 71 to 73 and 200 to 209; with ten values a column the ranges never
        // meet.
        const QByteArray base = QByteArray::number(21 + 10 * c);
        columns += "{TableColumn " + base + " {{colName \"c" + QByteArray::number(c) +
                   "\"}{text \"C" + QByteArray::number(c) + "\"}} {{Edit " +
                   QByteArray::number(22 + 10 * c) + " {{width \"6\"}} {}}{ValueList " +
                   QByteArray::number(23 + 10 * c) + " {} {" +
                   values(100 + 20 * c, 10, "v" + QByteArray::number(c) + "_") + "}}}}";
    }
    // The tree is message "om 1", so a test that sends updates must number them from 2. Some tests
    // change the finished text by replacing exact pieces such as {name "Table"}, {gridHeight "10"}
    // and {size "10"}; if the spelling here changes, those replacements silently do nothing.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{StyleList 9000 {} {{Style 8999 {{name \"Table\"}} {" +
           attributes +
           "}}}}"
           "{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Table 20 {{tabName \"" +
           tabName +
           "\"}{posX \"0\"}"
           "{posY \"0\"}{gridWidth \"60\"}{gridHeight \"10\"}{size \"10\"}{offset \"0\"}"
           "{bufferSize \"10\"}{pageSize \"10\"}{currentRow \"0\"}{currentColumn \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}" +
           tableAttributes + "} {" + columns + "}}}}}}}}}}}\n";
}

// The table's settings group: form "f", tabName "t".
QString group()
{
    // The trailing slash lets callers append a key name directly. It matches only trees built with
    // the default tab name; a test using another one asks the table for its key.
    return QStringLiteral("Forms/Table Columns/f.t/");
}

// Gives null both for a missing view and for a node 20 that is no table, so callers need just one
// check before they use the result.
NTable *tableOf(View *view)
{
    return view ? dynamic_cast<NTable *>(view->nodeById(20).get()) : nullptr;
}

// The visual indexes a part shows, as "0 1".
QString shownColumns(QTableView *part)
{
    // A missing part reads "-", which keeps it apart from a part that exists but hides all its
    // columns and so gives an empty string.
    if (!part)
        return QStringLiteral("-");
    QHeaderView *header = part->horizontalHeader();
    QStringList shown;
    // Walks positions from left to right and asks the hidden state by logical index, because
    // isSectionHidden takes a logical one. The numbers returned are therefore positions, which
    // differ from column numbers once a section has been moved.
    for (int visual = 0; visual < header->count(); ++visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            shown << QString::number(visual);
    }
    return shown.join(QLatin1Char(' '));
}

// What the backing store holds of a widget: what the screen shows, blits
// included, unlike grab(), which paints afresh.
QImage shownImage(QWidget *widget)
{
    // grabWindow takes a rectangle relative to the window it grabs, so the widget's corner is
    // first mapped into its top-level window.
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), origin.x(), origin.y(), widget->width(),
                     widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The counterpart of shownImage: it renders the widget anew. Both convert to RGB32, so an equal
// comparison depends on the pixels and not on the format each grab happens to deliver.
QImage paintedImage(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each test makes its own RuntimePeer from m_session, sends it a tree through start() or
// startScrolling(), works on the returned view and stops the peer at the end. The session listens
// in init() and closes in cleanup(), so what the tests share is the session, the settings store
// and m_strategy, which those two start functions fill.
class TestFrozenSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void inactiveStyleChoosesTheView_data();
    void inactiveStyleChoosesTheView();
    void styleCountsDivideTheColumns_data();
    void styleCountsDivideTheColumns();
    void setFrozenColumnsDivision_data();
    void setFrozenColumnsDivision();
    void resizesAndMovesReachEveryPartOnce();
    void hiddenColumnLeavesEveryView();
    void pressOnAPartGoesToTheTable();
    void pressOnAPartOverSelectedRowsAsksOnRelease();
    void sectionDroppedOverAFrozenPartGoesBack();
    void summaryLineLiesOverTheParts();
    void freezeMenuEntries_data();
    void freezeMenuEntries();
    void freezeThroughTheHeaderMenu_data();
    void freezeThroughTheHeaderMenu();
    void countsAreStoredWhenTheTableGoes();
    void countsAreStoredInTheTablesGroup();
    void testSwitchFreezesEveryPlainTable();
    void testSwitchLeavesAPictureFlowPlain();
    void offsetPutsTheRowAtTheTopOfEveryView();
    void rowHeightsAreTheSameInEveryView_data();
    void rowHeightsAreTheSameInEveryView();

private:
    // Null means that the table did not become visible in time or that it did not choose the
    // frozen view; callers verify the result before they touch it or m_strategy.
    WFrozenTableView *start(RuntimePeer &peer,
                            const QList<std::pair<QByteArray, QByteArray>> &style,
                            const QByteArray &tabName = "t",
                            const QByteArray &tableAttributes = {});
    // Right-clicks the section of column in the header of part, picks the
    // entry (none: Escape); the freeze entries and the separator after
    // them as the menu showed them.
    QStringList pickFromHeaderMenu(QTableView *part, int column, const QString &pick);
    // The caller passes its own function name and must return at once on false, since the checks
    // have then already run in the child process.
    bool runsWithTheTestSwitch(const char *function);

    // Fills m_strategy as start() does, but also waits for the centre part and an exposed window,
    // which the comparisons with the screen need.
    WFrozenTableView *startScrolling(RuntimePeer &peer);

    StandInSession m_session;
    // Borrowed from the table of the run in progress and never deleted here. Use it only after a
    // start function has returned a view, and not after the session has closed.
    TablePrivateFrozenTableView *m_strategy = nullptr;
};

void TestFrozenSession::initTestCase()
{
    CFEAui::install();
}

// Qt Test calls this before each data row too, not just once per test function, so the rows of one
// table cannot see each other's stored counts. If it fails, the test itself is not run.
void TestFrozenSession::init()
{
    QVERIFY(m_session.listen());
    // No counts or column state stored by an earlier case.
    SettingsManager &store = SettingsManager::instance();
    // The whole group goes first, because the two keys written next lie beneath it and would be
    // removed with it. A stored -1 stands for no choice: tests that start from this state expect
    // the counts of the style to hold.
    store.remove(QStringLiteral("Forms"));
    store.setValue(group() + QLatin1String("leftFrozenColumns"), -1);
    store.setValue(group() + QLatin1String("rightFrozenColumns"), -1);
}

void TestFrozenSession::cleanup()
{
    // Closing has to succeed here, so a test that closes the session itself to make the table
    // store its counts must listen again before it ends.
    QVERIFY(m_session.close());
}

WFrozenTableView *TestFrozenSession::start(RuntimePeer &peer,
                                           const QList<std::pair<QByteArray, QByteArray>> &style,
                                           const QByteArray &tabName,
                                           const QByteArray &tableAttributes)
{
    // The steps go from view to table to widget to strategy, each checked before the next is used.
    // The widget gets up to five seconds to appear, but the parts may still be missing on return,
    // so tests wait for the part they need.
    View *view = StandInSession::start(peer, frozenTree(style, tabName, tableAttributes), 20);
    NTable *table = tableOf(view);
    if (!table || !table->widget() ||
        !waitUntil([table] { return table->widget()->isVisible(); }, 5000))
        return nullptr;
    // The cast is the test for the view kind: a table that chose another strategy gives null here,
    // and start() passes that on as null.
    m_strategy = dynamic_cast<TablePrivateFrozenTableView *>(table->strategy());
    return m_strategy ? m_strategy->frozenView() : nullptr;
}

// The same attributes are put under two style names. Only the one for the inactive state may lead
// to the frozen view; the focus one must leave the table with a different strategy.
void TestFrozenSession::inactiveStyleChoosesTheView_data()
{
    QTest::addColumn<QByteArray>("styleName");
    QTest::addColumn<bool>("frozen");
    QTest::newRow("Table:inactive") << QByteArray("Table:inactive") << true;
    QTest::newRow("Table:focus") << QByteArray("Table:focus") << false;
}

// The view is chosen before the table has a widget, so its style is read
// in the inactive state; what is read without a state (the header's
// "headerHidden") takes the default state, which that style does not name.
void TestFrozenSession::inactiveStyleChoosesTheView()
{
    QFETCH(QByteArray, styleName);
    QFETCH(bool, frozen);
    // start() cannot serve here, since it answers null for a table that is not frozen, and that is
    // the expected outcome of the second row.
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-inactive")));
    QByteArray tree = frozenTree({{"tableType", "frozenTable"}, {"headerHidden", "1"}});
    tree.replace("{name \"Table\"}", "{name \"" + styleName + "\"}");
    View *view = StandInSession::start(peer, tree, 20);
    NTable *table = tableOf(view);
    QVERIFY(table && table->strategy());
    QCOMPARE(dynamic_cast<TablePrivateFrozenTableView *>(table->strategy()) != nullptr, frozen);
    if (frozen) {
        // The tree asks for a hidden header under the state-bound name. isHidden() reports an
        // explicit hide, so this holds only when that attribute was not applied to the header.
        QHeaderView *header = table->strategy()->headerView();
        QVERIFY(header);
        QTRY_VERIFY(table->widget()->isVisible());
        QVERIFY(!header->isHidden());
    }
    QVERIFY(StandInSession::stop(peer));
}

// With six columns, counts of 2 and 1 put positions 0 and 1 on the left, 5 on the right and 2 to 4
// in the centre. A left count of 10 is cut to 5, which leaves position 5 as centre and no room for
// a right part. Negative counts and text that is no number act as 0, and two zeros give no parts
// at all, not a lone centre.
void TestFrozenSession::styleCountsDivideTheColumns_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QString>("leftShown");
    QTest::addColumn<QString>("centreShown");
    QTest::addColumn<QString>("rightShown");

    QTest::newRow("2 and 1") << QByteArray("2") << QByteArray("1") << "0 1"
                             << "2 3 4"
                             << "5";
    QTest::newRow("none") << QByteArray("0") << QByteArray("0") << "-"
                          << "-"
                          << "-";
    QTest::newRow("left beyond the columns: the last stays unfrozen")
        << QByteArray("10") << QByteArray("3") << "0 1 2 3 4"
        << "5"
        << "-";
    QTest::newRow("negative counts") << QByteArray("-3") << QByteArray("-1") << "-"
                                     << "-"
                                     << "-";
    QTest::newRow("not numbers") << QByteArray("x") << QByteArray("2") << "-"
                                 << "0 1 2 3"
                                 << "4 5";
}

void TestFrozenSession::styleCountsDivideTheColumns()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QString, leftShown);
    QFETCH(QString, centreShown);
    QFETCH(QString, rightShown);
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-style")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", left}, {"rightFrozenColumns", right}});
    QVERIFY(frozen);
    // Only the first comparison waits. Once the left part shows its columns, the centre and right
    // parts must already be divided as well.
    QTRY_COMPARE(shownColumns(frozen->leftPart()), leftShown);
    QCOMPARE(shownColumns(frozen->centrePart()), centreShown);
    QCOMPARE(shownColumns(frozen->rightPart()), rightShown);
    // The names are checked only for parts that exist in this row; each is the table's own name
    // with a suffix for the side.
    const QString name = frozen->objectName();
    if (frozen->leftPart()) {
        QCOMPARE(frozen->leftPart()->objectName(), name + QLatin1String("_LEFT_FROZEN"));
        // count() includes hidden sections, so a part has to carry all six columns and hide the
        // foreign ones. That is why column numbers can be used unchanged in any part's header.
        QCOMPARE(frozen->leftPart()->horizontalHeader()->count(), Columns);
    }
    if (frozen->centrePart())
        QCOMPARE(frozen->centrePart()->objectName(), name + QLatin1String("_CENTER_FROZEN"));
    if (frozen->rightPart())
        QCOMPARE(frozen->rightPart()->objectName(), name + QLatin1String("_RIGHT_FROZEN"));
    QVERIFY(StandInSession::stop(peer));
}

// rightStart is the last position before the right part: 4 frozen on the right of 6 columns give 6
// - 4 - 1 = 1, and -1 means no right part. With 3 and 4 the right part would begin at position 2,
// inside the left one, so it is dropped. A left count of 6 leaves no parts, unlike a style count
// beyond the columns, which is cut to 5.
void TestFrozenSession::setFrozenColumnsDivision_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("rightStart");
    QTest::addColumn<QString>("leftShown");
    QTest::addColumn<QString>("centreShown");
    QTest::addColumn<QString>("rightShown");
    QTest::newRow("0 and 4") << 0 << 4 << 1 << "-"
                             << "0 1"
                             << "2 3 4 5";
    QTest::newRow("3 and 0") << 3 << 0 << -1 << "0 1 2"
                             << "3 4 5"
                             << "-";
    QTest::newRow("right reaching into the left part") << 3 << 4 << -1 << "0 1 2"
                                                       << "3 4 5"
                                                       << "-";
    QTest::newRow("left of every column") << 6 << 0 << -1 << "-"
                                          << "-"
                                          << "-";
}

void TestFrozenSession::setFrozenColumnsDivision()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, rightStart);
    QFETCH(QString, leftShown);
    QFETCH(QString, centreShown);
    QFETCH(QString, rightShown);
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-set")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    // Waits until the division from the style stands, so that the call below changes an existing 2
    // + 1 division and does not race with the first one.
    QTRY_VERIFY(frozen->centrePart());
    // The comparisons after this do not wait: the new division must be complete when the call
    // returns.
    frozen->setFrozenColumns(left, right);
    QCOMPARE(frozen->rightStart(), rightStart);
    QCOMPARE(shownColumns(frozen->leftPart()), leftShown);
    QCOMPARE(shownColumns(frozen->centrePart()), centreShown);
    QCOMPARE(shownColumns(frozen->rightPart()), rightShown);
    // Without a left part the rows stand where the table itself has them.
    if (!frozen->leftPart())
        QCOMPARE(frozen->rowViewportPosition(2), frozen->QTableView::rowViewportPosition(2));
    // Without parts the horizontal scroll bar paints again.
    if (!frozen->centrePart()) {
        // The cast is verified together with the flag, so a scroll bar of another class fails the
        // test instead of crashing it.
        auto *bar = qobject_cast<NoPaintScrollBar *>(frozen->horizontalScrollBar());
        QVERIFY(bar && !bar->noPaint);
    }
    QVERIFY(StandInSession::stop(peer));
}

// A change in one header is passed on to the others, and each of those emits its own signal in
// turn. The spies count one signal per header, which shows that a follower's signal does not start
// another round. Resizes and moves are driven from different parts to cover both ways of passing
// them on.
void TestFrozenSession::resizesAndMovesReachEveryPartOnce()
{
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-resize")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->centrePart());
    QHeaderView *table = frozen->horizontalHeader();
    QHeaderView *left = frozen->leftPart()->horizontalHeader();
    QHeaderView *centre = frozen->centrePart()->horizontalHeader();
    QHeaderView *right = frozen->rightPart()->horizontalHeader();
    // The spies are made after the parts exist, so the resizes and moves of the first layout are
    // not counted.
    QSignalSpy tableResized(table, &QHeaderView::sectionResized);
    QSignalSpy centreResized(centre, &QHeaderView::sectionResized);

    // A user resize in the centre: the table and the hidden copies follow,
    // the centre is not resized a second time.
    centre->resizeSection(3, 97);
    QCOMPARE(table->sectionSize(3), 97);
    QCOMPARE(centreResized.size(), 1);
    QCOMPARE(tableResized.size(), 1);
    // The hidden copies got the width too.
    for (QHeaderView *part : {left, right}) {
        // A hidden section reports size 0, so it is shown for a moment to read the stored width
        // and then hidden again. The blocker keeps these steps from being passed on to the other
        // headers, which would change what the test is measuring.
        const QSignalBlocker quiet(part);
        part->showSection(3);
        QCOMPARE(part->sectionSize(3), 97);
        part->hideSection(3);
    }

    // A move in the left part: every other header moves once.
    QSignalSpy tableMoved(table, &QHeaderView::sectionMoved);
    QSignalSpy centreMoved(centre, &QHeaderView::sectionMoved);
    QSignalSpy rightMoved(right, &QHeaderView::sectionMoved);
    // Swaps the first two sections: column 0 goes to position 1 and column 1 to position 0, which
    // is what the two logicalIndex checks read from the table and the centre.
    left->moveSection(0, 1);
    QCOMPARE(tableMoved.size(), 1);
    QCOMPARE(centreMoved.size(), 1);
    QCOMPARE(rightMoved.size(), 1);
    QCOMPARE(table->logicalIndex(0), 1);
    QCOMPARE(centre->logicalIndex(0), 1);
    // A programmatic move through the frozen header, then a user move in
    // the left part: the centre follows the second one too.
    frozen->frozenHeader()->moveSection(4, 3);
    // Compared with the table rather than with a fixed number: what matters is that both headers
    // hold the same column at position 3 after the move.
    QCOMPARE(centre->logicalIndex(3), table->logicalIndex(3));
    // Moves column 0 back to the front, undoing the first swap, so the table must read 0 at
    // position 0 again.
    left->moveSection(1, 0);
    QCOMPARE(centre->logicalIndex(0), table->logicalIndex(0));
    QCOMPARE(table->logicalIndex(0), 0);
    QVERIFY(StandInSession::stop(peer));
}

void TestFrozenSession::hiddenColumnLeavesEveryView()
{
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-hide")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->centrePart());
    // Taken before hiding, because a hidden section reports 0. It is the width that has to come
    // back when the column is shown again.
    const int width = frozen->horizontalHeader()->sectionSize(3);
    QSignalSpy tableResized(frozen->horizontalHeader(), &QHeaderView::sectionResized);
    frozen->setColumnHidden(3, true);
    // Column 3 belongs to the centre, so the left and right parts hide it already; the check makes
    // sure that none of the views shows it.
    for (QTableView *view : frozen->views())
        QVERIFY(view->isColumnHidden(3));
    // The width 0 a part reports for the hidden column does not reach the
    // table's header, whose stored width stays.
    QTRY_COMPARE(shownColumns(frozen->centrePart()), QStringLiteral("2 4"));
    // Showing the column again must bring it back in the centre alone, between 2 and 4, and with
    // the width saved above.
    frozen->setColumnHidden(3, false);
    QTRY_COMPARE(shownColumns(frozen->centrePart()), QStringLiteral("2 3 4"));
    QCOMPARE(frozen->horizontalHeader()->sectionSize(3), width);
    QVERIFY(StandInSession::stop(peer));
}

void TestFrozenSession::pressOnAPartGoesToTheTable()
{
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-press")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->leftPart() && frozen->leftPart()->isVisible());
    WFrozenSubTableView *left = frozen->leftPart();
    // Marks the end of the traffic so far. The searches below start there, so messages from
    // starting the session cannot be taken for the answer to the click.
    const qsizetype seen = peer.received().size();
    // Row 3, column 1 lies in the left part. visualRect gives viewport coordinates, so the click
    // has to be sent to the part's viewport and not to the part.
    const QRect cell = left->visualRect(left->model()->index(3, 1));
    QTest::mouseClick(left->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The table asks the runtime for the pressed cell, once.
    const QByteArray expected = "{ConfigureEvent 0{{idRef \"20\"}";
    QTRY_VERIFY(std::any_of(peer.received().cbegin() + seen, peer.received().cend(),
                            [&](const RuntimePeer::Message &m) {
                                // Both pieces must be in the same message: the one names the table
                                // as the node, the other the row that was pressed.
                                return m.data.contains(expected) &&
                                       m.data.contains("{ currentRow \"3\"}");
                            }));
    // The wait above accepts one or more matches, this demands exactly one. If the part handled
    // the press itself as well as handing it on, the row would be asked for twice.
    QCOMPARE(std::count_if(peer.received().cbegin() + seen, peer.received().cend(),
                           [](const RuntimePeer::Message &m) {
                               return m.data.contains("{ currentRow \"3\"}");
                           }),
             1);
    // The part must not take the keyboard focus from the table through a click, so both its
    // present focus and its policy are checked.
    QVERIFY(!left->hasFocus());
    QCOMPARE(left->focusPolicy(), Qt::NoFocus);
    QVERIFY(StandInSession::stop(peer));
}

// The parts are laid out again after a column change: the summary line
// stays over them, under the last row, as wide as the table's viewport.
void TestFrozenSession::summaryLineLiesOverTheParts()
{
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-summary")));
    // The aggregateText attribute is what sets this tree apart from the other 2 + 1 runs. The tab
    // name is spelled out only because the attributes come after it in the argument list.
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}},
        "t", "{aggregateText \"Total\"}");
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->centrePart() && frozen->centrePart()->isVisible());
    QTRY_VERIFY(frozen->summaryLine && frozen->summaryLine->isVisible());
    // Siblings are painted in the order of the children list, later ones on top. The line
    // therefore lies over the parts exactly when none of them has a higher index than it has.
    const auto above = [frozen] {
        const QObjectList &children = frozen->children();
        const qsizetype line = children.indexOf(frozen->summaryLine);
        for (QWidget *part : {static_cast<QWidget *>(frozen->leftPart()),
                              static_cast<QWidget *>(frozen->centrePart()),
                              static_cast<QWidget *>(frozen->rightPart())}) {
            if (children.indexOf(part) > line)
                return false;
        }
        return true;
    };
    QVERIFY(above());
    // Widening a centre column makes the geometry differ from the first layout. Calling
    // layoutParts() directly then guarantees that a layout has run before the order is checked
    // again, with no need to wait for one.
    frozen->setColumnWidth(3, frozen->columnWidth(3) + 40);
    frozen->layoutParts();
    QVERIFY(above());
    QVERIFY(frozen->summaryLine->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

// With several rows selected in a display array, a click on a part asks
// for the cell on the release, as a click on a plain table does.
void TestFrozenSession::pressOnAPartOverSelectedRowsAsksOnRelease()
{
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-selected")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->leftPart() && frozen->leftPart()->isVisible());
    WFrozenSubTableView *left = frozen->leftPart();
    QAbstractItemModel *model = frozen->model();
    // Selects rows 1 and 2 through the selection model and not by clicking, so that no press goes
    // to the table before the one being tested.
    frozen->selectionModel()->select(
        QItemSelection(model->index(1, 0), model->index(2, Columns - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Guards the precondition: with a single selected row the test would run through the ordinary
    // press and prove nothing about this case.
    QVERIFY(frozen->selectionModel()->selectedRows().size() > 1);
    const qsizetype seen = peer.received().size();
    // Row 4 is outside the selected rows 1 and 2, and column 1 is in the left part, so the click
    // asks for a row that is new to the selection.
    const QRect cell = left->visualRect(model->index(4, 1));
    QTest::mousePress(left->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseRelease(left->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTRY_VERIFY(std::any_of(peer.received().cbegin() + seen, peer.received().cend(),
                            [](const RuntimePeer::Message &m) {
                                return m.data.contains("{ConfigureEvent 0{{idRef \"20\"}") &&
                                       m.data.contains("{ currentRow \"4\"}");
                            }));
    QVERIFY(!left->hasFocus());
    QVERIFY(StandInSession::stop(peer));
}

// A section of the table's own header dragged and dropped over a frozen
// part stays where it was; dropped in the centre, it moves there.
void TestFrozenSession::sectionDroppedOverAFrozenPartGoesBack()
{
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-header")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->centrePart() && frozen->centrePart()->isVisible());
    WFrozenHeaderView *header = frozen->frozenHeader();
    // Without movable sections the first drag would leave everything in place for the wrong reason
    // and its checks would pass.
    QVERIFY(header && header->sectionsMovable());
    // Gives the centre of a section in viewport coordinates, looked up at each call, so it stays
    // right after sections have moved.
    const auto middle = [header](int logical) {
        return QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                      header->height() / 2);
    };
    QWidget *port = header->viewport();
    // Each move event carries the held left button, which the header needs in order to see a drag.
    // One stop half-way and one at the target give it movement to follow before the release drops
    // the section.
    const auto drag = [port](const QPoint &from, const QPoint &to) {
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint &at : {from + (to - from) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
        }
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
    };
    // The target is 3 pixels inside the first section, well before its middle, where a plain
    // QHeaderView would put the dragged section in front of it. Here both sections must keep their
    // places.
    drag(middle(2), QPoint(header->sectionViewportPosition(0) + 3, header->height() / 2));
    QCOMPARE(header->visualIndex(2), 2);
    QCOMPARE(header->visualIndex(0), 0);
    // A header lets a section change places only once the pointer has passed the middle of its
    // neighbour, so the drop is 3 pixels beyond the middle of section 3. Dropped short of it,
    // section 2 would stay where it is.
    drag(middle(2), middle(3) + QPoint(3, 0));
    QCOMPARE(header->visualIndex(2), 3);
    QVERIFY(StandInSession::stop(peer));
}

// The header menu's freeze entries on the 2 + 1 division, by the clicked
// column: "enabled checked" of "Left Frozen", "Right Frozen", "Unfreeze",
// then the division after triggering the entry named.
void TestFrozenSession::freezeMenuEntries_data()
{
    // trigger is the index of the entry in the menu: 0 left, 1 right, 2 unfreeze. Clicking column
    // 3 and freezing left takes positions 0 to 3, so leftCount is 4 and rightStart stays 4.
    // Freezing right from it takes 3 to 5, so rightStart becomes 6 - 3 - 1 = 2.
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("leftCount");
    QTest::addColumn<int>("rightStart");
    QTest::newRow("a left-frozen column: unticking thaws it and those after")
        << 1 << "11 00 10" << 0 << 1 << 4;
    QTest::newRow("a right-frozen column") << 5 << "00 11 10" << 1 << 2 << -1;
    QTest::newRow("a centre column: left freezes up to it") << 3 << "10 10 10" << 0 << 4 << 4;
    QTest::newRow("a centre column: right freezes from it") << 3 << "10 10 10" << 1 << 2 << 2;
    QTest::newRow("unfreeze") << 3 << "10 10 10" << 2 << 0 << -1;
}

void TestFrozenSession::freezeMenuEntries()
{
    QFETCH(int, section);
    QFETCH(QString, entries);
    QFETCH(int, trigger);
    QFETCH(int, leftCount);
    QFETCH(int, rightStart);
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-menu")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    TablePrivateFrozenTableView *strategy = m_strategy;
    QVERIFY(strategy);
    QMenu menu;
    // Only fills the menu, which is never opened here; the entries are read and handled directly,
    // while freezeThroughTheHeaderMenu goes through the real menu.
    strategy->addFreezeActions(section, &menu);
    const QList<QAction *> actions = menu.actions();
    QCOMPARE(actions.size(), 4);
    QVERIFY(actions.at(3)->isSeparator());
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Left Frozen"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Right Frozen"));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("Unfreeze"));
    QStringList states;
    // Unfreeze is no toggle, so its second digit is always written as 0, and the expected text for
    // it is "10" or "00".
    for (int i = 0; i < 3; ++i)
        states << QStringLiteral("%1%2")
                      .arg(int(actions.at(i)->isEnabled()))
                      .arg(i < 2 ? int(actions.at(i)->isChecked()) : 0);
    QCOMPARE(states.join(QLatin1Char(' ')), entries);
    QAction *entry = actions.at(trigger);
    // A real click toggles a checkable action before its handler runs. The handler is called
    // directly here, so the test has to flip the tick first; otherwise it would see the old state
    // and not the wanted one.
    if (entry->isCheckable())
        entry->setChecked(!entry->isChecked());
    strategy->onFreezeAction(section, entry);
    // leftCount() may be below zero when there is no left part, so such values are folded to 0
    // before comparing.
    QCOMPARE(frozen->leftCount() > 0 ? frozen->leftCount() : 0, leftCount);
    QCOMPARE(frozen->rightStart(), rightStart);
    QVERIFY(strategy->freezeChanged());
    QVERIFY(StandInSession::stop(peer));
}

// Drives the real context menu of one header. column is a logical index and must be shown in that
// part, because the position of the click is worked out from its section.
QStringList TestFrozenSession::pickFromHeaderMenu(QTableView *part, int column, const QString &pick)
{
    QStringList entries;
    // The watcher has to exist before the event is sent: the menu opens and is answered within
    // sendEvent, and watcher.seen is read straight afterwards. The entries are noted while the
    // popup is open, before the pick can change them.
    PopupWatcher watcher(
        QStringLiteral("ostrand_popup"),
        [&](QWidget *popup) {
            if (auto *menu = qobject_cast<QMenu *>(popup))
                entries = PopupWatcher::describe(menu);
        },
        pick);
    QHeaderView *header = part->horizontalHeader();
    // Four pixels inside the left edge of the section, so the click falls on this column and not
    // on its neighbour.
    const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
    QApplication::sendEvent(header, &event);
    // Anything but exactly one popup gives a marker text, so the caller's comparison fails with a
    // readable reason instead of an empty list.
    if (watcher.seen != 1)
        return {QStringLiteral("(no menu)")};
    // The described entries carry their state after a bar, as in "Left Frozen|ec", and indexOf
    // matches a whole string, hence the trailing ".*" in the pattern.
    const qsizetype first = entries.indexOf(QRegularExpression(QStringLiteral("Left Frozen.*")));
    // Four items are the three freeze entries and their separator. When they are not found, the
    // whole menu is returned so that a failed comparison shows what was there.
    return first < 0 ? entries : entries.mid(first, 4);
}

// The freeze entries of the real header menu, right-clicked on a column
// of the part that shows it, on the 2 + 1 division.
void TestFrozenSession::freezeThroughTheHeaderMenu_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("leftCount");
    QTest::addColumn<int>("rightStart");
    // After the bar, e stands for enabled and c for checked, with "-" where the state does not
    // hold. A column frozen on one side can only be unticked there, so the entry for the other
    // side is disabled.
    const QStringList left = {"Left Frozen|ec", "Right Frozen|--", "Unfreeze", "---"};
    const QStringList right = {"Left Frozen|--", "Right Frozen|ec", "Unfreeze", "---"};
    const QStringList centre = {"Left Frozen|e-", "Right Frozen|e-", "Unfreeze", "---"};
    QTest::newRow("left part: unticking thaws the column and those after")
        << "left" << 1 << "Left Frozen" << left << 1 << 4;
    QTest::newRow("right part: unticking thaws the right columns")
        << "right" << 5 << "Right Frozen" << right << 2 << -1;
    QTest::newRow("centre: left freezes up to the column")
        << "centre" << 3 << "Left Frozen" << centre << 4 << 4;
    QTest::newRow("centre: right freezes from the column")
        << "centre" << 3 << "Right Frozen" << centre << 2 << 2;
    // Right of the left part's edge: freezing it right would leave no
    // centre.
    const QStringList edge = {"Left Frozen|e-", "Right Frozen|--", "Unfreeze", "---"};
    QTest::newRow("first centre column: unfreeze")
        << "centre" << 2 << "Unfreeze" << edge << 0 << -1;
    // An empty pick closes the menu, so the 2 + 1 division must stay: leftCount 2 and rightStart
    // 4.
    QTest::newRow("closed without a choice") << "centre" << 2 << "" << edge << 2 << 4;
}

void TestFrozenSession::freezeThroughTheHeaderMenu()
{
    QFETCH(QString, part);
    QFETCH(int, column);
    QFETCH(QString, pick);
    QFETCH(QStringList, entries);
    QFETCH(int, leftCount);
    QFETCH(int, rightStart);
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-header-menu")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->centrePart());
    // With parts in place the click has to go to the header of the part that shows the column,
    // since the other parts keep the same section hidden.
    QTableView *clicked = part == QLatin1String("left")    ? frozen->leftPart()
                          : part == QLatin1String("right") ? frozen->rightPart()
                                                           : frozen->centrePart();
    QVERIFY(clicked);
    QVERIFY(clicked->horizontalHeader()->isVisible());
    // Picks and compares in one step: the entries are those shown before the choice, while the
    // checks after it read the division that the choice led to.
    QCOMPARE(pickFromHeaderMenu(clicked, column, pick), entries);
    QCOMPARE(frozen->leftCount() > 0 ? frozen->leftCount() : 0, leftCount);
    QCOMPARE(frozen->rightStart(), rightStart);
    // The changed flag follows a choice only; opening the menu and closing it again must not mark
    // the division as changed by the user.
    QCOMPARE(m_strategy->freezeChanged(), !pick.isEmpty());
    QVERIFY(StandInSession::stop(peer));
}

// Runs three sessions one after the other: the first changes the division and closes, the second
// must come up with the stored counts, and the third must ignore them because they are marked as
// another view kind's.
void TestFrozenSession::countsAreStoredWhenTheTableGoes()
{
    {
        RuntimePeer peer(m_session.options(QStringLiteral("frozen-store")));
        WFrozenTableView *frozen = start(peer, {{"tableType", "frozenTable"},
                                                {"leftFrozenColumns", "2"},
                                                {"rightFrozenColumns", "1"}});
        QVERIFY(frozen);
        QMenu menu;
        m_strategy->addFreezeActions(0, &menu);
        // Index 2 is the Unfreeze entry, in the order that freezeMenuEntries checks.
        QAction *unfreeze = menu.actions().at(2);
        m_strategy->onFreezeAction(0, unfreeze);
        QVERIFY(!frozen->centrePart());
        QVERIFY(StandInSession::stop(peer));
        // Closing the session is what makes the table go and store its counts, so the store is
        // read only after this. Listening again at once serves the next peer and the close in
        // cleanup().
        QVERIFY(m_session.close());
        QVERIFY(m_session.listen());
    }
    SettingsManager &store = SettingsManager::instance();
    // The expected 0 is a stored choice of no frozen columns. It differs from the -1 that init()
    // wrote and that is also the fallback here, so a count that was never stored cannot pass.
    QCOMPARE(store.value(group() + QLatin1String("leftFrozenColumns"), -1).toInt(), 0);
    QCOMPARE(store.value(group() + QLatin1String("rightFrozenColumns"), -1).toInt(), 0);
    // The stored counts win over the style the next time.
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-stored")));
    WFrozenTableView *frozen = start(
        peer,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    // The style asks for 2 and 1 again, so having no centre part shows that the stored zeros were
    // used.
    QVERIFY(!frozen->centrePart());
    QVERIFY(StandInSession::stop(peer));
    QVERIFY(m_session.close());
    QVERIFY(m_session.listen());
    // Counts stored by another view kind are not used: the style's hold.
    store.setValue(group() + QLatin1String("tableStyle"), 1);
    RuntimePeer other(m_session.options(QStringLiteral("frozen-other-kind")));
    frozen = start(
        other,
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "2"}, {"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    // The store still holds the zeros from before, so a left part with two columns can only come
    // from the style.
    QTRY_VERIFY(frozen->leftPart());
    QCOMPARE(shownColumns(frozen->leftPart()), QStringLiteral("0 1"));
    QVERIFY(StandInSession::stop(other));
}

// The counts go into the table's own settings group, where a tab name
// holding "/" is escaped and cannot reach into another group.
void TestFrozenSession::countsAreStoredInTheTablesGroup()
{
    // Declared outside the block because the table that supplies it is gone by the time the store
    // is read.
    QString key;
    {
        RuntimePeer peer(m_session.options(QStringLiteral("frozen-group")));
        // The style gives no counts, so the table starts without parts. That is why the menu below
        // is opened on the table's own header and not on a part's.
        WFrozenTableView *frozen = start(peer, {{"tableType", "frozenTable"}}, "a/b");
        QVERIFY(frozen);
        key = static_cast<NTable *>(m_strategy->node().get())->settingsKey();
        QCOMPARE(key, QStringLiteral("Forms/Table Columns/f.a%2Fb/"));
        // value(1) is the second entry, Right Frozen, shown as enabled and unticked before it is
        // picked. On a shorter list it gives an empty string, so the comparison fails without
        // reading past the end.
        QCOMPARE(pickFromHeaderMenu(frozen, 4, QStringLiteral("Right Frozen")).value(1),
                 QStringLiteral("Right Frozen|e-"));
        // Freezing right from column 4 takes 4 and 5, so the last position before the right part
        // is 6 - 2 - 1 = 3.
        QCOMPARE(frozen->rightStart(), 3);
        QVERIFY(StandInSession::stop(peer));
        QVERIFY(m_session.close());
        QVERIFY(m_session.listen());
    }
    SettingsManager &store = SettingsManager::instance();
    // What is stored is the count, 2, and not the start position 3 that rightStart() reports.
    QCOMPARE(store.value(key + QLatin1String("rightFrozenColumns"), -1).toInt(), 2);
    // The same key with the slash left as it is names a deeper group; nothing may have been
    // written there.
    QCOMPARE(
        store.value(QStringLiteral("Forms/Table Columns/f.a/b/rightFrozenColumns"), -1).toInt(),
        -1);
    // Read back from there on the next run.
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-group-again")));
    WFrozenTableView *frozen = start(peer, {{"tableType", "frozenTable"}}, "a/b");
    QVERIFY(frozen);
    QTRY_VERIFY(frozen->rightPart());
    QCOMPARE(shownColumns(frozen->rightPart()), QStringLiteral("4 5"));
    QVERIFY(StandInSession::stop(peer));
}

// The test switch is read once per process: its cases run again in a
// child that has it from the start; true there, false in the parent once
// the child passed.
bool TestFrozenSession::runsWithTheTestSwitch(const char *function)
{
    // In the child the variable is set, so the function returns here and the caller goes on to its
    // checks. This also stops the child from starting another one.
    if (!qEnvironmentVariableIsEmpty("MOX_FROZEN_TABLE_TEST"))
        return true;
    TestProcess child;
    // The child gets the complete environment of this process plus the switch, so it runs under
    // the same settings as the parent.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MOX_FROZEN_TABLE_TEST"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments;
    // A test of a batched program names itself first.
    if (QFileInfo(QCoreApplication::applicationFilePath()).fileName() !=
        QLatin1String("tst_frozensession"))
        arguments << QStringLiteral("tst_frozensession");
    // Naming the function limits the child to that one test. It must be the exact name of a slot,
    // or Qt Test reports an unknown function and the child fails.
    arguments << QString::fromLatin1(function);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    const bool finished = child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    // The child's output is printed before the checks below, so that a failure shows what went
    // wrong in it and not just an exit code.
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qWarning("%s", output.constData());
    // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which does not
    // compile in one that returns bool. The lambda gives them a void function to leave; a failure
    // is recorded all the same.
    [&] {
        QVERIFY(finished);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }();
    return false;
}

void TestFrozenSession::testSwitchFreezesEveryPlainTable()
{
    if (!runsWithTheTestSwitch("testSwitchFreezesEveryPlainTable"))
        return;
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-switch")));
    // The style names no table type, so the frozen view comes from the switch alone. It sets only
    // the right count, which must still hold, while the single left column comes with the switch.
    WFrozenTableView *frozen = start(peer, {{"rightFrozenColumns", "1"}});
    QVERIFY(frozen);
    QTRY_COMPARE(shownColumns(frozen->leftPart()), QStringLiteral("0"));
    QCOMPARE(shownColumns(frozen->rightPart()), QStringLiteral("5"));
    QVERIFY(StandInSession::stop(peer));
}

// A picture flow over a first column that is no image stays a plain table,
// the test switch notwithstanding.
void TestFrozenSession::testSwitchLeavesAPictureFlowPlain()
{
    if (!runsWithTheTestSwitch("testSwitchLeavesAPictureFlowPlain"))
        return;
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-flow")));
    // Started without start(), which would answer null for the plain table that this test expects.
    View *view = StandInSession::start(peer, frozenTree({{"tableType", "pictureFlow"}}), 20);
    NTable *table = tableOf(view);
    QVERIFY(table && table->strategy());
    QVERIFY(dynamic_cast<TablePrivateTableView *>(table->strategy()));
    // The cast above would also succeed for a class derived from the plain one, so the frozen view
    // has to be ruled out separately.
    QVERIFY(!dynamic_cast<TablePrivateFrozenTableView *>(table->strategy()));
    QVERIFY(StandInSession::stop(peer));
}

// Forty rows, five on the page, one column frozen on each side.
WFrozenTableView *TestFrozenSession::startScrolling(RuntimePeer &peer)
{
    // The opening brace in the patterns keeps {pageSize "10"} and {bufferSize "10"} out of the
    // replacement; only the grid height and the row count change.
    QByteArray tree = frozenTree(
        {{"tableType", "frozenTable"}, {"leftFrozenColumns", "1"}, {"rightFrozenColumns", "1"}});
    tree.replace("{gridHeight \"10\"}", "{gridHeight \"5\"}");
    tree.replace("{size \"10\"}", "{size \"40\"}");
    View *view = StandInSession::start(peer, tree, 20);
    NTable *table = tableOf(view);
    if (!table || !table->widget() ||
        !waitUntil([table] { return table->widget()->isVisible(); }, 5000))
        return nullptr;
    m_strategy = dynamic_cast<TablePrivateFrozenTableView *>(table->strategy());
    WFrozenTableView *frozen = m_strategy ? m_strategy->frozenView() : nullptr;
    // The parts may come after the table is visible, so the centre is waited for too. Callers can
    // then use all three parts at once.
    if (!frozen ||
        !waitUntil([frozen] { return frozen->centrePart() && frozen->centrePart()->isVisible(); },
                   5000))
        return nullptr;
    // Grabbing from the screen needs a window that has really been exposed; a visible widget alone
    // is not enough.
    return QTest::qWaitForWindowExposed(frozen->window()) ? frozen : nullptr;
}

// The runtime's offset puts its row at the top of every part and moves the
// bar beside them; the screen shows what a fresh paint shows.
void TestFrozenSession::offsetPutsTheRowAtTheTopOfEveryView()
{
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-offset")));
    WFrozenTableView *frozen = startScrolling(peer);
    QVERIFY(frozen);
    QAbstractItemModel *model = frozen->model();
    // The tree was message 1, so the first update goes out as "om 2" and the number rises with
    // each one.
    int order = 1;
    // The offsets go down, up, down and back to the start, each by more than the five rows of a
    // page, so no row on screen before a jump is still there after it.
    for (const int offset : {12, 3, 20, 0}) {
        peer.send("om " + QByteArray::number(++order) + " {{un 20 {{offset \"" +
                  QByteArray::number(offset) + "\"}}}}\n");
        // Only the centre part is waited for. The other parts, the table's own positions and the
        // bar are compared straight away, so they have to move together with it.
        QTRY_COMPARE(frozen->centrePart()->rowAt(0), offset);
        for (QTableView *part : {static_cast<QTableView *>(frozen->leftPart()),
                                 static_cast<QTableView *>(frozen->centrePart()),
                                 static_cast<QTableView *>(frozen->rightPart())}) {
            // rowAt(0) alone would accept a row that is partly scrolled out at the top; the
            // position 0 makes sure that it starts exactly there.
            QCOMPARE(part->rowAt(0), offset);
            QCOMPARE(part->rowViewportPosition(offset), 0);
        }
        for (int column = 0; column < Columns; ++column)
            QCOMPARE(frozen->baseVisualRect(model->index(offset, column)).top(), 0);
        QCOMPARE(frozen->rowViewportPosition(offset), 0);
        // The bar counts in rows and not in pixels, so its value equals the offset itself.
        QCOMPARE(frozen->QTableView::verticalScrollBar()->value(), offset);
        // Waits because the screen may lag behind the state. It catches pixels left over from
        // scrolling that a fresh paint would not show.
        QTRY_COMPARE(shownImage(frozen), paintedImage(frozen));
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestFrozenSession::rowHeightsAreTheSameInEveryView_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("refreeze");
    QTest::addColumn<int>("expected");
    // 0: the height the table had.
    QTest::newRow("lower than the rows: kept") << 7 << false << 0;
    QTest::newRow("below the least a row has: kept") << 1 << false << 0;
    QTest::newRow("raised") << 40 << false << 40;
    QTest::newRow("raised after the parts were made again") << 40 << true << 40;
}

// A row height asked for reaches every view: the rows of the parts stand
// level with the table's, on screen too.
void TestFrozenSession::rowHeightsAreTheSameInEveryView()
{
    QFETCH(int, height);
    QFETCH(bool, refreeze);
    QFETCH(int, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("frozen-rowheight")));
    WFrozenTableView *frozen = startScrolling(peer);
    QVERIFY(frozen);
    const int before = m_strategy->rowHeight();
    // The data rows rely on the natural height lying between 7 and 40: 7 must be too low to matter
    // and 40 must be a real increase. A font or style that breaks this fails here and not in a
    // puzzling comparison later.
    QVERIFY(before > 7 && before < 40);
    if (!expected)
        expected = before;
    // Another division makes the parts anew, so the height asked for afterwards has to reach the
    // new parts as well.
    if (refreeze) {
        frozen->setFrozenColumns(2, 1);
        QTRY_VERIFY(frozen->centrePart() && frozen->centrePart()->isVisible());
    }
    // The height is a lower bound: 40 raises the rows, while 7 and 1 leave them as they were.
    m_strategy->setMinimumRowHeight(height);
    QCOMPARE(m_strategy->rowHeight(), expected);
    for (QTableView *view :
         {static_cast<QTableView *>(frozen), static_cast<QTableView *>(frozen->leftPart()),
          static_cast<QTableView *>(frozen->centrePart()),
          static_cast<QTableView *>(frozen->rightPart())}) {
        // Row 3 is compared by height and by position. With offset 0 and equal rows it begins at 3
        // times the height, 120 for 40, so one row above it with another height in any view would
        // show up.
        QTRY_COMPARE(view->rowHeight(3), expected);
        QCOMPARE(view->rowViewportPosition(3), 3 * expected);
    }
    QTRY_COMPARE(shownImage(frozen), paintedImage(frozen));
    QVERIFY(StandInSession::stop(peer));
}

// The tests make widgets, hence QApplication. The moc file is included after this because the
// Q_OBJECT class is declared in this source file and not in a header.
MOX_ISOLATED_TEST_MAIN(TestFrozenSession, QApplication)
#include "tst_frozensession.moc"

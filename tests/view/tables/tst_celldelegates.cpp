// The per-decoration cell delegates of a table against the runtime
// stand-in: which delegate a column gets, the check-box pictures cached
// per state and row parity, the progress-bar text as the column's
// "percentageVisible" asks, the live widgets over the hovered Label and
// TextEdit cells (made, hidden and taken away), and the pressed look of an
// image cell.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivatetableview.h"
#include "view/widget/wcheckboxdelegate.h"
#include "view/widget/wcomboboxdelegate.h"
#include "view/widget/wimagedelegate.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wlabel.h"
#include "view/widget/wlabeldelegate.h"
#include "view/widget/wstyledcelldelegates.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditdelegate.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

// Counts the times a widget is hidden.
class HideCounter : public QObject
{
public:
    // Starts at 0 and only grows, so a check for more than 0 also catches a widget that was hidden
    // and shown again in between.
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        // Returning false lets the event go on to the watched widget, so counting does not change
        // how it behaves.
        return false;
    }
};

// A table (a display array unless told) whose second column shows
// decoration; column carries that column's own attributes. Its page holds
// every cell, so that each of them is on screen.
QByteArray tableTree(const QByteArray &decoration, const QByteArray &styles,
                     const QList<QByteArray> &cells,
                     const QByteArray &dialogType = QByteArrayLiteral("DisplayArray"),
                     const QByteArray &column = QByteArray())
{
    // The value nodes of column x go into first, those of column y into second. Both are filled in
    // one loop, so the two columns have the same number of rows.
    QByteArray first;
    QByteArray second;
    // Row i gets node 100 + i in column x and 200 + i in column y, so row 1 of the second column
    // is node 201. The tests address cells by these numbers. With more than 100 cells the first
    // range would run into the second. The cell text goes between the quotes as it is, so it must
    // already be fit for the message.
    for (int i = 0; i < cells.size(); ++i) {
        first += "{Value " + QByteArray::number(100 + i) + " {{value \"x" + QByteArray::number(i) +
                 "\"}} {}}";
        second +=
            "{Value " + QByteArray::number(200 + i) + " {{value \"" + cells.at(i) + "\"}} {}}";
    }
    // One number serves as size, pageSize and bufferSize: four cells give a table of four rows on
    // a page of four, with offset 0, so no row has to be scrolled to.
    const QByteArray size = QByteArray::number(cells.size());
    // Node 10 is the table that strategyOf looks up, and row 0 is its current row. The column
    // attributes follow colName inside the same braces, so they must come as complete {name
    // "value"} pairs or be empty. Decorations passed in use 31, Items 40 and 41, and styles 91 and
    // 92, which keeps them clear of the numbers used here.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"10\"}} "
           "{{StyleList 90 {} {" +
           styles +
           "}}{Window 1 {{name \"w\"}} {{Form 4 {} {{Grid 5 {} {"
           "{Table 10 {{active \"1\"}{tabName \"t\"}{size \"" +
           size + "\"}{pageSize \"" + size + "\"}{bufferSize \"" + size +
           "\"}{offset \"0\"}{currentRow \"0\"}{currentColumn \"0\"}"
           "{dialogType \"" +
           dialogType +
           "\"}} {"
           "{TableColumn 20 {{colName \"x\"}} {{Edit 21 {} {}} {ValueList 22 {} {" +
           first + "}}}}{TableColumn 30 {{colName \"y\"}" + column + "} {{" + decoration +
           "} {ValueList 32 {} {" + second + "}}}}}}}}}}}}}}}\n";
}

// Makes the text format of Label cells html. It goes in as a child of the StyleList and uses nodes
// 91 and 92, the same as the progress bar style further down, so one tree can hold only one of the
// two.
const QByteArray htmlLabels = "{Style 91 {{name \"Label\"}} {{StyleAttribute 92 {{name "
                              "\"textFormat\"}{value \"html\"}} {}}}}";

// Gives null when the view is null, when node 10 is missing or is no NTable, or when the table's
// strategy is of another kind. The pointer belongs to the table and must not be used after the
// view is gone.
TablePrivateTableView *strategyOf(View *view)
{
    auto *table = view ? dynamic_cast<NTable *>(view->nodeById(10).get()) : nullptr;
    return table ? dynamic_cast<TablePrivateTableView *>(table->strategy()) : nullptr;
}

} // namespace

// Each test builds a tree with tableTree, brings it up with start, takes the column's delegate
// from the strategy and then hovers, presses or paints. At its end it stops the peer, before
// cleanup closes the session.
class TestCellDelegates : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, while init and cleanup run around each test function and
    // each of its data rows.
    void initTestCase() { CFEAui::install(); }
    void init()
    {
        // The pointer starts away from every window, not where the last
        // test left it.
        QCursor::setPos(-10000, -10000);
        // When listening fails here, Qt Test skips the test function, so no test runs without its
        // session.
        QVERIFY(m_session.listen());
    }
    void cleanup()
    {
        // The index is static and so outlives the table of one test. It is cleared before the
        // check below, because a failing QVERIFY returns at once and would leave it set for the
        // next test.
        WItemDelegate::openEditorIndex = QPersistentModelIndex();
        QVERIFY(m_session.close());
    }
    void decorationGivesTheDelegate_data();
    void decorationGivesTheDelegate();
    void checkBoxPicturesPerStateAndParity();
    void progressText_data();
    void progressText();
    void htmlLabelFollowsThePointer();
    void pressOnTheLiveLabelIsReplayedOnce_data();
    void pressOnTheLiveLabelIsReplayedOnce();
    void plainLabelHasNoLiveLabel();
    void labelColumnShowsTheTextOfEachValuesItem();
    void textEditorKeepsEachCellsScroll();
    void leavingTheViewportHidesTheLiveWidget_data();
    void leavingTheViewportHidesTheLiveWidget();
    void whenTheTextEditorIsMade_data();
    void whenTheTextEditorIsMade();
    void pressOnTheLiveTextEditorHoldsItsCell();
    void dataChangeOfItsCellTakesTheEditorAway_data();
    void dataChangeOfItsCellTakesTheEditorAway();
    void imagePressedLook_data();
    void imagePressedLook();

private:
    // Returns null when the table did not come up in time, so each caller checks the result before
    // using it.
    View *start(RuntimePeer &peer, const QByteArray &tree);
    // Moves the real pointer over a cell of the viewport.
    static void hover(QWidget *viewport, const QRect &cell);

    // Opened by init and closed by cleanup, so no test sees the connection of the one before.
    StandInSession m_session;
};

// Brings the table up in two steps: it waits for the view's message about the page size and
// answers it, then waits until the second column has its first item and the table is on screen.
// Only then do cell rectangles, hovering and grabbing give results a test can rely on. Each wait
// gives up after five seconds.
View *TestCellDelegates::start(RuntimePeer &peer, const QByteArray &tree)
{
    View *view = StandInSession::start(peer, tree, 10);
    // The list is tested for being empty first, since last() must not be called on an empty list.
    if (!waitUntil(
            [&peer] {
                return !peer.received().isEmpty() &&
                       peer.received().last().data.contains("pageSize");
            },
            5000))
        return nullptr;
    // An empty answer: it changes no node. The orders the tests send later are numbered from 2.
    peer.send("om 1 {}\n");
    TablePrivateTableView *strategy = strategyOf(view);
    // The strategy is looked up only after the first wait. The tableView() check comes before
    // isVisible(), because the lambda is called repeatedly and may run before the view exists.
    if (!strategy || !waitUntil(
                         [strategy] {
                             return strategy->model()->item(0, 1) && strategy->tableView() &&
                                    strategy->tableView()->isVisible();
                         },
                         5000))
        return nullptr;
    return view;
}

void TestCellDelegates::decorationGivesTheDelegate_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QString>("delegate"); // class name; empty: the view's default
    QTest::newRow("CheckBox") << QByteArray("CheckBox 31 {} {}") << "WCheckBoxDelegate";
    QTest::newRow("ComboBox") << QByteArray("ComboBox 31 {} {}") << "WComboBoxDelegate";
    QTest::newRow("ProgressBar") << QByteArray("ProgressBar 31 {} {}") << "WProgressBarDelegate";
    QTest::newRow("Slider") << QByteArray("Slider 31 {} {}") << "WSliderDelegate";
    QTest::newRow("DateEdit") << QByteArray("DateEdit 31 {} {}") << "WDateEditDelegate";
    QTest::newRow("SpinEdit") << QByteArray("SpinEdit 31 {} {}") << "WSpinEditDelegate";
    QTest::newRow("ButtonEdit") << QByteArray("ButtonEdit 31 {} {}") << "WButtonEditDelegate";
    QTest::newRow("Label") << QByteArray("Label 31 {} {}") << "WLabelDelegate";
    QTest::newRow("TextEdit") << QByteArray("TextEdit 31 {} {}") << "WTextEditDelegate";
    // An empty class name leads the test into its other branch, where the column must have no
    // delegate of its own and the view's default must be a WLineEditDelegate.
    QTest::newRow("Edit: the default") << QByteArray("Edit 31 {} {}") << QString();
    QTest::newRow("RipCHECK: the default") << QByteArray("RipCHECK 31 {} {}") << QString();
    QTest::newRow("RipCOMBO: the default") << QByteArray("RipCOMBO 31 {} {}") << QString();
}

void TestCellDelegates::decorationGivesTheDelegate()
{
    QFETCH(QByteArray, decoration);
    QFETCH(QString, delegate);
    RuntimePeer peer(m_session.options(QStringLiteral("cells-kind")));
    QPointer<View> view = start(peer, tableTree(decoration, QByteArray(), {"1", "0"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    // Column 1 is y, the one that carries the decoration under test; column 0 is a plain Edit in
    // each tree.
    QAbstractItemDelegate *own = strategy->itemDelegateForColumn(1);
    if (delegate.isEmpty()) {
        QVERIFY(!own);
        // A Qt item view falls back to its general delegate for a column without one, so this is
        // what paints the cells here.
        QVERIFY(qobject_cast<WLineEditDelegate *>(strategy->tableView()->itemDelegate()));
    } else {
        QVERIFY(own);
        // The class name is compared instead of casting, because a cast would also accept a
        // subclass of the expected delegate.
        QCOMPARE(QString::fromLatin1(own->metaObject()->className()), delegate);
        // As a child of the table's widget, the delegate is deleted together with it.
        QCOMPARE(own->parent(), strategy->widget());
    }
    // Painting every cell through it is safe.
    QVERIFY(!strategy->tableView()->viewport()->grab().isNull());
    QVERIFY(StandInSession::stop(peer));
}

void TestCellDelegates::checkBoxPicturesPerStateAndParity()
{
    RuntimePeer peer(m_session.options(QStringLiteral("cells-check")));
    // Row 0 is the selected current row; rows 1 and 3 share state and
    // parity, row 2 has the other parity.
    QPointer<View> view = start(peer, tableTree("CheckBox 31 {{valueChecked \"1\"}"
                                                "{valueUnchecked \"0\"}} {}",
                                                QByteArray(), {"1", "1", "1", "1"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    auto *delegate = qobject_cast<WCheckBoxDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    // Waits for the last row, since a cell painted before its state arrived could add a picture of
    // another state and spoil the counts below.
    QTRY_COMPARE(
        strategy->model()->data(strategy->model()->index(3, 1), Qt::CheckStateRole).toInt(),
        int(Qt::Checked));
    // Grabbing paints the cells, and painting fills the cache.
    strategy->tableView()->viewport()->grab();
    // Four checked cells need three pictures: one for the selected row 0, one shared by the odd
    // rows 1 and 3, and one for the even row 2.
    QCOMPARE(delegate->cacheSize(), 3);
    // A repaint grabs nothing new; a new state does.
    strategy->tableView()->viewport()->grab();
    QCOMPARE(delegate->cacheSize(), 3);
    // Node 201 is row 1 of the check-box column, and "0" is the column's valueUnchecked.
    peer.send("om 2 {{un 201 {{value \"0\"}}}}\n");
    QTRY_COMPARE(
        strategy->model()->data(strategy->model()->index(1, 1), Qt::CheckStateRole).toInt(),
        int(Qt::Unchecked));
    strategy->tableView()->viewport()->grab();
    // Row 1 is now unchecked on an odd row, a new combination, while row 3 still uses the checked
    // picture of the odd rows: 3 + 1 = 4.
    QCOMPARE(delegate->cacheSize(), 4);
    QVERIFY(StandInSession::stop(peer));
}

void TestCellDelegates::progressText_data()
{
    QTest::addColumn<QByteArray>("visible"); // percentageVisible; empty: no style
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    // Differs from the "no" row below in that the tree holds no Style node at all; the text stays
    // hidden either way.
    QTest::newRow("no style: no text") << QByteArray() << 42 << false << QString();
    QTest::newRow("no") << QByteArray("no") << 42 << false << QString();
    QTest::newRow("yes") << QByteArray("yes") << 42 << true << QStringLiteral("42%");
    QTest::newRow("system") << QByteArray("system") << 42 << true << QStringLiteral("42%");
    // Outside the column's range the nearer end shows, not a stale text.
    QTest::newRow("above the range") << QByteArray("yes") << 150 << true << QStringLiteral("100%");
    // The column runs from 0 to 100, so -5 is drawn in to 0 and 150 in the row above to 100.
    QTest::newRow("below the range") << QByteArray("yes") << -5 << true << QStringLiteral("0%");
}

void TestCellDelegates::progressText()
{
    QFETCH(QByteArray, visible);
    QFETCH(int, value);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    RuntimePeer peer(m_session.options(QStringLiteral("cells-progress")));
    // Without a visible value the style list stays empty, which tests the delegate's own default
    // and not an attribute with an empty value.
    const QByteArray styles = visible.isEmpty()
                                  ? QByteArray()
                                  : "{Style 91 {{name \"ProgressBar\"}} {{StyleAttribute 92 {{name "
                                    "\"percentageVisible\"}{value \"" +
                                        visible + "\"}} {}}}}";
    // The cell values 10 and 90 only fill the table. The value under test goes straight to
    // progressText, which is how it can lie outside the range.
    QPointer<View> view =
        start(peer, tableTree("ProgressBar 31 {{valueMin \"0\"}{valueMax \"100\"}} {}", styles,
                              {"10", "90"}));
    QVERIFY(view);
    auto *delegate =
        qobject_cast<WProgressBarDelegate *>(strategyOf(view)->itemDelegateForColumn(1));
    QVERIFY(delegate);
    // A different value first: the shared bar must not keep its text.
    delegate->progressText(73);
    // The result is a pair: whether the text is shown, then the text. For 42 with "yes" that is
    // true and "42%", with nothing left of the 73 asked for just before.
    const auto [isShown, isText] = delegate->progressText(value);
    QCOMPARE(isShown, shown);
    QCOMPARE(isText, text);
    QVERIFY(StandInSession::stop(peer));
}

// The cell is in viewport coordinates, as visualRect returns it. The cursor is set in global
// coordinates and the move event sent in local ones, so code that asks QCursor::pos() and code
// that reads the event agree on the same cell.
void TestCellDelegates::hover(QWidget *viewport, const QRect &cell)
{
    QCursor::setPos(viewport->mapToGlobal(cell.center()));
    QTest::mouseMove(viewport, cell.center());
}

void TestCellDelegates::htmlLabelFollowsThePointer()
{
    RuntimePeer peer(m_session.options(QStringLiteral("cells-label")));
    QPointer<View> view = start(
        peer, tableTree("Label 31 {} {}", htmlLabels, {"<b>first</b>", "<i>second</i>", "third"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *delegate = qobject_cast<WLabelDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    QWidget *viewport = table->viewport();
    const QStringList texts = {QStringLiteral("<b>first</b>"), QStringLiteral("<i>second</i>")};
    // Row 1 comes first, so a label tied to the first row of the table fails at once; going back
    // to row 0 then shows that it follows the pointer both ways.
    for (int row : {1, 0}) {
        const QModelIndex index = strategy->model()->index(row, 1);
        const QRect cell = table->visualRect(index);
        hover(viewport, cell);
        // Being visible is not enough on the second round, as the label may still lie over row 1
        // with its old text. Waiting for the text of the hovered row makes the checks below look
        // at the right cell.
        QTRY_VERIFY(delegate->mouseOverWidget() && delegate->mouseOverWidget()->isVisible() &&
                    delegate->mouseOverWidget()->text() == texts.at(row));
        WLabel *label = delegate->mouseOverWidget();
        QCOMPARE(label->parentWidget(), viewport);
        QCOMPARE(label->objectName(), QStringLiteral("TABLE_MOUSEOVER_LABEL"));
        // Both rectangles are in viewport coordinates, because the label is a child of the
        // viewport.
        QCOMPARE(label->geometry(), cell);
        // Links open through the label's scheme check, never straight away.
        QVERIFY(!label->openExternalLinks());
        // With external opening off, QLabel emits linkActivated for a clicked link, and it needs
        // this flag to notice the click at all.
        QVERIFY(label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
        // The live label acts for the hovered cell, not the first one painted.
        QVERIFY(delegate->paintController());
        // Value node 200 + row is the hovered cell in column y: 201 on the first round, 200 on the
        // second.
        QCOMPARE(delegate->paintController()->formElement(), view->nodeById(200 + row).get());
    }
    QVERIFY(StandInSession::stop(peer));
}

// The table takes a press on the live label and its release; a display
// array's label gets the release back once, when it hides. A cell's dialog
// type is its column's, which the runtime sends with the table's.
void TestCellDelegates::pressOnTheLiveLabelIsReplayedOnce_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<int>("releases");
    // The second value is the number of releases the label must receive, though the test itself
    // sends none.
    QTest::newRow("display array") << QByteArray("DisplayArray") << 1;
    QTest::newRow("input array") << QByteArray("InputArray") << 0;
}

void TestCellDelegates::pressOnTheLiveLabelIsReplayedOnce()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(int, releases);
    RuntimePeer peer(m_session.options(QStringLiteral("cells-label-press")));
    QPointer<View> view = start(peer, tableTree("Label 31 {} {}", htmlLabels,
                                                {"<a href=https://example.org/>a</a>", "b"},
                                                dialogType, "{dialogType \"" + dialogType + "\"}"));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *delegate = qobject_cast<WLabelDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    hover(table->viewport(), table->visualRect(strategy->model()->index(0, 1)));
    QTRY_VERIFY(delegate->mouseOverWidget() && delegate->mouseOverWidget()->isVisible());
    QPointer<WLabel> label = delegate->mouseOverWidget();

    // One class serves for both counts, with the event type chosen per object. It is local to the
    // function and so cannot have Q_OBJECT, which overriding eventFilter does not need.
    struct Counter : QObject
    {
        explicit Counter(QEvent::Type type)
            : type(type)
        {}
        QEvent::Type type;
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == type)
                ++count;
            // The event is passed on, so the label and the viewport still react to what is
            // counted.
            return false;
        }
    } counter(QEvent::MouseButtonRelease), viewportPresses(QEvent::MouseButtonPress);
    // Installed before the press, so that a release coming too early would be counted as well.
    label->installEventFilter(&counter);
    table->viewport()->installEventFilter(&viewportPresses);
    // The same point is given in label and in global coordinates, since a handler may read either.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the viewport's count can be read right after it. No
    // release follows from here: whatever the counter sees later was replayed.
    QCoreApplication::sendEvent(label, &press);
    // Drawn over a table cell, the label leaves the press to the table too.
    QCOMPARE(viewportPresses.count, 1);
    table->viewport()->removeEventFilter(&viewportPresses);
    // Hiding is what triggers the replay. The events posted to the label are then delivered at
    // once, so the count is settled without waiting on the event loop.
    label->checkHide();
    QCoreApplication::sendPostedEvents(label);
    // One release for the display array, none for the input array.
    QCOMPARE(counter.count, releases);
    QVERIFY(!label->isVisible());
    // Forgotten once delivered.
    label->checkHide();
    // A second hide with the same flush must leave the count as it was: a display array stays at 1
    // and does not go to 2.
    QCoreApplication::sendPostedEvents(label);
    QCOMPARE(counter.count, releases);
    label->removeEventFilter(&counter);
    QVERIFY(StandInSession::stop(peer));
}

void TestCellDelegates::textEditorKeepsEachCellsScroll()
{
    RuntimePeer peer(m_session.options(QStringLiteral("cells-text")));
    // Wrapped in the narrow cell, the long word needs many lines.
    const QByteArray wide(400, 'w');
    // Rows 0 and 1 hold the same long word, so both can scroll and a position carried over from
    // one to the other would show. The scrollBars value "both" is what makes both policies checked
    // below ScrollBarAlwaysOn.
    QPointer<View> view = start(peer, tableTree("TextEdit 31 {{scrollBars \"both\"}} {}",
                                                QByteArray(), {wide, wide, "short"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *delegate = qobject_cast<WTextEditDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    QWidget *viewport = table->viewport();
    const QModelIndex first = strategy->model()->index(0, 1);
    const QModelIndex second = strategy->model()->index(1, 1);
    // One editor serves the whole column, so its being visible does not say which cell it covers;
    // shownRow does. The pointer is tested first, as the editor does not exist before the first
    // hover.
    auto shownOver = [delegate](int row) {
        WTextEditWithSearch *over = delegate->mouseOverWidget();
        return over && over->isVisible() && delegate->shownRow() == row;
    };

    hover(viewport, table->visualRect(first));
    QTRY_VERIFY(shownOver(0));
    // Kept for the rest of the test: the later checks expect this same editor to move from cell to
    // cell.
    WTextEditWithSearch *over = delegate->mouseOverWidget();
    QCOMPARE(over->objectName(), QStringLiteral("TABLE_MOUSEOVER_TEXTEDIT"));
    QCOMPARE(over->parentWidget(), viewport);
    QVERIFY(over->editor()->isReadOnly());
    QCOMPARE(over->editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(over->editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(delegate->paintController()->formElement(), view->nodeById(200).get());
    // The cell's controller is bound to the table: a right click gets the
    // table's copy menu.
    QCOMPARE(delegate->paintController()->tableStrategy(), static_cast<TablePrivate *>(strategy));
    QScrollBar *bar = over->editor()->verticalScrollBar();
    // The range is known only once the text is laid out. A scroll bar cuts a value down to its
    // maximum, so with a maximum of 20 the 30 set next would become 20 and the later comparisons
    // would fail.
    QTRY_VERIFY(bar->maximum() > 30);
    bar->setValue(30);

    // Leaving the cell keeps its position; the next cell starts at 0.
    hover(viewport, table->visualRect(second));
    QTRY_VERIFY(shownOver(1));
    // The vertical position comes first and the horizontal second: only the vertical bar was
    // moved, to 30.
    QCOMPARE(delegate->scrollPosition(first), qMakePair(30, 0));
    QCOMPARE(delegate->paintController()->formElement(), view->nodeById(201).get());
    // The text of row 1 is as long as that of row 0, so the bar could have stayed at 30; reading 0
    // shows that the cell starts with its own position.
    QTRY_COMPARE(over->editor()->verticalScrollBar()->value(), 0);

    // Back on the first cell, the editor shows it where it was left.
    hover(viewport, table->visualRect(first));
    QTRY_VERIFY(shownOver(0));
    QTRY_COMPARE(over->editor()->verticalScrollBar()->value(), 30);

    // Scrolled back to the start, the cell loses its entry.
    over->editor()->verticalScrollBar()->setValue(0);
    // The entry is updated when the editor leaves the cell, so the pointer has to move on before
    // the check.
    hover(viewport, table->visualRect(second));
    QTRY_VERIFY(shownOver(1));
    QVERIFY(!delegate->hasScrollPosition(first));
    QVERIFY(StandInSession::stop(peer));
}

// The same hover as for the html label, but with no style in the tree. Tags in the text alone do
// not bring up a live label.
void TestCellDelegates::plainLabelHasNoLiveLabel()
{
    RuntimePeer peer(m_session.options(QStringLiteral("cells-plain-label")));
    QPointer<View> view = start(peer, tableTree("Label 31 {} {}", QByteArray(), {"<b>a</b>", "b"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *delegate = qobject_cast<WLabelDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    hover(table->viewport(), table->visualRect(strategy->model()->index(0, 1)));
    // Painting the hovered cell is where a live label would be made.
    table->viewport()->grab();
    QVERIFY(!delegate->mouseOverWidget());
    // Looks among the viewport's children too, so a label that was made but not handed out by the
    // delegate is also noticed.
    QVERIFY(!table->viewport()->findChild<QWidget *>(QStringLiteral("TABLE_MOUSEOVER_LABEL")));
    QVERIFY(StandInSession::stop(peer));
}

// A Label column with Item children shows in each cell the text of the Item
// whose name is the cell's value, else the value.
void TestCellDelegates::labelColumnShowsTheTextOfEachValuesItem()
{
    RuntimePeer peer(m_session.options(QStringLiteral("cells-label-items")));
    QPointer<View> view =
        start(peer, tableTree("Label 31 {} {{Item 40 {{name \"1\"}{text \"Yes\"}} {}}"
                              "{Item 41 {{name \"0\"}{text \"No\"}} {}}}",
                              QByteArray(), {"1", "0", "2"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy && strategy->model());
    // Value "1" matches Item 40 and shows "Yes", "0" matches Item 41 and shows "No". No Item is
    // named "2", so that cell shows its value.
    const QStringList shown{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("2")};
    for (int row = 0; row < shown.size(); ++row)
        QTRY_COMPARE(strategy->model()->index(row, 1).data(Qt::DisplayRole).toString(),
                     shown.at(row));
    QVERIFY(StandInSession::stop(peer));
}

void TestCellDelegates::leavingTheViewportHidesTheLiveWidget_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("live"); // the live widget's object name
    // Only the label needs a style to get a live widget; the text editor comes without one.
    QTest::newRow("html label") << QByteArray("Label 31 {} {}") << htmlLabels
                                << QStringLiteral("TABLE_MOUSEOVER_LABEL");
    QTest::newRow("text editor") << QByteArray("TextEdit 31 {} {}") << QByteArray()
                                 << QStringLiteral("TABLE_MOUSEOVER_TEXTEDIT");
}

void TestCellDelegates::leavingTheViewportHidesTheLiveWidget()
{
    QFETCH(QByteArray, decoration);
    QFETCH(QByteArray, styles);
    QFETCH(QString, live);
    RuntimePeer peer(m_session.options(QStringLiteral("cells-leave")));
    QPointer<View> view = start(peer, tableTree(decoration, styles, {"<b>a</b>", "<i>b</i>"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    QWidget *viewport = table->viewport();
    hover(viewport, table->visualRect(strategy->model()->index(1, 1)));
    QPointer<QWidget> over;
    // The search is part of the condition and runs again on each try, because the widget may not
    // exist yet when the hover returns.
    QTRY_VERIFY((over = viewport->findChild<QWidget *>(live)) && over->isVisible());

    // The pointer moves on to the column header: the viewport is left.
    QHeaderView *header = table->horizontalHeader();
    // A hidden header would give no point that really lies outside the viewport.
    QVERIFY(header->isVisible());
    // Mapped to the table's coordinates, which are also those of the viewport's geometry, so the
    // next check compares like with like.
    const QPoint outside = header->mapTo(table, header->rect().center());
    QVERIFY(!viewport->geometry().contains(outside));
    QTest::mouseMove(table, outside);
    QTRY_VERIFY(!over->isVisible());
    // Painted again with the pointer away, the cell brings nothing back.
    viewport->grab();
    // Placing a live widget can be queued by the paint, so the queue is emptied before the widget
    // is declared hidden.
    QCoreApplication::sendPostedEvents();
    // The QPointer would be null had the widget been deleted: leaving the viewport hides it and
    // keeps it.
    QVERIFY(over);
    QVERIFY(!over->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

void TestCellDelegates::whenTheTextEditorIsMade_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<QByteArray>("column"); // the text column's attributes
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<bool>("made");
    QTest::newRow("display array") << QByteArray("DisplayArray") << QByteArray() << false << true;
    // Here the user can edit the cells, so no live editor may lie over them.
    QTest::newRow("input array, editable cells")
        << QByteArray("InputArray") << QByteArray() << false << false;
    // A cell the user cannot edit still wants scrolling and selecting.
    QTest::newRow("input array, noEntry column")
        << QByteArray("InputArray") << QByteArray("{noEntry \"1\"}") << false << true;
    QTest::newRow("input array, inactive column")
        << QByteArray("InputArray") << QByteArray("{active \"0\"}") << false << true;
    // Dragging selected rows paints them as the drag picture.
    QTest::newRow("display array, drag running")
        << QByteArray("DisplayArray") << QByteArray() << true << false;
}

void TestCellDelegates::whenTheTextEditorIsMade()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(QByteArray, column);
    QFETCH(bool, dragging);
    QFETCH(bool, made);
    RuntimePeer peer(m_session.options(QStringLiteral("cells-text-made")));
    QPointer<View> view = start(
        peer, tableTree("TextEdit 31 {} {}", QByteArray(), {"one", "two"}, dialogType, column));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *delegate = qobject_cast<WTextEditDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    QWidget *viewport = table->viewport();
    // Row 0 is the current, selected row.
    const QModelIndex index = strategy->model()->index(0, 1);
    // Nothing is over the cell before the pointer comes.
    QVERIFY(!delegate->mouseOverWidget() || !delegate->mouseOverWidget()->isVisible());
    // Set before the hover, because the paint that the hover causes already decides whether an
    // editor is made.
    strategy->setViewFlag(TablePrivateItemView::dragRunning, dragging);
    hover(viewport, table->visualRect(index));
    // Row 0 is the hovered one, so an editor over another row does not count as shown.
    auto shown = [delegate] {
        return delegate->mouseOverWidget() && delegate->mouseOverWidget()->isVisible() &&
               delegate->shownRow() == 0;
    };
    // An editor that should come can be waited for. One that should stay away cannot, so that
    // branch forces the paint and the queued placing and then looks once.
    if (made) {
        QTRY_VERIFY(shown());
    } else {
        // Painting the hovered cell is where the editor would be made; its
        // placing is queued.
        viewport->grab();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!shown());
        // The value -1 stands for no row, so the delegate must not have taken the cell on even
        // without showing the editor.
        QCOMPARE(delegate->shownRow(), -1);
    }
    // Cleared so that the table does not shut down in the middle of a supposed drag.
    strategy->setViewFlag(TablePrivateItemView::dragRunning, false);
    QVERIFY(StandInSession::stop(peer));
}

// A press into the live editor over a cell that is not current makes that
// cell the click the runtime's answer finishes, replacing an earlier one.
void TestCellDelegates::pressOnTheLiveTextEditorHoldsItsCell()
{
    RuntimePeer peer(m_session.options(QStringLiteral("cells-text-press")));
    QPointer<View> view = start(peer, tableTree("TextEdit 31 {} {}", QByteArray(), {"one", "two"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *delegate = qobject_cast<WTextEditDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    // Row 0 is current, so row 1 is a cell the press has to make the target.
    hover(table->viewport(), table->visualRect(strategy->model()->index(1, 1)));
    QTRY_VERIFY(delegate->mouseOverWidget() && delegate->mouseOverWidget()->isVisible() &&
                delegate->shownRow() == 1);
    // Plays the earlier click, held for node 100 in the other column; the press below has to
    // replace it.
    view->setPendingTarget(view->nodeById(100), 1, false);
    // In a Qt scroll area the mouse events arrive at the viewport, so the press is sent there and
    // not to the editor itself.
    QWidget *port = delegate->mouseOverWidget()->editor()->viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, port->rect().center());
    // Checked while the button is still down: the press alone must hold the cell, here node 201 in
    // row 1.
    QCOMPARE(view->pressedNode(), view->nodeById(201));
    QCOMPARE(view->pressedRow(), 1);
    QVERIFY(!view->pendingTargetFlag());
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, port->rect().center());
    QVERIFY(StandInSession::stop(peer));
}

void TestCellDelegates::dataChangeOfItsCellTakesTheEditorAway_data()
{
    QTest::addColumn<int>("node"); // the value node the runtime changes
    QTest::addColumn<bool>("takenAway");
    // The editor lies over row 0 of column y, which is node 200. Node 100 shares only its row and
    // node 201 only its column, so neither may disturb the editor.
    QTest::newRow("its cell") << 200 << true;
    QTest::newRow("another column of its row") << 100 << false;
    QTest::newRow("its column in another row") << 201 << false;
}

void TestCellDelegates::dataChangeOfItsCellTakesTheEditorAway()
{
    QFETCH(int, node);
    QFETCH(bool, takenAway);
    RuntimePeer peer(m_session.options(QStringLiteral("cells-text-change")));
    QPointer<View> view = start(peer, tableTree("TextEdit 31 {} {}", QByteArray(), {"one", "two"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *delegate = qobject_cast<WTextEditDelegate *>(strategy->itemDelegateForColumn(1));
    QVERIFY(delegate);
    hover(table->viewport(), table->visualRect(strategy->model()->index(0, 1)));
    QTRY_VERIFY(delegate->mouseOverWidget() && delegate->mouseOverWidget()->isVisible());
    WTextEditWithSearch *over = delegate->mouseOverWidget();
    // The editor can be hidden and back again before a test of isVisible() would notice; the
    // counter keeps the hide on record. It is installed once the editor is shown, so earlier hides
    // do not count.
    HideCounter counter;
    over->installEventFilter(&counter);
    peer.send("om 2 {{un " + QByteArray::number(node) + " {{value \"changed\"}}}}\n");
    // Looks the node up anew on each call and gives an empty text if it is gone, which suits the
    // repeated comparison below.
    auto valueOf = [&view, node] {
        QString text;
        if (NodePointer changed = view->nodeById(node))
            changed->getAttribute(text, aui::attr::value);
        return text;
    };
    QTRY_COMPARE(valueOf(), QStringLiteral("changed"));
    // Only whether it was hidden matters, not how often, so more than one hide for a single change
    // is accepted.
    QCOMPARE(counter.hides > 0, takenAway);
    // The pointer is still over the cell: the editor comes back with the
    // cell's text of now.
    QTRY_VERIFY(over->isVisible() && delegate->shownRow() == 0);
    // For node 200 the editor must come back with "changed"; for the other two nodes it still
    // shows "one".
    QTRY_COMPARE(over->editor()->text(),
                 node == 200 ? QStringLiteral("changed") : QStringLiteral("one"));
    over->removeEventFilter(&counter);
    QVERIFY(StandInSession::stop(peer));
}

void TestCellDelegates::imagePressedLook_data()
{
    QTest::addColumn<QByteArray>("actionActive");
    QTest::addColumn<bool>("release");
    QTest::addColumn<bool>("looksPressed");
    // The last column says whether a press changes the picture at all; the look must be gone in
    // the end in each row.
    QTest::newRow("active action, released") << QByteArray("1") << true << true;
    QTest::newRow("active action, held: the look ends by itself")
        << QByteArray("1") << false << true;
    QTest::newRow("inactive action: no pressed look") << QByteArray("0") << true << false;
}

void TestCellDelegates::imagePressedLook()
{
    QFETCH(QByteArray, actionActive);
    QFETCH(bool, release);
    QFETCH(bool, looksPressed);
    RuntimePeer peer(m_session.options(QStringLiteral("cells-image")));
    QPointer<View> view = start(
        peer, tableTree("Image 31 {{action \"accept\"}{actionActive \"" + actionActive + "\"}} {}",
                        QByteArray(), {"none", "none"}));
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    QVERIFY(qobject_cast<WImageDelegate *>(strategy->itemDelegateForColumn(1)));
    QWidget *viewport = table->viewport();
    const QModelIndex index = strategy->model()->index(1, 1);
    const QRect cell = table->visualRect(index);
    // Only the cell's rectangle is grabbed, so pixel (0, 0) is the cell's own corner. This picture
    // is also what the cell must return to at the end.
    const QImage before = viewport->grab(cell).toImage();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
    // Taken straight after the press, as the look can end by itself.
    const QImage pressed = viewport->grab(cell).toImage();
    if (looksPressed) {
        // A frame in the inactive window colour round the cell.
        const QColor frame = QApplication::palette().color(QPalette::Inactive, QPalette::Window);
        QVERIFY(pressed != before);
        // Two opposite corners are checked, so a frame drawn too small or shifted is noticed.
        QCOMPARE(pressed.pixelColor(0, 0), frame);
        QCOMPARE(pressed.pixelColor(pressed.width() - 1, pressed.height() - 1), frame);
    } else {
        QCOMPARE(pressed, before);
    }
    if (release)
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
    // Polls for up to three seconds. In the held row no release has been sent by now, so the look
    // must have ended without one.
    QTRY_COMPARE_WITH_TIMEOUT(viewport->grab(cell).toImage(), before, 3000);
    // The held button is let go only after the comparison, so that the press does not stay open
    // when the test ends.
    if (!release)
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_MAIN(TestCellDelegates)
#include "tst_celldelegates.moc"

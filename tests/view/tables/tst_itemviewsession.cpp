// Cell editors and the table menu against the runtime stand-in over
// loopback: the runtime's current cell opens its field as the editor,
// typing and Tab send the Value's value, the table menu with its copy
// entries opens where the runtime's cursor is, and the runtime may remove
// the Value, the table or end the session while an editor or the menu is
// open.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../modeltester.h"
#include "../readyforkeys.h"
#include "../standinsession.h"
#include "controller/auiconnection.h"
#include "view/core/view.h"
#include "view/fields/fbuttonedit.h"
#include "view/fields/fdatetimeedit.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivatetableview.h"
#include "view/widget/wbuttoneditbutton.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A window with "nextfield" and "goleft" (on Left), a table of two columns
// (the first of the given decoration) and three rows, and a
// field beside it; the attributes complete the table, focus names the
// current node.
QByteArray tableTree(const QByteArray &tableAttributes, const QByteArray &focus,
                     const QByteArray &firstDecoration = "Edit 21 {} {}",
                     const QByteArray &before = QByteArray())
{
    // Tests address the nodes by the ids fixed here: 10 is the table, 23 to 25 are the cells of
    // column x, 33 to 35 those of column y, 40 is the field beside the table and 41 its Edit.
    // Renumbering a node means changing the tests too. The decoration is put inside braces here,
    // so callers pass it without its outer pair, while "before" is a complete node in braces that
    // lands ahead of the Window as its sibling.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"" + focus +
           "\"}} {" + before +
           "{Window 1 {{name \"w\"}} {{Dialog 2 {{active \"1\"}} {{Action 3 {{name "
           "\"nextfield\"}{active \"1\"}} {}}{Action 6 {{name \"goleft\"}"
           "{acceleratorName \"Left\"}{active \"1\"}} {}}}} {Form 4 {} {{Grid 5 {} {"
           "{Table 10 {{active \"1\"}{tabName \"t\"}{size \"3\"}{bufferSize \"3\"}"
           "{offset \"0\"}{currentRow \"0\"}{currentColumn \"0\"}" +
           tableAttributes +
           "} {"
           "{TableColumn 20 {{colName \"x\"}} {{" +
           firstDecoration +
           "} {ValueList 22 {} {"
           "{Value 23 {{value \"x0\"}} {}}{Value 24 {{value \"x1\"}} {}}"
           "{Value 25 {{value \"x2\"}} {}}}}}}"
           "{TableColumn 30 {{colName \"y\"}} {{Edit 31 {} {}} {ValueList 32 {} {"
           "{Value 33 {{value \"y0\"}} {}}{Value 34 {{value \"y1\"}} {}}"
           "{Value 35 {{value \"y2\"}} {}}}}}}}}"
           "{FormField 40 {{active \"1\"}{dialogType \"Input\"}{colName \"z\"}} {{Edit 41 {} "
           "{}}}}}}}}}}}}}\n";
}

// With this dialog type the tests find the current cell open as an editor. With displayArray no
// test waits for an editor, and a context click brings up the table's own menu.
const QByteArray inputArray = "{dialogType \"InputArray\"}";
const QByteArray displayArray = "{dialogType \"DisplayArray\"}";

NTable *tableOf(View *view)
{
    // Null for a null view, for a table the runtime has removed and for a node 10 of another type,
    // so a test can also use it to ask whether the table is still there.
    return view ? dynamic_cast<NTable *>(view->nodeById(10).get()) : nullptr;
}

// The table view strategy, its model watched by the model tester.
TablePrivateTableView *strategyOf(View *view)
{
    // The result is a raw pointer owned elsewhere. Once the table is removed it must not be used
    // again, so tests that remove the table keep a QPointer to the widget instead.
    NTable *table = tableOf(view);
    auto *strategy = table ? dynamic_cast<TablePrivateTableView *>(table->strategy()) : nullptr;
    if (strategy)
        watchedModel(strategy->model());
    return strategy;
}

// Runs check on the table menu once it is open, then closes it with the
// entry of that text (none: Escape).
class MenuWatcher : public QObject
{
public:
    MenuWatcher(std::function<void(QMenu *)> check, const QString &pick)
        : m_check(std::move(check))
        , m_pick(pick)
    {
        // The watcher has to exist before the click that opens the menu. The click does not return
        // while the menu is open, so only a timer already running can look at the menu and close
        // it.
        connect(&m_timer, &QTimer::timeout, this, &MenuWatcher::poll);
        m_timer.start(10);
    }

    // Each poll that finds a visible menu counts once and also sends the key that closes it, so
    // the count stands for the number of menus opened.
    int seen = 0;
    QStringList names;

private:
    void poll()
    {
        // The cast gives null when no popup is open or when the popup is not a menu, and the poll
        // then simply waits for the next tick.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        ++seen;
        names << menu->objectName();
        // The check runs while the menu is still open, so it can read the actions or, as in
        // secondMenuRequestIsIgnored(), ask for another menu on top.
        if (m_check)
            m_check(menu);
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            // There is no break, so of several entries with the same text the last one is chosen.
            // The texts must match exactly, mnemonics and shortcut text included.
            if (!m_pick.isEmpty() && action->text() == m_pick)
                chosen = action;
        }
        if (chosen) {
            // Making the entry active and pressing Return takes the same path as a user at the
            // keyboard, so the menu both closes and triggers the action.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // A text that no entry has ends here as well. The menu still closes, and the test
            // fails on its later comparisons instead of hanging in the open menu.
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    QTimer m_timer;
    std::function<void(QMenu *)> m_check;
    QString m_pick;
};

void contextClick(WTableView *view, const QModelIndex &index)
{
    // visualRect() is in viewport coordinates, so the event goes to the viewport and not to the
    // view. The global position is derived from the same point, which keeps both positions of the
    // event in agreement.
    const QPoint at = view->visualRect(index).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    // sendEvent() delivers synchronously. When the handler opens the menu at once, this returns
    // only after the menu has closed, and callers can check the watcher without waiting.
    QApplication::sendEvent(view->viewport(), &event);
}

} // namespace

class TestItemViewSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editingRoundTrip();
    void runtimeRemovesWhileTheEditorIsOpen_data();
    void runtimeRemovesWhileTheEditorIsOpen();
    void tableMenuOnTheCurrentCell();
    void openEditorShowsItsOwnMenu();
    void openEditorMenuEndsWithTheTableCopies_data();
    void openEditorMenuEndsWithTheTableCopies();
    void readOnlyEditorMenuLeavesTheFieldEntriesToTheTable();
    void menuWaitsUntilTheTableIsCurrent();
    void replayedMenuOpensAfterTheOrders_data();
    void replayedMenuOpensAfterTheOrders();
    void secondMenuRequestIsIgnored();
    void runtimeRemovesWhileTheMenuIsOpen_data();
    void runtimeRemovesWhileTheMenuIsOpen();
    void runtimeRemovesWhileTheEditorMenuIsOpen_data();
    void runtimeRemovesWhileTheEditorMenuIsOpen();
    void currentColumnBeyondTheColumns();
    void editorKeepsItsNavigationKeys();
    void editorButtonShowsItsImage_data();
    void editorButtonShowsItsImage();
    void releasedEditorTheViewLetGoIsDeleted();

private:
    // Starts the stand-in with the tree and answers the page-size
    // negotiation; null when the table never became what focus says.
    View *start(RuntimePeer &peer, const QByteArray &attributes, const QByteArray &focus = "10",
                const QByteArray &firstDecoration = "Edit 21 {} {}",
                const QByteArray &before = QByteArray());

    StandInSession m_session;
};

void TestItemViewSession::initTestCase()
{
    CFEAui::install();
}

void TestItemViewSession::init()
{
    // Qt Test calls init() and cleanup() around every data row as well, so each row gets a session
    // of its own. A failure here skips the test function.
    QVERIFY(m_session.listen());
}

void TestItemViewSession::cleanup()
{
    // The index is static and outlives a single test. One that stopped early with its editor open
    // would otherwise leave its index to the next test, and editingRoundTrip() compares it.
    WItemDelegate::openEditorIndex = QPersistentModelIndex();
    QVERIFY(m_session.close());
}

View *TestItemViewSession::start(RuntimePeer &peer, const QByteArray &attributes,
                                 const QByteArray &focus, const QByteArray &firstDecoration,
                                 const QByteArray &before)
{
    View *view =
        StandInSession::start(peer, tableTree(attributes, focus, firstDecoration, before), 10);
    const int current = focus.toInt();
    // The lambda also covers a failed start: a null view never satisfies it, so the wait runs out
    // after five seconds and the caller gets null for its QVERIFY.
    if (!waitUntil(
            [view, current] { return view && view->currentNode() == view->nodeById(current); },
            5000))
        return nullptr;
    // Only the last message is looked at, so the page size must be the latest thing the client
    // sent. The isEmpty() test comes first because last() needs a list that is not empty.
    if (!waitUntil(
            [&peer] {
                return !peer.received().isEmpty() &&
                       peer.received().last().data.contains("pageSize");
            },
            5000))
        return nullptr;
    // The empty order is the answer to the page size. Tests count the client's messages from their
    // own starting point, so start() returns only once the client may send again and this exchange
    // is over.
    peer.send("om 1 {}\n");
    if (!waitUntil([view] { return view->connection()->canSend(); }, 5000))
        return nullptr;
    return view;
}

void TestItemViewSession::editingRoundTrip()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-1")));
    // The view is held in a QPointer because the runtime can end the session and take the view
    // with it. The pointer then turns null instead of dangling.
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    const QModelIndex first = strategy->model()->index(0, 0);
    // The runtime's current cell is open as the persistent editor, with
    // the focus, a real field controller bound to the Value.
    QTRY_VERIFY(strategy->editorWidgetAt(first));
    QWidget *editor = strategy->editorWidgetAt(first);
    QTRY_VERIFY(editor->hasFocus());
    // Node 23 is the Value of the first cell. It holds the field controller, while the table view
    // holds the bare widget, and the checks below make sure that both mean the same editor.
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value && value->cellEditor());
    QCOMPARE(value->cellEditor()->widget(), editor);
    QCOMPARE(value->cellEditor()->objectName(), QStringLiteral("FWIDGET_EDITOR_WLineEdit"));
    QCOMPARE(WItemDelegate::openEditorIndex, QPersistentModelIndex(first));
    // The property counts from one and currentColumn() from zero, so the tree's currentColumn "0"
    // shows up as 1 here and as 0 in the next line.
    QCOMPARE(strategy->tableView()->property("currCol").toInt(), 1);
    QCOMPARE(strategy->currentColumn(), 0);
    auto *line = qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("x0"));

    // The count taken before typing is also the index of the next message. Exactly one more
    // message afterwards shows that the keystrokes sent nothing by themselves and that Tab sent
    // value and key together.
    const qsizetype before = peer.received().size();
    // With the whole text selected the typing replaces "x0", so the value sent is "xyz" and not a
    // mix of old and new text.
    line->selectAll();
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_COMPARE(peer.received().size(), before + 1);
    // The value has to come ahead of the key in the same event, so that the runtime knows the new
    // text before it acts on Tab.
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 1{}{{ConfigureEvent 0{{idRef \"23\"}{ value \"xyz\"}}}"
                        "{KeyEvent 0{{keyName \"Tab\"}}}}\n"));

    // The runtime moves the current cell: the old editor closes, the new
    // cell's opens.
    const QPointer<QWidget> old(editor);
    // One message carries both changes: the accepted value for node 23 and the move to column 1.
    // The move is the runtime's decision; pressing Tab alone is not taken as having moved the
    // cell.
    peer.send("om 3 {{un 23 {{value \"xyz\"}}} {un 10 {{currentColumn \"1\"}}}}\n");
    const QModelIndex second = strategy->model()->index(0, 1);
    QTRY_VERIFY(strategy->editorWidgetAt(second));
    QVERIFY(!strategy->editorWidgetAt(first));
    // The view may already have dropped the editor from the cell while the widget itself still
    // awaits deletion, so this check retries where the one before it does not.
    QTRY_VERIFY(!old);
    QTRY_VERIFY(strategy->editorWidgetAt(second)->hasFocus());
    QCOMPARE(strategy->currentColumn(), 1);
    QTRY_COMPARE(strategy->model()->data(first, Qt::DisplayRole).toString(), QStringLiteral("xyz"));
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::runtimeRemovesWhileTheEditorIsOpen_data()
{
    QTest::addColumn<int>("removed");
    // Each number is a node id in tableTree(). Removing 23 leaves the table standing, removing 10
    // takes the columns and Values along, and removing 1 takes the field beside the table as well.
    QTest::newRow("the current Value") << 23;
    QTest::newRow("the table") << 10;
    QTest::newRow("the window") << 1;
}

void TestItemViewSession::runtimeRemovesWhileTheEditorIsOpen()
{
    QFETCH(int, removed);
    RuntimePeer peer(m_session.options(QStringLiteral("items-2")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 0)));
    // Editor and table widget are kept as QPointers since their deletion is what the test waits
    // for.
    const QPointer<QWidget> editor = strategy->editorWidgetAt(strategy->model()->index(0, 0));
    const QPointer<QWidget> table = strategy->widget();
    // The typed letter leaves the editor with a change that was not yet sent, so the removal hits
    // an editor that still has something to deliver.
    QTest::keyClicks(editor, QStringLiteral("q"));
    peer.send("om 3 {{rn " + QByteArray::number(removed) + "}}\n");
    QTRY_VERIFY(!view->nodeById(removed));
    // The client still answers: a new order is applied.
    peer.send("om 4 {{un 41 {{width \"5\"}}}}\n");
    // Node 41 sits inside the window. With the window removed nodeById(41) would be null, and
    // reading its width would crash the test.
    if (removed != 1)
        QTRY_COMPARE(view->nodeById(41)->getWidth(), QStringLiteral("5"));
    // The editor went with its Value, table or window.
    QTRY_VERIFY(!editor);
    // Only in this branch is the table still alive, and with it the strategy pointer. The forced
    // repaint makes the view paint the cell whose Value has just gone. The other branch uses
    // nothing but the QPointer.
    if (removed == 23) {
        QVERIFY(tableOf(view));
        strategy->tableView()->viewport()->repaint();
    } else {
        QTRY_VERIFY(!table);
    }
    // Without its window the application may have ended the session.
    if (removed != 1)
        QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::tableMenuOnTheCurrentCell()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-3")));
    QPointer<View> view = start(peer, displayArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    WTableView *table = strategy->tableView();
    QTRY_COMPARE(
        strategy->model()->data(strategy->model()->index(1, 1), Qt::DisplayRole).toString(),
        QStringLiteral("y1"));
    // The runtime moves its current row to 1 first, so the click below falls on the cell's row
    // that is already current.
    peer.send("om 2 {{un 10 {{currentRow \"1\"}}}}\n");
    QTRY_COMPARE(tableOf(view)->getCurrentRow(), 1);
    // A known text on the clipboard keeps the result of an earlier test from passing for the copy
    // made here.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QStringList entries;
    // Separators are recorded as "-", so the list shows the menu's structure and not only its
    // texts.
    MenuWatcher watcher(
        [&entries](QMenu *menu) {
            for (QAction *action : menu->actions())
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        },
        QStringLiteral("Copy Row"));
    contextClick(table, strategy->model()->index(1, 1));
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(watcher.names, QStringList{QStringLiteral("Table_ContextMenu")});
    // The dialog's actions, then the four copies.
    QVERIFY2(entries.size() >= 4, qPrintable(entries.join(QLatin1Char('|'))));
    // Only the tail is compared, since the number of entries ahead of the copies depends on the
    // dialog's actions. The size check before it keeps the start position from becoming negative.
    QCOMPARE(entries.mid(entries.size() - 4),
             (QStringList{QStringLiteral("Copy Cell"), QStringLiteral("Copy Visible Column"),
                          QStringLiteral("Copy Row"), QStringLiteral("Copy Visible Table")}));
    // Row 1 holds x1 and y1, and the copied row joins its cells with a tab and has no newline at
    // the end.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x1\ty1"));
    // The flag marks a menu in progress. If it stayed set after closing, the table could take the
    // next request for a second one.
    QVERIFY(!strategy->testViewFlag(TablePrivateItemView::contextMenuOpen));
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::openEditorShowsItsOwnMenu()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-4")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 0)));
    MenuWatcher watcher(nullptr, QString());
    // The click goes to the table's viewport although an editor covers the cell. The menu's object
    // name then tells whether the table answered with its own menu or left it to the editor.
    contextClick(strategy->tableView(), strategy->model()->index(0, 0));
    QTRY_COMPARE(watcher.seen, 1);
    QVERIFY(!watcher.names.contains(QStringLiteral("Table_ContextMenu")));
    QVERIFY(!strategy->testViewFlag(TablePrivateItemView::contextMenuOpen));
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::openEditorMenuEndsWithTheTableCopies_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("copied");
    QTest::newRow("copy cell: the table copies it") << "Copy Cell"
                                                    << "x0";
    QTest::newRow("copy row") << "Copy Row"
                              << "x0\ty0";
    // A copied column ends every line with a newline, the last one included: x0, x1 and x2 give
    // three newlines. The copied row above has only the tab between its two cells.
    QTest::newRow("copy visible column") << "Copy Visible Column"
                                         << "x0\nx1\nx2\n";
}

// The editor's own menu (the line edit's entries and the dialog's actions)
// gets the table's copy entries, and the table runs the one chosen.
void TestItemViewSession::openEditorMenuEndsWithTheTableCopies()
{
    QFETCH(QString, pick);
    QFETCH(QString, copied);
    RuntimePeer peer(m_session.options(QStringLiteral("items-4b")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 0)));
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value && value->cellEditor());
    // The editor's controller is bound to its table's items.
    QCOMPARE(value->cellEditor()->tableStrategy(), tableOf(view)->strategy());
    // The event is sent straight to the widget that takes the input, which need not be the outer
    // widget of the field.
    QPointer<QWidget> editor = value->cellEditor()->focusWidget();
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QStringList entries;
    MenuWatcher watcher(
        [&entries](QMenu *menu) {
            for (QAction *action : menu->actions())
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        },
        pick);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(editor, &event);
    QCOMPARE(watcher.seen, 1);
    QVERIFY(!watcher.names.contains(QStringLiteral("Table_ContextMenu")));
    QVERIFY2(entries.size() > 5, qPrintable(entries.join(QLatin1Char('|'))));
    // The tail is one entry longer than in the table's own menu: a separator sets the four copies
    // apart from the editor's entries.
    QCOMPARE(entries.mid(entries.size() - 5),
             (QStringList{QStringLiteral("-"), QStringLiteral("Copy Cell"),
                          QStringLiteral("Copy Visible Column"), QStringLiteral("Copy Row"),
                          QStringLiteral("Copy Visible Table")}));
    // The clipboard held "before", so the expected text proves that the table ran the chosen entry
    // for its current cell, row 0 of column x.
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QVERIFY(StandInSession::stop(peer));
}

// A cell the user may not change: the editor's plain menu with the dialog's
// actions ends with the table's copy entries, which stand for the field's own
// "Copy Field".
void TestItemViewSession::readOnlyEditorMenuLeavesTheFieldEntriesToTheTable()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-4c")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 0)));
    // The attribute goes to the column, node 20, and must reach the editor that is already open in
    // one of its cells.
    peer.send("om 2 {{un 20 {{noEntry \"1\"}}}}\n");
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value);
    // The controller is read from the Value anew on each try, so a replaced editor is found too.
    // Its widget is fetched only afterwards, to be sure it belongs to the read-only state.
    QTRY_VERIFY(value->cellEditor() && value->cellEditor()->isReadOnly());
    QPointer<QWidget> editor = value->cellEditor()->focusWidget();
    QVERIFY(editor);
    QStringList entries;
    MenuWatcher watcher(
        [&entries](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    entries << action->text();
            }
        },
        QString());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(editor, &event);
    QCOMPARE(watcher.seen, 1);
    QVERIFY2(entries.size() > 4, qPrintable(entries.join(QLatin1Char('|'))));
    // Only the start of the text is compared because Qt appends the shortcut to the entries of a
    // line edit's menu.
    QVERIFY(entries.first().startsWith(QLatin1String("&Undo")));
    QVERIFY2(!entries.contains(QStringLiteral("Copy Field")),
             qPrintable(entries.join(QLatin1Char('|'))));
    QCOMPARE(entries.mid(entries.size() - 4),
             (QStringList{QStringLiteral("Copy Cell"), QStringLiteral("Copy Visible Column"),
                          QStringLiteral("Copy Row"), QStringLiteral("Copy Visible Table")}));
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::menuWaitsUntilTheTableIsCurrent()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-5")));
    // The focus names node 40, the field beside the table, so the table is not the runtime's
    // current node when the click arrives.
    QPointer<View> view = start(peer, displayArray, "40");
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->model()->item(1, 0));
    MenuWatcher watcher(nullptr, QString());
    contextClick(strategy->tableView(), strategy->model()->index(0, 0));
    // One pass through the event loop gives a menu opened too early the chance to show up before
    // the count is checked.
    QTest::qWait(0);
    // Not at once: the table becomes the cursor node with a pending menu.
    QCOMPARE(watcher.seen, 0);
    QCOMPARE(view->cursorNode().get(), tableOf(view));
    QVERIFY(tableOf(view)->flags().contextMenuPending);
    // The runtime makes the table current: the menu opens.
    peer.send("om 2 {{un 0 {{focus \"10\"}}}}\n");
    // No second click is made. The pending request alone has to open the menu once the focus order
    // arrives.
    QTRY_COMPARE(watcher.seen, 1);
    QCOMPARE(watcher.names, QStringList{QStringLiteral("Table_ContextMenu")});
    QTRY_VERIFY(!tableOf(view)->flags().contextMenuPending);
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::replayedMenuOpensAfterTheOrders_data()
{
    QTest::addColumn<QByteArray>("orders");
    QTest::newRow("an update") << QByteArray("om 3 {{un 41 {{width \"5\"}}}}\n");
    QTest::newRow("the session ends") << QByteArray("meta Stop\n");
}

// The menu kept until the runtime made the table current opens once the
// orders that made it current are done: the runtime's next orders are
// applied while it is open, and the end of the session closes it.
void TestItemViewSession::replayedMenuOpensAfterTheOrders()
{
    QFETCH(QByteArray, orders);
    RuntimePeer peer(m_session.options(QStringLiteral("items-5b")));
    QPointer<View> view = start(peer, displayArray, "40");
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->model()->item(1, 0));
    contextClick(strategy->tableView(), strategy->model()->index(0, 0));
    // This is checked without waiting: the click must return with the request stored and no menu
    // open, otherwise the test would not be about a replayed menu.
    QVERIFY(tableOf(view)->flags().contextMenuPending);

    const bool ends = orders.startsWith("meta");
    QPointer<QMenu> open;
    bool seen = false;
    bool applied = false;
    bool forced = false;
    QElapsedTimer since;
    // The timer is declared after the variables its lambda captures by reference. Locals are
    // destroyed in reverse order, so it stops before any of them goes away, also on an early
    // return.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || forced)
            return;
        // The orders are sent only once the menu is known to be open. Sent earlier, they could be
        // applied before it and the test would prove nothing.
        if (!seen) {
            seen = true;
            open = menu;
            since.start();
            peer.send(orders);
            return;
        }
        // The new width on node 41 shows that the order was applied while the menu was still open.
        // For the ending session the lambda leaves the menu alone, because closing it is the
        // session's task.
        if (!ends && view && view->nodeById(41)->getWidth() == QLatin1String("5")) {
            applied = true;
            menu->close();
        } else if (since.hasExpired(20000)) {
            // Within a message's handling nothing more of the runtime comes.
            forced = true;
            menu->close();
        }
    });
    poll.start(10);
    peer.send("om 2 {{un 0 {{focus \"10\"}}}}\n");
    // The waits of 30 seconds are longer than the 20 seconds after which the lambda closes the
    // menu itself, so a blocked client is reported through "forced" and does not hang the test.
    QTRY_VERIFY_WITH_TIMEOUT(seen, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!open, 30000);
    QVERIFY(!forced);
    // The runtime has already stopped here and the view may be gone, so neither the table nor the
    // regular stop can be used.
    if (ends) {
        QTRY_VERIFY(!view || view->isClosed());
        return;
    }
    QVERIFY(applied);
    QTRY_VERIFY(!tableOf(view)->flags().contextMenuPending);
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::secondMenuRequestIsIgnored()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-6")));
    QPointer<View> view = start(peer, displayArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->model()->item(0, 0));
    int nested = 0;
    MenuWatcher watcher(
        [&](QMenu *) {
            // Only the first call clicks again. Without the counter a wrongly opened second menu
            // would lead to a third click, and so on.
            if (nested++ == 0)
                contextClick(strategy->tableView(), strategy->model()->index(0, 0));
        },
        QString());
    contextClick(strategy->tableView(), strategy->model()->index(0, 0));
    // The watcher polls every 10 ms, so 50 ms leave it several chances to see a menu that was
    // merely delayed and not ignored.
    QTest::qWait(50);
    QCOMPARE(watcher.seen, 1);
    QVERIFY(!strategy->testViewFlag(TablePrivateItemView::contextMenuOpen));
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::runtimeRemovesWhileTheMenuIsOpen_data()
{
    QTest::addColumn<QByteArray>("orders");
    QTest::newRow("the table") << QByteArray("om 2 {{rn 10}}\n");
    QTest::newRow("the window") << QByteArray("om 2 {{rn 1}}\n");
    QTest::newRow("the session ends") << QByteArray("meta Stop\n");
}

void TestItemViewSession::runtimeRemovesWhileTheMenuIsOpen()
{
    QFETCH(QByteArray, orders);
    RuntimePeer peer(m_session.options(QStringLiteral("items-7")));
    QPointer<View> view = start(peer, displayArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->model()->item(0, 0));
    QPointer<QMenu> open;
    bool sent = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The order is sent from inside the open menu's event loop, and only once, since the timer
        // keeps firing until the menu has closed.
        if (menu && !sent) {
            open = menu;
            sent = true;
            peer.send(orders);
        }
        // The runtime's order ends the menu's world; close it if it stayed.
        if (menu && sent && (!view || !view->nodeById(10)))
            menu->close();
    });
    poll.start(10);
    contextClick(strategy->tableView(), strategy->model()->index(0, 0));
    // The click has returned, so the menu has been open and closed again. If nothing was sent, no
    // menu ever appeared and the test would pass for the wrong reason.
    QVERIFY(sent);
    QTRY_VERIFY(!open);
    if (orders.startsWith("meta")) {
        QTRY_VERIFY(!view || view->isClosed());
        return;
    }
    QTRY_VERIFY(!view->nodeById(10));
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::runtimeRemovesWhileTheEditorMenuIsOpen_data()
{
    QTest::addColumn<QByteArray>("orders");
    QTest::newRow("the table") << QByteArray("om 2 {{rn 10}}\n");
    QTest::newRow("the window") << QByteArray("om 2 {{rn 1}}\n");
}

// The editor's menu with the table's copy entries: the runtime removes the
// table under it, a copy entry is chosen, and nothing of the table is used.
void TestItemViewSession::runtimeRemovesWhileTheEditorMenuIsOpen()
{
    QFETCH(QByteArray, orders);
    RuntimePeer peer(m_session.options(QStringLiteral("items-7b")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 0)));
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value && value->cellEditor());
    QPointer<QWidget> editor = value->cellEditor()->focusWidget();
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    bool sent = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && !sent) {
            sent = true;
            peer.send(orders);
        }
        // The entry is chosen only after the removal has been applied, which may take several
        // ticks. Chosen sooner, it would be an ordinary copy from a living table.
        if (menu && sent && (!view || !view->nodeById(10))) {
            for (QAction *action : menu->actions()) {
                if (action->text() == QLatin1String("Copy Row"))
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    poll.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(editor, &event);
    QVERIFY(sent);
    QTRY_VERIFY(!view->nodeById(10));
    // "before" is still on the clipboard, so Copy Row did nothing. Had it used the row, the text
    // would be x0 and y0 with a tab between them.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(StandInSession::stop(peer));
}

void TestItemViewSession::currentColumnBeyondTheColumns()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-8")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 0)));
    // The table has only the columns 0 and 1. The value 7 is stored as sent and not clamped, so no
    // cell is current: the editor closes and the view must still be able to paint.
    peer.send("om 2 {{un 10 {{currentColumn \"7\"}}}}\n");
    QTRY_COMPARE(tableOf(view)->getCurrentColumn(), 7);
    QTRY_VERIFY(!strategy->editorWidgetAt(strategy->model()->index(0, 0)));
    strategy->tableView()->viewport()->repaint();
    // And back into range: the editor opens again.
    peer.send("om 3 {{un 10 {{currentColumn \"1\"}}}}\n");
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 1)));
    QVERIFY(StandInSession::stop(peer));
}

// Left inside the text of the open editor moves the cursor: the window's
// action on Left is not performed.
void TestItemViewSession::editorKeepsItsNavigationKeys()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-keys")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    const QModelIndex first = strategy->model()->index(0, 0);
    QTRY_VERIFY(strategy->editorWidgetAt(first));
    auto *line = qobject_cast<QLineEdit *>(strategy->editorWidgetAt(first));
    QVERIFY(line);
    QTRY_VERIFY(line->hasFocus());
    QVERIFY(readyForKeys(line));
    // In "x0" position 2 is the end of the text, so Left has room to move and ends at 1. From
    // position 0 the cursor could not show who handled the key.
    line->setCursorPosition(2);
    const qsizetype before = peer.received().size();
    QTest::keyClick(line, Qt::Key_Left);
    QCOMPARE(line->cursorPosition(), 1);
    // The Tab after it is the first thing the runtime hears.
    QTest::keyClick(line, Qt::Key_Tab);
    // Messages arrive in the order they were sent. Had Left triggered the window's "goleft", its
    // ActionEvent would stand at this index ahead of the Tab.
    QTRY_VERIFY(peer.received().size() > before);
    QVERIFY2(!peer.received().at(before).data.contains("ActionEvent"),
             peer.received().at(before).data.constData());
    QVERIFY(StandInSession::stop(peer));
}

// The editor of an input table's ButtonEdit or DateEdit cell shows the
// button's picture: the image of the decoration, the calendar glyph.
void TestItemViewSession::editorButtonShowsItsImage_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QString>("image");
    // Each decoration replaces the Edit of the first column and keeps its id 21. The second value
    // is a part that the button's image name must contain.
    QTest::newRow("ButtonEdit") << QByteArray("ButtonEdit 21 {{image \"pic.png\"}} {}")
                                << QStringLiteral("pic.png");
    QTest::newRow("DateEdit") << QByteArray("DateEdit 21 {} {}") << QStringLiteral("f073");
}

void TestItemViewSession::editorButtonShowsItsImage()
{
    QFETCH(QByteArray, decoration);
    QFETCH(QString, image);
    // The directory is declared before the peer, which serves files from it, so it is deleted only
    // after the peer is gone.
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(files.filePath(QStringLiteral("pic.png"))));
    // The calendar glyph comes from the image font the runtime declares.
    QVERIFY(QFile::copy(
        QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"),
        files.filePath(QStringLiteral("fa.ttf"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("items-image"));
    // The options are complete before the peer is built from them. File transfer is needed because
    // the client gets both the picture and the font from the runtime.
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    // The font node goes ahead of the Window, and its href "fa.ttf" must match the name the font
    // file was copied to above.
    QPointer<View> view = start(
        peer, inputArray, "10", decoration,
        "{ImageFonts 50 {} {{ImageFont 51 {{name \"FontAwesome.ttf\"}{href \"fa.ttf\"}} {}}}}");
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value);
    QTRY_VERIFY(value->cellEditor());
    WButtonEditButton *button = nullptr;
    // The two field types have no common way here to reach the button, so each is tried in turn.
    // Another editor type leaves the pointer null, and the QVERIFY stops the test before it is
    // used.
    if (auto *edit = dynamic_cast<FButtonEdit *>(value->cellEditor()))
        button = edit->button();
    else if (auto *date = dynamic_cast<FDateTimeEdit *>(value->cellEditor()))
        button = date->button();
    QVERIFY(button);
    // The name is asked for again at each retry, because the files arrive some time after the
    // editor has opened.
    const auto name = [button] {
        return button->imageName();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(name().contains(image), qPrintable(name()), 10000);
    QVERIFY(StandInSession::stop(peer));
}

// The Value lets go of an editor: the view disposes of the one it still
// shows; one it no longer shows is deleted by the Value.
void TestItemViewSession::releasedEditorTheViewLetGoIsDeleted()
{
    RuntimePeer peer(m_session.options(QStringLiteral("items-release")));
    QPointer<View> view = start(peer, inputArray);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    QVERIFY(strategy);
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value);
    QTRY_VERIFY(value->cellEditor());
    const QPointer<FWidget> shown(value->cellEditor());
    // Value and view strategy each refer to the controller on their own. The test depends on this
    // starting point, as it later clears only the strategy's side.
    QCOMPARE(strategy->cellEditor.data(), static_cast<QObject *>(shown.data()));
    // Still the view's: renamed, left to the view.
    value->releaseTableEditor();
    QVERIFY(!value->cellEditor());
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QStringLiteral("DragFWidget"));
    // Attached again after the view let go of it: the Value deletes it.
    value->attachTableEditor(shown);
    // This pointer sets the second release apart from the first. It has to be cleared before the
    // release, or the controller would again be left to the view and stay alive.
    strategy->cellEditor = nullptr;
    value->releaseTableEditor();
    QTRY_VERIFY(!shown);
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestItemViewSession, QApplication)
#include "tst_itemviewsession.moc"

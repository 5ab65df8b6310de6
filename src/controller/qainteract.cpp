// The "qa" calls that make the application under test do what a user would:
// records queued for the event player (runtime events, clicks on cells,
// column drags, menus, splitters, rows, tabs), spin-box clicks, tool-bar and
// dock moves, the player's delays and switches, and timers that perform
// actions.
#include "controller/qa.h"

#include "common/timermanager.h"
#include "controller/qaeventplayer.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wsplitter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest/qtestmouse.h>

namespace QTest {
// The test library's own least delay between two mouse events.
extern Q_TESTLIB_EXPORT int defaultMouseDelay();
} // namespace QTest

namespace {

// Passed with the line number to the TimerManager calls that create timers in QA::timer, to say
// where a timer comes from.
const char *const timerSource = "controller\\QA";

// The cast is unchecked: the node must be null or an NTable. A null node gives a null strategy,
// which tableRecordText accepts.
TablePrivate *strategyOf(const NodePointer &table)
{
    return table ? static_cast<NTable *>(table.get())->strategy() : nullptr;
}

// There is no null test here. The callers return early when the column is not found, and a new
// caller must do the same.
int columnIndexOf(const NodePointer &column)
{
    return static_cast<NTableColumn *>(column.get())->columnIndex();
}

// The text the table records carry: the table's widget as mouse target.
QString tableRecordText(TablePrivate *strategy)
{
    // A table widget named tab1 gives "(1->tab1)"; without a strategy or a widget the name is
    // empty and the text is "(1->)".
    QWidget *widget = strategy ? strategy->widget() : nullptr;
    return QStringLiteral("(1->%1)").arg(widget ? widget->objectName() : QString());
}

// An area word (tested in this order as a substring, any case) or one of
// the toolkit's area values; 0 when neither.
int areaOf(const QString &text)
{
    // The numbers are Qt's area values, the same for tool bars and dock widgets, so one function
    // serves both. The order decides when a text holds two words: "TopLeft" gives 4, as top is
    // tested first.
    static const std::pair<const char *, int> words[] = {
        {"top", 4}, {"left", 1}, {"bottom", 8}, {"right", 2}};
    for (const auto &[word, area] : words) {
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return area;
    }
    // A text that is no number converts to 0 and is refused that way. Sums of areas are refused
    // too: "3" gives 0.
    const int value = text.toInt();
    return value == 1 || value == 2 || value == 4 || value == 8 ? value : 0;
}

} // namespace

// Takes ownership of the event, which is either deleted here or handed to the player. Callers must
// finish setting it up first and not touch it afterwards. They are not told which of the two
// happened, and their reply to the script is the same in both cases.
void QA::queueRecord(View *target, QAEvent *event)
{
    QAEventPlayer *player = QAEventPlayer::instance();
    if (player->checkView(target)) {
        delete event;
        return;
    }
    player->addEvent(event);
}

// Parameter 0 is the event's text and parameter 1 its number, given to the record in reverse
// order. Unlike the other records of this module it gets no delay().
void QA::feedVMEvent()
{
    if (wrongCount(count() != 2))
        return;
    View *target = targetView();
    queueRecord(target, new QAPlayerVMEvent(target, intParam(1), paramValue(0)));
    returnStatus(FCStatus::Ok);
}

// Clicks at once instead of queuing a record. The status is Ok either way; the returned 1 or 0
// tells whether a spin box was found and clicked.
void QA::clickOnSpinWidget()
{
    if (wrongCount(count() != 2))
        return;
    QWidget *widget = findWidget(paramValue(0));
    const bool spinBox = widget && widget->inherits("QAbstractSpinBox");
    if (spinBox) {
        // The arrows sit at the right edge, one above the other.
        const int x = widget->width() - 10;
        // In a spin box 100 wide and 24 high, x is 90 and half is 12, so UP clicks at y 7 and any
        // other word at y 17, on the down arrow.
        const int half = widget->height() / 2;
        const int y = paramValue(1) == QLatin1String("UP") ? half - 5 : half + 5;
        // A very small widget can bring both coordinates to 0: width 10, height 10 and UP give 90
        // - 90 style zeros, and the centre is clicked instead.
        const QPoint point = x == 0 && y == 0 ? widget->rect().center() : QPoint(x, y);
        // Done before the press, so that the context is already marked when the widget's handlers
        // run.
        QAEventPlayer::markProcIdContext(widget, targetView());
        // Far enough from any earlier click not to make a double click.
        QTest::lastMouseTimestamp += qMax(200, QTest::defaultMouseDelay());
        // Press and release are sent as a pair at the same point. A spin box goes on stepping
        // while its arrow is held, so the release must follow.
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, spinBox ? 1 : 0);
    sendResult();
}

// Common part of resizing and moving a column. The parameters are table name, table number, column
// number and the value for the drag. Both lookups come before the event is created, so an early
// return leaves nothing to free.
void QA::queueColumnDrag(bool resize)
{
    if (wrongCount(count() != 4))
        return;
    const QString tabName = paramValue(0);
    const NodePointer table = findTable(tabName, intParam(1));
    if (!table)
        return;
    const NodePointer column = findTableColumn(tabName, intParam(2));
    if (!column)
        return;
    View *target = targetView();
    TablePrivate *strategy = strategyOf(table);
    const int index = columnIndexOf(column);
    QADragDropEvent *event = nullptr;
    if (resize)
        event = new QADragResizeColumnEvent(target, delay(), strategy, index, intParam(3));
    else
        event = new QADragMoveColumnEvent(target, delay(), strategy, index, intParam(3));
    // Must be set before queueRecord, which may delete the event.
    event->text = tableRecordText(strategy);
    queueRecord(target, event);
    beginResult(FCStatus::Ok);
    // The value tells the kind of drag, 0 for a resize and 1 for a move. It says nothing about
    // success, since the drag is merely queued at this point.
    addIntReturn(0, false, resize ? 0 : 1);
    sendResult();
}

void QA::resizeTableColumn()
{
    queueColumnDrag(true);
}

void QA::moveTableColumn()
{
    queueColumnDrag(false);
}

// The click goes to the player's own addTableCellClick and not through queueRecord. Parameter 3 is
// passed on as a number and parameter 4 as text, both without a check here.
void QA::clickTableCell()
{
    if (wrongCount(count() != 5))
        return;
    const QString tabName = paramValue(0);
    const NodePointer table = findTable(tabName, intParam(1));
    if (!table)
        return;
    const NodePointer column = findTableColumn(tabName, intParam(2));
    if (!column)
        return;
    QAEventPlayer::instance()->addTableCellClick(targetView(), delay(), strategyOf(table),
                                                 paramValue(4), intParam(3), columnIndexOf(column));
    returnStatus(FCStatus::Ok);
}

// Two groups of four parameters with the same layout: 0 to 3 describe the source cell, 4 to 7 the
// destination. All four lookups must succeed before the event is allocated.
void QA::dragTableCell()
{
    if (wrongCount(count() != 8))
        return;
    const QString sourceName = paramValue(0);
    const QString targetName = paramValue(4);
    const NodePointer source = findTable(sourceName, intParam(1));
    if (!source)
        return;
    const NodePointer destination = findTable(targetName, intParam(5));
    if (!destination)
        return;
    const NodePointer sourceColumn = findTableColumn(sourceName, intParam(2));
    if (!sourceColumn)
        return;
    const NodePointer targetColumn = findTableColumn(targetName, intParam(6));
    if (!targetColumn)
        return;
    View *target = targetView();
    TablePrivate *from = strategyOf(source);
    auto *event =
        new QADragDropEvent(target, delay(), from, intParam(3), columnIndexOf(sourceColumn),
                            strategyOf(destination), intParam(7), columnIndexOf(targetColumn));
    // The record's text names the source table's widget; the destination is known to the event
    // through its strategy alone.
    event->text = tableRecordText(from);
    queueRecord(target, event);
    returnStatus(FCStatus::Ok);
}

void QA::clickMatrixCell()
{
    if (wrongCount(count() != 3))
        return;
    const NodePointer node = findMatrix(intParam(0));
    if (!node)
        return;
    auto *matrix = static_cast<NMatrix *>(node.get());
    // A matrix in field mode is treated like one without a table, so both end in the same error
    // below.
    TablePrivate *strategy = matrix->isFieldMode() ? nullptr : matrix->strategy();
    if (!strategy || !strategy->widget()) {
        raiseError(QStringLiteral("matrix has no TableWidget"));
        returnErrorString(QStringLiteral("matrix has no Table"));
        return;
    }
    QAEventPlayer::instance()->addMatrixCellClick(targetView(), delay(), strategy, paramValue(2),
                                                  intParam(1));
    returnStatus(FCStatus::Ok);
}

// The reply Ok means that the selection was handed to queueRecord, not that the row exists:
// parameters 1 and 2 go into the record unchecked.
void QA::selectTableRow()
{
    if (wrongCount(count() != 3))
        return;
    int found = 0;
    // The cast gives null both when no object has this name and when the object is not an item
    // view, so one test covers both. The count in found is not used.
    auto *itemView =
        qobject_cast<QAbstractItemView *>(findObject(paramValue(0), "QWidget", true, found));
    if (!itemView) {
        returnStatus(FCStatus::Failed);
        return;
    }
    View *target = targetView();
    queueRecord(target,
                new QASelectItemViewRow(target, delay(), itemView, paramValue(1), paramValue(2)));
    returnStatus(FCStatus::Ok);
}

void QA::selectTabWidgetPage()
{
    if (wrongCount(count() != 2))
        return;
    int found = 0;
    auto *tabs = qobject_cast<QTabWidget *>(findObject(paramValue(0), "QWidget", true, found));
    // Pages count from 0: with three pages, 0 to 2 are accepted.
    const int index = intParam(1);
    // An index equal to the page count names no page: refused, not played.
    if (!tabs || index < 0 || index >= tabs->count()) {
        returnStatus(FCStatus::Failed);
        return;
    }
    View *target = targetView();
    queueRecord(target, new QATabWidgetEvent(target, delay(), tabs, index));
    returnStatus(FCStatus::Ok);
}

// One to three names are accepted. Those left out are passed to the player as empty strings.
void QA::chooseContextMenuItem()
{
    const int given = count();
    if (wrongCount(given < 1 || given > 3))
        return;
    QAEventPlayer::instance()->addContextMenuItem(targetView(), delay(), paramValue(0),
                                                  given > 1 ? paramValue(1) : QString(),
                                                  given > 2 ? paramValue(2) : QString());
    returnStatus(FCStatus::Ok);
}

void QA::popupGroup()
{
    if (wrongCount(count() != 1))
        return;
    const QString name = paramValue(0);
    // The window menu has a word of its own because it is identified by a constant. Any other text
    // is read as a number, and text that is no number becomes id 0, which is queued like the rest.
    const int id =
        name == QLatin1String("mdi_windowmenu") ? QAPopupGroupEvent::WindowMenuId : name.toInt();
    View *target = targetView();
    queueRecord(target, new QAPopupGroupEvent(target, delay(), id));
    returnStatus(FCStatus::Ok);
}

// Returns 1 when the splitter was found and 0 when not, with status Ok in both cases.
void QA::moveSplitter()
{
    if (wrongCount(count() != 3))
        return;
    int found = 0;
    auto *splitter = qobject_cast<WSplitter *>(findObject(paramValue(0), "QWidget", true, found));
    if (splitter) {
        // The splitter's own application, also while another is the target.
        View *own = m_ownView.data();
        // The parameters change places on the way: the third goes in first, then the second raised
        // by one, so a script's 0 arrives as 1.
        queueRecord(
            own, new QAResizeSplitterEvent(own, delay(), splitter, intParam(2), intParam(1) + 1));
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, splitter ? 1 : 0);
    sendResult();
}

// Moves a tool bar or a dock widget at once, without the event player. It returns 1 for a move and
// 0 when the widget already was in the area asked for; each failed check has its own error text.
void QA::moveDockable(bool toolBar)
{
    if (wrongCount(count() != 2))
        return;
    const QString kind = toolBar ? QStringLiteral("Toolbar") : QStringLiteral("DockWidget");
    QWidget *widget = findWidget(paramValue(0));
    // One of the two pointers is null from the start, depending on toolBar. Past the next test
    // exactly one is set, and the code below uses bar to tell the cases apart.
    auto *bar = toolBar ? qobject_cast<QToolBar *>(widget) : nullptr;
    auto *dock = toolBar ? nullptr : qobject_cast<QDockWidget *>(widget);
    if (!bar && !dock) {
        returnErrorString(kind + QStringLiteral(" not found"));
        return;
    }
    // The areas belong to the main window, so the widget must be its direct child.
    auto *main = qobject_cast<QMainWindow *>(widget->parentWidget());
    if (!main) {
        returnErrorString(kind + QStringLiteral("'s MainWindow parent not found"));
        return;
    }
    const QString areaText = paramValue(1);
    if (areaText.isEmpty()) {
        returnErrorString(QStringLiteral("New %1's position not found").arg(kind));
        return;
    }
    const int area = areaOf(areaText);
    if (area == 0) {
        returnErrorString(QStringLiteral("New %1's position is invalid").arg(kind));
        return;
    }
    // Compared first, so that a widget already in place is not taken out and added again, which
    // could change its position among its neighbours.
    const int current = bar ? int(main->toolBarArea(bar)) : int(main->dockWidgetArea(dock));
    const bool moved = current != area;
    // Removing a tool bar or dock widget from a QMainWindow also hides it. Without the show() at
    // the end it would stay invisible in its new area.
    if (moved && bar) {
        main->removeToolBar(bar);
        main->addToolBar(Qt::ToolBarArea(area), bar);
        bar->show();
    } else if (moved) {
        main->removeDockWidget(dock);
        main->addDockWidget(Qt::DockWidgetArea(area), dock);
        dock->show();
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, moved ? 1 : 0);
    sendResult();
}

void QA::moveToolBar()
{
    moveDockable(true);
}

void QA::moveDockWidget()
{
    moveDockable(false);
}

// Needs one parameter and ignores any further ones. The number is stored without a range check.
void QA::setEventDelay()
{
    if (wrongCount(count() < 1))
        return;
    m_eventDelay = intParam(0);
    returnStatus(FCStatus::Ok);
}

void QA::setDragReleaseDelay()
{
    if (wrongCount(count() != 1))
        return;
    // The setter hands back the value it replaces, and the script gets it as the result, so that
    // it can restore the old delay later.
    const int previous = QAEventPlayer::instance()->setDragReleaseDelay(intParam(0));
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, previous);
    sendResult();
}

// Sets a dynamic property on the widget of the target's user interface: "mouse" becomes
// QA_NATIVE_MOUSE. The property is set to true and not cleared here. Without a target, node or
// widget nothing is set, and the reply is still Ok.
void QA::setNativeEvents()
{
    if (wrongCount(count() != 1))
        return;
    View *target = targetView();
    // The conditional yields a temporary, and binding it to the const reference keeps it alive to
    // the end of the method.
    const NodePointer &ui = target ? target->userInterfaceNode() : NodePointer();
    if (QWidget *widget = ui ? ui->widget() : nullptr) {
        const QByteArray property = "QA_NATIVE_" + paramValue(0).toUpper().toLatin1();
        widget->setProperty(property.constData(), true);
    }
    beginResult(FCStatus::Ok);
    sendResult();
}

// Creates, restarts or kills timers that carry an action. The id tells the kind: above 0 a
// repeating timer, below 0 an idle call, and 0 means none. m_timerActions and m_timerRegistries
// are both keyed by this id and must gain and lose entries together.
void QA::timer()
{
    if (wrongCount(count() < 2))
        return;
    const QString command = paramValue(0);
    int id = 0;
    if (command == QLatin1String("create")) {
        // Create needs the command, the kind ("idle" or an interval in milliseconds) and the
        // action.
        if (wrongCount(count() < 3))
            return;
        View *target = targetView();
        TimerManager *registry = target ? target->timerManager() : nullptr;
        const QString kind = paramValue(1);
        bool isNumber = false;
        const int interval = kind.toInt(&isNumber);
        if (kind == QLatin1String("idle"))
            id = TimerManager::queueCall(registry, this, timerSource, __LINE__);
        // A repeating timer of 0 ms (or of no number) would flood the
        // runtime with actions and starve every queued call.
        else if (isNumber && interval > 0)
            id = TimerManager::startTimer(registry, this, interval, timerSource, __LINE__, false);
        // Still 0 after an unknown kind or an interval that is not positive, and also when
        // TimerManager gave no id. Nothing has been stored yet, so there is nothing to undo.
        if (id == 0) {
            returnStatus(FCStatus::Failed);
            return;
        }
        m_timerActions.insert(id, paramValue(2));
        m_timerRegistries.insert(id, registry);
    } else if (command == QLatin1String("restart")) {
        const int old = intParam(1);
        if (old == 0) {
            returnStatus(FCStatus::Failed);
            return;
        }
        // An idle call has no interval, so its negative id is enough. A repeating timer needs the
        // new interval as third parameter.
        if (wrongCount(old > 0 && count() < 3))
            return;
        bool isNumber = true;
        // For "restart 7 500" old is 7 and interval 500. For "restart -3" the interval is 0 and
        // isNumber stays true, so the interval test below applies to repeating timers alone.
        const int interval = old > 0 ? paramValue(2).toInt(&isNumber) : 0;
        // Only the module's own timers: another id would stop a timer of the
        // player or of the View's scheduler.
        if (!m_timerActions.contains(old) || (old > 0 && (!isNumber || interval <= 0))) {
            returnStatus(FCStatus::Failed);
            return;
        }
        // Both entries leave their maps here, because the restarted timer is stored under the id
        // it is given below. The action is carried over unchanged.
        const QString action = m_timerActions.take(old);
        TimerManager *registry = m_timerRegistries.take(old).data();
        // stopTimer gets a variable of its own, since the sign of old is still needed to choose
        // the kind of the new timer.
        int stopped = old;
        TimerManager::stopTimer(registry, stopped);
        id = old < 0
                 ? TimerManager::queueCall(registry, this, timerSource, __LINE__)
                 : TimerManager::startTimer(registry, this, interval, timerSource, __LINE__, false);
        // The old entries are already taken out, so after this failure the old id is unknown and a
        // second restart fails as well.
        if (id == 0) {
            // The View and its registry are gone: nothing left to restart.
            returnStatus(FCStatus::Failed);
            return;
        }
        m_timerActions.insert(id, action);
        m_timerRegistries.insert(id, registry);
    } else if (command == QLatin1String("kill")) {
        int killed = intParam(1);
        // remove() is false for an id that is not in the map, so a foreign or already killed timer
        // is left alone. The reply is Ok with id 0 in either case.
        if (m_timerActions.remove(killed))
            TimerManager::stopTimer(m_timerRegistries.take(killed).data(), killed);
    } else {
        returnStatus(FCStatus::Failed);
        return;
    }
    beginResult(FCStatus::Ok);
    // Create and restart return the new id, which the script must use from now on; after a restart
    // the old one may no longer be valid.
    addIntReturn(1, false, id);
    sendResult();
}

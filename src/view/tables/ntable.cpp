/*
 * Keeps a table node and its widget in step with the runtime. Attribute changes mostly set dirty
 * flags and read the getters while they still hold the old values. afterUpdateDone then does the
 * work those flags ask for, in a fixed order: highlight and style, geometry, cells, scroll
 * position, and last the refresh of the current row. User input goes the other way: keys, clicks
 * and scrolling are queued as events, and the row or offset follows when it comes back as an
 * attribute change. Widgets are reached through the strategy that createView makes and releaseView
 * deletes, so methods must allow for its being null.
 */
#include "view/tables/ntable.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "controller/frontcallhost.h"
#include "controller/qa.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/pastebuffer.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/decoration.h"
#include "view/fields/ftextedit.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/nodes/nform.h"
#include "view/nodes/nuserinterface.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nrowinfo.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivatefrozen.h"
#include "view/tables/tableprivatepictureflow.h"
#include "view/tables/tableprivatetableview.h"
#include "view/tables/tableprivatetree.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wheaderview.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>

namespace {

// Pseudo-state bits of the table's style lookups.
constexpr int StateInactive = 2;
// The rows a picture flow asks for at most.
constexpr int PictureFlowBuffer = 13;
// The bits are distinct so that tablePseudoState can combine them: a focused display array is 32 |
// 128 | 1 = 161.
constexpr int StateInput = 16;
constexpr int StateDisplay = 32;
constexpr int StateQuery = 64;
constexpr int StateFocus = 128;

const QString &one()
{
    static const QString text = QStringLiteral("1");
    return text;
}

const QString &zero()
{
    static const QString text = QStringLiteral("0");
    return text;
}

// Runtime numbers are taken as they come; sums of them must not overflow.
int boundedSum(qint64 a, qint64 b)
{
    // The sum is made in 64 bits and then held to half of the int range, so that callers can still
    // add or subtract a row or a page. INT_MAX plus 1 gives 1073741823 instead of wrapping to a
    // negative row.
    return int(std::clamp<qint64>(a + b, std::numeric_limits<int>::min() / 2,
                                  std::numeric_limits<int>::max() / 2));
}

// The strategy of a table: a tree when it holds tree information, a
// picture flow when its style asks for one over an image column, frozen
// columns when its style asks for them, else the plain table view.
TablePrivate *createTableStrategy(NTable *table)
{
    // The tree is tested first, so a table with tree information becomes a tree whatever its style
    // asks for. The picture flow comes next, and the table type of the style is read after both.
    if (table->treeInfo)
        return new TablePrivateTreeView(NodePointer(table));
    if (TablePrivatePictureFlow::wantsPictureFlow(table))
        return new TablePrivatePictureFlow(NodePointer(table));
    // Chosen with the table's pseudo-state: a "Table:inactive" style chooses.
    QString type;
    int state = table->tablePseudoState();
    table->styleAttribute(type, StyleAttribute::tableType, &state);
    // A test switch: every table that asks for no picture flow freezes.
    static const bool frozenTest = !qEnvironmentVariableIsEmpty("MOX_FROZEN_TABLE_TEST");
    if (type == QLatin1String("frozenTable") ||
        (frozenTest && type != QLatin1String("pictureFlow")))
        return new TablePrivateFrozenTableView(NodePointer(table));
    return new TablePrivateTableView(NodePointer(table));
}

// The one focus operation of all tables that may run at a time.
bool s_focusGuard = false;

bool treeDebug()
{
    return FrontCallHost::instance()->debugSwitch(FrontCallHost::DebugSwitch::Tree);
}

// Times the runtime's updates of tables (and key presses) for the traces
// of the tree-debug switch.
QElapsedTimer &updateClock()
{
    // All tables share this one clock, so a trace counts from the last restart, whichever table or
    // key press caused it.
    static QElapsedTimer clock;
    return clock;
}

} // namespace

NTable::NTable(View *view, const NodePointer &parent, int id)
    : AuiTable(view, parent, id)
{}

NTable::~NTable()
{
    // releaseView leaves a null pointer behind, so the strategy is not deleted twice; this covers
    // a node destroyed without it.
    delete m_strategy;
}

// --- row model ---

bool NTable::isInputDialog() const
{
    const QString &type = getDialogType();
    return type == aui::val::Input || type == aui::val::Construct;
}

int NTable::storedOffset() const
{
    // A negative offset from the runtime counts as 0, so that row arithmetic never starts before
    // the first row.
    return std::max(0, getOffset());
}

int NTable::pageSize1() const
{
    // At least 1, for divisions into pages and for scroll steps. Code that must tell an empty page
    // from a page of one row uses getPageSize held to 0 instead.
    return std::max(1, getPageSize());
}

// Counts the rows the view has to deal with, which can be more than the array holds. The size last
// announced by attributeChanged wins over the stored one, because the getter is still old at that
// moment. An active table also counts its current row: with 5 rows and the current row at 5, the
// append row, the result is 6. An input dialog has at least one row even when the array is empty.
int NTable::effectiveSize() const
{
    int size = std::max(0, m_pendingSize >= 0 ? m_pendingSize : getSize());
    if (getActive())
        size = std::max(size, boundedSum(getCurrentRow(), 1));
    if (isInputDialog())
        size = std::max(size, 1);
    return size;
}

bool NTable::isMultiRowDisplayArray() const
{
    return getMultiRowSelection() && getDialogType() == aui::val::DisplayArray;
}

bool NTable::isCurrentNode() const
{
    const View *owner = view();
    return owner && owner->currentNode().get() == this;
}

// Only asks the runtime for the change; the attribute here keeps its old value. Code that runs
// after this call in the same method therefore still reads the old row, offset or page size.
// Without a view nothing is sent.
void NTable::queue(const char *name, int value, bool force)
{
    if (ControllerUI *events = view() ? view()->controllerUI() : nullptr)
        events->addConfigureEvent(NodePointer(this), name, QString::number(value), force);
}

// Callers do this before they queue a new row, so that the value of the node being left is dealt
// with while it is still current. When no node is current, the user interface node is asked
// instead.
void NTable::validateCurrentNode(bool ask)
{
    View *owner = view();
    if (!owner)
        return;
    NodePointer current = owner->currentNode();
    if (!current)
        current = owner->userInterfaceNode();
    if (current)
        current->askForValueValidation(ask);
}

void NTable::validateCurrentCell(bool ask)
{
    if (const NodePointer cell = currentCellValue())
        cell->askForValueValidation(ask);
}

// Gives the offset that brings a row onto the page with the least scrolling. With offset 10 and
// page 5, row 7 gives 7, row 15 gives 15 - 5 + 1 = 11, and row 12 of 20 leaves 10. The move flag
// matters only for a row at or past the end of the array that already lies on the page.
int NTable::offsetForRow(int row, bool move) const
{
    const int offset = storedOffset();
    const int page = pageSize1();
    const int size = std::max(0, getSize());
    // A picture flow keeps six slides before the current one: row 20 of 30 gives offset 14. Near
    // the start, or with fewer than six rows, the result is held to 0.
    if (m_strategy && m_strategy->viewKind() == 2)
        return std::max(0, std::min(row - 6, size - 6));
    if (row < offset)
        return row;
    if (row >= boundedSum(offset, page))
        return row - page + 1;
    // With 12 rows, page 5 and offset 10, row 12 is the append row. A move keeps offset 10, since
    // 12 - 5 + 1 = 8 would scroll backwards; a direct jump takes 8 and fills the page.
    if (row < size)
        return offset;
    // The append row inside the page.
    return move ? std::max(size - page + 1, offset) : std::max(0, size - page + 1);
}

void NTable::setCurrentRow(int row, bool withSelection, Qt::KeyboardModifiers modifiers)
{
    // A jump to the row that is already current sends nothing at all, neither an offset nor a
    // selection.
    if (row == getCurrentRow())
        return;
    // Holds a reference for the rest of the method, so that the node outlives whatever the
    // validation or the queued events set off. The same local appears in other methods for the
    // same reason.
    const NodePointer self(this);
    validateCurrentNode(false);
    const int offset = offsetForRow(row, false);
    queue(aui::attr::currentRow, row);
    sendOffset(offset);
    if (withSelection)
        sendRowSelection(row, modifiers);
}

// Moves by rows or, when delta equals the page size, by pages with one row of overlap. With page
// 10, offset 20 and current row 25, page down first goes to row 29, the last on the page; a second
// one goes to 29 + 10 - 1 = 38, which gives offset 29. Page up mirrors this: first row 20, then 20
// - 10 + 1 = 11.
void NTable::moveCurrentRow(int delta, bool withSelection, Qt::KeyboardModifiers modifiers)
{
    const NodePointer self(this);
    const int page = pageSize1();
    // The summary line takes the place of one row, so a page then moves over one row less.
    const int rows = m_summaryLine ? page - 1 : page;
    const int size = std::max(0, getSize());
    const int current = getCurrentRow();
    const int offset = storedOffset();
    int target = 0;
    // Must be tested before the paging rules. On a one-row page a step of 1 equals a page, and the
    // paging rule would give current + 1 - 1, the same row again, so the cursor would never
    // advance.
    if (page == 1) {
        target = boundedSum(current, delta);
    } else if (delta == page) {
        // When the last page is already shown the target is the end of the array; the limit
        // further down turns it into the last row or the append row.
        if (boundedSum(offset, rows) >= size)
            target = size;
        else if (current < boundedSum(offset, rows) - 1)
            target = boundedSum(offset, rows) - 1;
        else
            target = boundedSum(current, rows) - 1;
    } else if (delta == -page) {
        // With a summary line the backward step is shortened too: from row 20 with page 10 it
        // lands on 20 - 9 + 1 = 12 instead of 11.
        const int d = m_summaryLine ? delta + 1 : delta;
        if (current < offset)
            target = std::max(0, boundedSum(current, d) + 1);
        else if (current == offset)
            target = boundedSum(offset, d) + 1;
        else
            target = offset;
    } else {
        target = boundedSum(current, delta);
    }
    target = std::max(0, target);
    // A display array stops at its last row. An input array of 8 rows lets a single step from row
    // 7 reach row 8, the append row, but a longer jump forward ends on row 7.
    if (target >= size)
        target = getDialogType() == aui::val::DisplayArray || delta > 1 ? size - 1 : size;
    // An empty display array gives size - 1 = -1 above; the target is then row 0.
    target = std::max(0, target);
    // The offset is worked out even when the row does not change, so a key pressed at the end of
    // the array can still scroll the current row back onto the page.
    const int newOffset = offsetForRow(target, true);
    if (target != current) {
        validateCurrentNode(false);
        queue(aui::attr::currentRow, target);
        if (withSelection)
            sendRowSelection(target, modifiers);
    }
    if (newOffset != offset)
        sendOffset(newOffset);
}

void NTable::applyScrollAction(const QString &name)
{
    // A scroll action of the user replaces the correction of the offset that was due after the
    // buffer shrank; otherwise the next refresh could pull the page away again.
    m_offsetClampPending = false;
    const int page = std::max(0, getPageSize());
    if (name == QLatin1String("firstrow"))
        setCurrentRow(0, true, Qt::NoModifier);
    else if (name == QLatin1String("prevpage"))
        moveCurrentRow(-page, true, Qt::NoModifier);
    else if (name == QLatin1String("prevrow"))
        moveCurrentRow(-1, true, Qt::NoModifier);
    else if (name == QLatin1String("nextrow"))
        moveCurrentRow(1, true, Qt::NoModifier);
    else if (name == QLatin1String("nextpage"))
        moveCurrentRow(page, true, Qt::NoModifier);
    else if (name == QLatin1String("lastrow"))
        setCurrentRow(effectiveSize() - 1, true, Qt::NoModifier);
}

void NTable::sendOffset(int offset)
{
    queue(aui::attr::offset, std::max(0, offset));
}

// Turns a row and the modifier keys into a selection event. No modifier selects the row alone,
// Shift selects from the anchor to the row, Control toggles one row, and Shift with Control sends
// the range as "exset" instead of "set". Tables without multi-row selection send nothing.
void NTable::sendRowSelection(int row, Qt::KeyboardModifiers modifiers)
{
    if (!getMultiRowSelection())
        return;
    ControllerUI *events = view() ? view()->controllerUI() : nullptr;
    if (!events)
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    if (shift) {
        // The first Shift move takes its anchor from the current row. That still works after
        // setCurrentRow has queued the new row, because the getter keeps the old one: going from
        // row 3 to row 4 sends the range 3 to 4.
        if (m_selectionAnchor == -1)
            m_selectionAnchor = getCurrentRow();
        // The row change this move causes must not drag the anchor along. attributeChanged skips
        // its anchor update once and sets the flag again, so a second Shift move to row 5 sends 3
        // to 5, not 4 to 5.
        m_anchorFollowsCurrentRow = false;
        events->addRowSelectionEvent(NodePointer(this),
                                     control ? QStringLiteral("exset") : QStringLiteral("set"),
                                     m_selectionAnchor, row);
    } else if (control) {
        // A row without RowInfo (outside the buffer, or a short list) counts
        // as not selected.
        const bool selected = isRowSelected(row - storedOffset());
        events->addRowSelectionEvent(NodePointer(this),
                                     selected ? QStringLiteral("unset") : QStringLiteral("exset"),
                                     row, -1);
    } else {
        events->addRowSelectionEvent(NodePointer(this), QStringLiteral("set"), row, -1);
    }
}

// Takes an index into the buffer, that is the program row minus the offset, not a program row. The
// row information is looked for in the last child; when that child is something else, or the list
// is too short, the row counts as not selected.
bool NTable::isRowSelected(int bufferIndex) const
{
    if (childNodes().isEmpty() || bufferIndex < 0)
        return false;
    const NodePointer &list = childNodes().constLast();
    if (list->tag() != aui::tag::RowInfoList || bufferIndex >= list->childNodes().size())
        return false;
    const auto *info = dynamic_cast<const NRowInfo *>(list->childNodes().at(bufferIndex).get());
    return info && info->getSelected();
}

void NTable::scrollChanged(int value)
{
    m_offsetClampPending = false;
    // The bar may be dragged past the last full page: with 50 rows and page 10, a value of 45
    // becomes 40. With fewer rows than the page holds the value becomes 0.
    value = std::max(0, std::min(value, effectiveSize() - std::max(0, getPageSize())));
    View *owner = view();
    AUIConnection *connection = owner ? owner->connection() : nullptr;
    // While an earlier scroll waits for its answer and the connection cannot send, the newest
    // value is remembered. A later value overwrites it, so a long drag is replayed as one last
    // position.
    if (connection && !connection->canSend() && m_scrollPending)
        m_pendingScrollValue = value;
    const NodePointer self(this);
    validateCurrentCell(true);
    queue(aui::attr::offset, value);
    // Asking for the offset that already holds changes nothing, so it is not marked as a scroll to
    // wait for.
    if (value != storedOffset())
        m_scrollPending = true;
}

// First puts the bar and the view where the runtime's offset says, then follows the user to the
// value that was remembered meanwhile. Afterwards no remembered value is left, unless
// scrollChanged has to store it again.
void NTable::replayPendingScroll()
{
    m_scrollPending = false;
    reapplyScrollOffset(-1);
    if (m_pendingScrollValue != -1) {
        // Cleared before scrollChanged runs, because that call can store a new value, which must
        // not be wiped out afterwards.
        const int value = std::exchange(m_pendingScrollValue, -1);
        if (m_strategy)
            m_strategy->setScrollValue(value);
        scrollChanged(value);
    }
}

// Sets the bar and the rows back to the stored offset. A value other than -1 then moves the bar
// alone, while the rows stay at the offset.
void NTable::reapplyScrollOffset(int value)
{
    if (!m_strategy)
        return;
    m_strategy->setScrollValue(storedOffset());
    m_strategy->setOffset(storedOffset());
    if (value != -1)
        m_strategy->setScrollValue(value);
}

// Handles a cell chosen in the view, with the row counted from the top of the page. A display
// array gets a column, a row and perhaps a selection; an input dialog gets row, column and cursor
// position. Column -1, a place outside the columns, is ignored.
void NTable::setCurrentCellFromView(int viewRow, int column, int cursor)
{
    if (column == -1 || !m_strategy)
        return;
    const NodePointer self(this);
    View *owner = view();
    const int height = m_strategy->viewportHeight();
    const int row = std::max(1, m_strategy->rowHeight());
    const int partial = height % row;
    const int offset = storedOffset();
    const int page = std::max(0, getPageSize());
    const int size = effectiveSize();
    if (getDialogType() == aui::val::DisplayArray) {
        validateCurrentNode(true);
        // The last row of the page is already current but cut off at the bottom: the page moves up
        // by one to show it whole. With page 10, rows of 20 pixels and a height of 190, this
        // applies to row 9, since 190 is less than 200.
        if (viewRow == m_strategy->currentPageRow() && page == viewRow + 1 && height < page * row)
            sendOffset(offset + 1);
        queue(aui::attr::currentColumn, column, true);
        // A display array has no append row: the last row is E - 1.
        const int programRow = std::clamp(boundedSum(viewRow, offset), 0, std::max(0, size - 1));
        const bool current = isCurrentNode();
        // The event is forced when the table is not the current node, the case in which the row
        // number can be unchanged although the focus moves here.
        queue(aui::attr::currentRow, programRow, !current);
        if (!current && owner)
            owner->setCursorNode(self);
        const QMouseEvent *press = m_strategy->pendingMouseEvent();
        if (getMultiRowSelection() && press && !(press->buttons() & Qt::MiddleButton) &&
            press->button() != Qt::MiddleButton) {
            // A left click always sets the selection. With another button a row that is already
            // selected keeps the selection as it is, so a context menu can act on several rows;
            // the middle button selects nothing.
            if (press->button() == Qt::LeftButton || !isRowSelected(programRow - offset))
                sendRowSelection(programRow, press->modifiers());
        }
        return;
    }
    auto *model = m_strategy->model();
    if (isCurrentNode() && model && viewRow == model->rowCount() && column == getCurrentColumn())
        return;
    // Moving to another column asks for validation; staying in the same column does not.
    validateCurrentNode(column != m_strategy->currentColumn());
    // An input dialog may go one row past the array, to the append row, but no further.
    queue(aui::attr::currentRow, std::min(boundedSum(viewRow, offset), size), true);
    queue(aui::attr::currentColumn, column, true);
    // The row just below the page shows only in part. With page 10 a click on view row 10 also
    // moves the offset by one, so that the row lies on the page when it becomes current.
    if (partial != 0 && viewRow == pageSize1() && size >= boundedSum(viewRow, offset))
        sendOffset(offset + 1);
    if ((cursor >= 0 || cursor == -2) && owner) {
        if (const NodePointer columnNodePointer = columnNode(column))
            owner->sendCursor(columnNodePointer, cursor, -1, true);
    }
}

// Chooses the offset for the number of rows that fit now, which can differ from the page size the
// runtime still knows. Usually the offset stays. It returns 0 when there is no view to measure.
int NTable::offsetForCurrentRow() const
{
    const int fitting = m_strategy ? m_strategy->fittingRowCount() : 0;
    if (fitting <= 0)
        return 0;
    const int offset = storedOffset();
    const int page = std::max(0, getPageSize());
    const int size = effectiveSize();
    const int current = getCurrentRow();
    // The view grew near the end of the array: with 12 rows fitting, page 10, offset 40 and 50
    // rows, 40 + 12 passes the end, so the offset goes back to 38 and no empty rows appear.
    if (fitting > page && boundedSum(offset, fitting) > size) {
        const int fill = std::max(0, size - fitting);
        if (fill != offset)
            return fill;
    }
    // The view shrank under a summary line and would hide the current row. With page 10, offset 0,
    // 6 rows fitting and current row 8 of 50, the offset becomes 0 + 10 - 6 = 4, which shows rows
    // 4 to 9.
    if (fitting <= page && m_summaryLine && current > offset + fitting - 1 &&
        current < boundedSum(offset, page))
        return std::min(offset + std::max(1, page - fitting), size - fitting);
    return offset;
}

// --- page size ---

void NTable::scheduleRefresh()
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    // Stopping a timer that is still waiting merges a burst of resize events into one negotiation,
    // which runs when control is back in the event loop.
    TimerManager::stopTimer(timers, m_refreshTimer);
    m_refreshTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void NTable::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_refreshTimer || m_refreshTimer == 0) {
        AuiTable::timerEvent(event);
        return;
    }
    // The timer is stopped before the work, so that one request leads to one negotiation.
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_refreshTimer);
    negotiatePageSize();
}

// Tells the runtime how many rows fit, then corrects the offset if that number calls for it. It
// does nothing while the table is hidden or has no height, as a measure taken then would ask for a
// wrong page. A picture flow is left out because it asks for its page when its size changes.
void NTable::negotiatePageSize()
{
    QWidget *own = widget();
    if (!m_strategy || !own || !own->isVisible() || m_strategy->viewKind() == 2 ||
        m_strategy->viewportHeight() <= 0)
        return;
    const NodePointer self(this);
    m_lastFittingRowCount = std::max(1, m_strategy->fittingRowCount());
    // Worked out before the new page size is sent, from the page size the runtime still uses.
    const int offset = offsetForCurrentRow();
    sendPageSize(m_lastFittingRowCount);
    if (offset == storedOffset()) {
        // The offset holds, so no answer will move the view; the bar and the rows are aligned
        // here.
        m_strategy->setScrollValue(offset);
        m_strategy->setOffset(offset);
    } else {
        sendOffset(offset);
    }
}

void NTable::sendPageSize(int rows)
{
    View *owner = view();
    QWidget *own = widget();
    if (!owner || !own || !own->isVisible())
        return;
    auto *root = dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get());
    const int mode = owner->mdiMode();
    // Sub-windows share one area, and one in the background must not change its page size while
    // another is active. A table that is in no sub-window at all passes this test.
    if (root && root->mdiAreaWidget() && (mode == View::MdiContainer || mode == View::MdiChild)) {
        // Only the active sub-window (or a top-level window) negotiates.
        QWidget *top = own->window();
        auto *sub = qobject_cast<QMdiSubWindow *>(top);
        for (QWidget *w = own; w && !sub; w = w->parentWidget())
            sub = qobject_cast<QMdiSubWindow *>(w);
        auto *area = qobject_cast<QMdiArea *>(root->mdiAreaWidget());
        if (sub && area && area->activeSubWindow() != sub)
            return;
    }
    validateCurrentCell(true);
    queue(aui::attr::pageSize, rows, true);
    // One row more than the page is buffered, so that a row cut off at the bottom has data to
    // show: 10 rows on the page ask for a buffer of 11.
    queue(aui::attr::bufferSize, rows + 1, true);
}

// --- view ---

NodePointer NTable::columnNode(int index, bool skipHidden) const
{
    if (index < 0)
        return NodePointer();
    // The second pass serves skipHidden: when column 2 is hidden, column 3 is returned, even if
    // that one is hidden too. Without skipHidden the first pass always answers. A null pointer
    // means there is no such column.
    for (int pass = 0; pass < 2; ++pass) {
        NodePointer found;
        for (const NodePointer &child : childNodes()) {
            if (child->tag() == aui::tag::TableColumn && child->containerIndex() == index) {
                found = child;
                break;
            }
        }
        // Columns not numbered yet: their place among the columns.
        if (!found) {
            // Before createView has numbered the columns, the position among the column children
            // stands in for the number. Columns that already have a number are counted but not
            // chosen.
            int column = 0;
            for (const NodePointer &child : childNodes()) {
                if (child->tag() != aui::tag::TableColumn)
                    continue;
                if (child->containerIndex() < 0 && column == index) {
                    found = child;
                    break;
                }
                ++column;
            }
        }
        if (!found || !skipHidden || !found->isHidden() || pass == 1)
            return found;
        ++index;
    }
    return NodePointer();
}

NodePointer NTable::valueAt(int row, int column) const
{
    // The row is an index into the buffer, not a program row. A missing column gives a null
    // pointer here, and the cast passes it on, so the result is null rather than an error.
    const auto *container = dynamic_cast<const ValueContainerNode *>(columnNode(column).get());
    return container ? container->valueAt(row) : NodePointer();
}

NodePointer NTable::currentCellValue() const
{
    if (getCurrentRow() < 0)
        return NodePointer();
    // Program row 25 with offset 20 is row 5 of the buffer. The difference is made in 64 bits,
    // because both numbers come from the runtime. A current row scrolled off above the page gives
    // null, and the methods that forward to the cell rely on that.
    const qint64 row = qint64(getCurrentRow()) - getOffset();
    if (row < 0 || row > std::numeric_limits<int>::max())
        return NodePointer();
    return valueAt(int(row), getCurrentColumn());
}

void NTable::markAggregates()
{
    // From here on one row is set aside for the aggregates: paging moves one row less and
    // pixelHeight adds a row.
    m_summaryLine = true;
}

int NTable::tablePseudoState() const
{
    const QWidget *own = widget();
    // A disabled table is inactive and nothing else; dialog type and focus no longer count. In the
    // other states bit 1 is set besides the dialog bits: a focused construct gives 64 | 16 | 1 |
    // 128 = 209.
    if (!own || !own->isEnabled())
        return StateInactive;
    const QString &type = getDialogType();
    int state = type == aui::val::DisplayArray ? StateDisplay | 1
                : type == aui::val::Construct  ? StateQuery | StateInput | 1
                                               : StateInput | 1;
    if (isCurrentNode())
        state |= StateFocus;
    return state;
}

// Builds the strategy and its widget, numbers the columns, then applies the attributes that
// arrived while there was no view to take them. The order matters: the column numbers are needed
// by columnNode, and the model needs its columns before sorting and rows are applied.
void NTable::createView()
{
    View *owner = view();
    if (!owner)
        return;
    m_strategy = createTableStrategy(this);
    m_minimumRowHeightApplied = false;
    m_initialSortColumn = getSortColumn();
    m_initialSortType = getSortType();
    QWidget *parentWidget = nullptr;
    // The direct parent may have no widget of its own, so the nearest ancestor that has one
    // becomes the parent widget.
    for (Node *node = parentNode().get(); node && !parentWidget; node = node->parentNode().get())
        parentWidget = node->widget();
    QWidget *own = m_strategy->createWidget(parentWidget);
    if (!own)
        return;
    setWidget(own);
    own->installEventFilter(this);
    applyFontToWidget(own, -1);
    int columns = 0;
    for (const NodePointer &child : childNodes()) {
        if (child->tag() != aui::tag::TableColumn)
            continue;
        child->setContainerIndex(columns++);
        if (auto *column = dynamic_cast<ValueContainerNode *>(child.get())) {
            if (auto *d = dynamic_cast<Decoration *>(column->decoration().get()))
                d->updateFont();
        }
    }
    readStoredSettings();
    if (columns > 0 && m_strategy->model()) {
        m_strategy->model()->addColumns(columns);
        applySortIndicator();
        m_dataDirty = true;
    }
    // attributeChanged skipped the strategy for values set before this point, so they are sent
    // through it once more now that the widget exists.
    notifyDialogType();
    notifySize();
    notifyActive();
    notifyFontPitch();
    notifyBufferSize();
    notifyDoubleClick();
    notifyMultiRowSelection();
    notifyAggregateText();
    if (isSetPageSize())
        m_lastFittingRowCount = getPageSize();
    // The cells need their rows before the Values build their controllers.
    updateGeometryIfDirty();
    owner->actionManager()->registerActionView(NodePointer(this));
    if (parentNode())
        parentNode()->childCreated(NodePointer(this));
}

void NTable::setDefaultAttributes()
{
    setAttributeWithoutCheck(aui::attr::active, zero(), false);
    setAttributeWithoutCheck(aui::attr::dialogType, aui::val::DisplayArray, false);
    setAttributeWithoutCheck(aui::attr::wantFixedPageSize, zero(), false);
    setAttributeWithoutCheck(aui::attr::unsizableColumns, zero(), false);
    // Row -1 means that no row is current; currentCellValue answers null for it and refresh takes
    // its path without a cell.
    setAttributeWithoutCheck(aui::attr::currentRow, QStringLiteral("-1"), false);
    setAttributeWithoutCheck(aui::attr::sortColumn, QStringLiteral("-1"), false);
    if (auto *owner = dynamic_cast<NForm *>(form().get()); owner && isSetTabName())
        owner->registerTable(getTabName(), NodePointer(this));
    // Kept from before the first negotiation. The layout sizes the table by this number, so the
    // page size that results from a layout does not feed back into the next one.
    m_designPageSize = std::max(0, getPageSize());
}

// Runs once the columns have their views. The dialog type is sent a second time for that reason,
// as it is passed on to the columns. The calls here set dirty flags, so afterUpdateDone has to
// come last to act on them.
void NTable::afterChildrenBuilt()
{
    if (!m_strategy)
        return;
    m_strategy->applyColumns();
    updateGeometryIfDirty();
    if (isSetUnsizableColumns())
        attributeChanged(aui::attr::unsizableColumns, getUnsizableColumns() ? one() : zero());
    notifyDialogType();
    if (isSetWantFixedPageSize())
        attributeChanged(aui::attr::wantFixedPageSize, getWantFixedPageSize() ? one() : zero());
    notifyCurrentRow();
    afterStoredSettingsBuilt();
    if (AbstractItemView *items = m_strategy->itemView())
        items->ensureSummaryLine();
    afterUpdateDone();
}

// Receives the new value while the getters still return the old one; the comparisons for dialog
// type, buffer size and offset depend on that. Most branches only mark what is dirty, so several
// changes in one update cost one refresh. Attributes without a branch have no effect here.
void NTable::attributeChanged(const char *name, const QString &value)
{
    if (treeDebug() && !m_updateTimed) {
        m_updateTimed = true;
        updateClock().restart();
    }
    if (name == aui::attr::currentRow) {
        // The anchor of a Shift selection normally follows the current row. It is left alone once
        // after a Shift move, as sendRowSelection asked.
        const int row = value.toInt();
        if (m_anchorFollowsCurrentRow)
            m_selectionAnchor = row;
        m_anchorFollowsCurrentRow = true;
        // A row at or past the end is the append row, for which the cells must be read again.
        if (row >= effectiveSize())
            m_dataDirty = true;
        m_currentRowChanged = true;
        if (m_strategy && m_strategy->viewKind() == 2)
            sendOffset(std::max(0, std::min(row - 6, getSize() - 6)));
    } else if (name == aui::attr::style) {
        m_styleDirty = true;
    } else if (name == aui::attr::dialogType) {
        m_styleDirty = true;
        if (m_strategy && m_strategy->scrollBar())
            m_strategy->scrollBar()->setEnabled(value != aui::val::Construct &&
                                                value != aui::val::Input);
        const QList<NodePointer> children = childNodes();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if ((*it)->tag() == aui::tag::TableColumn)
                (*it)->attributeChanged(name, value);
        }
        // The same type is also sent again while the table is built; only a real change calls for
        // a full refresh.
        if (value != getDialogType()) {
            m_fullRefreshPending = true;
            if (value == aui::val::Construct)
                m_dataDirty = true;
        }
        m_highlightDirty = true;
        if (value == aui::val::DisplayArray && m_strategy)
            m_strategy->setCurrentCell(-1, -1);
    } else if (name == aui::attr::active) {
        m_styleDirty = true;
        m_rowsDirty = true;
        // The columns are told later, in afterUpdateDone, once the rows exist. A stored sort order
        // also waits for this moment before it is sent.
        if (value == one()) {
            m_activated = true;
            if (m_storedSortPending)
                sendStoredSort();
        } else if (m_strategy)
            m_strategy->closeCurrentEditor();
        if (QWidget *own = widget())
            own->setEnabled(value == one());
    } else if (name == aui::attr::sortColumn) {
        m_sortIndicatorDirty = true;
    } else if (name == aui::attr::sortType) {
        m_sortIndicatorDirty = true;
        m_dataDirty = true;
    } else if (name == aui::attr::size) {
        const int size = std::max(0, value.toInt());
        // Recorded at once, so that effectiveSize answers with the new size during the rest of
        // this update.
        m_pendingSize = size;
        m_geometryDirty = true;
        m_dataDirty = true;
        m_rowsDirty = true;
        if (m_strategy) {
            const int page = std::max(0, getPageSize());
            // A first range from the size and the page: 50 rows and page 10 give a maximum of 40.
            // refresh later replaces it with a range based on the rows that really fit.
            if (page <= size || getOffset() != 0) {
                m_strategy->setScrollMaximum(size - page);
                m_strategy->setScrollPageStep(pageSize1());
            } else {
                m_strategy->setScrollMaximum(0);
            }
            if (m_strategy->currentViewRow() >= 0 && m_strategy->currentColumn() >= 0)
                m_strategy->closeCurrentEditor();
            // A picture flow does not negotiate by what fits: it asks for
            // the slides around the current one.
            if (m_strategy->viewKind() == 2) {
                const int rows = std::min(size, PictureFlowBuffer);
                queue(aui::attr::pageSize, rows, false);
                queue(aui::attr::bufferSize, rows, false);
            }
        }
    } else if (name == aui::attr::bufferSize) {
        m_geometryDirty = true;
        m_dataDirty = true;
        const int size = value.toInt();
        // A larger buffer brings rows that need cells. A smaller one can leave the current row
        // outside, so refresh is told to check whether the offset must follow it.
        if (size > getBufferSize()) {
            m_rowsDirty = true;
        } else if (size < getBufferSize()) {
            m_fullRefreshPending = true;
            m_offsetClampPending = true;
        }
    } else if (name == aui::attr::offset) {
        // The pending focus target stays on its program row.
        View *owner = view();
        auto *target = owner ? dynamic_cast<NValue *>(owner->cursorNode().get()) : nullptr;
        if (target && target->tableNode() == this) {
            // The target moves within the buffer by as much as the offset changes. A cell at index
            // 3 with the offset going from 10 to 12 is found at index 1; with offset 15 the index
            // is -2, so the target has left the buffer and is dropped.
            const qint64 index = qint64(target->index()) + getOffset() - value.toLongLong();
            auto *column = dynamic_cast<ValueContainerNode *>(target->container());
            if (index < 0 || index >= getBufferSize() || !column)
                owner->setCursorNode(NodePointer());
            else if (const NodePointer moved = column->valueAt(int(index)))
                owner->setCursorNode(moved);
        }
        m_geometryDirty = true;
        m_dataDirty = true;
    } else if (name == aui::attr::pageSize) {
        if (m_strategy) {
            const int page = std::max(0, value.toInt());
            if (getSize() >= page || getOffset() != 0) {
                m_strategy->setScrollPageStep(std::max(1, page));
                m_strategy->setScrollMaximum(effectiveSize() - page);
            } else {
                m_strategy->setScrollMaximum(0);
            }
        }
    } else if (name == aui::attr::multiRowSelection) {
        // An anchor from the former selection mode means nothing in the new one; the next Shift
        // move takes a fresh one.
        m_selectionAnchor = -1;
        m_dataDirty = true;
        m_rowsDirty = true;
        if (m_strategy)
            m_strategy->setSelectionMode(value == one() ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
        if (view())
            view()->localActionManager()->setFocusNode(NodePointer(this));
    } else if (name == aui::attr::fontPitch) {
        if (QWidget *own = widget())
            applyFontToWidget(own, -1);
    } else if (name == aui::attr::unsizableColumns) {
        for (const NodePointer &child : childNodes()) {
            // The table's own value is not passed down: each column is sent its own setting again,
            // so that it can work out the combined result.
            if (auto *column = dynamic_cast<NTableColumn *>(child.get()))
                column->attributeChanged(aui::attr::unsizable,
                                         column->getUnsizable() ? one() : zero());
        }
    } else if (name == aui::attr::hidden) {
        AuiTable::attributeChanged(name, value);
    } else if (name == aui::attr::wantFixedPageSize) {
        storeAttribute(name, value);
        requestSizePolicy(1, value == one() ? 3 : 2, true);
    } else if (name == aui::attr::doubleClick) {
        if (View *owner = view()) {
            // The order counts: the table is unregistered while the old action name is still
            // stored and registered after the new one is, since identifierName returns this
            // attribute.
            owner->actionManager()->unregisterActionView(NodePointer(this));
            storeAttribute(name, value);
            owner->actionManager()->registerActionView(NodePointer(this));
        }
    } else if (name == aui::attr::aggregateText) {
        m_summaryLine = true;
    } else if (name == aui::attr::focusOnField) {
        m_highlightDirty = true;
    } else if (name == aui::attr::cursor || name == aui::attr::cursor2 ||
               name == aui::attr::actionActive) {
        AuiTable::attributeChanged(name, value);
    }
}

void NTable::updateGeometryIfDirty()
{
    // Without a model the flag stays set, so the work is done at the next call after the view
    // exists.
    if (!m_geometryDirty || !m_strategy || !m_strategy->model())
        return;
    m_geometryDirty = false;
    // The model covers the array and the buffer, whichever reaches further: 100 rows with offset
    // 95 and a buffer of 11 give 106 model rows.
    const int rows =
        std::max(std::max(0, getSize()), boundedSum(storedOffset(), std::max(0, getBufferSize())));
    m_strategy->model()->setRowCount(rows);
    // Done once for each view, with the first geometry, because the measure needs the columns;
    // createView clears the flag.
    if (!m_minimumRowHeightApplied) {
        m_minimumRowHeightApplied = true;
        m_strategy->setMinimumRowHeight(rowHeight());
    }
    if (m_summaryLine) {
        const int page = std::max(0, getPageSize());
        const int size = std::max(0, getSize());
        // A full page counts as the page. A shorter array counts its own rows, plus the append row
        // when that is current: with page 10 and 4 rows it is 4, or 5 while row 4 is current.
        m_summaryRowCount = size >= page             ? page
                            : getCurrentRow() < size ? size
                                                     : getCurrentRow() + 1;
    }
}

// Acts on the flags the update left behind. Each flag is cleared before its work starts, so that a
// change made during the work is kept for a later pass. Rows come before cells, cells before the
// scroll position, and the refresh of the current row after all of these.
void NTable::afterUpdateDone()
{
    if (!m_strategy)
        return;
    const NodePointer self(this);
    if (m_highlightDirty) {
        m_highlightDirty = false;
        applyHighlight();
    }
    if (m_currentRowChanged) {
        m_currentRowChanged = false;
        // In an active input dialog a new current row can change which cells are edited, so the
        // rows are refreshed and the columns told again that they are active.
        if (getActive() && isInputDialog()) {
            m_rowsDirty = true;
            m_activated = true;
        }
    }
    if (m_styleDirty) {
        m_styleDirty = false;
        applyStyle(nullptr);
    }
    if (m_sortIndicatorDirty) {
        m_sortIndicatorDirty = false;
        applySortIndicator();
    }
    updateGeometryIfDirty();
    // The page must not reach past the array.
    const int page = std::max(0, getPageSize());
    const int size = effectiveSize();
    // The page would reach past the end: with 50 rows, page 10 and offset 45 the runtime is asked
    // for offset 40. The stored offset does not change until it answers.
    if (qint64(page) + storedOffset() > size) {
        const int offset = std::max(0, size - page);
        if (offset != storedOffset())
            sendOffset(offset);
    }
    bool reloaded = false;
    if (m_dataDirty || m_rowsDirty) {
        reloaded = true;
        m_dataDirty = false;
        if (m_rowsDirty) {
            m_rowsDirty = false;
            if (m_strategy->model())
                m_strategy->model()->refreshBufferedRows();
            m_strategy->refreshSlides();
            m_fullRefreshPending = true;
            // The columns must hear of the activation after the model has refreshed its rows, not
            // when the attribute arrives.
            if (m_activated) {
                m_activated = false;
                for (const NodePointer &child : childNodes()) {
                    if (child->tag() != aui::tag::TableColumn)
                        continue;
                    child->attributeChanged(aui::attr::active, one());
                    child->afterUpdateDone();
                }
            }
        }
        // The refreshed rows have to be given their selected state again from the row information.
        if (isMultiRowDisplayArray() && !childNodes().isEmpty() &&
            childNodes().constLast()->tag() == aui::tag::RowInfoList) {
            const QList<NodePointer> infos = childNodes().constLast()->childNodes();
            for (const NodePointer &info : infos) {
                if (auto *row = dynamic_cast<NRowInfo *>(info.get()))
                    row->notifySelected();
            }
        }
        const int buffer = std::max(0, getBufferSize());
        for (const NodePointer &child : childNodes()) {
            auto *column = dynamic_cast<NTableColumn *>(child.get());
            if (!column || !column->valueList())
                continue;
            // A column may hold more values than the buffer; those beyond it belong to no row on
            // show.
            const int count = std::min(buffer, column->bufferedValueCount());
            for (int i = 0; i < count; ++i) {
                const NodePointer value = column->valueAt(i);
                auto *cell = dynamic_cast<NValue *>(value.get());
                if (!cell)
                    continue;
                FWidget *field = cell->controller();
                // Cells are built when they are first needed here, so a larger buffer costs its
                // new cells and no rebuilding of the old ones.
                const bool built = !field;
                if (built) {
                    cell->createView();
                    field = cell->controller();
                }
                WTableItem *item =
                    field ? field->tableItem(m_strategy, column->columnIndex(), false) : nullptr;
                // A new cell, or one without an item, goes through its full update. For the others
                // it is enough to update the field and pass on the item's change.
                if (!item || built) {
                    cell->afterUpdateDone();
                } else {
                    field->afterUpdateDone();
                    // An item that is locked or being filled keeps its changed flag, so that the
                    // change is not lost but reported in a later pass.
                    if (item->testFlag(WTableItem::changed) &&
                        !item->testFlag(WTableItem::locked) &&
                        !item->testFlag(WTableItem::filling)) {
                        item->notifyChanged();
                        item->setFlag(WTableItem::changed, false);
                    }
                }
            }
        }
    }
    // Reloading the cells can disturb the scroll position, so it is set again even when no scroll
    // was waiting.
    if (m_scrollPending || reloaded)
        replayPendingScroll();
    if (m_fullRefreshPending || !isCurrentNode())
        refresh();
    // Tested again, because the calls above reach far enough to release the view.
    if (m_strategy) {
        // The sizes remembered from the last question are compared with fresh ones. A value of -1
        // means the layout has not asked yet, so there is nothing to correct. The cache has to be
        // emptied first, or the comparison would read the old numbers.
        const QSize before(m_strategy->cachedPreferredWidth, m_strategy->cachedPreferredHeight);
        m_strategy->cachedPreferredWidth = -1;
        m_strategy->cachedPreferredHeight = -1;
        // The layout keeps the size it was told: a table whose rows or
        // columns grew since must tell it again.
        if (QWidget *own = widget();
            own && before != QSize(-1, -1) &&
            before != QSize(m_strategy->preferredWidth(), m_strategy->preferredHeight()))
            own->updateGeometry();
        if (m_updateTimed) {
            m_updateTimed = false;
            qDebug("Table %d: update applied in %lld ms", id(), updateClock().elapsed());
        }
        m_strategy->refreshView();
    }
}

// Brings the current row, the current cell, the selection and the scroll range to what the
// attributes say. While the table is hidden this is only noted, and the show event does it later.
void NTable::refresh()
{
    QWidget *own = widget();
    if (!m_strategy || !own || !own->isVisible()) {
        m_fullRefreshPending = true;
        return;
    }
    m_fullRefreshPending = false;
    const NodePointer self(this);
    const int height = m_strategy->viewportHeight();
    if (height <= 0)
        return;
    const int rowHeightPixels = std::max(1, m_strategy->rowHeight());
    const int partial = height % rowHeightPixels;
    const int viewRow = m_strategy->currentViewRow();
    const int current = getCurrentRow();
    const int offset = storedOffset();
    const int page = pageSize1();
    // The place of the current row counted from the top of the page: row 25 with offset 20 is 5. A
    // value below 0 or from the page size upwards is off the page, except that a value equal to
    // the page can be the row cut off at the bottom.
    const int d = boundedSum(current, -offset);
    const bool input = isInputDialog();
    const bool inPage = d >= 0 && d < page && (!input || current >= 0);
    const bool inView = inPage || (!input && d == page && partial != 0);
    const int fitting = m_strategy->fittingRowCount();
    const int size = effectiveSize();
    const bool display = getDialogType() == aui::val::DisplayArray;

    // When everything fits there is no reason to stay scrolled: 8 rows in a view for 10 with
    // offset 2 ask for offset 0.
    if (m_strategy->viewKind() != 2 && fitting >= size && offset != 0) {
        sendOffset(0);
        m_offsetClampPending = false;
    }
    // After the buffer shrank the current row would lie outside: the offset that makes it the last
    // row of the page is requested, and the rest is left for the refresh with that offset.
    if (m_offsetClampPending && !inPage) {
        m_offsetClampPending = false;
        sendOffset(std::max(0, current - page + 1));
        return;
    }
    // The cell being left is remembered, so that it can be updated once the new one is known.
    m_previousCell = m_currentCell;
    m_currentCell = nullptr;
    // A multi-row display array always goes this way, even with its current row off the page,
    // because its selection does not depend on the current row. Otherwise the row must be on the
    // page or be the partly visible one below it, and a summary line would cover that one.
    const bool cellPath = isMultiRowDisplayArray() ||
                          (d != -1 && (inPage || (!m_summaryLine && partial != 0 && d == fitting)));
    if (cellPath) {
        if (!display && isSetCurrentColumn()) {
            m_strategy->setCurrentCell(current, getCurrentColumn());
            // A hidden column that holds the current cell is shown, or the user would be typing
            // into something that cannot be seen.
            if (const NodePointer column = columnNode(getCurrentColumn());
                column && column->isHidden())
                column->showWidget();
            m_currentCell = valueAt(d, getCurrentColumn());
            if (m_previousCell && m_previousCell != m_currentCell)
                m_previousCell->afterUpdate();
            // The cell takes the focus only when this table is the current node, so that a refresh
            // of another table does not steal it.
            if (isCurrentNode() && m_currentCell) {
                m_strategy->applyCurrentCell();
                m_currentCell->takeFocus();
            }
        }
        QString highlightRow;
        if (!display)
            styleAttribute(highlightRow, StyleAttribute::highlightCurrentRow, nullptr);
        // With multi-row selection the highlight shows what the runtime selected, so the current
        // row must not be highlighted on its own account.
        const bool highlight = (display || isTrueString(highlightRow)) && !getMultiRowSelection();
        QItemSelectionModel *selection = m_strategy->selectionModel();
        if (display && getFocusOnField() && isSetCurrentColumn()) {
            m_strategy->setCurrentCell(current, getCurrentColumn());
            m_strategy->syncCurrentIndex();
        } else if (highlight) {
            // In an input dialog the row is set again only if it moved or lost its selection; a
            // display array does it each time.
            if (display || viewRow != current || !selection || !selection->hasSelection())
                m_strategy->setCurrentRow(current);
        } else if (isMultiRowDisplayArray()) {
            auto *model = m_strategy->model();
            if (selection && model && current >= 0 && current < model->rowCount()) {
                const bool selected = inView && isRowSelected(d);
                // The model counts program rows, while isRowSelected takes the place in the
                // buffer, so current and d must not be swapped. NoUpdate moves the current index
                // without selecting a row that the runtime left unselected.
                selection->setCurrentIndex(model->index(current, 0),
                                           selected ? QItemSelectionModel::Select
                                                    : QItemSelectionModel::NoUpdate);
            }
            m_strategy->updateRow(current);
            if (viewRow != current)
                m_strategy->updateRow(viewRow);
        } else {
            m_strategy->clearSelection();
        }
    } else {
        // The current row is out of sight. The editor is closed so that it does not stay over a
        // row it does not belong to.
        if (!display) {
            m_strategy->closeCurrentEditor();
            m_strategy->setCurrentCell(-1, -1);
        }
        if (!getMultiRowSelection())
            m_strategy->clearSelection();
        m_strategy->setCurrentRow(-1);
        if (m_previousCell)
            m_previousCell->afterUpdate();
        // No cell can take the focus, so the table widget does; its keys then still reach
        // eventFilter, which can scroll the current row back.
        if (isCurrentNode() && getActive())
            setWidgetFocus(own, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    }
    applyScrollRange();
    m_previousCell = m_currentCell;
}

void NTable::applyScrollRange()
{
    if (!m_strategy)
        return;
    const int fitting = m_strategy->fittingRowCount();
    const int size = effectiveSize();
    const int page = pageSize1();
    const int offset = storedOffset();
    const int height = m_strategy->viewportHeight();
    const bool partial = height % std::max(1, m_strategy->rowHeight()) != 0;
    // More rows than fit: 50 rows and 10 fitting give a maximum of 40. When a row is cut off at
    // the bottom, a page step is one row shorter so that this row is not skipped, except on a
    // one-row page, where the step would become 0.
    if (fitting < size) {
        m_strategy->setScrollMaximum(size - fitting);
        // With page 10 and a partly visible row the step is 9.
        m_strategy->setScrollPageStep(partial && getPageSize() != 1 ? page - 1 : page);
    } else if (offset > 0) {
        // Everything fits but the offset is not back at 0 yet. The range has to contain it, or the
        // bar would jump: with 8 rows, 10 fitting and offset 2 the maximum stays 2 until the
        // runtime answers.
        m_strategy->setScrollMaximum(std::max(offset, size - fitting));
        m_strategy->setScrollPageStep(page);
    } else if (fitting == size - 1 && partial) {
        m_strategy->setScrollMaximum(1);
        m_strategy->setScrollPageStep(page - 1);
    } else {
        m_strategy->setScrollMaximum(0);
    }
    m_strategy->setOffset(offset);
}

void NTable::applyHighlight()
{
    if (!m_strategy)
        return;
    int state = tablePseudoState();
    QString showGridValue;
    styleAttribute(showGridValue, StyleAttribute::showGrid, &state);
    QString row;
    styleAttribute(row, StyleAttribute::highlightCurrentRow, &state);
    // A display array chooses its selection mode by what is highlighted: rows normally, single
    // cells when the focus is on the field. If the style turns off the one in use, nothing can be
    // selected; multi-row selection overrules the style.
    if (getDialogType() == aui::val::DisplayArray) {
        m_strategy->setShowGrid(isTrueString(showGridValue));
        QString cell;
        styleAttribute(cell, StyleAttribute::highlightCurrentCell, &state);
        int mode = QAbstractItemView::SingleSelection;
        if (isSetMultiRowSelection() && getMultiRowSelection())
            mode = QAbstractItemView::ExtendedSelection;
        else if ((isFalseString(row) && !getFocusOnField()) ||
                 (isFalseString(cell) && getFocusOnField()))
            mode = QAbstractItemView::NoSelection;
        m_strategy->setSelectionMode(mode);
        if (m_previousCell)
            m_previousCell->applyStyle(nullptr);
    } else {
        // Outside display arrays the grid is shown unless the style says otherwise, while a row is
        // highlighted only if the style asks for it.
        m_strategy->setShowGrid(showGridValue.isEmpty() || isTrueString(showGridValue));
        m_strategy->setSelectionMode(isTrueString(row) ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::NoSelection);
    }
}

void NTable::applySortIndicator()
{
    QHeaderView *header = m_strategy ? m_strategy->headerView() : nullptr;
    if (!header)
        return;
    // Without a sort type the header shows no arrow. A type other than "asc" counts as descending.
    if (!isSetSortType() || getSortType().isEmpty()) {
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicatorShown(true);
    header->setSortIndicator(getSortColumn(), getSortType() == QLatin1String("asc")
                                                  ? Qt::AscendingOrder
                                                  : Qt::DescendingOrder);
}

// --- style ---

void NTable::styleAttribute(QString &value, int attribute, int *state)
{
    // -1 asks for the table's own state; no state is the default one.
    if (state && *state == -1)
        *state = tablePseudoState();
    AuiTable::styleAttribute(value, attribute, state);
}

void NTable::applyStyle(int *state)
{
    // No state, or -1, stands for the table's own state. The table is styled first and then the
    // values in the buffer, each with its own state.
    int pseudoState = state && *state != -1 ? *state : tablePseudoState();
    applyStateColors(pseudoState);
    applyFont(&pseudoState);
    for (const NodePointer &child : childNodes()) {
        auto *column = dynamic_cast<NTableColumn *>(child.get());
        if (!column)
            continue;
        const int count = column->bufferedValueCount();
        for (int i = 0; i < count; ++i) {
            if (const NodePointer value = column->valueAt(i))
                value->applyStyle(nullptr);
        }
    }
}

void NTable::applyStateColors(int state)
{
    if (!m_strategy || !widget())
        return;
    QString name;
    styleAttribute(name, StyleAttribute::backgroundColor, &state);
    QColor background = colorFromName(name);
    if (!background.isValid() && transparentByDefault())
        background = widget()->palette().color(QPalette::Window);
    styleAttribute(name, StyleAttribute::textColor, &state);
    const QColor foreground = colorFromName(name);
    styleAttribute(name, StyleAttribute::contentBackgroundColor, &state);
    QColor content = colorFromName(name);
    styleAttribute(name, StyleAttribute::highlightColor, &state);
    const QColor highlight = colorFromName(name);
    styleAttribute(name, StyleAttribute::highlightTextColor, &state);
    const QColor highlightText = colorFromName(name);
    // Rebuilding the palette is skipped when nothing changed. The extra flag lets the first call
    // through, since invalid colors would otherwise equal the members' starting values.
    if (m_colorsApplied && foreground == m_textColor && background == m_backgroundColor &&
        highlight == m_highlightColor && highlightText == m_highlightTextColor)
        return;
    m_colorsApplied = true;
    m_textColor = foreground;
    m_backgroundColor = background;
    m_highlightColor = highlight;
    m_highlightTextColor = highlightText;
    if (!content.isValid())
        content = background;
    // Starts from the unstyled palette, so that a color of the former state does not remain when
    // the new state sets none.
    m_strategy->resetPalette();
    if (foreground.isValid() || content.isValid())
        m_strategy->setColors(foreground, content);
    if (!content.isValid())
        m_strategy->setBackgroundColor(widget()->palette().color(QPalette::Active, QPalette::Base));
    QPalette palette = widget()->palette();
    if (highlight.isValid()) {
        // With no highlight colors in the style, a disabled table takes those of an inactive one,
        // so its current row stays as visible as in a window without focus.
        palette.setColor(QPalette::Highlight, highlight);
    } else if (!highlightText.isValid()) {
        palette.setColor(QPalette::Disabled, QPalette::Highlight,
                         palette.color(QPalette::Inactive, QPalette::Highlight));
        palette.setColor(QPalette::Disabled, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::HighlightedText));
    }
    if (highlightText.isValid())
        palette.setColor(QPalette::HighlightedText, highlightText);
    m_strategy->setPalette(palette);
}

void NTable::applyFont(int *state)
{
    if (!m_strategy)
        return;
    int pseudoState = state && *state != -1 ? *state : tablePseudoState();
    const QList<QWidget *> widgets = m_strategy->widgets();
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
        applyFontToWidget(*it, -1);
    QString value;
    styleAttribute(value, StyleAttribute::showGrid, &pseudoState);
    // The style decides about the grid when it says something; otherwise a display array has none
    // and the other dialogs have one.
    if (!value.isEmpty())
        m_strategy->setShowGrid(isTrueString(value));
    else
        m_strategy->setShowGrid(getDialogType() != aui::val::DisplayArray);
    styleAttribute(value, StyleAttribute::headerHidden, &pseudoState);
    if (QHeaderView *header = m_strategy->headerView())
        header->setHidden(isTrueString(value));
    if (AbstractItemView *items = m_strategy->itemView()) {
        QString bottom;
        styleAttribute(bottom, StyleAttribute::summaryLineAlwaysAtBottom, nullptr);
        items->alwaysAtBottom = isTrueString(bottom);
    }
}

QFont NTable::inheritedFont()
{
    // The item views' application font, with what the parent's widget
    // font changes of the default font.
    QFont font = QApplication::font("QAbstractItemView");
    const Node *parent = parentNode().get();
    const QWidget *base = nullptr;
    for (const Node *n = parent; n && !base; n = n->parentNode().get())
        base = n->widget();
    if (!base)
        return font;
    const QFont own = base->font();
    const QFont standard = QApplication::font(base);
    // Only what the parent changed against its default is copied. A bold parent with the usual
    // size makes the table bold but leaves the item views' own size, which can differ from the
    // default of other widgets.
    if (own.weight() != standard.weight())
        font.setWeight(own.weight());
    if (own.family() != standard.family())
        font.setFamily(own.family());
    // A font set in pixels reports -1 as its point size, which must not be passed on.
    if (own.pointSizeF() != standard.pointSizeF() && own.pointSizeF() > 0)
        font.setPointSizeF(own.pointSizeF());
    if (own.italic() != standard.italic())
        font.setItalic(own.italic());
    if (own.underline() != standard.underline())
        font.setUnderline(own.underline());
    if (own.strikeOut() != standard.strikeOut())
        font.setStrikeOut(own.strikeOut());
    if (own.kerning() != standard.kerning())
        font.setKerning(own.kerning());
    return font;
}

void NTable::replayPendingContextMenu()
{
    if (m_strategy)
        m_strategy->doContextMenu(m_strategy->contextIndex().isValid());
}

// --- sizes ---

int NTable::rowHeight()
{
    // The rows on screen are as high as the view's default row. Until a
    // column has raised it, that is the view's placeholder, not a measure:
    // the columns are measured then, and nothing is kept, so that a table
    // asked while it is being built still measures right later.
    const int shown = m_strategy ? m_strategy->rowHeight() : 0;
    // Anything above the minimum has been raised by a column and can be trusted as the height on
    // screen.
    if (shown > MinimumRowHeight)
        return shown;
    int measured = 0;
    for (const NodePointer &child : childNodes()) {
        if (auto *column = dynamic_cast<NTableColumn *>(child.get()))
            measured = std::max(measured, column->rowHeight());
    }
    // The largest of the three wins, so the result is never below the minimum, even for a table
    // without columns. Callers divide by it.
    return std::max({MinimumRowHeight, shown, measured});
}

// Gives the width in grid cells: the stated width, or the sum of the columns when the width is
// missing or given as a number of columns.
int NTable::effectiveGridWidth() const
{
    const QString &width = getWidth();
    if (isSetWidth() && !width.endsWith(QLatin1String("co")))
        return AuiTable::effectiveGridWidth() + 3;
    // A table without columns has nothing to sum: its own grid width holds.
    const bool hasColumns =
        std::any_of(childNodes().cbegin(), childNodes().cend(),
                    [](const NodePointer &child) { return child->tag() == aui::tag::TableColumn; });
    if (!hasColumns)
        return AuiTable::effectiveGridWidth();
    // A width of "3co" sums the first 3 children, hidden columns included in the count but not in
    // the sum. A number that cannot be read leaves the limit at all children.
    qsizetype limit = childNodes().size();
    if (isSetWidth()) {
        bool ok = false;
        const int count = width.chopped(2).trimmed().toInt(&ok);
        if (ok)
            limit = std::clamp<qsizetype>(count, 0, limit);
    }
    int sum = 0;
    int visible = 0;
    for (qsizetype i = 0; i < limit; ++i) {
        const auto *column = dynamic_cast<const NTableColumn *>(childNodes().at(i).get());
        if (!column || column->isHidden())
            continue;
        ++visible;
        if (const NodePointer &d = column->decoration())
            sum += d->effectiveGridWidth();
    }
    // Three cells are added for the table and a fifth of a cell for each visible column: columns
    // of 10, 20 and 8 give 38 + 3 + 0.6, cut down to 41.
    return int(sum + 3 + 0.2 * visible);
}

int NTable::effectiveGridHeight() const
{
    // Without a stated height the form's page size counts, not the negotiated one, which depends
    // on the layout that asks here.
    if (!isSetHeight())
        return m_designPageSize;
    const QString &height = getHeight();
    if (height.endsWith(QLatin1String("px"))) {
        const int pixels = height.chopped(2).trimmed().toInt();
        auto *self = const_cast<NTable *>(this);
        const int extra = m_strategy ? m_strategy->extraHeight() : 0;
        // Converts pixels into whole rows: 200 pixels less 20 of frame and header, with rows of
        // 18, give 10. A height too small for one row still counts as 1.
        const int rows = (pixels - extra) / std::max(1, self->rowHeight());
        return rows < 1 ? 1 : rows;
    }
    if (height.endsWith(QLatin1String("ln")))
        return height.chopped(2).trimmed().toInt();
    return height.toInt();
}

// Answers in pixels. Without a width the visible columns and the frame are summed; "px" is taken
// as it is, frame included; "co" sums the first columns; a plain number is a width in characters,
// measured against the columns.
int NTable::pixelWidth()
{
    const int extra = m_strategy ? m_strategy->extraWidth() : 0;
    const QString &width = getWidth();
    auto columnWidth = [this](const NTableColumn *column) {
        return m_strategy ? m_strategy->columnWidth(column->columnIndex()) : 0;
    };
    if (!isSetWidth()) {
        int sum = extra;
        for (const NodePointer &child : childNodes()) {
            if (auto *column = dynamic_cast<NTableColumn *>(child.get());
                column && !column->isHidden())
                sum += columnWidth(column);
        }
        return sum;
    }
    if (width.endsWith(QLatin1String("px")))
        return width.chopped(2).trimmed().toInt();
    if (width.endsWith(QLatin1String("co"))) {
        const qsizetype limit =
            std::clamp<qsizetype>(width.chopped(2).trimmed().toInt(), 0, childNodes().size());
        int sum = extra;
        for (qsizetype i = 0; i < limit; ++i) {
            auto *column = dynamic_cast<NTableColumn *>(childNodes().at(i).get());
            if (column && !column->isHidden())
                sum += columnWidth(column);
        }
        return sum;
    }
    const int characters = width.toInt();
    int decorationWidth = 0;
    int pixels = 0;
    for (const NodePointer &child : childNodes()) {
        auto *column = dynamic_cast<NTableColumn *>(child.get());
        if (!column || column->isHidden())
            continue;
        if (const NodePointer &d = column->decoration())
            decorationWidth += d->getWidth().toInt();
        pixels += column->resolvedWidth();
    }
    pixels += QApplication::style()->pixelMetric(QStyle::PM_HeaderGripMargin);
    // A width narrower than the columns takes its share of their pixels: 20 characters out of 40,
    // with 410 pixels, give 205. A wider one is not stretched. The product is made in 64 bits so
    // that it cannot overflow.
    if (characters < decorationWidth && decorationWidth > 0)
        pixels = int(qint64(characters) * pixels / decorationWidth);
    return pixels + extra;
}

int NTable::pixelHeight()
{
    int height = m_strategy ? m_strategy->extraHeight() : 0;
    const int row = rowHeight();
    if (m_summaryLine)
        height += row;
    // A runtime's page size is held to the line limit below, so that the
    // product stays within int.
    if (!isSetHeight())
        return height + std::clamp(m_designPageSize, 0, 10000) * row;
    const QString &text = getHeight();
    // A height in pixels is final: frame, header and summary line are not added to it.
    if (text.endsWith(QLatin1String("px")))
        return text.chopped(2).trimmed().toInt();
    const int lines =
        text.endsWith(QLatin1String("ln")) ? text.chopped(2).trimmed().toInt() : text.toInt();
    return height + std::clamp(lines, 0, 10000) * row;
}

void NTable::stretchFactors(int &horizontal, int &vertical)
{
    horizontal = 2;
    // A table with a fixed page size must not grow in height, since extra height would change how
    // many rows fit.
    vertical = getWantFixedPageSize() ? 0 : 2;
}

// --- focus, keys and events ---

void NTable::takeFocus()
{
    QWidget *own = widget();
    // A hidden widget cannot take the focus; the show event tries again if the table is still the
    // current node.
    if (!own || !own->isVisible()) {
        m_focusPending = true;
        return;
    }
    // refresh can hand the focus to a cell and so lead back here, or into another table. The guard
    // covers all tables and ends such a round trip; it must be released at the end, so no return
    // may be added in between.
    if (s_focusGuard)
        return;
    s_focusGuard = true;
    const NodePointer self(this);
    // In a display array the table itself gets the focus. In an input dialog refresh passes it to
    // the current cell instead.
    if (getDialogType() == aui::val::DisplayArray)
        AuiTable::takeFocus();
    refresh();
    updateLocalActions();
    if (View *owner = view())
        owner->setFocusTaken(true);
    s_focusGuard = false;
}

void NTable::updateLocalActions()
{
    // While a cell of an input dialog is current, the actions are not moved over to the table.
    if (getDialogType() != aui::val::DisplayArray && m_currentCell)
        return;
    if (View *owner = view())
        owner->localActionManager()->setFocusNode(NodePointer(this));
}

bool NTable::handleKey(QKeyEvent *event)
{
    if (m_currentCell)
        return m_currentCell->handleKey(event);
    return false;
}

bool NTable::performWindowAccelerator(QKeyEvent *event)
{
    // The actions of the table's own window, as for the fields: the row
    // moves are local actions with keys.
    View *owner = view();
    ControllerUI *events = owner ? owner->controllerUI() : nullptr;
    if (!events)
        return false;
    const ActionNodePointer action =
        owner->actionManager()->findActionByAccelerator(ControllerUI::keyName(event), window());
    if (!action)
        return false;
    // The runtime is busy: the key waits and is replayed, then performs.
    if (events->storeKeyEvent(event))
        return true;
    // Performing the action may rebuild the action list; the reference keeps this one until it has
    // finished.
    const ActionNodePointer keep(action);
    QA::recordAction(owner, NodePointer(), NodePointer(), ControllerUI::keyName(event));
    action->perform();
    return true;
}

// For a key pressed while the current row is off the page. The offset is queued before the key, so
// the runtime has the row on the page by the time it handles the key. A key taken as display array
// input causes no scrolling.
bool NTable::offerKeyAfterOffset(QKeyEvent *event, int offset)
{
    if (forwardDisplayArrayKey(event))
        return true;
    sendOffset(offset);
    ControllerUI *events = view() ? view()->controllerUI() : nullptr;
    return performWindowAccelerator(event) || (events && events->filterKeyPress(event));
}

// Control alone moves the current row and leaves the selection, Shift extends it from the anchor,
// and both together add the range to it. Space selects the current row according to its modifiers.
// Keys without a modifier are left to the caller.
bool NTable::handleMultiRowKey(QKeyEvent *event)
{
    // The keypad flag is left out on purpose of the comparison, so arrow keys on the number pad
    // work like the others.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (key == Qt::Key_Space) {
        sendRowSelection(getCurrentRow(), event->modifiers());
        return true;
    }
    const bool controlOnly = modifiers == Qt::ControlModifier;
    const bool shiftOnly = modifiers == Qt::ShiftModifier;
    const bool both =
        (event->modifiers() & Qt::ShiftModifier) && (event->modifiers() & Qt::ControlModifier);
    if (!controlOnly && !shiftOnly && !both)
        return false;
    const bool select = !controlOnly;
    const Qt::KeyboardModifiers sent =
        controlOnly ? Qt::NoModifier
                    : (both ? Qt::ShiftModifier | Qt::ControlModifier : Qt::ShiftModifier);
    const int page = std::max(0, getPageSize());
    switch (key) {
    case Qt::Key_Up:
        moveCurrentRow(-1, select, sent);
        return true;
    case Qt::Key_Down:
        moveCurrentRow(1, select, sent);
        return true;
    case Qt::Key_PageUp:
        moveCurrentRow(-page, select, sent);
        return true;
    case Qt::Key_PageDown:
        moveCurrentRow(page, select, sent);
        return true;
    case Qt::Key_Home:
        setCurrentRow(0, select, sent);
        return true;
    case Qt::Key_End:
        setCurrentRow(effectiveSize() - 1, select, sent);
        return true;
    default:
        return false;
    }
}

bool NTable::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *own = widget();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (auto *widgetWatched = qobject_cast<QWidget *>(watched))
            return handleDebugClick(widgetWatched, static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::KeyPress: {
        // Only keys of the table widget itself count here; those of its other watched objects pass
        // through.
        if (watched != own)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (treeDebug())
            updateClock().restart();
        const NodePointer self(this);
        ControllerUI *events = view() ? view()->controllerUI() : nullptr;
        // Window actions come first, then the runtime's own keys; the view sees what neither
        // wants.
        if (performWindowAccelerator(key) || (events && events->filterKeyPress(key)))
            return true;
        // The action just performed may have removed this table, and the key must not go on to a
        // view that is being taken down.
        if (flags().removed)
            return true;
        if (getCurrentRow() == -1)
            return !handleKey(key);
        const int code = key->key();
        // A modifier pressed by itself must not scroll the page, so it is let through before the
        // row is checked.
        if (code == Qt::Key_unknown || code == Qt::Key_Shift || code == Qt::Key_Control ||
            code == Qt::Key_Alt)
            return false;
        const int current = getCurrentRow();
        const int offset = storedOffset();
        const int page = pageSize1();
        // The user has scrolled away from the current row. Above the page the offset becomes the
        // row itself; below it, with page 10 and row 35, it becomes 26, so that the row is the
        // last one.
        if (current < offset)
            return offerKeyAfterOffset(key, current);
        if (current - offset >= page)
            return offerKeyAfterOffset(key, current - page + 1);
        if (isMultiRowDisplayArray() && handleMultiRowKey(key))
            return true;
        // Keys the view keeps (a tree's "+", "-", Left and Right) are no
        // typed search characters.
        if (AbstractItemView *items = m_strategy ? m_strategy->itemView() : nullptr;
            items && items->handlesHorizontalKey(key))
            return false;
        return forwardDisplayArrayKey(key);
    }
    case QEvent::FocusIn:
        if (m_strategy && watched == own)
            m_strategy->updateRow(getCurrentRow());
        return false;
    case QEvent::Resize:
        // The view has a new height, so the number of rows may change; the header also fills the
        // width again.
        if (qobject_cast<QAbstractItemView *>(watched)) {
            scheduleRefresh();
            if (auto *header =
                    qobject_cast<WHeaderView *>(m_strategy ? m_strategy->headerView() : nullptr))
                header->applyResizeFillsEmptySpace();
        }
        return false;
    case QEvent::Show:
        if (watched == own && (m_focusPending || m_fullRefreshPending)) {
            m_focusPending = false;
            // Work put off while the table was hidden. takeFocus includes a refresh, so one of the
            // two calls is enough.
            if (isCurrentNode())
                takeFocus();
            else
                refresh();
        }
        return false;
    case QEvent::ContextMenu:
        if (m_strategy && m_strategy->isOwnHeader(watched)) {
            if (getActive())
                manageHeaderContextMenu(m_strategy->headerView(),
                                        static_cast<QContextMenuEvent *>(event));
            // The header keeps its menu event even in an inactive table, where no menu opens;
            // otherwise the event would go on to the table's menu.
            return true;
        }
        if (auto *menu = static_cast<QContextMenuEvent *>(event);
            m_strategy && m_strategy->itemView() && watched == own &&
            menu->reason() == QContextMenuEvent::Keyboard) {
            // From the keyboard the menu opens at the current cell.
            auto *items = dynamic_cast<TablePrivateItemView *>(m_strategy);
            const QRect cell = m_strategy->visualRect(m_strategy->currentIndex());
            if (items && m_strategy->viewport())
                items->contextMenuPos = m_strategy->viewport()->mapToGlobal(cell.center());
            m_strategy->doContextMenu(true);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// --- forwarding to the current cell ---

void NTable::applyCursor()
{
    if (const NodePointer cell = currentCellValue())
        cell->applyCursor();
}

bool NTable::cursorChanged() const
{
    // The cell answers when there is one; a table without a current cell falls back to its own
    // cursor.
    const NodePointer cell = currentCellValue();
    return cell ? cell->cursorChanged() : AuiTable::cursorChanged();
}

void NTable::editCopy()
{
    if (const NodePointer cell = currentCellValue())
        cell->editCopy();
}

void NTable::editCut()
{
    if (const NodePointer cell = currentCellValue())
        cell->editCut();
}

// Text with a tab or a line feed is spread over the cells by the paste buffer; other text goes
// into the current cell. Without a current cell nothing is pasted.
void NTable::editPaste()
{
    const NodePointer cell = currentCellValue();
    if (!cell)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    const bool newline = text.contains(QLatin1Char('\n'));
    const bool tab = text.contains(QLatin1Char('\t'));
    bool spread = newline || tab;
    // A multi-line editor keeps what it takes itself: only a line feed or a
    // tab it does not want spreads the text over the cells.
    auto *value = dynamic_cast<NValue *>(cell.get());
    if (auto *edit = value ? qobject_cast<FTextEdit *>(value->cellEditor()) : nullptr) {
        const auto wants = [edit](const char *name) {
            QString wanted;
            if (Decoration *decoration = edit->decoration())
                decoration->getAttribute(wanted, name);
            return wanted == QLatin1String("1");
        };
        // An editor that accepts line feeds but not tabs keeps "a", line feed, "b" for itself,
        // while text with a tab in it is spread.
        spread =
            (newline && !wants(aui::attr::wantReturns)) || (tab && !wants(aui::attr::wantTabs));
    }
    PasteBuffer *buffer = view() ? view()->pasteBuffer() : nullptr;
    if (!buffer || !spread) {
        cell->editPaste();
        return;
    }
    buffer->start(NodePointer(this), text);
    if (buffer->hasPendingValues())
        buffer->pasteNext();
}

bool NTable::isEditable() const
{
    const NodePointer cell = currentCellValue();
    return getActive() && cell && getDialogType() != aui::val::DisplayArray && cell->isEditable();
}

bool NTable::keepsInputForIdleAction() const
{
    const NodePointer cell = currentCellValue();
    return cell && cell->keepsInputForIdleAction();
}

void NTable::setInsertMode(bool on)
{
    if (const NodePointer cell = currentCellValue())
        cell->setInsertMode(on);
}

void NTable::askForValueValidation(bool ask)
{
    auto *cell = dynamic_cast<NValue *>(currentCellValue().get());
    // A cell without a controller has no field yet and so no typed value to check.
    if (cell && cell->controller())
        cell->askForValueValidation(ask);
}

void NTable::afterUpdate()
{
    const NodePointer self(this);
    if (const NodePointer cell = currentCellValue())
        cell->afterUpdate();
    refresh();
    if (m_strategy) {
        if (getDialogType() != aui::val::DisplayArray)
            m_strategy->closeCurrentEditor();
        // The current index is cleared after the editor is closed, so the editor still finds its
        // cell while it closes.
        m_strategy->clearCurrent();
    }
    applyStyle(nullptr);
}

// --- names and comments ---

const QString &NTable::getComment() const
{
    // In an input dialog the comment of the current column comes before the table's own.
    // isSetComment repeats the same test and has to change together with this one, or the two
    // would disagree.
    const NodePointer column = columnNode(getCurrentColumn());
    if (column && getDialogType() != aui::val::DisplayArray && column->hasComment() &&
        column->isSetComment() && !column->getComment().isEmpty())
        return column->getComment();
    return AuiTable::getComment();
}

bool NTable::isSetComment() const
{
    const NodePointer column = columnNode(getCurrentColumn());
    if (column && getDialogType() != aui::val::DisplayArray && column->hasComment() &&
        column->isSetComment() && !column->getComment().isEmpty())
        return true;
    return AuiTable::isSetComment();
}

bool NTable::hasComment() const
{
    // Always true, since the answer could change with the current column; isSetComment tells
    // whether there is a text.
    return true;
}

QString NTable::identifierName() const
{
    // A double click without its own action name stands for "accept" in a display array and for
    // nothing in the other dialogs.
    if (isSetDoubleClick())
        return getDoubleClick();
    if (getDialogType() == aui::val::DisplayArray)
        return QStringLiteral("accept");
    return QString();
}

int NTable::rowBase() const
{
    return std::max(0, getOffset());
}

QString NTable::qaObjectName() const
{
    const NodePointer enclosing = const_cast<NTable *>(this)->window();
    if (!enclosing)
        return QString();
    // Window "w1", table "s1" and tag "my tag" give "w1_Table_s1_tag_my_tag".
    QString name = QStringLiteral("%1_Table_%2").arg(enclosing->getName(), getTabName());
    if (isSetTag() && !getTag().isEmpty())
        name +=
            QLatin1String("_tag_") + QString(getTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    return name;
}

// --- removal ---

void NTable::removing()
{
    // Comes first, while the view still has the column settings that are to be saved.
    saveStoredSettings();
    View *owner = view();
    TimerManager::stopTimer(owner ? owner->timerManager() : nullptr, m_refreshTimer);
    if (owner)
        owner->actionManager()->unregisterActionView(NodePointer(this));
    if (QWidget *own = widget()) {
        // The filter goes before the widget is disabled, so that the events this causes no longer
        // reach a table being removed.
        own->removeEventFilter(this);
        own->setEnabled(false);
    }
    // The cells are let go here, so that the table does not keep them alive after it has left the
    // tree.
    m_currentCell = nullptr;
    m_previousCell = nullptr;
    treeInfo = nullptr;
    AuiTable::removing();
}

void NTable::releaseView()
{
    // The strategy holds a reference to this node: it must go with the
    // tree, not with the node.
    delete std::exchange(m_strategy, nullptr);
    AuiTable::releaseView();
}

/*
 * Shows one screen array column either as a table widget run by m_strategy or, in field mode, as
 * separate Value widgets placed through the parent node; createView decides which. User input
 * becomes events that are queued on the controller for the runtime. Incoming attribute changes
 * mostly set flags, and afterUpdateDone works these off in a fixed order, so several changes share
 * one pass. The line in the page, current row minus offset, ties highlight, focus and editing
 * together. Clipboard, cursor and key calls go on to the Value that updateCurrentValue has stored.
 */
#include "view/tables/nmatrix.h"

#include "common/defaultvalues.h"
#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/decoration.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/nodes/nscrollarea.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/offsetscroller.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wmatrix.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <limits>

namespace {

// Built on first use and returned by reference, so the loop that hands the active state to the
// Values does not build a new string for each of them.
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

// Runtime numbers are taken as they come; sums and products of them must
// not overflow.
int bounded(qint64 value)
{
    // Half the int range stays free, so the sum of two bounded values still fits in an int. The
    // argument must already be computed in qint64; clamping cannot repair an int sum that has
    // overflowed.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 2,
                                  std::numeric_limits<int>::max() / 2));
}

// Null for an empty pointer, for a node that is not an NValue and for a Value without a
// controller, so callers need one test for all three cases.
FWidget *controllerOf(const NodePointer &value)
{
    auto *cell = dynamic_cast<NValue *>(value.get());
    return cell ? cell->controller() : nullptr;
}

// The one focus operation of all screen arrays that may run at a time.
bool s_focusGuard = false;

} // namespace

NMatrix::NMatrix(View *view, const NodePointer &parent, int id)
    : AuiMatrix(view, parent, id)
{
    // One column stepping down one row, inactive, until the runtime says
    // otherwise.
    setAttributeWithoutCheck(aui::attr::stepY, QStringLiteral("1"), false);
    // A stepY of 1 with a stepX of 0 is also the pair that createView accepts for a table widget,
    // so these defaults alone do not lead to field mode.
    setAttributeWithoutCheck(aui::attr::stepX, QStringLiteral("0"), false);
    setAttributeWithoutCheck(aui::attr::columnCount, QStringLiteral("1"), false);
    setAttributeWithoutCheck(aui::attr::active, QStringLiteral("0"), false);
}

NMatrix::~NMatrix()
{
    m_currentValue = nullptr;
    m_previousValue = nullptr;
}

// --- queries ---

bool NMatrix::isDisplayArray() const
{
    return effectiveDialogType() == aui::val::DisplayArray;
}

bool NMatrix::isCurrentNode() const
{
    const View *owner = view();
    return owner && owner->currentNode().get() == this;
}

NodePointer NMatrix::scrollGrid() const
{
    return ancestorByTag(aui::tag::ScrollGrid);
}

bool NMatrix::isInResizableScrollGrid() const
{
    return NScrollGrid::resizableAbove(this) != nullptr;
}

int NMatrix::columnCountOrOne() const
{
    // 0 or a negative count would divide by zero in the cell placement.
    return std::max(1, getColumnCount());
}

// Inside a ScrollGrid the grid's current row and offset count, not this node's own. The result is
// looked up by line in the page: row 12 with offset 10 gives index 2. A row before the offset
// gives a negative index and so a null node.
NodePointer NMatrix::currentValue() const
{
    const NodePointer grid = scrollGrid();
    const Node *source = grid ? grid.get() : this;
    const qint64 index = qint64(source->getCurrentRow()) - source->getOffset();
    if (index < 0 || index > std::numeric_limits<int>::max())
        return NodePointer();
    return valueAt(int(index));
}

// The font pitch is answered from the decoration for a table widget. In field mode this and the
// two queries below report nothing set.
const QString &NMatrix::getFontPitch() const
{
    const NodePointer &d = decoration();
    return m_strategy && d ? d->getFontPitch() : emptyString();
}

bool NMatrix::isSetFontPitch() const
{
    const NodePointer &d = decoration();
    return m_strategy && d && d->isSetFontPitch();
}

bool NMatrix::hasFontPitch() const
{
    const NodePointer &d = decoration();
    return m_strategy && d && d->hasFontPitch();
}

// Builds the state number that is handed to the style lookups. A missing or disabled widget gives
// 2 whatever the dialog type. Otherwise the dialog type picks the base and being the current node
// adds 128, so a current display array gives 33 + 128 = 161.
int NMatrix::arrayPseudoState() const
{
    const QWidget *own = widget();
    if (!own || !own->isEnabled())
        return 2;
    const QString type = effectiveDialogType();
    int state = type == aui::val::DisplayArray ? 33 : type == aui::val::Construct ? 81 : 17;
    if (isCurrentNode())
        state += 128;
    return state;
}

// --- events for the runtime ---

namespace {

// Without a view or a controller the event is dropped silently, so callers need no check of their
// own. The node's attribute is not written here.
void queueFor(Node *node, const char *name, int value, bool force)
{
    View *owner = node->view();
    if (ControllerUI *events = owner ? owner->controllerUI() : nullptr)
        events->addConfigureEvent(NodePointer(node), name, QString::number(value), force);
}

void validateCurrentOf(View *owner, bool ask)
{
    if (!owner)
        return;
    NodePointer current = owner->currentNode();
    if (!current)
        current = owner->userInterfaceNode();
    if (current)
        current->askForValueValidation(ask);
}

// Gives the offset that brings the row into the page with the least scrolling. With offset 10 and
// a page of 5, row 8 gives 8, row 12 leaves 10, and row 17 gives 17 - 5 + 1 = 13, which puts it on
// the last line.
int offsetForRow(const Node *node, int row)
{
    const int offset = node->getOffset();
    const int page = node->getPageSize();
    const int size = node->getSize();
    if (row < offset)
        return row;
    if (row < bounded(qint64(offset) + page)) {
        // The append row of an input array.
        if (row >= size)
            return std::max(0, bounded(qint64(size) - page + 1));
        return offset;
    }
    return bounded(qint64(row) - page + 1);
}

// Asking for the row that is already current sends nothing, not even an offset. Otherwise the
// current node is asked for validation first, then the row is queued, and the offset follows only
// if it has to change.
void setRowOf(Node *node, int row)
{
    if (row == node->getCurrentRow())
        return;
    // This reference keeps the node alive while validation and queuing run.
    const NodePointer self(node);
    validateCurrentOf(node->view(), false);
    queueFor(node, aui::attr::currentRow, row, false);
    const int offset = offsetForRow(node, row);
    if (offset != node->getOffset())
        queueFor(node, aui::attr::offset, offset, false);
}

// Moves by rows or, when delta is plus or minus the page size, by pages. A page step first goes to
// the edge of the visible page and then overlaps by one row: with offset 10, a page of 5 and
// plenty of rows, a step forward from row 12 goes to 14, and from 14 to 18. A page size of 1 uses
// plain current + delta.
void moveRowOf(Node *node, int delta, bool displayArray)
{
    const qint64 current = node->getCurrentRow();
    const qint64 offset = node->getOffset();
    const qint64 page = node->getPageSize();
    const qint64 size = node->getSize();
    qint64 target = current + delta;
    if (page != 1 && delta != 0 && delta == page) {
        if (current > offset + page)
            target = std::min(offset + page, size);
        else if (current == offset + page - 1)
            target = current + page - 1;
        else if (page >= size)
            target = page - 1;
        else
            target = offset + page - 1;
    } else if (page != 1 && delta != 0 && delta == -page) {
        // The same in the other direction: with offset 10 and a page of 5, row 12 goes to 10, and
        // row 10 goes to 10 - 5 + 1 = 6, so the old first row becomes the last visible one.
        if (current < offset)
            target = std::max<qint64>(0, current - page + 1);
        else if (current == offset)
            target = offset - page + 1;
        else
            target = offset;
    }
    // The clamp to 0 has to come before the size test. In an empty display array that test turns 0
    // into -1, and the -1 must survive to tell that there is no row.
    target = std::max<qint64>(target, 0);
    // Arrays other than display arrays may step onto the row behind the last one, the append row:
    // with size 20, one step from row 19 gives 20. Display arrays and steps of two or more stop at
    // 19.
    if (target >= size)
        target = displayArray || delta >= 2 ? size - 1 : size;
    // An empty array has no last row to stop at: nothing to ask for.
    if (target < 0)
        return;
    const int row = bounded(target);
    const NodePointer self(node);
    if (row != node->getCurrentRow()) {
        validateCurrentOf(node->view(), false);
        queueFor(node, aui::attr::currentRow, row, false);
    }
    // Unlike in setRowOf, the offset is checked even when the row stays the same, so a step at the
    // end of the array can still bring a current row that was scrolled away back into the page.
    const int newOffset = offsetForRow(node, row);
    if (newOffset != node->getOffset())
        queueFor(node, aui::attr::offset, newOffset, false);
}

} // namespace

void NMatrix::queue(const char *name, int value, bool force)
{
    queueFor(this, name, value, force);
}

void NMatrix::validateCurrentNode(bool ask)
{
    validateCurrentOf(view(), ask);
}

int NMatrix::offsetFor(int row) const
{
    return offsetForRow(this, row);
}

void NMatrix::applyScrollAction(const QString &name)
{
    applyScrollAction(this, name, isDisplayArray());
}

// Works on the node it is given, with that node's own row, offset, page and size. A null node and
// names not listed here are ignored.
void NMatrix::applyScrollAction(Node *node, const QString &name, bool displayArray)
{
    if (!node)
        return;
    if (name == QLatin1String("firstrow")) {
        setRowOf(node, 0);
    } else if (name == QLatin1String("lastrow")) {
        // An empty array has no last row: nothing to ask for.
        if (node->getSize() > 0)
            setRowOf(node, node->getSize() - 1);
    } else if (name == QLatin1String("prevrow")) {
        moveRowOf(node, -1, displayArray);
    } else if (name == QLatin1String("nextrow")) {
        moveRowOf(node, 1, displayArray);
    } else if (name == QLatin1String("prevpage")) {
        moveRowOf(node, -node->getPageSize(), displayArray);
    } else if (name == QLatin1String("nextpage")) {
        moveRowOf(node, node->getPageSize(), displayArray);
    }
}

void NMatrix::setCurrentRow(int row)
{
    setRowOf(this, row);
}

void NMatrix::moveCurrentRow(int delta)
{
    moveRowOf(this, delta, isDisplayArray());
}

void NMatrix::setCurrentRowFromView(int row, int column, int cursor)
{
    const NodePointer self(this);
    const int programRow = row != -1 && column != -1 ? bounded(qint64(row) + getOffset()) : row;
    View *owner = view();
    if (!owner)
        return;
    if (!isDisplayArray()) {
        if (m_strategy)
            m_strategy->clearSelection();
        validateCurrentNode(true);
        queue(aui::attr::currentRow, programRow, true);
        owner->sendCursor(self, cursor, -1, true);
        return;
    }
    // A display array sends no cursor position. It becomes the current node instead, unless it is
    // that already.
    validateCurrentNode(true);
    queue(aui::attr::currentRow, programRow, true);
    if (owner->currentNode() != self)
        owner->setCursorNode(self);
}

// Turns the focus on a Value into a request for its row. If this is the current node and the Value
// stands on the current row, nothing is sent, so focusing the cell that is already current does
// not echo back as an event.
void NMatrix::valueFocused(const NodePointer &value, int cursor, int cursor2)
{
    auto *cell = dynamic_cast<NValue *>(value.get());
    View *owner = view();
    if (!cell || !owner)
        return;
    const NodePointer self(this);
    const int index = cell->index();
    if (isCurrentNode() && qint64(getOffset()) + index == getCurrentRow())
        return;
    if (!isCurrentNode() && m_strategy)
        m_strategy->closeCellEditor();
    validateCurrentNode(true);
    if (m_strategy) {
        // A cursor of -2 is passed through and other values become -1; the second cursor position
        // is not used on this path.
        setCurrentRowFromView(index, 0, cursor == -2 ? -2 : -1);
        return;
    }
    queue(aui::attr::currentRow, bounded(qint64(getOffset()) + index), true);
    if (!isDisplayArray())
        owner->sendCursor(self, cursor, cursor2, true);
}

// A key that forwardDisplayArrayKey takes causes no scrolling. Otherwise the offset is queued
// before the key is offered to the controller, so the scroll request goes ahead of anything the
// key itself sends.
bool NMatrix::scrollToAndFilterKey(QKeyEvent *event, int offset)
{
    if (forwardDisplayArrayKey(event))
        return true;
    queue(aui::attr::offset, offset);
    ControllerUI *events = view() ? view()->controllerUI() : nullptr;
    return events && events->filterKeyPress(event);
}

// Decides whether a click on a cell runs the row action. Outside a ScrollGrid only a double click
// in a display array does. Inside one the rowActionTrigger style decides: when it is empty a
// double click acts and a single click does not; with singleClick it is the other way round.
void NMatrix::handleRowClick(bool doubleClick)
{
    if (!m_fieldMode)
        return;
    const NodePointer grid = scrollGrid();
    View *owner = view();
    if (!owner)
        return;
    if (!grid) {
        if (doubleClick && getDialogType() == aui::val::DisplayArray)
            owner->actionManager()->performAction(NodePointer(this), QStringLiteral("accept"));
        return;
    }
    QString trigger;
    grid->styleAttribute(trigger, StyleAttribute::rowActionTrigger, nullptr);
    const bool acts = doubleClick
                          ? !trigger.contains(QLatin1String("singleClick"))
                          : !trigger.isEmpty() && !trigger.contains(QLatin1String("doubleClick"));
    if (!acts)
        return;
    // If the first cell of an input array is active and can be edited, clicks stay with the
    // editing. For a runtime below 3.2 the grid must also have its doubleClick attribute set.
    if (getDialogType() == aui::val::InputArray) {
        const FWidget *first = controllerOf(valueAt(0));
        if (first && !first->isReadOnly() && first->activeState() == 1)
            return;
        if (owner->runtimeVersionNumber() < 3.2 && !grid->isAttributeSet(aui::attr::doubleClick))
            return;
    }
    // The action is left to a timer, so it runs from the event loop after the click has been
    // handled. Stopping the former timer first keeps quick clicks from piling up several actions.
    TimerManager::stopTimer(owner->timerManager(), m_rowActionTimer);
    m_rowActionTimer =
        TimerManager::startTimer(owner->timerManager(), this, 0, "view\\NMatrix", __LINE__);
}

void NMatrix::timerEvent(QTimerEvent *event)
{
    if (m_rowActionTimer != 0 && event->timerId() == m_rowActionTimer) {
        View *owner = view();
        // Qt timers repeat until they are stopped. Stopping comes before the action, because the
        // action may remove this node or run for long.
        TimerManager::stopTimer(owner ? owner->timerManager() : nullptr, m_rowActionTimer);
        // The grid may have gone meanwhile: then nothing runs.
        const NodePointer grid = flags().removed ? NodePointer() : scrollGrid();
        if (grid && owner && !grid->flags().removed)
            owner->actionManager()->performAction(grid, QString());
    }
    AuiMatrix::timerEvent(event);
}

// --- events of the cells and of the table widget ---

void NMatrix::installCellFilters(QWidget *cell)
{
    if (!cell)
        return;
    // Events for a cell made of several widgets arrive at the inner ones, so its direct children
    // are watched as well. For a combo box the filter on the box itself is enough.
    cell->installEventFilter(this);
    if (qobject_cast<WComboBox *>(cell))
        return;
    for (QObject *child : cell->children())
        child->installEventFilter(this);
}

bool NMatrix::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks, focus and resizing are only observed here and then go on to the base class. Key
    // presses and wheel turns return their handler's answer directly, so the base filter does not
    // see them.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        handleRowClick(false);
        break;
    case QEvent::MouseButtonDblClick:
        handleRowClick(true);
        break;
    case QEvent::KeyPress:
        return handleKeyPress(watched, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        refreshFocusStyle();
        break;
    case QEvent::Resize:
        if (m_strategy && watched == widget())
            handleResize();
        break;
    case QEvent::Wheel:
        return handleWheel(watched, static_cast<QWheelEvent *>(event));
    default:
        break;
    }
    return AuiMatrix::eventFilter(watched, event);
}

// Returning true swallows the key. Keys without text, such as the arrows, pass through if the
// controller does not want them. Typed text is swallowed when there is no current row to receive
// it. A text edit's keys are not offered to the controller at the start.
bool NMatrix::handleKeyPress(QObject *watched, QKeyEvent *event)
{
    const NodePointer self(this);
    ControllerUI *events = view() ? view()->controllerUI() : nullptr;
    if (!qobject_cast<WTextEdit *>(watched) && events && events->filterKeyPress(event))
        return true;
    if (event->text().isEmpty())
        return false;
    const int current = getCurrentRow();
    if (current == -1)
        return true;
    const int offset = getOffset();
    if (current < offset)
        return scrollToAndFilterKey(event, current);
    // The current row lies behind the page. With a page of 5 and current row 17 the new offset is
    // 13, so the row becomes the last visible line before the key is handled.
    if (current >= bounded(qint64(offset) + getPageSize()))
        return scrollToAndFilterKey(event, bounded(qint64(current) - getPageSize() + 1));
    return forwardDisplayArrayKey(event);
}

bool NMatrix::handleWheel(QObject *watched, QWheelEvent *event)
{
    // A focused combo box in an input array keeps the wheel for itself; in the other cases the
    // wheel scrolls.
    auto *combo = qobject_cast<WComboBox *>(watched);
    if (combo && combo->hasFocus() && effectiveDialogType() == aui::val::InputArray)
        return false;
    const NodePointer self(this);
    if (const NodePointer area = NScrollArea::findForScreenRecord(self)) {
        if (auto *scrollArea = dynamic_cast<NScrollArea *>(area.get())) {
            // The forced mode is meant for this one event and has to be cleared afterwards. The
            // extra reference keeps the area alive until then.
            const NodePointer keep(area);
            scrollArea->setForced(true);
            scrollArea->eventFilter(watched, event);
            scrollArea->setForced(false);
        }
        return true;
    }
    if (const NodePointer grid = scrollGrid()) {
        grid->eventFilter(watched, event);
        return true;
    }
    // Qt reports 120 units for one notch of a usual wheel, negative when turned towards the user.
    // With size 20, a page of 5, offset 14 and three lines per notch, one notch down asks for 17,
    // which is cut to the last offset, 15.
    const int steps = event->angleDelta().y() / 120;
    const qint64 last = qint64(getSize()) - getPageSize();
    qint64 offset = qint64(getOffset()) - qint64(QApplication::wheelScrollLines()) * steps;
    // The upper limit is applied last. If the page is larger than the array, as with size 3 and a
    // page of 5, the limit is -2, so the result is negative and the wheel is swallowed without a
    // request.
    offset = std::min(std::max<qint64>(offset, 0), last);
    if (offset < 0)
        return true;
    validateCurrentNode(true);
    queue(aui::attr::offset, int(offset));
    return true;
}

void NMatrix::handleResize()
{
    QWidget *own = widget();
    if (!own || !m_strategy)
        return;
    // Rows grow to fill the widget but do not fall below rowHeight. A height of 204 with a frame
    // of 2 leaves 200, which gives 20 per row for a page of 10. A page size of 0 counts as 1 to
    // keep the division valid.
    const int frame = m_strategy->frameWidth();
    const int inner = own->height() - 2 * frame;
    const int page = std::max(1, getPageSize());
    m_strategy->setMinimumRowHeight(std::max(inner / page, rowHeight()));
    const NodePointer host = window();
    if (!(host && host->isCompatRendered()))
        m_strategy->setColumnWidth(0, own->contentsRect().width());
}

// --- attribute changes ---

void NMatrix::attributeChanged(const char *name, const QString &value)
{
    // Most branches just note what changed and leave the work to afterUpdateDone. Offset and
    // bufferSize are stored at once because refreshRowCount reads them back through the getters;
    // without that the model would be sized from the old values.
    if (name == aui::attr::offset) {
        storeAttribute(name, value);
        m_currentRowChanged = true;
        m_rowsChanged = true;
        refreshRowCount();
    } else if (name == aui::attr::currentRow) {
        m_currentRowChanged = true;
    } else if (name == aui::attr::active) {
        m_activeChanged = true;
        m_refreshCells = true;
        m_appliedCurrentRow = -1;
        if (m_strategy && m_strategy->widget()) {
            m_strategy->widget()->setEnabled(value == one());
            m_currentRowChanged = true;
        }
    } else if (name == aui::attr::width) {
        if (m_strategy) {
            updateCellSize();
            m_strategy->setColumnWidth(0, cellWidth());
        }
    } else if (name == aui::attr::comment) {
        if (m_strategy && widget())
            widget()->setToolTip(value);
    } else if (name == aui::attr::dialogType) {
        m_dialogTypeChanged = true;
        m_refreshCells = true;
        m_appliedCurrentRow = -1;
    } else if (name == aui::attr::numAlign) {
        m_refreshCells = true;
    } else if (name == aui::attr::fontPitch) {
        if (m_strategy && widget() && decoration())
            decoration()->applyFontToWidget(widget(), -1);
    } else if (name == aui::attr::size) {
        if (m_fieldMode) {
            m_reshow = true;
        } else {
            // Has to be set before the call, as refreshRowCount takes the size from this member
            // and not from the attribute.
            m_knownSize = value.toInt();
            refreshRowCount();
            m_sizeChanged = true;
        }
    } else if (name == aui::attr::pageSize) {
        m_reshow = true;
        m_sizeChanged = true;
        m_currentRowChanged = true;
    } else if (name == aui::attr::bufferSize) {
        storeAttribute(name, value);
        refreshRowCount();
    } else if (name == aui::attr::hidden) {
        AuiMatrix::attributeChanged(name, value);
        m_relayout = true;
        m_currentRowChanged = true;
    } else {
        if (name == aui::attr::color || name == aui::attr::reverse)
            m_rowsChanged = true;
        else if (name == aui::attr::bold || name == aui::attr::underline)
            m_refreshCells = true;
        if (name == aui::attr::cursor || name == aui::attr::cursor2)
            AuiMatrix::attributeChanged(name, value);
        if (const NodePointer list = valueList()) {
            // The local list holds its own references, so the loop stays valid if a call changes
            // the tree.
            const QList<NodePointer> values = list->childNodes();
            for (const NodePointer &cell : values)
                cell->attributeChanged(name, value);
        }
    }
}

// The model must have room for the rows in the buffer even when these reach past the known size:
// size 100 with offset 90 and a buffer of 20 gives 110 rows. The count is cut to the range 0 to
// MaxRows. Field mode has no model, so the layout of the grid above is refreshed instead.
void NMatrix::refreshRowCount()
{
    if (m_strategy) {
        if (WTableModel *model = m_strategy->model()) {
            const qint64 rows =
                std::max<qint64>(m_knownSize, qint64(getOffset()) + getBufferSize());
            model->setRowCount(int(std::clamp<qint64>(rows, 0, WTableModel::MaxRows)));
        }
    } else if (m_fieldMode) {
        NScrollGrid::updateLayoutAbove(this);
    }
}

// --- after an update ---

void NMatrix::afterUpdateDone()
{
    // The order of the steps matters. Step 4 can set the pending cell that step 5 tries and the
    // refresh flag that step 7 works off, both in the same pass. Step 6 can ask for another row
    // change through applyDialogType, and that one waits for the next pass.
    const NodePointer self(this);
    View *owner = view();
    if (!owner)
        return;
    // 1. Row highlight styles: the ScrollGrid's when there is one.
    const NodePointer grid = scrollGrid();
    Node *styleSource = grid ? grid.get() : this;
    QString highlightRow;
    QString highlightCell;
    styleSource->styleAttribute(highlightRow, StyleAttribute::highlightCurrentRow, nullptr);
    styleSource->styleAttribute(highlightCell, StyleAttribute::highlightCurrentCell, nullptr);
    const bool gridLacksRow = grid && NScrollGrid::hasMatrixWithoutCurrentRow(grid);

    // 2. Selection highlight of the table view.
    if (m_strategy && (m_dialogTypeChanged || m_activeChanged)) {
        // A display array is highlighted unless a style forbids it, the other kinds only if
        // highlightCurrentRow is true. For a display array gridLacksRow selects which of the two
        // styles can forbid it: the cell style if it is set, the row style if not. An inactive
        // array is not highlighted.
        bool highlight = false;
        if (!isDisplayArray()) {
            highlight = getActive() && isTrueString(highlightRow);
        } else {
            highlight = getActive() && !(isFalseString(highlightRow) && !gridLacksRow) &&
                        !(isFalseString(highlightCell) && gridLacksRow);
        }
        if (highlight) {
            m_strategy->setSelectionMode(1);
        } else {
            m_strategy->clearSelection();
            m_strategy->setSelectionMode(0);
        }
        if (QWidget *port = m_strategy->viewport())
            port->update();
    }

    // 3. Scroll range.
    if (m_sizeChanged) {
        m_sizeChanged = false;
        // With size 100 and a page of 10 the maximum is 90 and the page step 9, so one row stays
        // in sight across a step; a page of 1 still steps by 1. If everything fits into the page
        // but the offset is not 0, the old range stays, since a maximum of 0 could not hold that
        // offset.
        const int page = getPageSize();
        const int size = getSize();
        bool apply = true;
        int maximum = 0;
        int step = page;
        if (page < size) {
            maximum = bounded(qint64(size) - page);
            step = page == 1 ? 1 : page - 1;
        } else if (getOffset() != 0) {
            apply = false;
        }
        if (apply && m_strategy) {
            m_strategy->setScrollMaximum(maximum);
            m_strategy->setScrollPageStep(std::max(0, step));
        }
    }

    // 4. The current row.
    if (m_currentRowChanged)
        applyCurrentRowChange();

    // 5. A current cell that had no controller yet: retried every pass.
    if (m_currentCellPending) {
        notifyDialogType();
        const NodePointer cell = valueAt(m_rowInPage);
        if (FWidget *field = controllerOf(cell)) {
            m_currentCellPending = false;
            if (isDisplayArray() && getCurrentRow() >= 0 &&
                !(m_strategy && m_strategy->selectionModeIsNone()))
                field->setCurrent(true);
            cell->afterUpdateDone();
        }
    }

    // 6. Active state and dialog type into every Value.
    if (m_activeChanged || m_dialogTypeChanged) {
        if (const NodePointer list = valueList()) {
            const QList<NodePointer> values = list->childNodes();
            for (const NodePointer &cell : values) {
                if (m_dialogTypeChanged)
                    cell->attributeChanged(aui::attr::dialogType, getDialogType());
                if (m_activeChanged)
                    cell->attributeChanged(aui::attr::active, getActive() ? one() : zero());
            }
        }
        if (m_activeChanged && !getActive()) {
            if (FWidget *field = controllerOf(m_currentValue))
                field->updateAlignment();
        }
        // An inactive array is read-only, and so is one with noEntry unless it is a Construct. A
        // table that is not the current node is left out, because applyDialogType treats its cells
        // like those of a display array.
        if (m_activeChanged && !isDisplayArray() && (m_fieldMode || isCurrentNode())) {
            setValuesReadOnly(!getActive() || (isSetNoEntry() && getNoEntry() &&
                                               effectiveDialogType() != aui::val::Construct));
        }
        if (m_dialogTypeChanged)
            applyDialogType();
        m_activeChanged = false;
        m_dialogTypeChanged = false;
    }

    // 7. Refresh the cells.
    if (m_refreshCells) {
        if (m_strategy && m_strategy->model()) {
            // The model's buffer window is brought up to date before the loop below asks for table
            // items.
            m_strategy->model()->updateBufferWindow();
            m_modelOffset = getOffset();
            m_modelBufferSize = getBufferSize();
        }
        if (const NodePointer list = valueList()) {
            const QList<NodePointer> values = list->childNodes();
            for (const NodePointer &cell : values) {
                FWidget *field = controllerOf(cell);
                if (field)
                    field->updateAlignment();
                WTableItem *item =
                    field && m_strategy ? field->tableItem(m_strategy.get(), 0, true) : nullptr;
                if (item) {
                    field->afterUpdateDone();
                    // A changed item is announced once and its flag cleared. A locked item keeps
                    // the flag, so a later refresh can still announce the change.
                    if (item->testFlag(WTableItem::changed) &&
                        !item->testFlag(WTableItem::locked)) {
                        item->notifyChanged();
                        item->setFlag(WTableItem::changed, false);
                    }
                } else {
                    cell->afterUpdateDone();
                }
            }
        }
        m_refreshCells = false;
    }

    // 8. An input array of images: clickable only with an action and a row.
    if (getDialogType() == aui::val::InputArray && m_strategy && m_strategy->widget() &&
        !childNodes().isEmpty() && childNodes().first()->tag() == aui::tag::Image) {
        const Node *image = childNodes().first().get();
        m_strategy->widget()->setEnabled(image->isAttributeSet(aui::attr::action) &&
                                         getCurrentRow() != -1);
    }

    // 9. Re-show.
    if (m_reshow) {
        if (!isHidden())
            show();
        m_reshow = false;
    }

    // 10. Relayout.
    if (m_relayout) {
        // The cast gives null when there is no grid, so outside a ScrollGrid only the flag is
        // reset.
        if (auto *scroll = dynamic_cast<NScrollGrid *>(grid.get()))
            scroll->scheduleLayoutUpdate();
        m_relayout = false;
    }
}

void NMatrix::applyCurrentRowChange()
{
    m_currentRowChanged = false;
    const int page = getPageSize();
    const qint64 newRow = qint64(getCurrentRow()) - getOffset();
    const int oldRow = m_rowInPage;
    const bool oldCounts = oldRow >= 0 && oldRow < page;
    const bool newCounts = newRow >= 0 && newRow < page;
    const int rowInPage = newCounts ? int(newRow) : -1;
    // The old cell is cleared before the new one is marked, so a line that stays the same ends up
    // marked.
    if (oldCounts) {
        const NodePointer old = valueAt(oldRow);
        if (FWidget *field = controllerOf(old)) {
            field->setCurrent(false);
            old->afterUpdate();
        }
    }
    if (getCurrentRow() != -1 && newCounts) {
        const NodePointer cell = valueAt(rowInPage);
        if (FWidget *field = controllerOf(cell)) {
            // A table that is not the current node marks its row the way a display array does.
            // With a selection mode of none no cell is marked.
            const bool highlight = (isDisplayArray() || (m_strategy && !isCurrentNode())) &&
                                   getCurrentRow() >= 0 &&
                                   !(m_strategy && m_strategy->selectionModeIsNone());
            if (highlight)
                field->setCurrent(true);
            cell->afterUpdateDone();
        } else {
            // The Value has no controller so far. afterUpdateDone looks at this flag right after
            // this call and again in later passes.
            m_currentCellPending = true;
        }
    }
    if (m_strategy) {
        // The copy is needed because the member is cleared just below, while flushPending still
        // has to learn whether the rows moved.
        const bool rowsChanged = m_rowsChanged;
        if (m_rowsChanged) {
            m_rowsChanged = false;
            m_refreshCells = true;
        }
        if (const NodePointer previous = valueAt(m_previousRowInPage))
            previous->afterUpdate();
        if (!(newCounts && isSetCurrentRow()))
            m_strategy->clearSelection();
        // The row goes to the table only if the model already has it; the current row can be ahead
        // of the model's row count.
        const WTableModel *model = m_strategy->model();
        if (rowInPage >= 0 && model && qint64(getCurrentRow()) < model->rowCount())
            m_strategy->setCurrentRow(getCurrentRow());
        if (m_offsetScroller)
            m_offsetScroller->flushPending(rowsChanged);
    }
    // Written last, since the code above still works with the lines from before the change.
    m_previousRowInPage = oldRow;
    m_rowInPage = rowInPage;
}

// Finds the cell of the current row, gives it the focus and makes it the target of the forwarded
// calls. In field mode and in an input table m_currentValue becomes that Value. In a display table
// it stays null, because there the table widget itself takes the focus.
void NMatrix::updateCurrentValue(bool takingFocus)
{
    const NodePointer self(this);
    m_appliedCurrentRow = getCurrentRow();
    m_appliedOffset = getOffset();
    const qint64 r = qint64(getCurrentRow()) - getOffset();
    const bool counts = r >= 0 && r < getPageSize();
    m_previousValue = m_currentValue;
    m_currentValue = nullptr;
    // Without a current row a table has nothing to focus. m_currentValue has been cleared before
    // this return, so forwarded calls do not reach the former cell.
    if (m_strategy && getCurrentRow() == -1) {
        m_strategy->clearSelection();
        return;
    }
    if (counts) {
        if (m_fieldMode) {
            m_currentValue = valueAt(int(r));
            if (m_currentValue)
                m_currentValue->takeFocus();
        } else if (m_strategy && isDisplayArray()) {
            QWidget *own = m_strategy->widget();
            // A display table that already has the focus is left as it is, unless the focus is
            // just being taken or the table has its own cell delegate.
            if (m_strategy->hasOwnCellDelegate() || takingFocus || (own && !own->hasFocus())) {
                m_strategy->selectRow(getCurrentRow());
                if (own)
                    setWidgetFocus(own, Qt::OtherFocusReason, __FILE__, __LINE__);
            }
        } else if (m_strategy) {
            // valueAt takes the line in the page, while the table counts rows from the start of
            // the array: row 12 with offset 10 is Value 2 but table row 12. The column is 0
            // because the table holds just this one column.
            m_currentValue = valueAt(int(r));
            m_strategy->setEditorCell(getCurrentRow(), 0);
            m_strategy->setCurrentCellMatrix(getCurrentRow(), 0);
            if (m_currentValue)
                m_currentValue->takeFocus();
        }
        m_previousRowInPage = m_rowInPage;
        m_rowInPage = int(r);
    } else {
        // The current row lies outside the page, so no line is current. In field mode the focus
        // goes to the widget as a whole; a table gives up its editor and its selection.
        m_rowInPage = -1;
        if (m_fieldMode) {
            if (QWidget *own = widget())
                setWidgetFocus(own, Qt::OtherFocusReason, __FILE__, __LINE__);
        } else if (m_strategy) {
            m_strategy->closeCellEditor();
            m_strategy->clearSelection();
            m_strategy->setEditorCell(-1, -1);
        }
    }
    // The Value that was current is realigned only when the focus is being taken and another
    // Value, or none, has replaced it.
    if (takingFocus && m_previousValue && m_previousValue != m_currentValue) {
        if (FWidget *field = controllerOf(m_previousValue))
            field->updateAlignment();
    }
}

// Makes the cells read-only or editable to match the dialog type. A table that is not the current
// node is treated like a display array, so its cells cannot be edited until takeFocus or
// afterUpdate runs this again with the node current.
void NMatrix::applyDialogType()
{
    const bool display = isDisplayArray() || (m_strategy && !isCurrentNode());
    const NodePointer list = valueList();
    const QList<NodePointer> values = list ? list->childNodes() : QList<NodePointer>();
    if (display) {
        const bool highlight = !m_strategy || !m_strategy->selectionModeIsNone();
        for (const NodePointer &cell : values) {
            FWidget *field = controllerOf(cell);
            if (!field)
                continue;
            field->setReadOnly(true);
            // The Value's place in the page; rowIndex is a grid replica's row.
            const auto *value = dynamic_cast<const NValue *>(cell.get());
            if (highlight && value && value->index() == m_rowInPage)
                field->setCurrent(true);
        }
        if (m_strategy && isDisplayArray())
            m_strategy->setEditorCell(-1, -1);
    } else {
        setValuesReadOnly(
            (isSetNoEntry() && getNoEntry() && effectiveDialogType() != aui::val::Construct) ||
            !getActive());
    }
    // A Construct table whose current line is not 0 asks for the row to be applied again; the next
    // pass of afterUpdateDone does that.
    if (m_strategy && getDialogType() == aui::val::Construct && m_rowInPage != 0)
        m_currentRowChanged = true;
}

// Also takes the current mark off the cells, so a caller that wants one marked has to set it
// afterwards. Values without a controller are skipped.
void NMatrix::setValuesReadOnly(bool readOnly)
{
    const NodePointer list = valueList();
    if (!list)
        return;
    const QList<NodePointer> values = list->childNodes();
    for (const NodePointer &cell : values) {
        if (FWidget *field = controllerOf(cell)) {
            field->setReadOnly(readOnly);
            field->setCurrent(false);
        }
    }
}

// --- building the view ---

void NMatrix::createView()
{
    // The mode is picked here and the other methods rely on it. A table needs a stepY of at most
    // 1, a stepX of 0, no resizable ScrollGrid above and a tableStyle that is not false. A stepX
    // of 10, for example, means cells side by side and so field mode.
    View *owner = view();
    if (!owner)
        return;
    QString style;
    styleAttribute(style, StyleAttribute::tableStyle, nullptr);
    m_fieldMode =
        getStepY() > 1 || getStepX() != 0 || isInResizableScrollGrid() || isFalseString(style);
    auto *d = dynamic_cast<Decoration *>(decoration().get());
    if (m_fieldMode) {
        notifyPageSize();
        notifyBufferSize();
        // The parent's widget is borrowed, not owned. That is why showWidget and hideWidget do
        // nothing in field mode and why removing lets go of the pointer.
        if (parentNode())
            setWidget(parentNode()->widget());
        if (d)
            d->updateFont();
    } else {
        m_strategy = std::make_unique<TablePrivateMatrix>(NodePointer(this));
        setTableView(m_strategy.get());
        QWidget *parentWidget = nullptr;
        // The direct parent may have no widget of its own, so the nearest ancestor that has one is
        // used.
        for (Node *node = parentNode().get(); node && !parentWidget;
             node = node->parentNode().get())
            parentWidget = node->widget();
        QWidget *own = m_strategy->createWidget(parentWidget);
        setWidget(own);
        if (parentNode())
            parentNode()->childCreated(NodePointer(this));
        if (d)
            d->updateFont();
        if (own) {
            // Mouse events over the rows are delivered to the viewport, so a filter on the outer
            // widget alone would miss them.
            own->installEventFilter(this);
            if (m_strategy->viewport() && m_strategy->viewport() != own)
                m_strategy->viewport()->installEventFilter(this);
        }
        m_strategy->setMinimumRowHeight(rowHeight());
        notifySize();
        notifyPageSize();
        notifyBufferSize();
        notifyOffset();
        if (d)
            d->notifyFontPitch();
        // The scroller gets the plain strategy pointer, so it must go before the strategy does:
        // removing destroys the scroller and releaseView the strategy.
        m_offsetScroller = std::make_unique<OffsetScroller>(this, nullptr, m_strategy.get());
    }
    if (d) {
        d->notifyWidth();
        d->notifyComment();
    }
}

void NMatrix::afterChildrenBuilt()
{
    notifyDialogType();
    notifyActive();
    // Comes after both notifications, so that what they have flagged is worked off in this first
    // pass.
    afterUpdateDone();
}

// Continues what show or hide had to put off. The arrival of the ValueList only marks the
// visibility as ready; applyDeferredVisibility does the rest when it is called.
void NMatrix::childCreated(const NodePointer &child)
{
    AuiMatrix::childCreated(child);
    if (child && child->tag() == aui::tag::ValueList && m_showDeferred) {
        m_showDeferred = false;
        m_deferredVisibilityReady = true;
    }
}

void NMatrix::applyDeferredVisibility()
{
    if (!m_deferredVisibilityReady)
        return;
    m_deferredVisibilityReady = false;
    // The deferral does not record whether show or hide was called, so the visibility is settled
    // anew through the hiddenChanged flag.
    flags().hiddenChanged = true;
    eventuallyShowAfterUpdate();
}

// Takes the largest of the cell height, 10 and the height the table reports, so a row is at least
// 10 high even without a table. updateCellSize runs first because the cell height may be out of
// date.
int NMatrix::rowHeight()
{
    updateCellSize();
    const int fromView = m_strategy ? m_strategy->rowHeight() : 0;
    return std::max({cellHeight(), 10, fromView});
}

// --- placement ---

int NMatrix::getPosX() const
{
    return decoration() ? decoration()->getPosX() : 0;
}

int NMatrix::getPosY() const
{
    return decoration() ? decoration()->getPosY() : 0;
}

// The start of the last column plus the width of one cell: 3 columns with a stepX of 10 and a
// width of 8 take 2 * 10 + 8 = 28.
int NMatrix::getGridWidth() const
{
    const int width = decoration() ? std::max(1, decoration()->getGridWidth()) : 1;
    return bounded(qint64(columnCountOrOne() - 1) * getStepX() + width);
}

// A page of 12 in 3 columns makes 4 lines; with a stepY of 2 and a cell height of 1 the result is
// 3 * 2 + 1 = 7.
int NMatrix::getGridHeight() const
{
    const int height = decoration() ? std::max(1, decoration()->getGridHeight()) : 1;
    const qint64 lines = getPageSize() / columnCountOrOne();
    return bounded((lines - 1) * getStepY() + height);
}

int NMatrix::effectiveGridWidth() const
{
    const Node *d = decoration().get();
    if (!d)
        return AuiMatrix::effectiveGridWidth();
    return d->isSetGridWidth() ? d->getGridWidth() : d->effectiveGridWidth();
}

// Here the lines are simply stacked, without steps or columns: a cell height of 1 and a page of 5
// give 5. A negative page size counts as 0.
int NMatrix::effectiveGridHeight() const
{
    const Node *d = decoration().get();
    if (!d)
        return AuiMatrix::effectiveGridHeight();
    const int height = d->isSetGridHeight() ? d->getGridHeight() : d->effectiveGridHeight();
    return bounded(qint64(height) * std::max(0, getPageSize()));
}

// In field mode this node does not place Values itself. They go to the parent or, for rows of a
// resizable grid other than the parent's own, to the grid, which puts them into the copy for that
// row. The filters installed on the way feed the click, key and wheel handling.
void NMatrix::insertChildWidget(const NodePointer &child, int flag)
{
    // A child that is already laid out is not placed twice; removeChildWidget tests the same flag
    // the other way round.
    if (!child || child->flags().laidOut)
        return;
    if (m_fieldMode && child->tag() == aui::tag::Value) {
        installCellFilters(child->widget());
        const NodePointer parent = parentNode();
        if (!parent)
            return;
        const int index = dynamic_cast<NValue *>(child.get())
                              ? static_cast<NValue *>(child.get())->index()
                              : child->rowIndex();
        if (parent->tag() == aui::tag::ScrollGrid || !isInResizableScrollGrid() ||
            index == parent->rowIndex()) {
            parent->insertChildWidget(child, flag);
        } else if (auto *grid = dynamic_cast<NScrollGrid *>(scrollGrid().get())) {
            grid->placeReplicatedCell(parent, child, flag);
        }
        return;
    }
    child->flags().laidOut = true;
}

void NMatrix::removeChildWidget(const NodePointer &child)
{
    if (!child || !child->flags().laidOut)
        return;
    if (m_fieldMode && child->tag() == aui::tag::Value) {
        const NodePointer parent = parentNode();
        // The first row's cell stands in the template itself; the others in
        // its copies. Where the widget is tells, as the cell's index moves
        // while its list goes.
        QWidget *cell = child->widget();
        const bool inTemplate =
            parent && parent->widget() && cell &&
            (parent->widget() == cell->parentWidget() || parent->widget()->isAncestorOf(cell));
        if (parent &&
            (parent->tag() == aui::tag::ScrollGrid || !isInResizableScrollGrid() || inTemplate)) {
            parent->removeChildWidget(child);
            return;
        }
        // After this call the laidOut flag is cleared below. On the path through the parent this
        // method returns without touching the flag.
        if (auto *grid = dynamic_cast<NScrollGrid *>(scrollGrid().get()))
            grid->removeReplicatedCell(parent, child);
    }
    child->flags().laidOut = false;
}

// --- showing and hiding ---

void NMatrix::showValues(bool shown)
{
    // Callers must have checked that a ValueList exists. Showing stops at the first Value past the
    // page, which relies on the list being in index order. Hiding goes through the whole list, so
    // cells beyond a page that has shrunk are hidden too.
    const QList<NodePointer> values = valueList()->childNodes();
    const int page = getPageSize();
    for (const NodePointer &cell : values) {
        auto *value = dynamic_cast<NValue *>(cell.get());
        if (!value)
            continue;
        if (!shown) {
            cell->hide();
            continue;
        }
        if (value->index() >= page)
            break;
        cell->show();
    }
}

void NMatrix::show()
{
    if (!m_fieldMode) {
        showWidget();
        flags().visibilityApplied = true;
        insertIntoParent();
        return;
    }
    // Field mode has nothing to show until the ValueList exists, so the request is remembered for
    // childCreated.
    if (!valueList()) {
        m_showDeferred = true;
        return;
    }
    showValues(true);
}

void NMatrix::hide()
{
    if (!m_fieldMode) {
        flags().visibilityApplied = true;
        hideWidget();
        return;
    }
    if (!valueList()) {
        // The same flag as in show: it only says that the visibility is still to be settled.
        m_showDeferred = true;
        return;
    }
    showValues(false);
}

void NMatrix::showWidget()
{
    if (!m_fieldMode)
        AuiMatrix::showWidget();
}

void NMatrix::hideWidget()
{
    if (!m_fieldMode)
        AuiMatrix::hideWidget();
}

// --- focus ---

void NMatrix::takeFocus()
{
    // The guard is shared by all matrices. Focusing a page or a cell can lead back into takeFocus,
    // and such a nested call then returns at once. The ways out below have to clear the guard, or
    // no array could take the focus any more.
    if (s_focusGuard)
        return;
    s_focusGuard = true;
    const NodePointer self(this);
    if (m_fieldMode) {
        if (const NodePointer folderPage = page())
            folderPage->takeFocus();
    } else {
        QWidget *own = m_strategy ? m_strategy->widget() : nullptr;
        if (!own) {
            s_focusGuard = false;
            return;
        }
        // Qt gives no focus to a disabled widget, so it is enabled before the focus is requested
        // here or in updateCurrentValue.
        own->setEnabled(true);
        if (isDisplayArray())
            setWidgetFocus(own, Qt::OtherFocusReason, __FILE__, __LINE__);
        else
            applyDialogType();
    }
    updateCurrentValue(true);
    updateLocalActions();
    if (View *owner = view())
        owner->setFocusTaken(true);
    if (const NodePointer area = NScrollArea::findForScreenRecord(self)) {
        if (auto *scrollArea = dynamic_cast<NScrollArea *>(area.get()))
            scrollArea->scheduleScrollUpdate();
    }
    s_focusGuard = false;
}

void NMatrix::afterUpdate()
{
    const NodePointer self(this);
    if (m_strategy) {
        // The read-only state is set before the current cell is chosen, so the cell is in the
        // right state when it takes the focus. Display tables skip both steps and only have an
        // open cell editor closed.
        if (!isDisplayArray()) {
            applyDialogType();
            updateCurrentValue(false);
        }
        m_strategy->closeCellEditor();
    }
    // The local copy keeps the Value alive even if the call replaces m_currentValue.
    if (const NodePointer current = m_currentValue)
        current->afterUpdate();
}

// Renews the look when the focus changes. A display array in field mode marks the cell of its
// current line; a table repaints the current row and is restyled with the number from
// arrayPseudoState. The Values are restyled in both cases.
void NMatrix::refreshFocusStyle()
{
    if (m_fieldMode && isDisplayArray()) {
        if (FWidget *field = controllerOf(valueAt(m_rowInPage))) {
            if (!m_strategy || !m_strategy->selectionModeIsNone())
                field->setCurrent(true);
        }
    } else if (m_strategy) {
        m_strategy->updateRow(getCurrentRow());
        int state = arrayPseudoState();
        applyStyle(&state);
    }
    if (const NodePointer list = valueList()) {
        const QList<NodePointer> values = list->childNodes();
        for (const NodePointer &cell : values)
            cell->applyStyle(nullptr);
    }
}

// --- colours ---

void NMatrix::applyColors(const QColor &foreground, const QColor &background)
{
    QWidget *own = widget();
    // These colours go straight onto the borrowed widget. An invalid foreground is replaced by the
    // text colour of that widget's parent; without a parent the text colour stays as it is.
    if (m_fieldMode && !isDisplayArray()) {
        if (!own)
            return;
        setBackgroundColor(own, background);
        QColor text = foreground;
        if (!text.isValid()) {
            const QWidget *parentWidget = own->parentWidget();
            if (!parentWidget)
                return;
            text = parentWidget->palette().color(QPalette::WindowText);
        }
        setForegroundColor(own, text);
        return;
    }
    if (!own)
        return;
    int state = arrayPseudoState();
    // Inside a ScrollGrid the highlight styles are read from the grid, so its columns share one
    // look.
    const NodePointer grid = scrollGrid();
    Node *source = grid ? grid.get() : this;
    QString name;
    source->styleAttribute(name, StyleAttribute::contentBackgroundColor, &state);
    QColor content = colorFromName(name);
    source->styleAttribute(name, StyleAttribute::highlightColor, &state);
    QColor highlight = colorFromName(name);
    source->styleAttribute(name, StyleAttribute::highlightTextColor, &state);
    QColor highlightText = colorFromName(name);
    const QPalette application = QApplication::palette(own);
    if (!highlight.isValid())
        highlight = application.color(QPalette::Highlight);
    if (!highlightText.isValid())
        highlightText = application.color(QPalette::HighlightedText);
    // A call with the same four colours is skipped, since setting a palette makes Qt notify the
    // widget again. With an invalid background the palette is rebuilt on each call.
    if (foreground == m_foreground && background == m_background && highlight == m_highlight &&
        highlightText == m_highlightText && m_background.isValid())
        return;
    m_foreground = foreground;
    m_background = background;
    m_highlight = highlight;
    m_highlightText = highlightText;
    // Starting from the application palette keeps earlier colours from shining through. The
    // highlight goes in last, on the palette read back from the widget, so that what setColors has
    // set is kept.
    own->setPalette(application);
    if (!content.isValid())
        content = background;
    setColors(own, foreground, content, QPalette::All);
    QPalette palette = own->palette();
    palette.setBrush(QPalette::All, QPalette::Highlight, highlight);
    palette.setBrush(QPalette::All, QPalette::HighlightedText, highlightText);
    own->setPalette(palette);
}

bool NMatrix::applyPixmap(const QPixmap &pixmap)
{
    QWidget *own = widget();
    if (!own)
        return false;
    setBackgroundPixmap(own, pixmap);
    return true;
}

// --- forwarding to the current Value ---

void NMatrix::applyCursor()
{
    // m_currentValue is null in a display table and while no row is current, so the forwarded
    // calls then do nothing.
    if (m_currentValue)
        m_currentValue->applyCursor();
}

void NMatrix::editCopy()
{
    if (m_currentValue)
        m_currentValue->editCopy();
}

void NMatrix::editCut()
{
    if (m_currentValue)
        m_currentValue->editCut();
}

void NMatrix::editPaste()
{
    if (m_currentValue)
        m_currentValue->editPaste();
}

bool NMatrix::isEditable() const
{
    return !isDisplayArray() && getActive() && m_currentValue && m_currentValue->isEditable();
}

bool NMatrix::keepsInputForIdleAction() const
{
    return m_currentValue && m_currentValue->keepsInputForIdleAction();
}

void NMatrix::setInsertMode(bool on)
{
    if (m_currentValue)
        m_currentValue->setInsertMode(on);
}

void NMatrix::askForValueValidation(bool ask)
{
    // A display array in field mode does have a current Value, so the pointer alone would not rule
    // it out.
    if (!isDisplayArray() && m_currentValue)
        m_currentValue->askForValueValidation(ask);
}

bool NMatrix::handleKey(QKeyEvent *event)
{
    if (isDisplayArray() || !m_currentValue)
        return false;
    return m_currentValue->handleKey(event);
}

void NMatrix::replayPendingContextMenu()
{
    if (m_fieldMode) {
        if (FWidget *field = controllerOf(m_currentValue))
            field->replayPendingContextMenu();
        return;
    }
    // In a table the menu belongs to the current cell, so without a valid index nothing opens.
    if (m_strategy && m_strategy->currentIndex().isValid())
        m_strategy->doContextMenu(true);
}

// --- other answers ---

const QString &NMatrix::getComment() const
{
    // For a display array this and the two queries below report no comment, whatever the base
    // class holds.
    return isDisplayArray() ? emptyString() : AuiMatrix::getComment();
}

bool NMatrix::isSetComment() const
{
    return !isDisplayArray() && AuiMatrix::isSetComment();
}

bool NMatrix::hasComment() const
{
    return !isDisplayArray() && AuiMatrix::hasComment();
}

QString NMatrix::identifierName() const
{
    return isDisplayArray() ? QStringLiteral("accept") : QString();
}

int NMatrix::rowBase() const
{
    // A negative offset counts as 0.
    return std::max(0, getOffset());
}

// --- removal ---

void NMatrix::removing()
{
    View *owner = view();
    // Stopped so that the row action cannot fire for a node that is being removed.
    TimerManager::stopTimer(owner ? owner->timerManager() : nullptr, m_rowActionTimer);
    QWidget *own = widget();
    if (m_fieldMode) {
        // The parent's widget: not ours to delete.
        setWidget(nullptr);
    } else if (own) {
        // From here on events of the table no longer reach this node, although the widget may live
        // a little longer.
        own->removeEventFilter(this);
    }
    m_currentValue = nullptr;
    m_previousValue = nullptr;
    // Has to go while the strategy it was given still exists; that one is destroyed later, in
    // releaseView.
    m_offsetScroller.reset();
    AuiMatrix::removing();
}

void NMatrix::releaseView()
{
    // The strategy holds a reference to this node: it goes with the tree.
    setTableView(nullptr);
    // Destroyed only after the plain pointer handed out in createView has been cleared.
    m_strategy.reset();
    AuiMatrix::releaseView();
}

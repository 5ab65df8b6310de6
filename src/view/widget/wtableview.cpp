/*
 * Shows a table or screen array in a Qt table view whose page and current cell are decided by the
 * runtime, not by Qt. Presses and scroll bar moves become requests to the NTable or NMatrix node,
 * while scrollToOffset, makeCurrent and showCellEditor move the view itself. Two marks keep the
 * view's own changes from passing for user input: programmaticScroll with the scroll bar's
 * owner-updating flag, and the selection model's blocked flag. Handlers test strategy, which
 * detachFromTable clears, and the press and release handlers test it again after requests. An
 * editor from which a drag runs stays open, and a timer closes it afterwards.
 */
#include "view/widget/wtableview.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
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
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/offsetscroller.h"
#include "view/tables/tableprivatetableview.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/dragwidgets.h"
#include "view/widget/wbuttongroup.h"
#include "view/widget/wcomboboxdelegate.h"
#include "view/widget/wimagedelegate.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <limits>
#include <utility>

// The proxies are hidden children of the view, so the size they report is that of their parent;
// without a parent it is 0.
int WTableViewQAProxy::proxyWidth() const
{
    return parentWidget() ? parentWidget()->width() : 0;
}

int WTableViewQAProxy::proxyHeight() const
{
    return parentWidget() ? parentWidget()->height() : 0;
}

// The owner may be null: the node is then empty and no model is set, so later code has to test
// both.
WTableView::WTableView(QWidget *parent, TablePrivateTableView *owner, const QString &name)
    : QTableView(parent)
    , AbstractItemView(owner, owner ? owner->node() : NodePointer())
{
    if (owner && owner->model()) {
        setModel(owner->model());
        connect(owner->model(), &QAbstractItemModel::rowsRemoved, this, &WTableView::rowsRemoved);
    }
    m_viewProxy = new WTableViewQAProxy(this);
    m_viewProxy->setObjectName(name + QLatin1String("_View"));
    m_viewProxy->hide();
    m_hboxProxy = new WTableViewQAProxy(this);
    m_hboxProxy->setObjectName(name + QLatin1String("_HBox"));
    m_hboxProxy->hide();
    setObjectName(name);
    viewport()->setBackgroundRole(QPalette::Base);
    ::setBackgroundColor(viewport(),
                         QApplication::palette().color(QPalette::Active, QPalette::Base));
    viewport()->setObjectName(name + QLatin1String("_VIEWPORT"));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    setAutoScroll(false);
    setEditTriggers(NoEditTriggers);
    // Changing the scroll mode can make Qt scroll the view. While this state is set, scrollTo and
    // verticalScrollbarValueChanged return at once, so nothing is asked of a node during
    // construction.
    setState(constructing, true);
    setVerticalScrollMode(ScrollPerItem);
    setState(constructing, false);
    setFocusPolicy(Qt::NoFocus);
    // Row-count changes and page moves of the runtime must not relayout the
    // view: the vertical header's signals go to empty slots.
    QHeaderView *rows = verticalHeader();
    // A null receiver drops the connections to every receiver, those made by QTableView included.
    // The connects below must therefore come after it, or they would be removed as well.
    disconnect(rows, &QHeaderView::sectionCountChanged, nullptr, nullptr);
    disconnect(rows, &QHeaderView::sectionResized, nullptr, nullptr);
    connect(rows, &QHeaderView::sectionCountChanged, this, &WTableView::rowCountChanged);
    connect(rows, &QHeaderView::sectionResized, this, &WTableView::rowResized);
    rows->setObjectName(name + QLatin1String("_VHEADER"));
    // Though hidden, the header still holds the height and the hidden state of each row, which
    // syncRowSections works on.
    rows->hide();
    rows->setMinimumSectionSize(6);
    rows->setDefaultSectionSize(6);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setObjectName(name + QLatin1String("_HSCROLL"));
    // eventFilter needs this to see the bar being shown or hidden, which changes the room left for
    // rows.
    horizontal->installEventFilter(this);
    connect(horizontal, &QScrollBar::valueChanged, this,
            &WTableView::horizontalScrollbarValueChanged);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    installEventFilter(this);
    setDragEnabled(true);
    // Qt emits entered, which on_Entered uses for the cursor, only with mouse tracking on; hover
    // moves without a button depend on it too.
    setMouseTracking(true);
    setDragDropMode(DragDrop);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(false);
    connect(this, &QAbstractItemView::entered, this, &WTableView::on_Entered);
    // Watches presses and moves for drags from the first one on.
    drag();
}

WTableView::~WTableView()
{
    m_editorNode = nullptr;
}

// Null after detachFromTable and for a strategy of another type, so callers must test the result.
TablePrivateTableView *WTableView::tableStrategy() const
{
    return dynamic_cast<TablePrivateTableView *>(strategy);
}

// Null when there is no node or the node has no view; the result goes as it is to the static
// functions of TimerManager.
TimerManager *WTableView::timers() const
{
    return node && node->view() ? node->view()->timerManager() : nullptr;
}

// Stops the pending timer before starting another, so a repeated call puts the deadline off
// instead of adding a second tick. The new id is written back through the reference, since
// timerEvent recognises a timer by comparing ids with these fields.
void WTableView::restartTimer(int &id, int interval)
{
    TimerManager::stopTimer(timers(), id);
    id = TimerManager::startTimer(timers(), this, interval, "view\\widget\\WTableView", __LINE__);
}

void WTableView::installSelectionModel()
{
    // The connection belongs to one selection model object. It has to be made after the install
    // and again whenever another model is installed, or currentIndexField stops following the
    // selection.
    installBlockedSelectionModel(this);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WTableView::selectionCurrentChanged);
}

// Cuts the view off from its table while the widget itself lives on. The detached state silences
// verticalScrollbarValueChanged and updateGeometries, the pending timers are stopped while node
// can still lead to their manager, and clearing strategy turns off the handlers that test it.
void WTableView::detachFromTable()
{
    setState(detached, true);
    m_editorNode = nullptr;
    TimerManager::stopTimer(timers(), m_updatesTimer);
    TimerManager::stopTimer(timers(), m_dragKeptTimer);
    TimerManager::stopTimer(timers(), m_dragEndTimer);
    TimerManager::stopTimer(timers(), m_imagePressTimer);
    strategy = nullptr;
}

bool WTableView::isDisplayArrayView() const
{
    // Unlike isDisplayArrayNode, this is false for a screen array even when its dialog is a
    // display array. Without a strategy only the dialog type counts.
    return !(strategy && strategy->isMatrix()) && isDisplayArrayNode();
}

bool WTableView::isDisplayArrayNode() const
{
    return node && node->getDialogType() == aui::val::DisplayArray;
}

// --- selection and current index ---

void WTableView::selectionCurrentChanged(const QModelIndex &current, const QModelIndex &)
{
    // Qt's own mouse handling also moves the current index. The mouse handlers raise blocked
    // around it, so that currentIndexField does not take over a cell which the runtime has not
    // confirmed. A selection model of another class counts as not blocked.
    WBlockedItemSelectionModel *blocked =
        qobject_cast<WBlockedItemSelectionModel *>(selectionModel());
    if (blocked && blocked->blocked)
        return;
    if (TablePrivateTableView *own = tableStrategy())
        own->currentIndexField = current;
}

void WTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // In a display array the focus frame goes round the whole row, so the whole previous row is
    // repainted; otherwise parts of the old frame would stay in cells that Qt does not update.
    QTableView::currentChanged(current, previous);
    if (isDisplayArrayView() && previous.isValid() && strategy)
        viewport()->update(rowRect(previous.row()));
}

void WTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Qt repaints cells only, but paintRowTails also colours the strip to the right of the last
    // column. That strip needs its own update here, and it is painted only while the horizontal
    // scroll bar is hidden.
    QTableView::selectionChanged(selected, deselected);
    if (!horizontalScrollBar()->isHidden() || !hasRowTails() || !strategy)
        return;
    const int last = lastVisibleColumn();
    for (const QItemSelection *list : {&selected, &deselected}) {
        for (const QModelIndex &index : list->indexes()) {
            // Testing for the last visible column gives one update per row instead of one per
            // selected cell.
            if (index.column() == last)
                viewport()->update(rowRemainderRect(index, viewport()));
        }
    }
}

// Makes a cell current without moving the page: the scroll goes to the row at the node's offset,
// and only the column is taken from the index. With offset 20 and a cell in row 25, row 20 stays
// on top.
void WTableView::makeCurrent(const QModelIndex &index)
{
    const int offset = node ? node->getOffset() : 0;
    scrollTo(model() ? model()->index(offset, index.column()) : QModelIndex(), PositionAtTop);
    // Forgets the horizontal position that scrollToOffset would restore. This comes after the
    // scroll, because scrolling can store a new value through horizontalScrollbarValueChanged.
    m_lastHorizontalValue = -1;
    // Set directly, since selectionCurrentChanged skips it while the selection model is blocked.
    // NoUpdate below moves the current index and leaves the selected rows alone.
    if (TablePrivateTableView *own = tableStrategy())
        own->currentIndexField = index;
    if (selectionModel())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// The strategy's index can point beyond the rows that the model has now; then the row of the
// editor cell is used, which is -1 when there is none.
int WTableView::currentOrEditorRow() const
{
    const TablePrivateTableView *own = tableStrategy();
    const QModelIndex current = own ? own->currentIndex() : QModelIndex();
    if (current.isValid() && current.row() >= 0 && model() && current.row() < model()->rowCount())
        return current.row();
    return m_editorRow;
}

void WTableView::rowsRemoved(const QModelIndex &, int start, int)
{
    // Forgets the open editor if its row was at or below the first removed row, or if its index is
    // already invalid. With start 10, an editor in row 4 is kept and one in row 12 is dropped, so
    // no pointer to the editor of a vanished row remains.
    TablePrivateTableView *own = tableStrategy();
    if (!own)
        return;
    if (!own->editorIndex.isValid() || own->editorIndex.row() >= start) {
        own->editorIndex = QPersistentModelIndex();
        own->editorWidget = nullptr;
    }
}

void WTableView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // New sections start out shown, so the rows beyond the table's size have to be hidden after Qt
    // has handled the insertion.
    QTableView::rowsInserted(parent, start, end);
    syncRowSections();
}

// --- scrolling ---

QAbstractSlider *WTableView::verticalScrollBar() const
{
    // Hides the function of the same name in Qt and gives null when the bar is not a WScrollBar.
    // Code here that needs the plain bar calls QTableView::verticalScrollBar().
    return qobject_cast<WScrollBar *>(QTableView::verticalScrollBar());
}

// Turns a move of the bar into a request and does not call the base class, so the rows stay until
// the view is told to scroll. The tests at the top drop moves made by the view itself, which would
// otherwise go back to the runtime as if the user had scrolled.
void WTableView::verticalScrollbarValueChanged(int value)
{
    if (testState(detached) || testState(constructing) || programmaticScroll)
        return;
    auto *bar = qobject_cast<WScrollBar *>(QTableView::verticalScrollBar());
    if (bar && bar->isOwnerUpdating())
        return;
    if (strategy && strategy->isMatrix()) {
        // A screen array asks through the scroll area of its screen record
        // when it has one, else through its own scroller.
        auto *matrix = dynamic_cast<NMatrix *>(node.get());
        if (!matrix)
            return;
        const NodePointer keep(node);
        OffsetScroller *scroller = matrix->offsetScroller();
        // When a scroll area is found its scroller replaces that of the matrix, even if it is
        // null; there is no way back to the matrix's own scroller.
        if (const NodePointer area = NScrollArea::findForScreenRecord(keep)) {
            auto *scrollArea = dynamic_cast<NScrollArea *>(area.get());
            scroller = scrollArea ? scrollArea->offsetScroller() : nullptr;
        }
        if (scroller)
            scroller->scrollChanged(value);
        return;
    }
    if (auto *table = dynamic_cast<NTable *>(node.get()))
        table->scrollChanged(value);
}

void WTableView::horizontalScrollbarValueChanged(int value)
{
    // Remembers the sideways position from moves outside scrollToOffset; that function restores it
    // and must not overwrite it with the positions it passes through.
    if (!testState(scrollingToOffset))
        m_lastHorizontalValue = value;
}

// The way to Qt's scrolling without the filter and the bookkeeping of scrollTo.
void WTableView::baseScrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
}

void WTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Qt's own "make it visible" never moves the page: the runtime does.
    if (hint == EnsureVisible || testState(constructing))
        return;
    // The order matters. The summary line is hidden and the row sections are brought up to date
    // before Qt measures them. The bar keeps its owner mark until resyncRowOffset is done, since
    // programmaticScroll is already off by then. The summary line returns last, over the final
    // rows.
    hideSummaryLine();
    syncRowSections();
    auto *bar = qobject_cast<WScrollBar *>(QTableView::verticalScrollBar());
    if (bar)
        bar->setOwnerUpdating(true);
    programmaticScroll = true;
    baseScrollTo(index, hint);
    programmaticScroll = false;
    resyncRowOffset();
    if (bar)
        bar->setOwnerUpdating(false);
    updateSummaryLine();
}

void WTableView::resyncRowOffset()
{
    QScrollBar *bar = QTableView::verticalScrollBar();
    if (!bar)
        return;
    // QTableView realigns its rows with the bar's value on any step. A bar
    // at the largest int (a runtime's absurd row count) has no room above.
    if (bar->value() != bar->maximum() || bar->maximum() == std::numeric_limits<int>::max()) {
        // The step only makes QTableView recompute its row offset from the bar's value, which
        // itself does not change.
        scrollContentsBy(0, 1);
        return;
    }
    // At its maximum QTableView aligns the last row with the bottom edge instead of putting the
    // bar's row on top. The maximum is raised by one for the step to avoid that: with value and
    // maximum at 40, the step runs with maximum 41, and then 40 is set again. Signals are blocked
    // so that nobody sees the passing range.
    auto *own = qobject_cast<WScrollBar *>(bar);
    const bool blocked = bar->blockSignals(true);
    // scrollTo calls in here with the mark already set, so the earlier state is restored rather
    // than cleared.
    const bool marked = own && own->isOwnerUpdating();
    if (own)
        own->setOwnerUpdating(true);
    const int maximum = bar->maximum();
    bar->setMaximum(maximum + 1);
    scrollContentsBy(0, 1);
    bar->setMaximum(maximum);
    if (own)
        own->setOwnerUpdating(marked);
    bar->blockSignals(blocked);
}

void WTableView::scrollToOffset(int row)
{
    if (!node || node->flags().removed || !model())
        return;
    // Keeps horizontalScrollbarValueChanged from recording the sideways moves made below.
    setState(scrollingToOffset, true);
    const int column = leftmostColumn(horizontalHeader());
    // An index is needed in some column, and the leftmost one is used. Scrolling to it can move
    // the view sideways, so the remembered horizontal value is put back afterwards; -1 means that
    // none is remembered.
    scrollTo(model()->index(row, std::max(0, column)), PositionAtTop);
    QScrollBar *horizontal = horizontalScrollBar();
    if (m_lastHorizontalValue != -1 && m_lastHorizontalValue != horizontal->value())
        horizontal->setValue(m_lastHorizontalValue);
    setState(scrollingToOffset, false);
    // The rows moved under the drop indicators.
    drag().hideIndicators();
}

// Hides the row sections of the current page that lie beyond the table's data and shows again
// those that have data. m_hiddenRows lists what was hidden here, so a later call can undo it
// without walking through all rows.
void WTableView::syncRowSections()
{
    auto *table = dynamic_cast<NTable *>(node.get());
    if (!table || !model())
        return;
    // Widened to 64 bits, because the sum of offset and page can exceed the range of int.
    const qint64 offset = std::max(0, table->getOffset());
    const qint64 page = std::max(0, table->getPageSize());
    const int size = table->effectiveSize();
    int shown = 0;
    const bool summary = table->isSetAggregateText();
    // A short table counts its current row too, which may lie beyond its size: with size 3, page
    // 10 and current row 3, counted from 0, the result is 4. A table that fills the page counts
    // the page.
    if (summary)
        shown = table->getSize() < page ? std::max(table->getSize(), table->getCurrentRow() + 1)
                                        : int(page);
    if (size == -1)
        return;
    // At the end of a range that can scroll, the sections stay as they are. A maximum of 0 means
    // there is nothing to scroll and does not stop the update.
    const QScrollBar *bar = QTableView::verticalScrollBar();
    if (bar && bar->maximum() != 0 && bar->value() == bar->maximum())
        return;
    // Rows 0 .. offset + page: shown below the first hidden row, hidden from
    // it on. Only sections whose state changes are touched, so the cost
    // follows the page, not the offset.
    QHeaderView *rows = verticalHeader();
    const qint64 last = std::min<qint64>(offset + page, qint64(rows->count()) - 1);
    // With offset 20, page 10, size 25 and 40 sections in the header, last is 30, so rows 25 to 30
    // are hidden and rows below 25 that were hidden earlier are shown again.
    qint64 firstHidden = size;
    if (summary && !alwaysAtBottom)
        firstHidden = std::min<qint64>(firstHidden, offset + shown + 1);
    for (auto it = m_hiddenRows.begin(); it != m_hiddenRows.end() && *it < firstHidden;) {
        // A hidden row beyond the present page stays hidden and listed; it is shown once a later
        // call has it in reach.
        if (*it > last) {
            ++it;
            continue;
        }
        rows->showSection(*it);
        it = m_hiddenRows.erase(it);
    }
    for (qint64 row = std::max<qint64>(0, firstHidden); row <= last; ++row) {
        if (!rows->isSectionHidden(int(row)))
            rows->hideSection(int(row));
        m_hiddenRows.insert(int(row));
    }
}

// QTableView computes range, page step and value of the vertical bar from its own rows, while here
// they describe the runtime's table. The old values are saved, the base class does its layout, and
// then they are put back, with signals blocked and the owner mark set so that no scroll request
// results.
void WTableView::updateGeometries()
{
    if (testState(detached))
        return;
    auto *bar = qobject_cast<WScrollBar *>(QTableView::verticalScrollBar());
    if (!isVisible() || !bar) {
        QTableView::updateGeometries();
        return;
    }
    const int minimum = bar->minimum();
    const int maximum = bar->maximum();
    const int step = bar->pageStep();
    int value = bar->value();
    const bool blocked = bar->blockSignals(true);
    const bool marked = bar->isOwnerUpdating();
    bar->setOwnerUpdating(true);
    QTableView::updateGeometries();
    auto *table = dynamic_cast<NTable *>(node.get());
    if (!table || !strategy || strategy->isMatrix()) {
        // A screen array scrolls through its own offset scroller, which
        // sets the range; the bar must not stay blocked behind it.
        bar->setOwnerUpdating(marked);
        bar->blockSignals(blocked);
        if (auto *matrix = dynamic_cast<NMatrix *>(node.get()); matrix && matrix->offsetScroller())
            matrix->offsetScroller()->updateRange(-1);
        return;
    }
    bool recomputed = false;
    // A larger step after the base call means that more rows fit than before, so the old offset
    // may no longer suit the current row and the table computes a new one.
    if (bar->pageStep() > step) {
        value = table->offsetForCurrentRow();
        recomputed = true;
    }
    // The maximum is stretched to hold the value, since setValue would clamp it: with maximum 50
    // and value 53 the range ends at 53. Range comes before value for the same reason.
    bar->setRange(minimum, std::max(minimum, std::max(maximum, value)));
    // Qt's page step served only for the comparison above; the earlier one is put back.
    bar->setPageStep(step);
    bar->setValue(value);
    bar->setOwnerUpdating(marked);
    bar->blockSignals(blocked);
    hideSummaryLine();
    // Done after the bar has been unblocked and has its value, since the table continues from that
    // offset.
    if (recomputed)
        table->reapplyScrollOffset(value);
    updateSummaryLine();
}

void WTableView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    auto *table = dynamic_cast<NTable *>(node.get());
    // Only the view that is its strategy's widget asks for a refresh; the number of rows that fit
    // may have changed.
    if (table && strategy && strategy->widget() == this)
        table->scheduleRefresh();
}

// --- cell editors ---

void WTableView::setCellEditorCell(int row, int column)
{
    // Only records the cell; hideCellEditor later closes the editor at this place. A value of -1
    // in either field means no cell.
    m_editorRow = row;
    m_editorColumn = column;
}

// Opens and focuses the editor of a cell. If the editor is already open for the current cell and
// the same value node, it only gets the focus back; otherwise an open one is closed first.
// m_editorNode is needed for this test, because the same row and column can show another value
// node later.
void WTableView::showCellEditor(int row, int column)
{
    TablePrivateTableView *own = tableStrategy();
    const QModelIndex index = model() ? model()->index(row, column) : QModelIndex();
    if (!own || !index.isValid()) {
        m_editorNode = nullptr;
        return;
    }
    auto *tableModel = qobject_cast<WTableModel *>(model());
    const NodePointer value = tableModel ? tableModel->valueNode(index, false) : NodePointer();
    if (QWidget *open = own->editorWidgetAt(index)) {
        if (index == own->currentIndex() && value && value == m_editorNode) {
            if (!open->hasFocus())
                focusCellEditor(open);
            return;
        }
        closeCellEditor(open, index);
    }
    // The cell becomes current before its editor opens, because makeCurrent scrolls.
    if (own->currentIndex() != index)
        makeCurrent(index);
    AbstractItemView::openPersistentEditor(index);
    QWidget *editor = own->editorWidgetAt(index);
    auto *cell = dynamic_cast<NValue *>(value.get());
    // The cell became current again while its editor was kept for a drag.
    auto *kept = qobject_cast<FWidget *>(m_dragKeptEditor.data());
    // The value node may have been given another editor object while the kept one waited for its
    // drag. The kept one is attached again, and the strategy's cellEditor has to follow, or the
    // two would refer to different editors.
    if (kept && m_dragKeptText && m_dragKeptIndex == index && cell && cell->cellEditor() != kept) {
        cell->attachTableEditor(kept);
        own->cellEditor = kept;
    }
    focusCellEditor(editor);
    // The node takes the focus only if its editor object really owns the widget found in this
    // cell.
    if (cell && editor && cell->cellEditor() && cell->cellEditor()->widget() == editor) {
        cell->takeFocus();
        cell->cellEditor()->applyCursor();
    }
    m_editorNode = value;
}

// Closes the editor of the recorded cell and resets the record, also when nothing was open.
// closeCellEditor is called even without a widget, because an editor kept for a drag may still
// belong to this cell.
void WTableView::hideCellEditor()
{
    TablePrivateTableView *own = tableStrategy();
    if (own && m_editorRow >= 0 && m_editorColumn >= 0 && model()) {
        const QModelIndex index = model()->index(m_editorRow, m_editorColumn);
        QWidget *editor = own->editorWidgetAt(index);
        if (editor) {
            // An editor in a drag keeps its names, as it stays in use until the drag has ended;
            // finishDragKeptEditor renames it if it is then closed.
            if (!draggingEditor(editor))
                markDeleted(editor);
            editor->clearFocus();
        }
        closeCellEditor(editor, index);
    }
    // This index is static, so it is shared by all table views.
    WItemDelegate::openEditorIndex = QPersistentModelIndex();
    m_editorRow = -1;
    m_editorColumn = -1;
    m_editorNode = nullptr;
}

// Closes an editor at once unless a drag runs from it. In that case the editor is only noted in
// the m_dragKept fields, and finishDragKeptEditor decides about it later. Without a widget, the
// kept editor is still recognised by its index.
void WTableView::closeCellEditor(QWidget *editor, const QModelIndex &index)
{
    QWidget *dragging = draggingEditor(editor);
    if (!dragging && !editor && m_dragKeptText && m_dragKeptIndex == index)
        dragging = m_dragKeptText;
    if (!dragging) {
        if (index.isValid())
            AbstractItemView::closePersistentEditor(index);
        return;
    }
    // Qt's drag runs its loop inside the editor's mouse handler: the editor
    // stays open until the drag has ended.
    if (dragging != m_dragKeptText) {
        m_dragKeptText = dragging;
        // The widget in the cell can be a frame round the text widget that drags, so both are
        // kept: the text widget tells whether the drag's source still exists, the cell widget is
        // the one to close.
        m_dragKeptCell = editor ? editor : dragging;
        auto *tableModel = qobject_cast<WTableModel *>(model());
        auto *cell = tableModel ? dynamic_cast<NValue *>(tableModel->valueNode(index, false).get())
                                : nullptr;
        m_dragKeptEditor = cell ? static_cast<QObject *>(cell->cellEditor()) : nullptr;
        // The unique connection keeps a second drag from the same editor from calling
        // editorDragEnded twice.
        if (auto *line = qobject_cast<WLineEdit *>(dragging))
            connect(line, &WLineEdit::dragEnded, this, &WTableView::editorDragEnded,
                    Qt::UniqueConnection);
        else if (auto *frame = qobject_cast<WTextEditWithSearch *>(dragging))
            connect(frame->editor(), &WTextEdit::dragEnded, this, &WTableView::editorDragEnded,
                    Qt::UniqueConnection);
    }
    m_dragKeptIndex = index;
}

void WTableView::editorDragEnded()
{
    // The signal can come while the editor's mouse handler, in which the drag ran, is still on the
    // stack. The short wait lets that handler return before the widget is closed.
    restartTimer(m_dragKeptTimer, 20);
}

// Empties the kept fields before anything else, so that a call to closeCellEditor caused by the
// closing below finds no kept editor. The local QPointers turn null if a widget is deleted in
// between.
void WTableView::finishDragKeptEditor()
{
    const QPointer<QWidget> text = std::exchange(m_dragKeptText, nullptr);
    const QPointer<QWidget> cellWidget = std::exchange(m_dragKeptCell, nullptr);
    m_dragKeptEditor = nullptr;
    const QPersistentModelIndex cell = std::exchange(m_dragKeptIndex, QPersistentModelIndex());
    TablePrivateTableView *own = tableStrategy();
    if (!text || !own)
        return;
    if (cell.isValid() && QModelIndex(cell) == own->currentIndex())
        return; // the editor of the current cell again
    markDeleted(text);
    // If the cell still has this widget as its editor, the view closes it in the regular way. If
    // the cell has another editor or is gone, the old widget is released by itself.
    if (cell.isValid() && cellWidget && own->editorWidgetAt(cell) == cellWidget)
        AbstractItemView::closePersistentEditor(cell);
    else if (cellWidget && cellWidget->parentWidget())
        releaseDragWidget(cellWidget);
}

void WTableView::focusCellEditor(QWidget *editor)
{
    // A null editor is accepted; the summary line is updated in either case.
    if (editor)
        setWidgetFocus(editor, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    updateSummaryLine();
}

// Renames an editor and all its descendants before it is closed. The widgets can live on for a
// while, and a search by object name must not find them beside a new editor of the same name.
void WTableView::markDeleted(QWidget *widget)
{
    if (!widget)
        return;
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setObjectName(QStringLiteral("_DELETED"));
    widget->setObjectName(QStringLiteral("_DELETED"));
}

void WTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Closing moves the focus, and that can make the delegate ask for closing again; the state
    // stops this second round.
    if (testState(closingEditor))
        return;
    // A drag runs from the editor: it stays until the drag has ended.
    if ((qobject_cast<WLineEdit *>(editor) || qobject_cast<WTextEditWithSearch *>(editor)) &&
        draggingEditor(editor))
        return;
    setState(closingEditor, true);
    QAbstractItemView::closeEditor(editor, hint);
    setState(closingEditor, false);
}

// --- timers, events ---

void WTableView::refreshViewport()
{
    // While updates are off, nothing would be painted. The timer turns them on again after 5 ms,
    // and another call within that time puts it off.
    if (!updatesEnabled())
        restartTimer(m_updatesTimer, 5);
    updateSummaryLine();
}

// The view's own timers work as single shots: each is stopped on its first tick before its work is
// done. An id of 0 means that the timer is not running, hence the second test in each condition.
void WTableView::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
    if (event->timerId() == m_updatesTimer && m_updatesTimer != 0) {
        TimerManager::stopTimer(timers, m_updatesTimer);
        setUpdatesEnabled(true);
        updateSummaryLine();
        return;
    }
    if (event->timerId() == m_dragKeptTimer && m_dragKeptTimer != 0) {
        TimerManager::stopTimer(timers, m_dragKeptTimer);
        finishDragKeptEditor();
        return;
    }
    if (event->timerId() == m_dragEndTimer && m_dragEndTimer != 0) {
        TimerManager::stopTimer(timers, m_dragEndTimer);
        // If no release has arrived by now, the next one belongs to a new click and must not be
        // swallowed by mouseReleaseEvent.
        setState(dragEnded, false);
        return;
    }
    if (event->timerId() == m_imagePressTimer && m_imagePressTimer != 0) {
        TimerManager::stopTimer(timers, m_imagePressTimer);
        auto *tableModel = qobject_cast<WTableModel *>(model());
        // Ends the pressed look of an image cell after a second, in case the release that normally
        // ends it does not reach the cell.
        if (WTableItem *item = tableModel ? tableModel->item(m_pressedIndex) : nullptr) {
            item->pressed = false;
            update(m_pressedIndex);
        }
        return;
    }
    QTableView::timerEvent(event);
}

// Watches the view and its horizontal bar. Nothing is consumed here; the result comes from the
// base class.
bool WTableView::eventFilter(QObject *object, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (object == horizontalScrollBar() && (type == QEvent::Show || type == QEvent::Hide)) {
        updateGeometry();
    } else if (type == QEvent::ChildAdded && (object == this || object == horizontalScrollBar())) {
        if (TablePrivateTableView *own = tableStrategy()) {
            own->setViewFlag(TablePrivateItemView::dragRunning, false);
            own->resetRowPainted();
        }
    } else if (object == this && (type == QEvent::Show || type == QEvent::Resize) &&
               !updatesEnabled()) {
        // Showing or resizing with updates off would leave the view blank, so the timer turns them
        // on after 50 ms.
        restartTimer(m_updatesTimer, 50);
    }
    return QAbstractItemView::eventFilter(object, event);
}

bool WTableView::viewportEvent(QEvent *event)
{
    // Qt's own handling of the leave event is skipped; clearHover takes its place.
    if (event->type() == QEvent::Leave) {
        emit viewportLeave();
        clearHover();
        return false;
    }
    // Touch gestures do not scroll the rows: the runtime's offset does.
    if (event->type() == QEvent::Gesture)
        return static_cast<QGestureEvent *>(event)->gesture(Qt::PanGesture) != nullptr;
    return QTableView::viewportEvent(event);
}

// --- input ---

WItemDelegate *WTableView::delegateAt(const QModelIndex &index) const
{
    // Null for an invalid index and for a delegate of another class. The press and release
    // handlers treat such a place as having no cell.
    if (!index.isValid())
        return nullptr;
    return qobject_cast<WItemDelegate *>(itemDelegateForIndex(index));
}

// In a display array a whole row reacts to the mouse, also to the right of its last column. A
// point that hits no cell there is moved into the last visible column at the same height: if that
// column starts at x 300, the point (750, 40) becomes (301, 40). Below the rows the index stays
// invalid. Both arguments are changed, so callers must go on with the new values.
void WTableView::reaimDisplayArray(QPoint &point, QModelIndex &index, bool needsDelegate) const
{
    if (!isDisplayArrayView())
        return;
    if (index.isValid() && (!needsDelegate || delegateAt(index)))
        return;
    // The cast is needed because lastVisibleColumn is not declared const.
    auto *self = const_cast<WTableView *>(this);
    const int last = self->lastVisibleColumn();
    if (last < 0)
        return;
    point.setX(QTableView::columnViewportPosition(last) + 1);
    index = indexAt(point);
}

// Finds the row relative to the node's offset, the column and the text cursor for a point. Row 25
// at offset 20 gives 5; rows above the offset and an invalid index give -1. Without a cell item
// the cursor keeps its default.
WTableView::CellHit WTableView::cellHit(const QPoint &point, const QModelIndex &index) const
{
    CellHit hit;
    const qint64 offset = node ? node->getOffset() : 0;
    hit.row = int(std::clamp<qint64>(index.row() - offset, -1, std::numeric_limits<int>::max()));
    hit.column = index.column();
    auto *tableModel = qobject_cast<WTableModel *>(model());
    const WTableItem *item = tableModel ? tableModel->item(index) : nullptr;
    if (!item || !strategy)
        return hit;
    const QFontMetrics metrics(item->font);
    const QRect cell = visualRect(index);
    const int textWidth = metrics.horizontalAdvance(item->text);
    const int columnWidth = strategy->columnWidth(index.column());
    // Where the text starts in the cell, with a margin of 4 pixels at the sides. For a column of
    // 100 pixels and a text of 32 it is 4 on the left, 64 right-aligned and 34 centred.
    int start = 4;
    if (item->alignment & Qt::AlignRight)
        start = columnWidth - textWidth - 4;
    else if (item->alignment & Qt::AlignHCenter)
        start = columnWidth / 2 - textWidth / 2;
    const int x = point.x() - cell.left();
    const int length = int(item->text.size());
    hit.cursor = length;
    // Takes the first position whose text reaches the point. With characters 8 pixels wide and a
    // start of 4, the positions lie at 4, 12, 20 and 28, so x 22 gives cursor 3. A point behind
    // the text gives its length.
    for (int i = 0; i <= length; ++i) {
        if (start + metrics.horizontalAdvance(item->text.left(i)) >= x) {
            hit.cursor = i;
            break;
        }
    }
    return hit;
}

// Only asks: the current cell of the view is not changed here. The row counts from the node's
// offset, as in CellHit.
void WTableView::requestCurrentCell(int relativeRow, int column, int cursor)
{
    if (!strategy)
        return;
    const NodePointer keep(node);
    if (auto *matrix = dynamic_cast<NMatrix *>(node.get()))
        matrix->setCurrentRowFromView(relativeRow, column, cursor);
    else if (auto *table = dynamic_cast<NTable *>(node.get()))
        table->setCurrentCellFromView(relativeRow, column, cursor);
}

// Tells whether a press has to ask the runtime for a cell. It does so whenever the node is not the
// current one. A display array asks on each press, even on its current row; a screen array only
// for another row; other tables when row or column differ.
bool WTableView::mustChangeCurrentCell(const QModelIndex &index) const
{
    View *owner = node ? node->view() : nullptr;
    if (!owner || owner->currentNode() != node)
        return true;
    const bool matrix = strategy && strategy->isMatrix();
    const QModelIndex current = strategy ? strategy->currentIndex() : QModelIndex();
    if (!isDisplayArrayView() && !matrix)
        return index.column() != current.column() || index.row() != current.row();
    if (index.row() != current.row() || isDisplayArrayView())
        return true;
    if (matrix)
        return false;
    const auto *table = dynamic_cast<const NTable *>(node.get());
    return table && table->getFocusOnField();
}

// Works in steps: find the cell, ask the runtime for it, run the cell's own action, then let Qt
// handle the press for selection and drags. The current index that Qt sets in the last step is
// replaced by the one from before, because it may change only on the runtime's answer.
void WTableView::mousePressEvent(QMouseEvent *event)
{
    // The press asks the runtime for the cell; the view moves on its answer.
    m_deferredImageClick = false;
    // Rows of a screen array cannot be dragged.
    QTableView::setDragEnabled(!(strategy && strategy->isMatrix()));
    // Clears a state that Qt may have kept from an earlier gesture, such as a drag or a selection.
    QAbstractItemView::setState(NoState);
    setState(pressDeferred, false);
    trackMousePress(event);
    m_pressedIndex = QModelIndex();
    if (!strategy || !strategy->pendingMouseEvent())
        return; // consumed by the debug click
    const NodePointer keep(node);
    QPoint point = event->position().toPoint();
    m_pressedIndex = indexAt(point);
    reaimDisplayArray(point, m_pressedIndex, true);
    m_pressedDelegate = delegateAt(m_pressedIndex);
    auto *table = dynamic_cast<NTable *>(node.get());
    if (!m_pressedIndex.isValid() || !m_pressedDelegate) {
        // The empty area: below the rows, or a table that is not current.
        if (!node || !node->getActive() || strategy->isMatrix() || !table)
            return;
        View *owner = node->view();
        // A press on the empty area of a table that is not current asks for row 0 in its first
        // visible column, which brings the input to this table.
        if (!owner || owner->currentNode() != node)
            requestCurrentCell(0, firstVisibleColumn(false), 0);
        else if (event->button() == Qt::LeftButton)
            requestCurrentCell(table->effectiveSize(), 0, 0);
        return;
    }
    const CellHit hit = cellHit(point, m_pressedIndex);
    pressedRow = hit.row;
    WBlockedItemSelectionModel *selection = blockedSelectionModel();
    QModelIndex kept;
    if (selection) {
        // From here on the changes made by Qt do not reach currentIndexField.
        selection->blocked = true;
        kept = selection->currentIndex();
    }
    // A QPointer, because the delegate can be deleted while the requests below run.
    const QPointer<WItemDelegate> delegate = m_pressedDelegate;
    if (!m_forwardedPress) {
        if (mustChangeCurrentCell(m_pressedIndex)) {
            // The View keeps the cell until the runtime answers, so that the
            // answer can finish the gesture there.
            View *owner = node->view();
            auto *cells = qobject_cast<WTableModel *>(model());
            // Only buffered rows have a value node that can be remembered for the answer.
            if (owner && cells && hit.row < node->getBufferSize())
                owner->setPressedNode(cells->valueNode(m_pressedIndex, false),
                                      int(event->button()));
            // With several rows selected in a display array, asking now would undo the selection
            // before it could be dragged. A press on a single selected row is not held back.
            if (!strategy->isMatrix() && isDisplayArrayView() &&
                selectedRowCount(horizontalHeader()) > 1) {
                // The release asks, so that a press on the selection can drag it.
                setState(pressDeferred, true);
            } else {
                int cursor = hit.cursor;
                // For a combo box the position in the text does not matter, so 0 is sent, except
                // in a construct dialog where the box can be edited.
                if (auto *combo = qobject_cast<WComboBoxDelegate *>(delegate.data())) {
                    if (!(node->getDialogType() == aui::val::Construct && combo->isQueryEditable()))
                        cursor = 0;
                }
                requestCurrentCell(hit.row, hit.column, cursor);
            }
        }
        // The request can detach the view or remove the node, so both are tested again after each
        // such step.
        if (!strategy || !node || node->flags().removed)
            return;
        if (delegate && delegate->isClickable()) {
            auto *own = dynamic_cast<TablePrivateItemView *>(strategy);
            // A clickable cell that is no image opens its editor on the press itself, so that the
            // same click can operate it. An image only gets a pressed look and runs its action,
            // which waits for the release if the press was held back.
            if (!qobject_cast<WImageDelegate *>(delegate.data())) {
                if (own)
                    own->closedEditorIndex = m_pressedIndex;
                AbstractItemView::openPersistentEditor(m_pressedIndex);
            } else if (m_pressedIndex.isValid() && event->button() == Qt::LeftButton) {
                auto *tableModel = qobject_cast<WTableModel *>(model());
                if (WTableItem *item = tableModel ? tableModel->item(m_pressedIndex) : nullptr) {
                    item->pressed = true;
                    dataChanged(m_pressedIndex, m_pressedIndex);
                }
                restartTimer(m_imagePressTimer, 1000);
                if (testState(pressDeferred))
                    m_deferredImageClick = true;
                else
                    triggerImageAction();
            }
        }
        if (!strategy || !node || node->flags().removed)
            return;
        if (!testState(pressDeferred) && event->button() == Qt::LeftButton &&
            event->modifiers() == Qt::NoModifier)
            runClickAction(false, event);
        if (!strategy || !node || node->flags().removed)
            return;
    }
    QAbstractItemView::mousePressEvent(event);
    // The selection model may have been replaced during the press; the index is put back only into
    // the model it was taken from.
    if (selection && selectionModel() == selection) {
        selection->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
        selection->blocked = false;
    }
}

void WTableView::mouseReleaseEvent(QMouseEvent *event)
{
    // Handling a release can cause another one to be delivered to the view; that inner one is
    // ignored.
    if (testState(inRelease))
        return;
    setState(inRelease, true);
    const NodePointer keep(node);
    QPoint point = event->position().toPoint();
    QModelIndex index = indexAt(point);
    reaimDisplayArray(point, index, true);
    WItemDelegate *delegate = delegateAt(index);
    // This release belongs to a drag that has ended and is no click.
    if (testState(dragEnded)) {
        setState(dragEnded, false);
        setState(inRelease, false);
        return;
    }
    if (!index.isValid() || !delegate || !strategy) {
        setState(inRelease, false);
        return;
    }
    // Clickable cells of a display array were already handled by the press, so Qt does not see
    // their release.
    if (!(delegate->isClickable() && isDisplayArrayNode())) {
        WBlockedItemSelectionModel *selection = blockedSelectionModel();
        if (selection)
            selection->blocked = true;
        QAbstractItemView::mouseReleaseEvent(event);
        if (selection && selectionModel() == selection)
            selection->blocked = false;
    }
    if (testState(pressDeferred)) {
        setState(pressDeferred, false);
        const CellHit hit = cellHit(point, index);
        // Makes up for the request held back by the press, but only on the row where the press
        // was. If the mouse went from row 3 to row 5, no cell is asked for.
        if (hit.row != -1 && hit.row == pressedRow)
            requestCurrentCell(hit.row, hit.column, hit.cursor);
        if (m_deferredImageClick) {
            m_deferredImageClick = false;
            triggerImageAction();
        }
        if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
            runClickAction(false, event);
    }
    pressedRow = -1;
    if (!strategy || !node || node->flags().removed) {
        setState(inRelease, false);
        return;
    }
    if (qobject_cast<WImageDelegate *>(delegate)) {
        auto *tableModel = qobject_cast<WTableModel *>(model());
        if (WTableItem *item = tableModel ? tableModel->item(index) : nullptr) {
            item->pressed = false;
            dataChanged(index, index);
        }
    } else {
        postReleaseToCellEditor(event, index);
        finishMouseRelease(event);
    }
    setState(inRelease, false);
}

// Passes the release on to the editor that the runtime's answer has opened under the mouse since
// the press; without it, the editor would miss the end of the click. This is done only for the
// current cell and once no press is pending.
void WTableView::postReleaseToCellEditor(QMouseEvent *event, const QModelIndex &index)
{
    static bool sendingToButton = false;
    auto *own = dynamic_cast<TablePrivateItemView *>(strategy);
    if (!own || index != own->currentIndex() || own->pendingMouseEvent())
        return;
    QWidget *editor = own->editorWidgetAt(index);
    if (!editor)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // The position has to be mapped again for each target, since the event's own is relative to
    // the view.
    auto copyFor = [event, global](QWidget *target) {
        return new QMouseEvent(event->type(), QPointF(target->mapFromGlobal(global)),
                               event->globalPosition(), event->button(), event->buttons(),
                               event->modifiers(), QPointingDevice::primaryPointingDevice());
    };
    if (auto *group = qobject_cast<WButtonGroup *>(editor)) {
        const QList<QAbstractButton *> buttons = group->group()->buttons();
        for (QAbstractButton *button : buttons) {
            if (!button->rect().contains(button->mapFromGlobal(global)))
                continue;
            // postEvent takes ownership of the copy. The counter covers posted events only, not
            // the one sent directly to a push button.
            QCoreApplication::postEvent(button, copyFor(button));
            ++postedMouseReleaseEventsCount;
        }
    } else if (qobject_cast<WPushButton *>(editor)) {
        // The button may hand the release back to the view, which would send it here again. The
        // flag is static and so holds for all table views.
        if (sendingToButton)
            return;
        sendingToButton = true;
        std::unique_ptr<QMouseEvent> copy(copyFor(editor));
        QCoreApplication::sendEvent(editor, copy.get());
        sendingToButton = false;
    } else {
        QCoreApplication::postEvent(editor, copyFor(editor));
        ++postedMouseReleaseEventsCount;
    }
}

void WTableView::triggerImageAction()
{
    // Uses the delegate noted at the press, so a click held back until the release still runs the
    // action of the image that was pressed.
    auto *image = qobject_cast<WImageDelegate *>(m_pressedDelegate.data());
    const DecorationPointer decoration = image ? image->getDecoration() : DecorationPointer();
    if (decoration)
        image->triggerAction(decoration);
}

void WTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const NodePointer keep(node);
    // Qt handles the double click only if no action has run and the node still exists.
    if (!runClickAction(true, event) && node && !node->flags().removed)
        QAbstractItemView::mouseDoubleClickEvent(event);
}

// Runs the row action if this kind of click is the one that triggers it. Double click is the
// default: an empty rowActionTrigger refuses a single click, and "singleClick" refuses a double
// click. For a screen array inside a ScrollGrid, that parent supplies the attributes and is the
// trigger.
bool WTableView::runClickAction(bool doubleClick, QMouseEvent *event)
{
    if (!node || !strategy)
        return false;
    View *owner = node->view();
    if (!owner)
        return false;
    NodePointer trigger = node;
    QString t;
    bool d = doubleClick;
    NodePointer clickedValue;
    const NodePointer parent = node->parentNode();
    if (strategy->isMatrix()) {
        if (parent && parent->tag() == aui::tag::ScrollGrid) {
            trigger = parent;
            parent->styleAttribute(t, StyleAttribute::rowActionTrigger, nullptr);
            d = parent->isAttributeSet(aui::attr::doubleClick);
        }
    } else {
        node->styleAttribute(t, StyleAttribute::rowActionTrigger, nullptr);
        d = node->isAttributeSet(aui::attr::doubleClick);
        if (auto *table = dynamic_cast<NTable *>(node.get())) {
            // Without an event the index is invalid and its column is -1. Only the column counts
            // here: the value taken is the first of the column, not that of the clicked row.
            const QModelIndex index = event ? indexAt(event->position().toPoint()) : QModelIndex();
            if (const NodePointer column = table->columnNode(index.column())) {
                auto *container = dynamic_cast<ValueContainerNode *>(column.get());
                clickedValue = container ? container->valueAt(0) : NodePointer();
            }
        }
    }
    if (doubleClick) {
        if (t.contains(QLatin1String("singleClick")))
            return false;
    } else if (t.isEmpty() || t.contains(QLatin1String("doubleClick"))) {
        return false;
    }
    if (node->getDialogType() == aui::val::InputArray) {
        if (auto *value = dynamic_cast<NValue *>(clickedValue.get())) {
            // In an input array, a click on a field that can be edited and passes this state test
            // belongs to the field.
            FWidget *field = value->cellEditor();
            if (field && !field->isReadOnly() && (field->activeState() & 3) == 1)
                return false;
        }
        // For runtimes below 3.2, an input array runs the action only with a doubleClick attribute
        // set.
        if (owner->runtimeVersionNumber() < 3.2 && !d)
            return false;
    }
    owner->actionManager()->performAction(trigger, QString());
    return true;
}

void WTableView::mouseMoveEvent(QMouseEvent *event)
{
    QPoint point = event->position().toPoint();
    QModelIndex index = indexAt(point);
    reaimDisplayArray(point, index, false);
    trackMouseMove(event, index);
    auto *own = dynamic_cast<TablePrivateItemView *>(strategy);
    if (!own || own->testViewFlag(TablePrivateItemView::dragActive))
        return;
    auto *tableModel = qobject_cast<WTableModel *>(model());
    if (!own->isMatrix()) {
        // Tells the model that the left button is held over another row than the pressed one, with
        // no drag running yet. The flag holds only during Qt's handling and is cleared at the end.
        if ((event->buttons() & Qt::LeftButton) && cellHit(point, index).row != pressedRow &&
            QAbstractItemView::state() != DraggingState && tableModel)
            tableModel->setModelFlag(WTableModel::mouseMoving, true);
        WBlockedItemSelectionModel *selection = blockedSelectionModel();
        QModelIndex kept;
        if (selection) {
            selection->blocked = true;
            kept = selection->currentIndex();
        }
        // Qt may extend the selection or start a drag here. As with a press, the current index is
        // kept and put back.
        QAbstractItemView::mouseMoveEvent(event);
        if (selection && selectionModel() == selection) {
            selection->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
            selection->blocked = false;
        }
    }
    own->hoverIndex = QPersistentModelIndex();
    if (tableModel)
        tableModel->setModelFlag(WTableModel::mouseMoving, false);
}

void WTableView::wheelEvent(QWheelEvent *event)
{
    handleWheel(event, horizontalScrollBar(), QTableView::verticalScrollBar());
}

void WTableView::keyPressEvent(QKeyEvent *event)
{
    // Only a display array scrolls sideways itself; the table node's
    // filter moves rows through the runtime.
    if (isDisplayArrayNode()) {
        if (event->key() == Qt::Key_Left) {
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        }
        if (event->key() == Qt::Key_Right) {
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        }
    }
    // An ignored key goes on to the parent widget, and Qt's own cursor movement in the table does
    // not run.
    event->ignore();
}

// Tells whether the left and right keys scroll the view instead of serving as accelerators
// elsewhere. A false localAccelerators refuses them. With "auto" they count only while the visible
// bar can still move that way: at its maximum, Right is refused and Left accepted.
bool WTableView::handlesHorizontalKey(QKeyEvent *event)
{
    if (!node || !event)
        return false;
    QString local;
    node->styleAttribute(local, StyleAttribute::localAccelerators, nullptr);
    const auto *table = dynamic_cast<const NTable *>(node.get());
    if (isFalseString(local) || (table && table->getFocusOnField()))
        return false;
    const QScrollBar *bar = horizontalScrollBar();
    const bool automatic = local == QLatin1String("auto");
    if (event->key() == Qt::Key_Left)
        return !automatic || (bar->isVisible() && bar->value() != bar->minimum());
    if (event->key() == Qt::Key_Right)
        return !automatic || (bar->isVisible() && bar->value() != bar->maximum());
    return false;
}

void WTableView::focusInEvent(QFocusEvent *)
{
    // The base class is not called, because it can choose a current cell by itself when there is
    // none.
    emit focusChange(strategy ? strategy->currentIndex() : QModelIndex());
    if (node)
        node->applyStyle();
}

void WTableView::focusOutEvent(QFocusEvent *event)
{
    emit focusChange(strategy ? strategy->currentIndex() : QModelIndex());
    QAbstractItemView::focusOutEvent(event);
}

void WTableView::contextMenuEvent(QContextMenuEvent *event)
{
    TablePrivateTableView *own = tableStrategy();
    if (!own)
        return;
    // Position and cell are stored first, because showContextMenu takes no arguments. On the empty
    // area the index is invalid.
    own->contextMenuPos = event->globalPos();
    own->contextIndexField = indexAt(event->pos());
    own->showContextMenu();
    event->accept();
}

void WTableView::on_Entered(const QModelIndex &index)
{
    // Only an image with an action shows the hand; other clickable cells
    // are fields.
    auto *image = qobject_cast<WImageDelegate *>(delegateAt(index));
    setCursor(image && image->isClickable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WTableView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTableView::initViewItemOption(option);
}

// --- painting ---

void WTableView::paintEvent(QPaintEvent *event)
{
    // Guards against painting that is started again from within itself.
    if (testState(painting))
        return;
    setState(painting, true);
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    // Drawn after the cells, because the frame crosses cell borders and would be painted over
    // otherwise.
    if (isDisplayArrayView() && hasFocus() && current.isValid() && strategy) {
        const QRect frame = rowRect(current.row());
        if (frame.isValid()) {
            // This painter ends with the block, before paintRowTails opens its own; two painters
            // may not be active on one widget.
            QPainter painter(viewport());
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = frame;
            // Some styles leave the focus frame out unless the focus change is marked as coming
            // from the keyboard.
            option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
            const bool selected = selectionModel() && selectionModel()->isSelected(current);
            option.backgroundColor =
                palette().color(group, selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    if (horizontalScrollBar()->isHidden() && hasRowTails())
        paintRowTails(event);
    setState(painting, false);
}

bool WTableView::hasRowTails() const
{
    // Tails belong to rows that act as a whole: those of a screen array, and those of a table
    // without focus on single fields.
    if (strategy && strategy->isMatrix())
        return true;
    const auto *table = dynamic_cast<const NTable *>(node.get());
    return table && !table->getFocusOnField();
}

void WTableView::paintRowTails(QPaintEvent *event)
{
    if (!node || !model() || !strategy)
        return;
    // Covers the buffered rows, but in a table no more than its data: at offset 0 with a buffer of
    // 20 and size 5, rows 0 to 4 are painted. The end is also limited to the model's rows, and 64
    // bits keep the sum from overflowing.
    const qint64 offset = node->getOffset();
    qint64 end = offset + node->getBufferSize();
    if (!strategy->isMatrix() && node->getSize() < node->getBufferSize())
        end = offset + node->getSize();
    const int column = lastVisibleColumn();
    if (column < 0)
        return;
    const bool grid = strategy->showGrid();
    const QColor pen = grid ? gridLineColor() : QColor();
    auto *tableModel = qobject_cast<WTableModel *>(model());
    QPainter painter(viewport());
    end = std::min<qint64>(end, model()->rowCount());
    for (qint64 row = std::max<qint64>(0, offset); row < end; ++row) {
        const QModelIndex index = model()->index(int(row), column);
        const QRect cell = visualRect(index);
        // Starts one pixel behind the cell, and one more with a grid so that the line stays
        // visible. A cell at x 100 with width 50 ends at 149, so the tail starts at 150, or at 151
        // with a grid.
        const int x = cell.right() + 1 + (grid ? 1 : 0);
        const QRect tail(QPoint(x, cell.top()), QPoint(viewport()->rect().right(), cell.bottom()));
        if (!tail.intersects(event->rect()))
            continue;
        QColor colour;
        if (const NodePointer value =
                tableModel ? tableModel->valueNode(index, false) : NodePointer()) {
            QString name;
            int state = -1;
            // The mark is set for this one lookup and cleared straight after it, so that no other
            // reader of the flags finds it.
            value->flags().stateMark = true;
            value->styleAttribute(name, StyleAttribute::backgroundColor, &state);
            value->flags().stateMark = false;
            colour = colorFromName(name);
        }
        // The highlight of a selected row takes precedence over its own colour. A missing or
        // unknown colour name falls back to the view's background.
        if (selectionModel() && selectionModel()->isSelected(index)) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                               : isActiveWindow() ? QPalette::Active
                                                                  : QPalette::Inactive;
            colour = palette().color(group, QPalette::Highlight);
        }
        if (!colour.isValid())
            colour = palette().color(backgroundRole());
        painter.fillRect(tail, colour);
        if (grid) {
            painter.setPen(pen);
            // Continues the grid line of the cells, which lies one pixel below them.
            painter.drawLine(QPoint(tail.left(), tail.bottom() + 1),
                             QPoint(tail.right() + 1, tail.bottom() + 1));
        }
    }
}

QColor WTableView::gridLineColor() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style returns the colour as a plain number that holds an RGB value; fromRgb takes it
    // without its alpha part.
    return QColor::fromRgb(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

// --- sizes ---

QSize WTableView::sizeHint() const
{
    // Qt's own hint is used only when no strategy is left, as after detachFromTable.
    return strategy ? QSize(strategy->preferredWidth(), strategy->preferredHeight())
                    : QTableView::sizeHint();
}

QSize WTableView::minimumSizeHint() const
{
    return strategy ? strategy->minimumSize() : QTableView::minimumSizeHint();
}

int WTableView::sizeHintForColumn(int column) const
{
    const int own = QTableView::sizeHintForColumn(column);
    const auto *table = dynamic_cast<const NTable *>(node.get());
    // With aggregate texts the column must also have room for its text in the summary line, so the
    // wider of the two hints counts.
    if (!table || !table->isSetAggregateText())
        return own;
    auto *self = const_cast<WTableView *>(this);
    return std::max(own, self->summaryColumnWidthHint(self, column));
}

QRect WTableView::baseVisualRect(const QModelIndex &index) const
{
    return QTableView::visualRect(index);
}

// --- test-automation properties ---

int WTableView::visiblePageSize() const
{
    return strategy ? strategy->fittingRowCount() : 0;
}

int WTableView::numRows() const
{
    const int fitting = strategy ? strategy->fittingRowCount() : 0;
    // A table reports one row more than fits: with 10 fitting rows it gives 11, and a screen array
    // 10. Without a strategy the result is 1.
    return strategy && strategy->isMatrix() ? fitting : fitting + 1;
}

int WTableView::currRow() const
{
    const int row = currentOrEditorRow();
    // Counted from 1 for automation; -1 for no row is passed on unchanged and does not become 0.
    return row >= 0 ? row + 1 : row;
}

int WTableView::currCol() const
{
    // A display array has no current column and reports 1. Elsewhere it is the editor's column
    // counted from 1, and 0 when no editor cell is recorded.
    return isDisplayArrayNode() ? 1 : m_editorColumn + 1;
}

QString WTableView::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WTableView::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

QString WTableView::paletteHighLightColor() const
{
    return palette().color(QPalette::Highlight).name();
}

int WTableView::sortIndicatorSection() const
{
    return horizontalHeader()->sortIndicatorSection();
}

int WTableView::sortIndicatorOrder() const
{
    return int(horizontalHeader()->sortIndicatorOrder());
}

bool WTableView::sortIndicatorShown() const
{
    return horizontalHeader()->isSortIndicatorShown();
}

int WTableView::rowHeight0() const
{
    return rowHeight(0);
}

int WTableView::defaultVerticalSectionSize() const
{
    return verticalHeader()->defaultSectionSize();
}

QString WTableView::gridColorName() const
{
    return gridLineColor().name();
}

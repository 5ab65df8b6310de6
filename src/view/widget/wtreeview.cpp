/*
 * Shows the tree table and turns presses, double clicks and keys into requests: a handler notes
 * the wanted row or expansion in index fields, and reportPending tells it to the table or its
 * controller. The view itself expands nothing here. Vertical scrolling runs the same way: a user's
 * scroll value is handed to the table, and scrollToOffset moves the rows to the table's offset.
 * The inner Qt bar holds the range and the place, while a separate bar laid over it is the one the
 * user works with. Handlers clear the noted indexes first, so that nothing from an earlier event
 * is reported again.
 */
#include "view/widget/wtreeview.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/ntreeinfo.h"
#include "view/tables/ntreeitem.h"
#include "view/tables/tableprivatetree.h"
#include "view/widget/wimagedelegate.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtreemodel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyleOptionViewItem>

namespace {

// Nested tree paints are dropped.
int s_paintDepth = 0;

} // namespace

TreeViewNoPaintScrollBar::TreeViewNoPaintScrollBar(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    // Mouse events pass through this bar, so it can never be dragged and only lends its place and
    // range.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

WTreeView::WTreeView(QWidget *parent, TablePrivateTreeView *owner)
    : QTreeView(parent)
    , AbstractItemView(owner, owner ? owner->node() : NodePointer())
{
    // The model goes in before the selection model, because Qt's setModel puts a fresh selection
    // model in place and would displace one installed earlier.
    if (owner && owner->model())
        setModel(owner->model());
    installBlockedSelectionModel(this);
    const QString name = node ? node->qaObjectName() : QString();
    setObjectName(name);
    auto *port = new WViewport;
    // The new viewport is set before its colour, name and drop settings, which would otherwise
    // land on the one it replaces.
    setViewport(port);
    port->setBackgroundRole(QPalette::Base);
    ::setBackgroundColor(port, QApplication::palette().color(QPalette::Active, QPalette::Base));
    port->setObjectName(name + QLatin1String("_VIEWPORT"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::NoFocus);
    setDragEnabled(true);
    setDragDropMode(DragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Qt would otherwise scroll by itself near the edges during a drag or after a change of the
    // current index.
    setAutoScroll(false);
    setMouseTracking(true);
    // Qt then measures one row and takes its height for every other, so all rows must be equally
    // high.
    setUniformRowHeights(true);
    // Watches presses and moves for drags from the first one on.
    drag();
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setObjectName(name + QLatin1String("_HSCROLL"));
    // Lets eventFilter see this bar being shown or hidden.
    horizontal->installEventFilter(this);
    m_noPaintBar = new TreeViewNoPaintScrollBar;
    QTreeView::setVerticalScrollBar(m_noPaintBar);
    m_noPaintBar->installEventFilter(this);
    // The bar must keep its place at all times, since the visible bar takes its geometry from it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view's own scrolling through the bar ends here: it scrolls only to
    // the runtime's offset.
    disconnect(m_noPaintBar, &QAbstractSlider::rangeChanged, nullptr, nullptr);
    disconnect(m_noPaintBar, &QAbstractSlider::valueChanged, nullptr, nullptr);
    // These two connections must follow the disconnects above, which drop every receiver of the
    // signals.
    connect(m_noPaintBar, &QAbstractSlider::valueChanged, this, &WTreeView::checkNoPaintScrollBar);
    connect(m_noPaintBar, &QAbstractSlider::rangeChanged, this,
            &WTreeView::verticalScrollbarRangeChanged);
    installEventFilter(this);
    connect(this, &QAbstractItemView::pressed, this, &WTreeView::myclicked);
    connect(this, &QAbstractItemView::entered, this, &WTreeView::on_Entered);
}

WTreeView::~WTreeView()
{
    // Nothing may hear from the view while it is being taken down.
    blockSignals(true);
    m_pressedDelegate = nullptr;
    // The node or its view can be gone before this widget, so the timer manager handed on may be
    // null.
    TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_pressTimer);
}

WTreeModel *WTreeView::treeModel() const
{
    // Null while no model is set or when it is of another class; callers test the result.
    return qobject_cast<WTreeModel *>(model());
}

bool WTreeView::isDisplayArrayView() const
{
    if (strategy && strategy->isMatrix())
        return false;
    return node && node->getDialogType() == aui::val::DisplayArray;
}

int WTreeView::visiblePageSize() const
{
    return strategy ? strategy->fittingRowCount() : 0;
}

// Qt's method of this name is not virtual, so this one hides it for callers that hold a WTreeView.
// The inner bar is reached as QTreeView::verticalScrollBar(). The result is null until
// setOwnScrollBar has been given a bar.
QAbstractSlider *WTreeView::verticalScrollBar() const
{
    return m_ownScrollBar.data();
}

void WTreeView::setOwnScrollBar(WScrollBar *bar)
{
    m_ownScrollBar = bar;
    if (bar && m_noPaintBar)
        bar->setParent(m_noPaintBar->parentWidget());
    placeOwnScrollBar();
}

void WTreeView::placeOwnScrollBar()
{
    if (!m_ownScrollBar || !m_noPaintBar)
        return;
    // The geometry copied below is in the parent's coordinates, so both bars need the same parent.
    if (m_ownScrollBar->parentWidget() != m_noPaintBar->parentWidget())
        m_ownScrollBar->setParent(m_noPaintBar->parentWidget());
    m_ownScrollBar->setGeometry(m_noPaintBar->geometry());
    // Qt hides a widget when its parent changes, so it is shown again here; raising it and
    // lowering the inner bar keeps it on top.
    m_ownScrollBar->show();
    m_ownScrollBar->raise();
    m_noPaintBar->lower();
}

int WTreeView::rowViewportPosition(int programRow) const
{
    const WTreeModel *own = treeModel();
    const QModelIndex index = own ? own->indexForRow(programRow, 0) : QModelIndex();
    // A row without an index also gives 0, the same answer as for a row at the top edge.
    return index.isValid() ? visualRect(index).top() : 0;
}

QModelIndex WTreeView::indexOfItem(const NodePointer &item) const
{
    const WTreeModel *own = treeModel();
    return own ? own->itemIndex(item) : QModelIndex();
}

int WTreeView::depthOf(const QModelIndex &index) const
{
    const WTreeModel *own = treeModel();
    const NodePointer item = own ? own->treeItemNode(index) : NodePointer();
    // Far below any real depth, so the arrow of such a row cannot be hit: with an indentation of
    // 20 and a decorated root the arrow's strip would end at (-200 + 1) * 20 = -3980.
    if (!item)
        return -200;
    int depth = 0;
    // Counts the TreeItem ancestors only, up to the first node of another kind: an item directly
    // under the TreeInfo has depth 0, its child 1.
    for (Node *up = item->parentNode().get(); up && up->tag() == aui::tag::TreeItem;
         up = up->parentNode().get())
        ++depth;
    return depth;
}

QRect WTreeView::branchIndicatorRect(const QModelIndex &index) const
{
    if (!index.isValid())
        return QRect();
    const int w = indentation();
    // The far edge of the arrow's strip, measured from the side where the column begins. Depth 1
    // with a decorated root and an indentation of 20 gives b = 40, so the strip runs from 20 to
    // 40.
    const int b = (depthOf(index) + (rootIsDecorated() ? 1 : 0)) * w;
    // Top level rows have no arrow when the root is not decorated.
    if (b == 0 && !rootIsDecorated())
        return QRect();
    const int column = header()->logicalIndex(0);
    const int position = QTreeView::columnViewportPosition(column);
    const QRect cell = visualRect(index);
    QStyleOptionViewItem option;
    option.initFrom(this);
    // From right to left the strip is counted from the column's right edge: in a column 200 wide,
    // b = 40 places it at 160 to 180.
    const int x = isRightToLeft() ? position + header()->sectionSize(column) - b : position + b - w;
    option.rect = QRect(x, cell.top(), w, cell.height());
    // The style narrows the strip to the spot where it draws the arrow.
    return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, this);
}

// Called at the start of a new press or key, and before a double click asks for an expansion.
void WTreeView::clearIndexes()
{
    m_collapseIndex = QPersistentModelIndex();
    m_expandIndex = QPersistentModelIndex();
    m_currentToReport = QPersistentModelIndex();
    m_clickedIndex = QPersistentModelIndex();
}

void WTreeView::withBlockedSelection(const std::function<void()> &run)
{
    WBlockedItemSelectionModel *blocked = blockedSelectionModel();
    // The former state is put back afterwards rather than false, so that a nested call does not
    // lift the block of the outer one.
    const bool was = blocked && blocked->blocked;
    if (blocked)
        blocked->blocked = true;
    run();
    if (blocked)
        blocked->blocked = was;
}

void WTreeView::reportExpanded(const QModelIndex &index, bool expanded)
{
    const WTreeModel *own = treeModel();
    const NodePointer item = own ? own->treeItemNode(index) : NodePointer();
    View *owner = node ? node->view() : nullptr;
    if (!item || !owner || !owner->controllerUI())
        return;
    // Only the request is queued for the runtime; the view's own expansion state is left as it is.
    owner->controllerUI()->addConfigureEvent(item, aui::attr::expanded,
                                             expanded ? QStringLiteral("1") : QStringLiteral("0"));
}

// Tells first the row, then the expansion, of whatever the handlers have noted; with no valid
// index it sends nothing.
void WTreeView::reportPending()
{
    // Keeps the node, and with it the table pointer below, alive through the calls.
    const NodePointer keep(node);
    auto *table = dynamic_cast<NTable *>(node.get());
    const WTreeModel *own = treeModel();
    // An index noted as current goes before one that was merely clicked.
    const QModelIndex current =
        m_currentToReport.isValid() ? QModelIndex(m_currentToReport) : QModelIndex(m_clickedIndex);
    if (table && own && current.isValid()) {
        // A row set by the Left key overrides the row of the index. It is taken once and put back
        // to -1, which means none.
        int row = m_pendingRow;
        m_pendingRow = -1;
        if (row == -1)
            row = own->programRowOf(current);
        // The table wants the row within its page: program row 12 at offset 10 becomes 2. A
        // negative offset counts as 0.
        if (row != -1)
            table->setCurrentCellFromView(row - std::max(0, table->getOffset()), 0, -1);
    }
    if (m_expandIndex.isValid())
        reportExpanded(m_expandIndex, true);
    else if (m_collapseIndex.isValid())
        reportExpanded(m_collapseIndex, false);
}

// Runs the table's row action if the trigger style allows it for this kind of click. The result
// tells whether the table is a display array, not whether an action ran.
bool WTreeView::handleRowAction(bool doubleClick)
{
    Node *table = node.get();
    if (!table)
        return false;
    QString trigger;
    table->styleAttribute(trigger, StyleAttribute::rowActionTrigger, nullptr);
    const bool display = table->getDialogType() == aui::val::DisplayArray;
    // With an empty trigger only a double click fires; with "singleClick" only a single one; with
    // "doubleClick" only a double one. Any other text lets both fire.
    const bool fires = doubleClick
                           ? !trigger.contains(QLatin1String("singleClick"))
                           : !trigger.isEmpty() && !trigger.contains(QLatin1String("doubleClick"));
    // A display array answers true even when nothing fires, which keeps a double click on it from
    // going on to expand the row.
    if (!fires || !display)
        return display;
    const auto *own = dynamic_cast<const NTable *>(table);
    const QString name = own && own->isSetDoubleClick() && !own->getDoubleClick().isEmpty()
                             ? own->getDoubleClick()
                             : QStringLiteral("accept");
    if (View *owner = table->view())
        owner->actionManager()->performAction(node, name);
    return true;
}

void WTreeView::mousePressEvent(QMouseEvent *event)
{
    clearIndexes();
    setDragEnabled(true);
    // Drops a Qt state left over from an earlier interaction, such as a drag.
    setState(NoState);
    m_pressedIndex = QPersistentModelIndex();
    m_deferRowReport = false;
    trackMousePress(event);
    // Without a mouse event pending at the strategy the press ends here, with the old indexes
    // already cleared.
    if (!strategy || !strategy->pendingMouseEvent())
        return;
    const NodePointer keep(node);
    const QPoint at = event->position().toPoint();
    const QModelIndex under = indexAt(at);
    // The expand arrow asks the runtime; the view expands on its answer.
    if (header()->logicalIndexAt(at.x()) == 0 && under.isValid()) {
        const int column = header()->logicalIndex(0);
        // The distance from the column's leading edge, mirrored for right to left, so that one
        // comparison below serves both directions.
        int x = at.x() - header()->sectionViewportPosition(column);
        if (isRightToLeft())
            x = header()->sectionSize(column) - x;
        const int w = indentation();
        const int b = (depthOf(under) + (rootIsDecorated() ? 1 : 0)) * w;
        // The strip alone says nothing of the height within the row; the style's rectangle narrows
        // the hit to the arrow itself.
        if (x >= b - w && x <= b && branchIndicatorRect(under).contains(at)) {
            const WTreeModel *own = treeModel();
            const NodePointer found = own ? own->treeItemNode(under) : NodePointer();
            const auto *item = static_cast<const NTreeItem *>(found.get());
            if (!item)
                return;
            // An expanded item may collapse even without the has-children mark. An item with
            // neither sets no index, so nothing is reported, yet the press still ends here and
            // selects nothing.
            if (item->getExpanded())
                m_collapseIndex = under.siblingAtColumn(0);
            else if (item->getHasChildren())
                m_expandIndex = under.siblingAtColumn(0);
            reportPending();
            return;
        }
    }
    // Kept for the release, which reports a deferred row only when it ends on the same row, and
    // for moves, which compare against it.
    pressedRow = treeModel() ? treeModel()->rowOf(under) : -1;
    m_pressedIndex = under;
    // Repaints the row that was current before the base handler can change it.
    if (auto *table = dynamic_cast<NTable *>(node.get()))
        updateRowRegion(currentIndex().isValid() && treeModel()
                            ? treeModel()->programRowOf(currentIndex())
                            : table->getCurrentRow());
    // The base handler must run before the report: it emits pressed and may change the current
    // index, and the noted indexes come from there.
    withBlockedSelection([&] { QTreeView::mousePressEvent(event); });
    // Code run by the base handler may have removed the table from the tree; nothing more is told
    // then.
    if (node && node->flags().removed)
        return;
    // With several rows selected the press may be the start of a drag of them all, so the row is
    // told on release instead.
    if (isDisplayArrayView() && selectedRowCount(header()) > 1)
        m_deferRowReport = true;
    else
        reportPending();
    auto *delegate = qobject_cast<WItemDelegate *>(itemDelegateForIndex(under));
    m_pressedDelegate = delegate;
    if (delegate && delegate->isClickable()) {
        if (WTableItem *cell = treeModel() ? treeModel()->item(under) : nullptr) {
            cell->pressed = true;
            treeModel()->updateIndex(under);
        }
        TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
        // One timer at most: a quick second press starts the second anew.
        TimerManager::stopTimer(timers, m_pressTimer);
        // After 1000 ms timerEvent takes back the pressed look, whether or not a release has
        // reached the cell.
        m_pressTimer =
            TimerManager::startTimer(timers, this, 1000, "view\\widget\\WTreeView", __LINE__);
        if (auto *image = qobject_cast<WImageDelegate *>(delegate)) {
            if (const DecorationPointer decoration = image->getDecoration())
                image->triggerAction(decoration);
        }
        // A clickable cell takes the press for itself; the row action does not run as well.
        return;
    }
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
        handleRowAction(false);
}

void WTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const NodePointer keep(node);
    withBlockedSelection([&] { QTreeView::mouseReleaseEvent(event); });
    const QModelIndex under = indexAt(event->position().toPoint());
    // The deferral ends with this release in either case, but the row is told only when the
    // release is on the row of the press; -1 stands for no row.
    if (m_deferRowReport) {
        m_deferRowReport = false;
        const int row = treeModel() ? treeModel()->rowOf(under) : -1;
        if (row != -1 && row == pressedRow)
            reportPending();
    }
    pressedRow = -1;
    // Looks at the cell under the release, not the pressed one: if the mouse has moved to another
    // cell, the press timer clears the mark.
    if (WTableItem *cell = treeModel() ? treeModel()->item(under) : nullptr) {
        if (cell->pressed) {
            cell->pressed = false;
            treeModel()->updateIndex(under);
        }
    }
    forwardReleaseToEditor(event);
    // The press handler works only while such an event is pending, so the next press needs a new
    // one.
    if (auto *items = dynamic_cast<TablePrivateItemView *>(strategy))
        items->clearPendingMouseEvent();
    setDragEnabled(true);
}

// The base handler is not called, so Qt neither toggles the row nor opens an editor by itself.
void WTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex under = indexAt(event->position().toPoint());
    // Display arrays end here; only tables in other dialogs go on to expand or collapse.
    if (under.isValid() && visualRect(under).contains(event->position().toPoint()) &&
        handleRowAction(true))
        return;
    // Expanding is the runtime's word: a double click asks as the arrow
    // does instead of toggling the view alone.
    const WTreeModel *own = treeModel();
    const NodePointer found = own ? own->treeItemNode(under) : NodePointer();
    const auto *item = static_cast<const NTreeItem *>(found.get());
    if (!item || !itemsExpandable() || !expandsOnDoubleClick())
        return;
    clearIndexes();
    if (item->getExpanded())
        m_collapseIndex = under.siblingAtColumn(0);
    else if (item->getHasChildren() || !item->childNodes().isEmpty())
        m_expandIndex = under.siblingAtColumn(0);
    else
        return;
    reportPending();
}

void WTreeView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    // The drag tracking sees every move, also those that the return below keeps from Qt.
    trackMouseMove(event, under);
    auto *items = dynamic_cast<TablePrivateItemView *>(strategy);
    if (items && items->testViewFlag(TablePrivateItemView::dragActive))
        return;
    WTreeModel *own = treeModel();
    // The flag holds for the base call alone, and only when the left button is dragged off the
    // pressed row without a drag running.
    if (own && (event->buttons() & Qt::LeftButton) && own->rowOf(under) != pressedRow &&
        state() != DraggingState)
        own->setModelFlag(WTableModel::mouseMoving, true);
    withBlockedSelection([&] { QTreeView::mouseMoveEvent(event); });
    if (items)
        items->hoverIndex = QPersistentModelIndex();
    if (own)
        own->setModelFlag(WTableModel::mouseMoving, false);
}

void WTreeView::wheelEvent(QWheelEvent *event)
{
    // The wheel moves the visible bar, whose value leads to the table, and not the inner bar.
    if (m_ownScrollBar)
        handleWheel(event, horizontalScrollBar(), m_ownScrollBar);
}

void WTreeView::timerEvent(QTimerEvent *event)
{
    if (m_pressTimer != 0 && event->timerId() == m_pressTimer) {
        TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
        TimerManager::stopTimer(timers, m_pressTimer);
        if (WTableItem *cell = treeModel() ? treeModel()->item(m_pressedIndex) : nullptr) {
            cell->pressed = false;
            treeModel()->updateIndex(m_pressedIndex);
        }
        return;
    }
    // Qt runs its own timers on the view, so foreign ids must reach the base.
    QTreeView::timerEvent(event);
}

void WTreeView::keyPressEvent(QKeyEvent *event)
{
    clearIndexes();
    const NodePointer keep(node);
    auto *table = dynamic_cast<NTable *>(node.get());
    WTreeModel *own = treeModel();
    const int key = event->key();
    if (!table || !own ||
        (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Plus &&
         key != Qt::Key_Minus && key != Qt::Key_Asterisk)) {
        // Ignored keys go on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    // The keys act on the table's current row, which can differ from the view's current index.
    const NodePointer item = own->treeItemForRow(table->getCurrentRow());
    const auto *t = static_cast<const NTreeItem *>(item.get());
    // A row without a TreeItem has nothing to expand; its position is told again, counted from the
    // offset.
    if (!t) {
        table->setCurrentCellFromView(table->getCurrentRow() - std::max(0, table->getOffset()), 0,
                                      -1);
        return;
    }
    const QModelIndex ti = indexOfItem(item);
    QScrollBar *horizontal = horizontalScrollBar();
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Right:
        // Right works in steps: it expands a collapsed item, then goes to the first child, and on
        // a leaf scrolls sideways. Plus does only the first of these.
        if (!t->getExpanded() && t->getHasChildren()) {
            m_expandIndex = ti;
        } else if (key == Qt::Key_Right) {
            if (t->getExpanded() && t->getHasChildren() && !t->childNodes().isEmpty()) {
                // Only noted here; reportPending at the end asks the table to move there.
                m_currentToReport = indexOfItem(t->childNodes().first());
            } else {
                horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                viewport()->update();
            }
        }
        break;
    case Qt::Key_Minus:
        if (t->getExpanded())
            m_collapseIndex = ti;
        break;
    case Qt::Key_Left:
        // Left goes the other way: it scrolls back to the start first, then collapses, and only
        // then goes to the parent item.
        if (horizontal->value() > horizontal->minimum()) {
            horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
            viewport()->update();
        } else if (t->getExpanded()) {
            m_collapseIndex = ti;
        } else if (t->parentNode() && t->parentNode()->tag() == aui::tag::TreeItem) {
            // The parent's row is taken from the TreeInfo, and reportPending prefers it to the row
            // worked out from the index.
            m_currentToReport = indexOfItem(t->parentNode());
            if (const auto *info = dynamic_cast<const NTreeInfo *>(table->treeInfo.get()))
                m_pendingRow = info->getCurrentParentRow();
        }
        break;
    // The asterisk ends up here, accepted without effect, so Qt's expanding of the whole subtree
    // does not happen.
    default:
        break;
    }
    reportPending();
}

bool WTreeView::handlesHorizontalKey(QKeyEvent *event)
{
    const int key = event ? event->key() : 0;
    if (key != Qt::Key_Plus && key != Qt::Key_Minus && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    QString local;
    if (node)
        node->styleAttribute(local, StyleAttribute::localAccelerators, nullptr);
    // The tree claims these keys unless the style sets local accelerators to a false value. The
    // asterisk is not among them.
    return !isFalseString(local);
}

// Only notes the index for the next reportPending. The base method is not called, so its scrolling
// to the current index does not take place.
void WTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    emit currentIndexChanged(current, previous);
    m_currentToReport = current;
}

QItemSelectionModel::SelectionFlags WTreeView::selectionCommand(const QModelIndex &index,
                                                                const QEvent *event) const
{
    // In a display array Qt's mouse and key handling may not alter the selection.
    if (isDisplayArrayView())
        return QItemSelectionModel::NoUpdate;
    return QAbstractItemView::selectionCommand(index, event);
}

void WTreeView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Only the runtime's offset moves the rows.
    if (hint != PositionAtTop)
        return;
    // Marks the change of the bar as the program's own; verticalScrollbarValueChanged would
    // otherwise send it back to the table as the user's scrolling.
    programmaticScroll = true;
    QTreeView::scrollTo(index, PositionAtTop);
    programmaticScroll = false;
    // The bar no longer scrolls the contents by itself: move the rows and
    // their open editors here.
    const int value = QTreeView::verticalScrollBar()->value();
    // The difference is old minus new, as Qt expects: from value 3 to 5 it is -2, and the rows
    // move up.
    scrollContentsBy(0, m_lastScrollValue - value);
    m_lastScrollValue = value;
}

void WTreeView::scrollToOffset()
{
    // Settles the request that reset leaves behind.
    relayoutPending = false;
    auto *table = dynamic_cast<NTable *>(node.get());
    WTreeModel *own = treeModel();
    if (!table || !own)
        return;
    // A display array already scrolled sideways stays where it is; otherwise the current column is
    // brought into view.
    const bool keepHorizontal = header()->offset() >= 1 && isDisplayArrayView();
    int column = 0;
    if (keepHorizontal) {
        column = leftmostColumn(header());
    } else {
        int first = 0;
        while (first < header()->count() && header()->isSectionHidden(first))
            ++first;
        // Never left of the first visible column: with columns 0 and 1 hidden and 0 current,
        // column 2 is used.
        column = std::max(first, table->getCurrentColumn());
    }
    // Taken beforehand, because Qt's scrollTo also moves sideways to show the column.
    const int horizontal = horizontalScrollBar()->value();
    const QModelIndex index = own->indexForRow(std::max(0, table->getOffset()), column);
    if (index.isValid()) {
        scrollTo(index, PositionAtTop);
        if (keepHorizontal)
            horizontalScrollBar()->setValue(horizontal);
    }
    // Drop marks were placed for the old position of the rows.
    if (hasDrag())
        drag().hideIndicators();
}

void WTreeView::verticalScrollbarValueChanged(int value)
{
    auto *table = dynamic_cast<NTable *>(node.get());
    if (!table || table->flags().removed || programmaticScroll)
        return;
    // The table must outlive the call, which may run code that lets go of it.
    const NodePointer keep(node);
    table->scrollChanged(value);
}

void WTreeView::updateRowRegion(int programRow)
{
    const WTreeModel *own = treeModel();
    if (!own || header()->count() == 0)
        return;
    // First and last are meant as shown, so moved columns are turned into logical ones; uniting
    // both cells covers the row in either direction.
    const QModelIndex first = own->indexForRow(programRow, header()->logicalIndex(0));
    const QModelIndex last =
        own->indexForRow(programRow, header()->logicalIndex(header()->count() - 1));
    if (!first.isValid() || !last.isValid())
        return;
    viewport()->update(visualRect(first).united(visualRect(last)));
}

void WTreeView::on_Entered(const QModelIndex &index)
{
    // Only an image with an action shows the hand.
    auto *image = qobject_cast<WImageDelegate *>(itemDelegateForIndex(index));
    setCursor(image && image->isClickable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool WTreeView::eventFilter(QObject *object, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The horizontal bar coming or going changes the height left for the rows, so the layout is
    // asked anew.
    if (object == horizontalScrollBar() && (type == QEvent::Show || type == QEvent::Hide)) {
        updateGeometry();
    } else if (type == QEvent::ChildAdded) {
        if (auto *items = dynamic_cast<TablePrivateItemView *>(strategy)) {
            items->setViewFlag(TablePrivateItemView::dragRunning, false);
            items->resetRowPainted();
        }
    } else if (object == m_noPaintBar && type == QEvent::Resize) {
        placeOwnScrollBar();
    }
    return QAbstractItemView::eventFilter(object, event);
}

bool WTreeView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        emit viewportLeave();
        clearHover();
        // Qt's own handling of the leave is skipped; clearHover has done its part.
        return false;
    }
    // Touch panning does not scroll the rows: the runtime's offset does.
    if (event->type() == QEvent::Gesture &&
        static_cast<QGestureEvent *>(event)->gesture(Qt::PanGesture))
        return true;
    return QTreeView::viewportEvent(event);
}

void WTreeView::paintEvent(QPaintEvent *event)
{
    if (s_paintDepth > 0)
        return;
    // The counter is one for all tree views, so a paint of another tree begun during this one is
    // dropped too.
    ++s_paintDepth;
    QTreeView::paintEvent(event);
    --s_paintDepth;
}

void WTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    auto *items = dynamic_cast<TablePrivateItemView *>(strategy);
    if (!items)
        return;
    // The position and index must be stored first, since showContextMenu takes no arguments.
    items->contextMenuPos = event->globalPos();
    items->contextIndexField = indexAt(event->pos());
    items->showContextMenu();
    event->accept();
}

void WTreeView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // Qt must have entered the new rows before anything else; the rebuild is only scheduled, so it
    // does not run in the middle of the insertion.
    QTreeView::rowsInserted(parent, start, end);
    if (WTreeModel *own = treeModel())
        own->scheduleRebuild();
}

void WTreeView::reset()
{
    // Qt's bookkeeping of rows and expansions must follow a model reset;
    // the expansions come back from the nodes in the next rebuild.
    QTreeView::reset();
    // Stays set until scrollToOffset has put the rows back at the table's offset.
    relayoutPending = true;
}

void WTreeView::updateGeometries()
{
    // The base call lays out the inner bar, so the visible one can be placed only after it.
    QTreeView::updateGeometries();
    placeOwnScrollBar();
}

QSize WTreeView::sizeHint() const
{
    // The strategy decides the size; without one Qt's own hint serves.
    return strategy ? QSize(strategy->preferredWidth(), strategy->preferredHeight())
                    : QTreeView::sizeHint();
}

QSize WTreeView::minimumSizeHint() const
{
    return strategy ? strategy->minimumSize() : QTreeView::minimumSizeHint();
}

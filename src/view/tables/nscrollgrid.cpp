/*
 * Repeats the template children of a scroll grid for each further row and keeps scroll bar, row
 * count and height in step with the runtime. In the resizable form each row has its own frame and
 * grid. A change inside a row starts the measure timer, the measured row height or a resize starts
 * the page size timer, and that one asks the runtime for as many rows as fit. New sizes come back
 * through attributeChanged and take effect in afterUpdateDone, which also ends the wait for the
 * answer. In the fixed form GriddedNode places the children.
 */
#include "view/tables/nscrollgrid.h"

#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/formelement.h"
#include "view/tables/offsetscroller.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wscrollbar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

const QString notSupportedText =
    QStringLiteral("Scrollgrid attribute %1 = NO with %2 not supported");
const QString horizontalText =
    QStringLiteral("Horizontal Scrollgrid cannot be resizable. (Attribute %1 is set to NO)");

// Cell sums are made in 64 bits from numbers the runtime gives; they are narrowed here, so an
// oversized position lands on MaxCell and a negative one on 0 instead of wrapping.
int clampedCell(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, GriddedNode::MaxCell));
}

} // namespace

// --- WScrollGridFrame ---

WScrollGridFrame::WScrollGridFrame(QWidget *parent, const NodePointer &node)
    : QFrame(parent)
    , m_node(node)
{}

WScrollGridFrame::~WScrollGridFrame()
{
    m_node = nullptr;
}

// Asking for the hint can do work: during the initial sizing frameSizeHint may measure the row
// height, which shows and hides child widgets.
QSize WScrollGridFrame::sizeHint() const
{
    auto *grid = dynamic_cast<NScrollGrid *>(m_node.get());
    return grid ? grid->frameSizeHint(QFrame::sizeHint()) : QFrame::sizeHint();
}

// --- NScrollGrid ---

NScrollGrid::NScrollGrid(View *view, const NodePointer &parent, int id)
    : AuiScrollGrid(view, parent, id)
{
    flags().stretchable = true;
}

NScrollGrid::~NScrollGrid() = default;

// True when a fixed page size was explicitly switched off, the children have a grid of their own
// and the matrices run vertically. An attribute that was not set counts as fixed.
bool NScrollGrid::isResizable() const
{
    // While rows are being copied the tree is half built, so the answer taken before the copying
    // started is given.
    if (m_replicating)
        return m_resizableWhileReplicating;
    // Asked at every change inside the rows: the replicas copy the runtime's
    // children and are not walked.
    return isSetWantFixedPageSize() && !getWantFixedPageSize() && !m_childrenInParentGrid &&
           allMatricesVertical(true);
}

NScrollGrid *NScrollGrid::resizableAbove(const Node *node)
{
    if (!node)
        return nullptr;
    auto *grid = dynamic_cast<NScrollGrid *>(node->ancestorByTag(aui::tag::ScrollGrid).get());
    return grid && grid->isResizable() ? grid : nullptr;
}

void NScrollGrid::updateLayoutAbove(const Node *node)
{
    // scheduleLayoutUpdate asks for the mode itself: asked once.
    auto *grid = node ? dynamic_cast<NScrollGrid *>(node->ancestorByTag(aui::tag::ScrollGrid).get())
                      : nullptr;
    if (grid)
        grid->scheduleLayoutUpdate();
}

QFrame *NScrollGrid::rowFrame(int row) const
{
    return row >= 0 && row < m_rowFrames.size() ? m_rowFrames.at(row).data() : nullptr;
}

WBaseGrid *NScrollGrid::rowGrid(int row) const
{
    return row >= 0 && row < m_rowGrids.size() ? m_rowGrids.at(row).data() : nullptr;
}

// Rows count from 0 and an unset attribute sets no limit. With size 3 and pageSize 5, row 2 is
// inside and row 3 is beyond, since 3 > 2.
bool NScrollGrid::beyondPage(int row) const
{
    return (isSetSize() && row > qint64(getSize()) - 1) ||
           (isSetPageSize() && row > qint64(getPageSize()) - 1);
}

QWidget *NScrollGrid::widgetParentFor(const Node &child) const
{
    // Only where insertChildWidget puts the widget once it is built: a hidden
    // child, or one beyond the page, waits under the frame as before.
    if (!widget() || m_measuring || child.flags().hidden || child.flags().laidOut ||
        beyondPage(child.rowIndex()) || !isResizable())
        return nullptr;
    return rowGrid(child.rowIndex());
}

// Entry 0 of the list is row 1, because the template child itself serves as row 0.
QList<NodePointer> NScrollGrid::replicasOf(const NodePointer &templateChild) const
{
    for (const auto &[source, list] : m_replicas) {
        if (source == templateChild)
            return list;
    }
    return {};
}

bool NScrollGrid::hasMatrixWithoutCurrentRow(const NodePointer &node)
{
    if (!node)
        return false;
    for (const NodePointer &matrix : node->childrenByTag(aui::tag::Matrix, true)) {
        if (matrix->getCurrentRow() == -1)
            return true;
    }
    return false;
}

// Stopping first leaves one running timer for each member and counts the delay from the latest
// call, so a burst of changes ends in a single run.
void NScrollGrid::restartTimer(int &timer, int interval, int line)
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, timer);
    timer = TimerManager::startTimer(timers, this, interval, __FILE__, line);
}

void NScrollGrid::restartPageSizeTimer()
{
    restartTimer(m_pageSizeTimer, PageSizeDelay, __LINE__);
    // The flag outlives the timer: restartMeasure may stop the timer, and measureRowHeight then
    // sees from the flag that a page size check is still owed.
    m_pageSizeTimerPending = true;
}

// --- creation and replication ---

void NScrollGrid::setDefaultAttributes()
{
    const NodePointer &parent = parentNode();
    // Must be settled before replicateRows, which asks isResizable and so reads this flag.
    m_childrenInParentGrid = parent && parent->tag() == aui::tag::Grid && getGridChildrenInParent();
    replicateRows();
    // The page size the form started with is the goal of the initial sizing. A page of one row, or
    // an unusable size raised to 1, needs no such sizing.
    m_initialPageSize = std::max(1, getPageSize());
    if (m_initialPageSize == 1)
        m_initialSizing = false;
}

// Makes one copy of a node for the given row, without its children. The result is null when the
// clone could not be made.
NodePointer NScrollGrid::makeReplica(const NodePointer &source, const NodePointer &parent,
                                     qint64 id, int row)
{
    View *own = view();
    // Copies get ids of 0 or below. The loops of this class rely on that: id() > 0 picks the
    // runtime's own children and leaves the copies out.
    const int cloneId = int(std::clamp<qint64>(id, INT_MIN, 0));
    // The scheme repeats ids and can reach the front end's own: replicas
    // stay out of the View's table.
    const NodePointer previous = own ? own->nodeById(cloneId) : NodePointer();
    const NodePointer replica = createClone(source, parent, source->tag(), cloneId);
    if (own)
        own->restoreNodeId(cloneId, previous);
    if (replica)
        replica->setRowIndex(row);
    return replica;
}

// Copies the subtree below source, depth first, with the row index of the replica at each level.
// Value nodes are left out: the cells belong to their matrix and are put into the copies by
// placeReplicatedCell.
void NScrollGrid::cloneChildren(const NodePointer &source, const NodePointer &replica)
{
    const QList<NodePointer> children = source->childNodes();
    for (qsizetype k = 0; k < children.size(); ++k) {
        const NodePointer &child = children.at(k);
        if (child->id() <= 0 || child->tag() == aui::tag::Value)
            continue;
        // The ids extend the parent's id by one digit: below replica -10 the children get -100,
        // -101, -102. k also counts the skipped children, and the product is clamped in
        // makeReplica.
        const NodePointer clone =
            makeReplica(child, replica, qint64(replica->id()) * 10 - k, replica->rowIndex());
        if (clone)
            cloneChildren(child, clone);
    }
}

// Brings the list of copies of each template child up to the page length. A smaller page leaves
// the longer lists as they are; the surplus rows are merely hidden.
void NScrollGrid::replicateRows()
{
    // 64 bits: the runtime's numbers may be anything.
    const qint64 limit = isSetSize() ? getSize() : getPageSize();
    // One less than the visible rows, as the template is the first. pageSize 5 and size 3 give
    // min(5, 3) - 1 = 2 copies; pageSize 0 gives -1, raised to 0.
    const int count = int(std::clamp<qint64>(
        std::min<qint64>({qint64(getPageSize()), limit, qint64(MaxReplicatedRows) + 1}) - 1, 0,
        MaxReplicatedRows));
    if (count <= 0)
        return;
    if (!m_replicas.empty() && m_replicas.front().second.size() >= count)
        return;
    // The order of these two guards matters: isResizable must be asked before m_replicating is
    // set, for afterwards it returns the saved value. Both are put back on leaving the method.
    const QScopedValueRollback resizable(m_resizableWhileReplicating, isResizable());
    const QScopedValueRollback replicating(m_replicating, true);
    // The loop runs over its own copy of the list, because each replica is created with this node
    // as its parent.
    const QList<NodePointer> children = childNodes();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const NodePointer &child = children.at(i);
        if (child->id() <= 0)
            continue;
        auto entry = std::find_if(m_replicas.begin(), m_replicas.end(),
                                  [&child](const auto &e) { return e.first == child; });
        if (entry == m_replicas.end()) {
            m_replicas.emplace_back(child, QList<NodePointer>());
            entry = std::prev(m_replicas.end());
        }
        while (entry->second.size() < count) {
            const qsizetype j = entry->second.size();
            // Child i = 1 with j = 2 gets id -(10 * 2 + 2) = -22 and row 3. From the eleventh copy
            // on the ids overlap: child 0 with j = 10 gives -20, the same as child 1 with j = 0.
            const NodePointer replica =
                makeReplica(child, NodePointer(this), -(10 * (qint64(i) + 1) + j), int(j) + 1);
            if (!replica)
                break;
            cloneChildren(child, replica);
            if (m_buildReplicaViews && flags().viewBuilt) {
                replica->updateHidden(isHidden(), true);
                replica->buildView();
            }
            // Another entry may have been added meanwhile.
            entry = std::find_if(m_replicas.begin(), m_replicas.end(),
                                 [&child](const auto &e) { return e.first == child; });
            entry->second.append(replica);
        }
    }
}

// --- view ---

void NScrollGrid::createView()
{
    const QString name = qaObjectName();
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    const bool resizable = isResizable();
    // The node borrows the parent's widget here and owns no frame. The search for a grid ends at
    // the first ancestor with a layout widget, and the grid stays null if that is no WBaseGrid.
    if (m_childrenInParentGrid) {
        setWidget(parentWidget);
        for (NodePointer n = parent; n; n = n->parentNode()) {
            if (QWidget *layout = n->layoutWidget()) {
                setGridWidget(qobject_cast<WBaseGrid *>(layout));
                break;
            }
        }
    } else if (resizable) {
        // The outer frame holds, from left to right, the frame with the stacked rows, the scroll
        // bar and a stretch. Page size is worked out from the height of this outer frame.
        auto *frame = new WScrollGridFrame(parentWidget, NodePointer(this));
        frame->setObjectName(name);
        auto *outer = new QHBoxLayout(frame);
        outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        outer->setContentsMargins(0, 0, 0, 0);
        frame->setAcceptDrops(true);
        frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *rows = new QFrame(frame);
        auto *stack = new QVBoxLayout(rows);
        stack->setSpacing(0);
        stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        stack->setContentsMargins(0, 0, 0, 0);
        // This stretch has to stay the last item of the stack: insertChildWidget puts row frames
        // before it and uses count() - 1 as the highest position.
        stack->addStretch(1);
        rows->setAcceptDrops(true);
        rows->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        outer->addWidget(rows);
        m_rowsFrame = rows;
        setWidget(frame);
    } else {
        WBaseGrid *grid = createGridWidget(parentWidget, name, QString());
        setGridWidget(grid);
        setWidget(grid);
    }
    if (!m_childrenInParentGrid && parent)
        parent->childCreated(NodePointer(this));

    // The direction is fixed here; placeScrollBar and the wheel handling read it back from the
    // bar.
    auto *bar = new WScrollBar(allMatricesVertical() ? Qt::Vertical : Qt::Horizontal, widget());
    bar->setObjectName(name + QLatin1String("_ScrollBar"));
    m_scrollBar = bar;
    if (view())
        view()->addQWidget(bar, NodePointer(this));
    m_offsetScroller = std::make_unique<OffsetScroller>(this, bar);
    if (!resizable && gridWidget()) {
        placeScrollBar();
        gridWidget()->installEventFilter(this);
    } else if (resizable) {
        // The cast relies on the QHBoxLayout given to the frame above.
        auto *outer = static_cast<QBoxLayout *>(widget()->layout());
        outer->addWidget(bar);
        outer->addStretch(1);
        widget()->installEventFilter(this);
    }
    bar->installEventFilter(this);
    connect(bar, &QScrollBar::valueChanged, this, &NScrollGrid::scrollChanged);
    bar->setMinimum(0);
    bar->setTracking(true);
    bar->setMaximum(0);
    notifyActive();
    notifySize();
    notifyOffset();
    notifyPageSize();
}

// Puts the bar into the shared or own grid, to the right of the children when vertical and below
// them when horizontal. It does nothing until both grid and bar exist.
void NScrollGrid::placeScrollBar()
{
    WBaseGrid *grid = gridWidget();
    WScrollBar *bar = m_scrollBar.data();
    if (!grid || !bar)
        return;
    const bool resizable = isResizable();
    qint64 bottom = 0;
    qint64 right = 0;
    const NodePointer &parent = parentNode();
    if (parent && parent->tag() == aui::tag::Grid)
        right = getGridWidth();
    else
        right = getWidth().toInt();
    for (const NodePointer &child : childNodes()) {
        // In a resizable grid hidden rows take no height, so just the visible children count; in
        // the fixed form they all do.
        if (!resizable || (child->widget() && child->widget()->isVisible()))
            bottom = std::max<qint64>(bottom, qint64(child->getPosY()) +
                                                  std::max(1, child->getGridHeight()));
        // The width comes from the templates alone, while the height above includes the copies.
        if (child->id() > 0)
            right = std::max<qint64>(right,
                                     qint64(child->getPosX()) + std::max(1, child->getGridWidth()));
    }
    const qint64 f = columnFactor();
    // With a column factor of 3 the bar moves in by one more cell at its ends; other factors need
    // no correction.
    const qint64 e = f == 3 ? 1 : 0;
    const qint64 x = getPosX();
    const qint64 y = getPosY();
    if (m_childrenInParentGrid) {
        if (bar->orientation() == Qt::Vertical)
            grid->addMultiCellWidget(bar, clampedCell(y), clampedCell(y + bottom),
                                     clampedCell(f * right + 2 * e),
                                     clampedCell(f * right + 2 * e));
        else
            grid->addMultiCellWidget(bar, clampedCell(y + bottom), clampedCell(y + bottom),
                                     clampedCell(x * f + e), clampedCell((x + right) * f - 1 - e));
    } else if (bar->orientation() == Qt::Vertical) {
        // With bottom 5, right 10 and factor 3 the bar covers rows 0 to 4 in column 3 * 10 + 2 =
        // 32. Without children bottom - 1 is -1, which is clamped to row 0.
        grid->addMultiCellWidget(bar, 0, clampedCell(bottom - 1), clampedCell(f * right + 2 * e),
                                 clampedCell(f * right + 2 * e));
    } else {
        grid->addMultiCellWidget(bar, clampedCell(bottom), clampedCell(bottom), clampedCell(1 + e),
                                 clampedCell(f * right - 1 - e));
    }
}

void NScrollGrid::addReplicatedRow(int row)
{
    // Rows are added strictly at the end, and the frame and grid lists grow together, so the
    // position in both lists is the row number. The new frame is not in the stack yet;
    // insertChildWidget puts it there.
    if (!m_rowsFrame || row != m_rowFrames.size())
        return;
    const QString base = qaObjectName() + QLatin1Char('_') + QString::number(row);
    auto *frame = new QFrame(m_rowsFrame);
    frame->setObjectName(base + QLatin1String("_BOX"));
    frame->setAcceptDrops(true);
    auto *layout = new QVBoxLayout(frame);
    layout->setObjectName(base + QLatin1String("_BOX_VLAYOUT"));
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WBaseGrid *grid = createGridWidget(frame, base + QLatin1String("_BOX_GRID"), QString());
    if (QGridLayout *gridLayout = grid->getGridLayout())
        gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(grid);
    m_rowGrids.append(grid);
    m_rowFrames.append(frame);
}

// Places a child in the grid of its row and the row's frame in the stack. A child that cannot be
// placed now keeps laidOut false, so a later call can try again.
void NScrollGrid::insertChildWidget(const NodePointer &child, int flag)
{
    if (!isResizable()) {
        GriddedNode::insertChildWidget(child, flag);
        return;
    }
    if (!child || child->flags().laidOut)
        return;
    const int row = child->rowIndex();
    QWidget *childWidget = child->widget();
    // While measuring, row 0 is the one row laid out, and the page limit is ignored for it: with
    // size 0 row 0 would be beyond the page and no height could be read.
    if ((m_measuring && row != 0) || (!m_measuring && beyondPage(row))) {
        if (childWidget)
            childWidget->hide();
        child->flags().laidOut = false;
        return;
    }
    if (!widget())
        return;
    // Just the next row is created on demand. A child further ahead finds no grid and frame below
    // and is left unplaced.
    if (row == m_rowFrames.size())
        addReplicatedRow(row);
    // A child may carry the grid's own widget, which must not be placed inside itself.
    if (!childWidget || childWidget == widget())
        return;
    WBaseGrid *grid = rowGrid(row);
    QFrame *frame = rowFrame(row);
    auto *stack = m_rowsFrame ? static_cast<QBoxLayout *>(m_rowsFrame->layout()) : nullptr;
    if (!grid || !frame || !stack)
        return;
    placeChildWidget(child, childWidget, true, grid);
    // Rows stay in their order, whichever is placed last. The stack holds
    // the placed rows' frames in row order, then its stretch: the frames
    // before this row that it holds are its first items.
    int index = 0;
    for (int i = 0; i < row && index < stack->count(); ++i) {
        if (QFrame *before = rowFrame(i); before && stack->itemAt(index)->widget() == before)
            ++index;
    }
    // The frame is in its place already; only its content has changed, so the cached sizes of the
    // stack are dropped.
    if (const QLayoutItem *at = stack->itemAt(index); at && at->widget() == frame) {
        stack->invalidate();
    } else {
        // With frames 0 and 2 in the stack, row 1 finds index 1 and goes between them. The frame
        // is taken out first in case it stood elsewhere, and the upper limit keeps the stretch
        // behind it.
        stack->removeWidget(frame);
        stack->insertWidget(std::min(index, stack->count() - 1), frame, 0, Qt::AlignTop);
    }
    frame->show();
    grid->show();
    child->flags().laidOut = true;
    restartMeasure();
}

void NScrollGrid::removeChildWidget(const NodePointer &child)
{
    if (!child || !child->flags().laidOut)
        return;
    if (!isResizable()) {
        GriddedNode::removeChildWidget(child);
        return;
    }
    const int row = child->rowIndex();
    WBaseGrid *grid = rowGrid(row);
    if (QWidget *childWidget = child->widget(); childWidget && grid) {
        placeChildWidget(child, childWidget, false, grid);
        const QGridLayout *layout = grid->getGridLayout();
        // With its last widget gone the row's frame leaves the stack and is hidden, but it stays
        // in m_rowFrames. Row numbers therefore keep their meaning and the frame can be used
        // again.
        if (layout && layout->count() == 0) {
            QFrame *frame = rowFrame(row);
            if (m_rowsFrame && frame)
                m_rowsFrame->layout()->removeWidget(frame);
            if (frame)
                frame->hide();
            grid->hide();
        }
    }
    child->flags().laidOut = false;
    restartMeasure();
}

// Finds the copy of matrixParent that belongs to the value's row. It climbs from matrixParent to
// the direct child of the ScrollGrid, takes that template's copies, and looks in them for the node
// cloned from matrixParent. The result is null outside a ScrollGrid or when no copy fits.
NodePointer NScrollGrid::replicatedParent(const NodePointer &matrixParent,
                                          const NodePointer &value) const
{
    NodePointer templateChild = matrixParent;
    while (templateChild && templateChild->parentNode() &&
           templateChild->parentNode()->tag() != aui::tag::ScrollGrid)
        templateChild = templateChild->parentNode();
    if (!templateChild || !templateChild->parentNode())
        return NodePointer();
    const QList<NodePointer> replicas = replicasOf(templateChild);
    // Searches one copy depth first. The children are prepended in reverse, so they are visited in
    // their normal order and the first match in tree order wins.
    const auto copyIn = [&matrixParent](const NodePointer &replica) {
        QList<NodePointer> pending{replica};
        while (!pending.isEmpty()) {
            const NodePointer node = pending.takeFirst();
            if (node->cloneSource() == matrixParent)
                return node;
            const QList<NodePointer> &children = node->childNodes();
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                pending.prepend(*it);
        }
        return NodePointer();
    };
    // A placed cell is found where its widget is: while its list goes, the
    // cells before it leave first and its row index moves.
    if (value->flags().laidOut && value->widget()) {
        for (const NodePointer &replica : replicas) {
            const NodePointer copy = copyIn(replica);
            if (copy && copy->widget() && copy->widget()->isAncestorOf(value->widget()))
                return copy;
        }
        return NodePointer();
    }
    // Row 1 is replicas[0]. Row 0 gives -1 and no copy, as it lives in the template itself.
    const int index = value->rowIndex() - 1;
    if (index < 0 || index >= replicas.size())
        return NodePointer();
    return copyIn(replicas.at(index));
}

void NScrollGrid::placeReplicatedCell(const NodePointer &matrixParent, const NodePointer &value,
                                      int flag)
{
    if (!matrixParent || !value)
        return;
    // The frame of the next row has to exist before a cell is put into that row's copy.
    if (value->rowIndex() == m_rowFrames.size())
        addReplicatedRow(value->rowIndex());
    if (const NodePointer target = replicatedParent(matrixParent, value)) {
        target->insertChildWidget(value, flag);
        // The cell goes into a container deeper down, so the row height must be measured again
        // from here.
        scheduleLayoutUpdate();
        return;
    }
    // No copy holds this row, so the cell is hidden and marked as not placed, ready for a later
    // attempt.
    if (QWidget *cell = value->widget())
        cell->hide();
    value->flags().laidOut = false;
}

void NScrollGrid::removeReplicatedCell(const NodePointer &matrixParent, const NodePointer &value)
{
    if (!matrixParent || !value)
        return;
    if (const NodePointer target = replicatedParent(matrixParent, value)) {
        target->removeChildWidget(value);
        scheduleLayoutUpdate();
    }
}

// --- updates ---

void NScrollGrid::attributeChanged(const char *name, const QString &value)
{
    // The names are compared by address, so callers must pass the aui::attr constants and not
    // equal text from elsewhere.
    if (name == aui::attr::active) {
        if (m_scrollBar)
            m_scrollBar->setEnabled(value == QLatin1String("1"));
        for (const NodePointer &matrix : childrenByTag(aui::tag::Matrix, false))
            matrix->attributeChanged(name, value);
        return;
    }
    if (name == aui::attr::size || name == aui::attr::offset || name == aui::attr::pageSize) {
        // The three values depend on one another and may arrive one by one; the bar is adjusted
        // once for them in afterUpdateDone.
        m_rangeDirty = true;
        return;
    }
    if (name == aui::attr::wantFixedPageSize) {
        // The switch is ignored for horizontal matrices and for children in the parent's grid,
        // which cannot be resizable.
        if (allMatricesVertical() && !m_childrenInParentGrid) {
            storeAttribute(name,
                           value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            // isResizable may now answer differently, and with it the vertical stretch factor.
            flags().stretchChanged = true;
        }
        return;
    }
    AuiScrollGrid::attributeChanged(name, value);
}

// Applies what an update from the runtime has changed: copies and visible rows first, then the
// bar, then the page size request that was waiting.
void NScrollGrid::afterUpdateDone()
{
    if (isResizable()) {
        replicateRows();
        m_buildReplicaViews = false;
        const int limit = isSetSize() ? getSize() : getPageSize();
        const int shown = std::clamp(std::min(getPageSize(), limit), 0, MaxReplicatedRows);
        const int made = int(m_rowFrames.size());
        if (m_rowsShown > shown) {
            // When the page goes from 5 rows to 3, frames 3 and 4 are hidden. m_rowsShown may
            // exceed the frames built so far, hence the limit by made.
            for (int row = shown; row < std::min(m_rowsShown, made); ++row)
                if (QFrame *frame = rowFrame(row))
                    frame->hide();
        } else if (m_rowsShown < shown) {
            for (int row = m_rowsShown; row < std::min(made, shown); ++row)
                if (QFrame *frame = rowFrame(row))
                    frame->show();
        }
        m_rowsShown = shown;
    }
    if (m_rangeDirty) {
        if (WScrollBar *bar = m_scrollBar.data()) {
            // A page as long as the array leaves nothing to scroll, so equal sizes hide the bar.
            if (getPageSize() < getSize()) {
                bar->show();
                // The bar shows the page the runtime gave; a scroll still on
                // its way brings its own answer.
                if (m_offsetScroller)
                    m_offsetScroller->updateRange();
                bar->update();
            } else {
                bar->hide();
            }
        }
        m_rangeDirty = false;
    }
    if (m_pageSizeRequestOutstanding) {
        // The finished update counts as the answer. If the height was checked again during the
        // wait, that check was put off and is now repeated with the current height.
        m_pageSizeRequestOutstanding = false;
        if (m_rerunAfterAnswer) {
            m_rerunAfterAnswer = false;
            restartPageSizeTimer();
        }
    }
    AuiScrollGrid::afterUpdateDone();
}

void NScrollGrid::afterChildrenBuilt()
{
    afterUpdateDone();
    // A resizable grid was asked for in a form that cannot have it. The reason is reported through
    // the destroy event and the rest of the set-up is skipped.
    if (isSetWantFixedPageSize() && !getWantFixedPageSize()) {
        QString message;
        if (!allMatricesVertical())
            message = horizontalText.arg(QLatin1String(aui::attr::wantFixedPageSize));
        else if (m_childrenInParentGrid)
            message = notSupportedText.arg(QLatin1String(aui::attr::wantFixedPageSize),
                                           QLatin1String(aui::attr::gridChildrenInParent));
        if (!message.isEmpty() && view() && view()->controllerUI()) {
            view()->controllerUI()->sendDestroyEvent(-3, message);
            return;
        }
    }
    if (flags().beingRemoved)
        return;
    if (isHidden())
        hide();
    if (!m_childrenInParentGrid) {
        bool horizontal = false;
        bool vertical = false;
        addSpacers(horizontal, vertical);
    }
}

// --- page size ---

void NScrollGrid::scheduleLayoutUpdate()
{
    if (!m_measuring && isResizable())
        restartMeasure();
}

void NScrollGrid::restartMeasure()
{
    // Measuring shows and lays out children, which leads back here; without this test each
    // measurement would start the next one.
    if (m_measuring)
        return;
    if (QFrame *first = rowFrame(0))
        first->update();
    restartTimer(m_measureTimer, MeasureDelay, __LINE__);
    // A page size worked out from the old row height would be wrong, so that check waits until the
    // row has been measured.
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_pageSizeTimer);
}

// Takes the height of row 0 as the height of every row, and passes on to the page size check when
// the height is new or a check is still owed.
void NScrollGrid::measureRowHeight()
{
    int height = -1;
    // No row has been built yet, so row 0 is laid out just to be measured: the children are
    // hidden, the visible templates shown with m_measuring set, and the frame is hidden again once
    // its hint is read.
    if (m_rowHeight == -1 && m_rowFrames.isEmpty()) {
        m_measuring = true;
        const QList<NodePointer> children = childNodes();
        for (const NodePointer &child : children)
            child->hide();
        for (const NodePointer &child : children) {
            if (child->id() > 0 && !child->isHidden())
                child->show();
        }
        m_measuring = false;
        if (QFrame *first = rowFrame(0)) {
            height = first->sizeHint().height();
            first->hide();
        }
    } else if (QFrame *first = rowFrame(0)) {
        height = first->sizeHint().height();
    }
    // There is still no row 0, for instance because each template child is hidden; the old height
    // stays.
    if (height < 0)
        return;
    if (height != m_rowHeight) {
        m_rowHeight = height;
        // Frame, stack and bar cannot be made smaller than one full row.
        if (QWidget *own = widget())
            own->setMinimumHeight(height);
        if (m_rowsFrame)
            m_rowsFrame->setMinimumHeight(height);
        if (m_scrollBar)
            m_scrollBar->setMinimumHeight(height);
        restartPageSizeTimer();
    } else if (m_pageSizeTimerPending) {
        restartPageSizeTimer();
    }
}

// Works out how many whole rows fit and asks the runtime for that page size. During the initial
// sizing it may start the resize to the initial page size instead.
void NScrollGrid::updatePageSize()
{
    m_pageSizeTimerPending = false;
    // One request at a time: until the answer is in, getPageSize still gives the old number and
    // would lead to the same request again.
    if (m_pageSizeRequestOutstanding) {
        m_rerunAfterAnswer = true;
        return;
    }
    const bool restored = isWindowStateRestored();
    // With a restored window the current height does not count until the frame has had a resize
    // event.
    if (restored && !m_resizedOnce)
        return;
    // The height comes first: the measurement finds a value other than -1 and then starts this
    // check again.
    if (m_rowHeight == -1) {
        scheduleLayoutUpdate();
        return;
    }
    const QWidget *own = widget();
    if (m_rowHeight < 1 || !own)
        return;
    // A height of 260 with rows of 50 gives 5 rows, and the last 10 pixels stay empty. Heights
    // below 1 were turned away above, so the division is defined.
    const int rows = std::min(own->height() / m_rowHeight, MaxReplicatedRows);
    if (rows > 0 && rows != getPageSize()) {
        View *owner = view();
        // While the initial sizing runs, a count other than the initial page size is not sent to
        // the runtime; the frame is resized to fit the page instead. A restored window size takes
        // precedence over that.
        if (!m_initialSizing || restored || rows == m_initialPageSize) {
            if (!owner || !owner->controllerUI())
                return;
            m_pageSizeRequestOutstanding = true;
            NodePointer current = owner->currentNode();
            if (!current)
                current = owner->userInterfaceNode();
            if (current)
                current->askForValueValidation(true);
            const QString value = QString::number(rows);
            // Page and buffer are asked for with the same number of rows.
            owner->controllerUI()->addConfigureEvent(NodePointer(this), aui::attr::pageSize, value,
                                                     true);
            owner->controllerUI()->addConfigureEvent(NodePointer(this), aui::attr::bufferSize,
                                                     value, true);
        } else {
            restartTimer(m_initialSizeTimer, InitialSizeDelay, __LINE__);
        }
    } else if (rows > 0 && rows == getPageSize() && m_initialSizing) {
        m_initialSizing = false;
    }
}

// Once the main window has loaded its settings the answer is kept and the window is not asked
// again. A node being removed gets false regardless.
bool NScrollGrid::isWindowStateRestored()
{
    View *owner = view();
    if (flags().removed || flags().beingRemoved || !owner)
        return false;
    const NodePointer &root = owner->userInterfaceNode();
    if (!root || root->flags().removed || root->flags().beingRemoved)
        return false;
    if (m_windowStateRestored)
        return true;
    const auto *main = qobject_cast<const WMainWindow *>(root->widget());
    if (main && main->settingsLoaded())
        m_windowStateRestored = true;
    return m_windowStateRestored;
}

// Resizes the frame to hold the initial page, or as many rows as the screen allows.
void NScrollGrid::resizeToInitialPageSize()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_pageSizeTimer);
    QWidget *own = widget();
    if (!own || m_rowHeight < 1)
        return;
    QWidget *top = own->window();
    const QScreen *screen = top->screen();
    const int available = screen ? screen->availableGeometry().height() : 0;
    const int frame = top->frameGeometry().height();
    // The frame may grow by what the window leaves free on the screen. Height 200, screen 1000,
    // window 600 and rows of 50 give (200 + 400) / 50 = 12 rows, so an initial page of 10 fits. A
    // window taller than the screen leaves no room to grow.
    const int rows = (own->height() + available - std::min(frame, available)) / m_rowHeight;
    const int wanted = std::max(0, std::min(m_initialPageSize, rows));
    m_initialSizing = false;
    // An unchanged height brings no resize event, so the page size check has to be started by
    // hand.
    if (own->height() == m_rowHeight * wanted)
        restartPageSizeTimer();
    else
        own->resize(own->width(), m_rowHeight * wanted);
    m_focusToRestore = QApplication::focusWidget();
}

QSize NScrollGrid::frameSizeHint(const QSize &base)
{
    View *owner = view();
    if (flags().removed || flags().beingRemoved || !owner || !m_initialSizing)
        return base;
    const NodePointer &root = owner->userInterfaceNode();
    if (!root || root->flags().removed || isWindowStateRestored())
        return base;
    // The layout may ask before the measure timer has fired. The height is then measured at once
    // and the timer stopped, which saves a second measurement.
    if (m_rowHeight == -1) {
        TimerManager::stopTimer(owner->timerManager(), m_measureTimer);
        measureRowHeight();
        if (m_rowHeight == -1)
            return base;
    }
    // Rows of 40 and an initial page of 10 give a height of 400; the width stays that of the
    // layout.
    return QSize(base.width(), m_rowHeight * m_initialPageSize);
}

// --- events and timers ---

void NScrollGrid::scrollChanged(int value)
{
    if (m_offsetScroller)
        m_offsetScroller->scrollChanged(value);
}

bool NScrollGrid::eventFilter(QObject *watched, QEvent *event)
{
    WScrollBar *bar = m_scrollBar.data();
    if (event->type() == QEvent::Wheel && bar && watched != bar) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const Qt::Orientation wanted = wheel->angleDelta().x() > 0 ? Qt::Horizontal : Qt::Vertical;
        // Qt passes a wheel event the bar does not accept on to the bar's parent, which this
        // filter may watch too. The guard keeps the event from being sent to the bar again.
        if (wanted == bar->orientation() && !m_wheelGuard) {
            m_wheelGuard = true;
            QCoreApplication::sendEvent(bar, event);
            event->accept();
            m_wheelGuard = false;
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == widget() && isResizable()) {
        // The focus goes back from a timer of 0 ms, that is, after the resize event has been
        // handled.
        if (m_focusToRestore)
            restartTimer(m_focusTimer, 0, __LINE__);
        m_resizedOnce = true;
        restartPageSizeTimer();
    }
    return AuiScrollGrid::eventFilter(watched, event);
}

void NScrollGrid::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    const int id = event->timerId();
    // Running Qt timers have ids above 0, so 0 is kept away from the comparisons below, where an
    // idle member could match it.
    if (id == 0) {
        AuiScrollGrid::timerEvent(event);
    } else if (id == m_focusTimer) {
        TimerManager::stopTimer(timers, m_focusTimer);
        if (QWidget *target = m_focusToRestore.data())
            setWidgetFocus(target, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        m_focusToRestore.clear();
    } else if (id == m_pageSizeTimer) {
        // Qt timers repeat until stopped. Each one is stopped before its handler runs, so a
        // handler can start it again without that being undone.
        TimerManager::stopTimer(timers, m_pageSizeTimer);
        updatePageSize();
    } else if (id == m_initialSizeTimer) {
        TimerManager::stopTimer(timers, m_initialSizeTimer);
        resizeToInitialPageSize();
    } else if (id == m_measureTimer) {
        TimerManager::stopTimer(timers, m_measureTimer);
        measureRowHeight();
    } else {
        AuiScrollGrid::timerEvent(event);
    }
}

// --- visibility ---

void NScrollGrid::showWidget()
{
    // In the parent's grid the widget belongs to the parent, so this node neither shows nor hides
    // it.
    if (!m_childrenInParentGrid) {
        if (QWidget *own = widget())
            own->show();
    }
    // The bar shows only while the page does not cover the array.
    if (m_scrollBar)
        m_scrollBar->setVisible(getPageSize() < getSize());
}

void NScrollGrid::hideWidget()
{
    if (m_scrollBar)
        m_scrollBar->hide();
    if (!m_childrenInParentGrid) {
        if (QWidget *own = widget())
            own->hide();
    }
    if (const NodePointer &parent = parentNode())
        parent->removeChildWidget(NodePointer(this));
}

void NScrollGrid::show()
{
    showWidget();
    flags().visibilityApplied = true;
    insertIntoParent();
    const int limit = isSetSize() ? getSize() : getPageSize();
    const int rows = std::min(getPageSize(), limit);
    const QList<NodePointer> children = childNodes();
    for (const NodePointer &child : children) {
        if (child->id() <= 0)
            continue;
        if (!child->isHidden())
            child->show();
        const QList<NodePointer> replicas = replicasOf(child);
        // With 3 rows, replicas 0 and 1 are shown as rows 1 and 2; copies beyond the page stay as
        // they are.
        for (qsizetype row = 1; row < rows && row - 1 < replicas.size(); ++row) {
            const NodePointer &replica = replicas.at(row - 1);
            if (!replica->isSetHidden() || replica->getHidden() == 0)
                replica->show();
        }
    }
}

void NScrollGrid::hide()
{
    flags().visibilityApplied = true;
    hideWidget();
    // No single widget of this node covers the children in the parent's grid, and in the resizable
    // form they sit in separate row grids, so they are hidden one by one.
    if (m_childrenInParentGrid || isResizable()) {
        const QList<NodePointer> children = childNodes();
        for (const NodePointer &child : children)
            child->hide();
    }
}

void NScrollGrid::insertIntoParent()
{
    if (!m_childrenInParentGrid) {
        AuiScrollGrid::insertIntoParent();
        return;
    }
    QWidget *own = widget();
    // The widget is the parent's own at this point. It is taken away for the call, so the parent
    // is not given its own widget to place.
    setWidget(nullptr);
    if (const NodePointer &parent = parentNode(); parent && !flags().laidOut)
        parent->insertChildWidget(NodePointer(this));
    setWidget(own);
}

void NScrollGrid::stretchFactors(int &horizontal, int &vertical)
{
    horizontal = 0;
    // Only the resizable form asks for spare height; it can turn that into more rows.
    vertical = isResizable() ? 2 : 0;
}

QString NScrollGrid::identifierName() const
{
    if (isSetDoubleClick())
        return getDoubleClick();
    if (effectiveDialogType() == QLatin1String("DisplayArray"))
        return QStringLiteral("accept");
    return QString();
}

void NScrollGrid::removing()
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_focusTimer);
    TimerManager::stopTimer(timers, m_pageSizeTimer);
    TimerManager::stopTimer(timers, m_initialSizeTimer);
    TimerManager::stopTimer(timers, m_measureTimer);
    // The parent's widget is not this node's to release.
    if (m_childrenInParentGrid) {
        setWidget(nullptr);
        // The bar is a child of the parent's widget, which stays after this node has gone, so the
        // bar must be deleted here.
        delete m_scrollBar.data();
    }
    m_offsetScroller.reset();
    AuiScrollGrid::removing();
}

// After a click in another row of the same resizable grid, moves the focus to the current matrix's
// own cell in that row. clicked must not be null once current is a Matrix.
void NScrollGrid::followClickToItsRow(const NodePointer &current, Node *clicked)
{
    if (!current || current->tag() != aui::tag::Matrix ||
        current->getCurrentRow() == clicked->rowIndex())
        return;
    const NodePointer grid = current->ancestorByTag(aui::tag::ScrollGrid);
    auto *scrollGrid = dynamic_cast<NScrollGrid *>(grid.get());
    if (!scrollGrid || grid != clicked->ancestorByTag(aui::tag::ScrollGrid) ||
        !scrollGrid->isResizable())
        return;
    if (auto *matrix = dynamic_cast<ValueContainerNode *>(current.get())) {
        // The cell is looked up by row number; a row without a value, or one that is no
        // FormElement, leaves the focus where it is.
        const NodePointer value = matrix->valueAt(clicked->rowIndex());
        if (auto *element = dynamic_cast<FormElement *>(value.get()))
            element->requestFocus(-1);
    }
}

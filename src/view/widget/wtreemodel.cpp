/*
 * Presents a tree of TreeItem nodes as a Qt item model whose indexes carry node ids, not pointers.
 * m_treeItems maps buffer rows to TreeItems, which links the table's flat row numbers to nested
 * view positions. Insertions and removals are bracketed by begin and end calls, while m_hidden and
 * the placeholder flag keep the counts in step with what the views were told. Changed row numbers
 * start a timer; rebuild() then aligns expansion, cells, selection and current row with the table
 * and tells the cell changes as ranges.
 */
#include "view/widget/wtreemodel.h"

#include "common/pixmaputils.h"
#include "common/timermanager.h"
#include "controller/frontcallhost.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/ntreeinfo.h"
#include "view/tables/ntreeitem.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtreeview.h"

#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QSvgRenderer>
#include <QTimerEvent>
#include <QVarLengthArray>

namespace {

bool treeDebug()
{
    const FrontCallHost *host = FrontCallHost::instance();
    return host->debugSwitch(FrontCallHost::DebugSwitch::Tree) ||
           host->debugSwitch(FrontCallHost::DebugSwitch::DragAndDrop);
}

} // namespace

// --- WTreeItem ---

WTreeItem::WTreeItem(TablePrivate *owner, int itemRow, int itemColumn)
    : WTableItem(owner, itemRow, itemColumn)
{}

WTreeItem::~WTreeItem() = default;

bool WTreeItem::notifyChanged()
{
    const bool sent = WTableItem::notifyChanged();
    // Taken after the base class has run, so during its notification lastValue still holds the
    // previous value.
    if (m_value)
        lastValue = m_value->getValue();
    return sent;
}

void WTreeItem::setTreeItem(const NodePointer &item)
{
    m_treeItem = item.get();
}

int WTreeItem::treeItemId() const
{
    return m_treeItem ? m_treeItem->id() : -1;
}

void WTreeItem::setValue(const NodePointer &value)
{
    m_value = value;
    WTableItem::setValueNode(value);
}

int WTreeItem::valueId() const
{
    return m_value ? m_value->id() : -1;
}

// Answers 1 or 0 from the view's own state, not the node's; -1 means it cannot be told, because
// the item, model, view or a valid index is lacking.
int WTreeItem::isExpanded() const
{
    auto *model = strategy ? qobject_cast<WTreeModel *>(strategy->model()) : nullptr;
    auto *view = strategy ? qobject_cast<QTreeView *>(strategy->widget()) : nullptr;
    if (!m_treeItem || !model || !view)
        return -1;
    const QModelIndex index = model->itemIndex(NodePointer(m_treeItem.data()));
    if (!index.isValid())
        return -1;
    return view->isExpanded(index) ? 1 : 0;
}

// --- WTreeModel ---

WTreeModel::WTreeModel(QObject *parent, TablePrivate *owner, const QString &name)
    : WTableModel(parent, owner, name)
    , m_treeItems(100)
{
    setObjectName(name + QLatin1String("_model"));
    // Gathered indexes are told before the rows move under them.
    for (auto signal :
         {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved,
          &QAbstractItemModel::columnsAboutToBeInserted,
          &QAbstractItemModel::columnsAboutToBeRemoved})
        connect(this, signal, this, &WTreeModel::tellGatheredChanges);
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, &WTreeModel::tellGatheredChanges);
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &WTreeModel::tellGatheredChanges);
    m_tableNode = owner ? owner->node() : NodePointer();
    m_table = dynamic_cast<NTable *>(m_tableNode.get());
    if (m_table)
        m_rootInfo = m_table->treeInfo;
}

WTreeModel::~WTreeModel()
{
    TimerManager *timers =
        m_tableNode && m_tableNode->view() ? m_tableNode->view()->timerManager() : nullptr;
    // A pending rebuild must not fire for a model that is gone.
    TimerManager::stopTimer(timers, m_rebuildTimer);
}

int WTreeModel::tableOffset() const
{
    return m_tableNode ? std::max(0, m_tableNode->getOffset()) : 0;
}

WTreeView *WTreeModel::treeView() const
{
    return strategy() ? qobject_cast<WTreeView *>(strategy()->widget()) : nullptr;
}

// Resolves an index's id afresh on each call, so an index that outlives its node yields null, not
// a dangling pointer. Placeholder ids, ids beyond int and nodes flagged as removed give null as
// well.
Node *WTreeModel::nodeOf(quintptr id) const
{
    if (isPlaceholderId(id) || id > quintptr(std::numeric_limits<int>::max()))
        return nullptr;
    View *owner = m_tableNode ? m_tableNode->view() : nullptr;
    if (!owner)
        return nullptr;
    Node *node = owner->rawNodeById(int(id));
    return node && !node->flags().removed ? node : nullptr;
}

// The tag check is what makes the static_cast valid; ids of other nodes give null.
NTreeItem *WTreeModel::treeItemOf(quintptr id) const
{
    Node *node = nodeOf(id);
    return node && node->tag() == aui::tag::TreeItem ? static_cast<NTreeItem *>(node) : nullptr;
}

// Position of m_hidden among the children of the given node, or -1 when it is not one of them. The
// hidden node is still in childNodes() although the views must not count it, which is why the
// three methods below correct for it.
int WTreeModel::hiddenPosition(const Node *node) const
{
    const Node *hidden = m_hidden.data();
    if (!hidden || hidden->flags().removed || hidden->parentNode().get() != node)
        return -1;
    return hidden->indexInParent();
}

int WTreeModel::shownChildCount(const Node *node) const
{
    const int count = int(node->childNodes().size());
    return hiddenPosition(node) >= 0 ? count - 1 : count;
}

// With children A, B, C and B hidden, row 1 is at or past position 1 and becomes 2, which is C. A
// row out of range gives null.
Node *WTreeModel::shownChildAt(const Node *node, int row) const
{
    const int hidden = hiddenPosition(node);
    if (hidden >= 0 && row >= hidden)
        ++row;
    const QList<NodePointer> &children = node->childNodes();
    return row >= 0 && row < children.size() ? children.at(row).get() : nullptr;
}

// The reverse of shownChildAt(): with B hidden, C at position 2 is shown at 1. The hidden item
// itself keeps its own position, which is the row it is about to take or has just left.
int WTreeModel::shownPosition(const Node *item) const
{
    const Node *parent = item ? item->parentNode().get() : nullptr;
    if (!parent)
        return -1;
    const int position = item->indexInParent();
    const int hidden = hiddenPosition(parent);
    return hidden >= 0 && hidden < position ? position - 1 : position;
}

QModelIndex WTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    const Node *node = parent.isValid() ? nodeOf(parent.internalId()) : m_rootInfo.get();
    if (!node)
        return QModelIndex();
    if (row < shownChildCount(node)) {
        if (const Node *child = shownChildAt(node, row))
            return createIndex(row, column, quintptr(child->id()));
        return QModelIndex();
    }
    if (row == 0 && node->tag() == aui::tag::TreeItem &&
        static_cast<const NTreeItem *>(node)->testItemFlag(NTreeItem::placeholder))
        return createIndex(0, column, PlaceholderBit | quintptr(node->id()));
    return QModelIndex();
}

QModelIndex WTreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    const quintptr id = index.internalId();
    if (isPlaceholderId(id)) {
        // The placeholder stands under its TreeItem, not under the root.
        NTreeItem *owner = treeItemOf(id & ~PlaceholderBit);
        return owner ? itemIndex(NodePointer(owner)) : QModelIndex();
    }
    NTreeItem *item = treeItemOf(id);
    return item ? parentIndex(NodePointer(item)) : QModelIndex();
}

int WTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children; without this check the same subtree would appear under each cell
    // of a row.
    if (!m_rootInfo || parent.column() > 0)
        return 0;
    if (parent.isValid() && isPlaceholderId(parent.internalId()))
        return 0;
    const Node *node = parent.isValid() ? nodeOf(parent.internalId()) : m_rootInfo.get();
    if (!node)
        return 0;
    const int count = shownChildCount(node);
    if (count == 0 && node->tag() == aui::tag::TreeItem &&
        static_cast<const NTreeItem *>(node)->testItemFlag(NTreeItem::placeholder))
        return 1;
    return count;
}

int WTreeModel::columnCount(const QModelIndex &) const
{
    // The parent is ignored, so all levels of the tree have the same columns.
    return WTableModel::columnCount(QModelIndex());
}

bool WTreeModel::hasChildren(const QModelIndex &parent) const
{
    // The runtime says which items have children, whether sent yet or not;
    // an item whose children arrived has them whatever it says, as Qt's
    // views rely on.
    if (!parent.isValid())
        return true;
    if (parent.column() > 0 || isPlaceholderId(parent.internalId()))
        return false;
    if (rowCount(parent) > 0)
        return true;
    const NTreeItem *item = treeItemOf(parent.internalId());
    return item && item->getHasChildren();
}

Qt::ItemFlags WTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_rootInfo ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    const Node *table = strategy() ? strategy()->node().get() : nullptr;
    if (index.model() != this || !table || table->tag() != aui::tag::Table)
        return WTableModel::flags(index);
    // The table model's rule without counted pointers or a copied dialog
    // type: the view asks for each row it lays out or selects.
    const NTreeItem *item = treeItemOf(index.internalId());
    const Node *value = item ? item->cellValueAt(index.column()) : nullptr;
    // The program row of the cell's value: offset 20 and position 3 give 23. In a DisplayArray of
    // size 23 that is past the last row, so the row only accepts drops.
    const int r = value ? tableOffset() + value->indexInParent() : -1;
    const int size = table->getSize();
    if (table->getDialogType() == aui::val::DisplayArray) {
        if (r >= size)
            return Qt::ItemIsDropEnabled;
    } else if (r >= std::max(size, table->getBufferSize())) {
        return Qt::ItemIsDropEnabled;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // While the mouseMoving flag is set, rows are not selectable, so the view cannot select them
    // in passing.
    if (!testModelFlag(mouseMoving))
        result |= Qt::ItemIsSelectable;
    return result;
}

// Refuses each write; cells do not change through the model's edit interface.
bool WTreeModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

QVariant WTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    const WTableItem *cell = item(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        if (!cell)
            return QVariant();
        // With tree or drag and drop debugging on, the text is led by the index's id and the id of
        // the value node.
        if (treeDebug())
            return QStringLiteral("%1 %2 %3")
                .arg(quint64(index.internalId()))
                .arg(cell->valueId())
                .arg(cell->text);
        return cell->text;
    case Qt::DecorationRole: {
        if (!cell)
            return QVariant();
        const int h = strategy() ? strategy()->rowHeight() : 0;
        // An SVG wins over a pixmap. It needs a known row height and is drawn at least 22 wide, so
        // a row 16 high asks for 22 by 16.
        if (cell->testFlag(WTableItem::hasSvg) && cell->svgRenderer && h > 0)
            return svgToPixmap(cell->svgRenderer, std::max(h, 22), h, false, true);
        if (cell->testFlag(WTableItem::hasPixmap) && !cell->pixmap.isNull()) {
            const int w = strategy() ? strategy()->columnWidth(index.column()) : 0;
            return scalePixmapToSize(cell->pixmap, w, h, false, false);
        }
        return QPixmap();
    }
    case Qt::ToolTipRole:
        return WTableModel::data(index, role);
    case Qt::FontRole:
        return cell ? QVariant(cell->font.toString()) : QVariant();
    case Qt::TextAlignmentRole:
        return cell ? QVariant(cell->alignment) : QVariant();
    case Qt::BackgroundRole:
        return cell ? QVariant(cell->backgroundColor()) : QVariant();
    case Qt::ForegroundRole:
        return cell ? QVariant(cell->foregroundColor()) : QVariant();
    case Qt::CheckStateRole:
        // The tree column never has a check box.
        return cell && index.column() > 0 ? cell->checkState : QVariant();
    case Qt::SizeHintRole:
        // The width of -1 leaves only the height set; without a row height the view gets no hint
        // at all.
        return m_rowHeight > 0 ? QVariant(QSize(-1, m_rowHeight)) : QVariant();
    default:
        return QVariant();
    }
}

// Turns a program row, counted from the start of the whole table, into an index under the item's
// own parent. Rows outside the buffer, items without a shown position and unknown columns give an
// invalid index.
QModelIndex WTreeModel::indexForRow(int programRow, int column) const
{
    const NodePointer item = treeItemForRow(programRow);
    if (!item)
        return QModelIndex();
    const int position = shownPosition(item.get());
    if (position < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(position, column, quintptr(item->id()));
}

// Takes a buffer row, unlike indexForRow(): with offset 20, row 3 stands for program row 23. The
// sum is made in 64 bits and capped, so that it cannot overflow int.
QModelIndex WTreeModel::indexForItemRow(int row, int column) const
{
    if (row < 0)
        return QModelIndex();
    return indexForRow(
        int(std::min<qint64>(qint64(row) + tableOffset(), std::numeric_limits<int>::max())),
        column);
}

WTableItem *WTreeModel::item(const QModelIndex &index) const
{
    // The index's own TreeItem: two items that claim one buffer row each
    // keep their own cells.
    auto *node = static_cast<NTreeItem *>(treeItemNode(index).get());
    if (!node || node->getRow() < 0 || index.column() < 0)
        return nullptr;
    return node->insertModelItems(index.column(), columnCount());
}

// Takes a program row: with offset 20, row 23 reads slot 3 of m_treeItems. A row before the
// offset, an empty slot or a removed item gives null.
WTableItem *WTreeModel::item(int row, int column) const
{
    const qint64 i = qint64(row) - tableOffset();
    if (i < 0 || i >= m_treeItems.size() || column < 0)
        return nullptr;
    auto *node = static_cast<NTreeItem *>(m_treeItems.at(i).get());
    if (!node || node->flags().removed)
        return nullptr;
    return node->insertModelItems(column, columnCount());
}

// While rebuild() is gathering, the index is only noted with its parent node;
// tellGatheredChanges() reports it later. Indexes that are invalid or belong to another model go
// to the base class at once.
void WTreeModel::updateIndex(const QModelIndex &index)
{
    if (m_gathering && index.isValid() && index.model() == this) {
        const Node *item = nodeOf(index.internalId());
        m_gathered.append({index, item ? item->parentNode().get() : nullptr});
        return;
    }
    WTableModel::updateIndex(index);
}

// Merges the gathered cells into as few dataChanged signals as the order of gathering allows. Rows
// 2, 3 and 4 of one parent, each with columns 0 to 3, become one signal from (2, 0) to (4, 3). The
// parent pointers are only compared, never followed, so a parent deleted since does no harm here.
void WTreeModel::tellGatheredChanges()
{
    if (m_gathered.isEmpty())
        return;
    // The list is emptied before any signal goes out, so a slot that leads back here does not tell
    // the same cells again.
    const QList<Gathered> gathered = std::exchange(m_gathered, {});
    const auto tell = [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        emit dataChanged(topLeft, bottomRight, {});
    };
    // The run of sibling rows being gathered, all with the same columns.
    QModelIndex top;
    QModelIndex bottom;
    const Node *runParent = nullptr;
    const auto endRun = [&] {
        if (top.isValid())
            tell(top, bottom);
        top = QModelIndex();
    };
    // The row being read: the columns told for it, once each.
    QVarLengthArray<int, 16> columns;
    const auto endRow = [&](const QModelIndex &first, const Node *parent) {
        std::sort(columns.begin(), columns.end());
        const int low = columns.front();
        const int high = columns.back();
        const int row = first.row();
        const quintptr id = first.internalId();
        // Columns are distinct and sorted, so the span equals their number only without a gap: 0
        // and 2 span 3 but are 2 columns. Without a known parent a row cannot join a run either.
        if (!parent || high - low + 1 != columns.size()) {
            // A row whose columns have a gap tells each of them.
            endRun();
            for (int column : std::as_const(columns)) {
                const QModelIndex cell = createIndex(row, column, id);
                tell(cell, cell);
            }
            return;
        }
        // A row extends the run only when it directly follows under the same parent with the same
        // first and last column; otherwise the run is told and a new one starts.
        if (top.isValid() && runParent == parent && bottom.row() + 1 == row &&
            top.column() == low && bottom.column() == high) {
            bottom = createIndex(row, high, id);
            return;
        }
        endRun();
        top = createIndex(row, low, id);
        bottom = createIndex(row, high, id);
        runParent = parent;
    };
    QModelIndex rowFirst;
    const Node *rowParent = nullptr;
    for (const Gathered &cell : gathered) {
        const QModelIndex &index = cell.index;
        if (rowFirst.isValid() &&
            (rowFirst.internalId() != index.internalId() || rowFirst.row() != index.row())) {
            endRow(rowFirst, rowParent);
            columns.clear();
        }
        if (columns.isEmpty()) {
            rowFirst = index;
            rowParent = cell.parent;
        }
        if (!columns.contains(index.column()))
            columns.append(index.column());
    }
    // The loop closes a row when the next one begins, so the last row and the last run are closed
    // here. The early return for an empty list guarantees that there is a row.
    endRow(rowFirst, rowParent);
    endRun();
}

// Only marks the cells as stale; the next rebuild() refreshes them, and none is scheduled here.
void WTreeModel::refreshBufferedRows()
{
    setTreeFlag(resyncNeeded, true);
}

NodePointer WTreeModel::valueNode(const QModelIndex &index, bool) const
{
    const NodePointer item = treeItemNode(index);
    return item ? static_cast<NTreeItem *>(item.get())->childNodeAt(index.column()) : NodePointer();
}

// Counts by the value node's place among its siblings, whereas programRowOf() uses the row number
// kept in the TreeItem.
int WTreeModel::rowOf(const QModelIndex &index) const
{
    const NodePointer value = valueNode(index, false);
    if (!value)
        return -1;
    return tableOffset() + value->indexInParent();
}

NodePointer WTreeModel::treeItemForRow(int p) const
{
    const NTable *table = m_table;
    if (!table)
        return NodePointer();
    const qint64 o = tableOffset();
    const qint64 n = std::max(0, table->getBufferSize());
    const qint64 s = table->effectiveSize();
    // The row must lie in the buffer and in the table: offset 20, buffer size 10 and size 25 allow
    // rows 20 to 24, which are slots 0 to 4.
    if (p < o || p >= std::min(s, o + n))
        return NodePointer();
    const qint64 i = p - o;
    if (i >= m_treeItems.size())
        return NodePointer();
    const NodePointer &item = m_treeItems.at(i);
    return item && !item->flags().removed ? item : NodePointer();
}

NodePointer WTreeModel::treeItemNode(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return NodePointer();
    return NodePointer(treeItemOf(index.internalId()));
}

int WTreeModel::programRowOf(const QModelIndex &index) const
{
    const auto *item = static_cast<const NTreeItem *>(treeItemNode(index).get());
    if (!item || item->getRow() < 0)
        return -1;
    return int(
        std::min<qint64>(qint64(tableOffset()) + item->getRow(), std::numeric_limits<int>::max()));
}

// An invalid index means the top level: the item hangs directly under the root info, or its parent
// is not a TreeItem.
QModelIndex WTreeModel::parentIndex(const NodePointer &treeItem) const
{
    if (!treeItem || !m_rootInfo)
        return QModelIndex();
    const NodePointer &q = treeItem->parentNode();
    if (!q || q == m_rootInfo || q->tag() != aui::tag::TreeItem)
        return QModelIndex();
    return itemIndex(q);
}

QModelIndex WTreeModel::itemIndex(const NodePointer &treeItem) const
{
    if (!treeItem || treeItem->flags().removed)
        return QModelIndex();
    const int position = shownPosition(treeItem.get());
    // Column 0, since children hang only on the first column of a row.
    return position < 0 ? QModelIndex() : createIndex(position, 0, quintptr(treeItem->id()));
}

void WTreeModel::setItemRow(const NodePointer &treeItem, int oldRow, int newRow)
{
    // The old slot is cleared only if it still holds this item; another item may have taken that
    // row in the meantime.
    if (oldRow >= 0 && oldRow < m_treeItems.size() && m_treeItems.at(oldRow) == treeItem)
        m_treeItems[oldRow] = nullptr;
    // A row far beyond any buffer is not registered: the item shows no cells.
    if (newRow >= 0 && newRow < MaxTreeRows) {
        if (newRow >= m_treeItems.size())
            m_treeItems.resize(std::min<qsizetype>(qsizetype(newRow) * 2, MaxTreeRows));
        m_treeItems[newRow] = treeItem;
    }
    if (oldRow != newRow) {
        scheduleRebuild();
        setTreeFlag(rowsRemapped, true);
    }
}

void WTreeModel::endPendingChange()
{
    // A change begun and never ended must not leave the views inside it.
    if (m_pendingChange == 1)
        endInsertRows();
    else if (m_pendingChange == 2)
        endRemoveRows();
    m_pendingChange = 0;
}

// Announces a new row to the views. True means an insertion was begun and endInsertTreeItem() has
// to follow; false means nothing is open. A negative position is worked out from the node's place
// among its shown siblings.
bool WTreeModel::beginInsertTreeItem(const NodePointer &treeItem, bool notify, int position)
{
    if (!treeItem)
        return false;
    if (position < 0)
        position = shownPosition(treeItem.get());
    const QModelIndex pi = parentIndex(treeItem);
    setTreeFlag(resyncNeeded, true);
    const auto *info = dynamic_cast<const NTreeInfo *>(m_rootInfo.get());
    // Without a root, during model initialisation or without notify the views are told nothing;
    // the item just stops being hidden, and the resync flag leaves its cells to the next
    // rebuild().
    if (!info || info->isModelInitPending() || !notify) {
        if (m_hidden == treeItem.get())
            m_hidden = nullptr;
        return false;
    }
    endPendingChange();
    const NodePointer &q = treeItem->parentNode();
    if (q && q->tag() == aui::tag::TreeItem) {
        auto *parentItem = static_cast<NTreeItem *>(q.get());
        if (parentItem->testItemFlag(NTreeItem::placeholder)) {
            // The placeholder leaves in a change of its own, because Qt does not allow one
            // insertion and one removal to overlap. Its flag is cleared between begin and end, so
            // the count drops exactly there.
            beginRemoveRows(pi, 0, 0);
            parentItem->setItemFlag(NTreeItem::placeholder, false);
            endRemoveRows();
        }
    }
    beginInsertRows(pi, position, position);
    // Until beginInsertRows() has returned, views must see the old row count, so a hidden new item
    // is uncovered only now.
    m_hidden = nullptr;
    m_pendingChange = 1;
    return true;
}

void WTreeModel::endInsertTreeItem()
{
    if (m_pendingChange == 1) {
        // Cleared first, so that a slot of rowsInserted that comes back here does not end the
        // insertion twice.
        m_pendingChange = 0;
        endInsertRows();
    }
}

// Takes the item out of the row map and announces its removal. True means a removal is open until
// endRemoveTreeItem(); false means none is, because the views need not be told, a range removal
// covers the row, or the placeholder case below has finished it.
bool WTreeModel::beginRemoveTreeItem(const NodePointer &treeItem, bool notify)
{
    const auto *item = dynamic_cast<const NTreeItem *>(treeItem.get());
    if (!m_rootInfo || !item)
        return false;
    const int b = shownPosition(treeItem.get());
    const QModelIndex pi = parentIndex(treeItem);
    setItemRow(treeItem, item->getRow(), -1);
    if (m_rangeRemoval) {
        // Its row is in the range already begun.
        setTreeFlag(resyncNeeded, true);
        return false;
    }
    if (notify && b >= 0) {
        endPendingChange();
        beginRemoveRows(pi, b, b);
        // The node still hangs in its parent, so hiding it is what lowers the row count before
        // endRemoveRows().
        m_hidden = treeItem.get();
        const NodePointer &q = treeItem->parentNode();
        auto *parentItem =
            q && q->tag() == aui::tag::TreeItem ? static_cast<NTreeItem *>(q.get()) : nullptr;
        if (parentItem && b == 0 && q->childNodes().size() == 1 && parentItem->getHasChildren() &&
            !parentItem->getExpanded()) {
            // The collapsed parent keeps its expand arrow.
            endRemoveRows();
            // The removal is complete and the item hidden, so the parent counts no rows; the
            // placeholder then comes in as row 0 and the parent still has a child to expand to.
            if (!parentItem->testItemFlag(NTreeItem::placeholder)) {
                beginInsertRows(pi, 0, 0);
                parentItem->setItemFlag(NTreeItem::placeholder, true);
                endInsertRows();
            }
            setTreeFlag(resyncNeeded, true);
            return false;
        }
        m_pendingChange = 2;
    }
    setTreeFlag(resyncNeeded, true);
    return notify && b >= 0;
}

// Opens one removal for count siblings from first on, so the views are told once. The caller then
// removes the nodes and calls endRemoveTreeItems(). On false nothing was begun and the items have
// to go singly; that also happens while another item is hidden or a range is already open.
bool WTreeModel::beginRemoveTreeItems(const NodePointer &first, int count)
{
    const NodePointer &q = first ? first->parentNode() : NodePointer();
    if (!m_rootInfo || !q || count < 1 || m_rangeRemoval || m_hidden ||
        first->tag() != aui::tag::TreeItem)
        return false;
    const int b = shownPosition(first.get());
    if (b < 0 || b + count > shownChildCount(q.get()))
        return false;
    // The last children of a collapsed item leave one by one, so that the
    // item keeps its expand arrow as a single removal does.
    if (q->tag() == aui::tag::TreeItem && count == int(q->childNodes().size())) {
        const auto *parentItem = static_cast<const NTreeItem *>(q.get());
        if (parentItem->getHasChildren() && !parentItem->getExpanded())
            return false;
    }
    endPendingChange();
    // Both ends are included: three items from position 2 are rows 2 to 4.
    beginRemoveRows(parentIndex(first), b, b + count - 1);
    m_rangeRemoval = true;
    return true;
}

void WTreeModel::endRemoveTreeItems()
{
    if (!m_rangeRemoval)
        return;
    // The flag falls before the views are told, so a removal started from their slots is announced
    // on its own again.
    m_rangeRemoval = false;
    m_hidden = nullptr;
    endRemoveRows();
    scheduleRebuild();
}

void WTreeModel::endRemoveTreeItem()
{
    if (m_pendingChange == 2) {
        m_pendingChange = 0;
        endRemoveRows();
    }
    // Cleared last: a node still in its parent must stay uncounted while endRemoveRows() tells the
    // views.
    m_hidden = nullptr;
}

void WTreeModel::showPlaceholder(const NodePointer &treeItem, const QModelIndex &index)
{
    auto *item = dynamic_cast<NTreeItem *>(treeItem.get());
    if (!item || item->testItemFlag(NTreeItem::placeholder))
        return;
    const QModelIndex under = index.isValid() ? index : itemIndex(treeItem);
    if (!under.isValid() || !m_rootInfo) {
        item->setItemFlag(NTreeItem::placeholder, true);
        return;
    }
    endPendingChange();
    beginInsertRows(under, 0, 0);
    item->setItemFlag(NTreeItem::placeholder, true);
    endInsertRows();
}

void WTreeModel::hidePlaceholder(const NodePointer &treeItem, const QModelIndex &index)
{
    auto *item = dynamic_cast<NTreeItem *>(treeItem.get());
    if (!item || !item->testItemFlag(NTreeItem::placeholder))
        return;
    const QModelIndex under = index.isValid() ? index : itemIndex(treeItem);
    // A removal is announced only when the placeholder really is the one row shown; with real
    // children, or no valid index, clearing the flag changes no row count.
    if (!under.isValid() || !m_rootInfo || rowCount(under) != 1 || shownChildCount(item) != 0) {
        item->setItemFlag(NTreeItem::placeholder, false);
        return;
    }
    endPendingChange();
    beginRemoveRows(under, 0, 0);
    item->setItemFlag(NTreeItem::placeholder, false);
    endRemoveRows();
}

void WTreeModel::resetTree(const NodePointer &rootInfo)
{
    // An insertion or removal still open has to end before the reset begins, as Qt's begin and end
    // calls must pair up.
    endPendingChange();
    beginResetModel();
    m_rootInfo = rootInfo;
    m_hidden = nullptr;
    setTreeFlag(resyncNeeded, true);
    endResetModel();
    scheduleRebuild();
}

void WTreeModel::scheduleRebuild()
{
    // One timer serves all changes made before it fires, so a long series of setItemRow() calls
    // leads to a single rebuild. Id 0 means that none is pending.
    if (m_rebuildTimer != 0)
        return;
    TimerManager *timers =
        m_tableNode && m_tableNode->view() ? m_tableNode->view()->timerManager() : nullptr;
    if (timers)
        m_rebuildTimer =
            TimerManager::startTimer(timers, this, 0, "view\\widget\\WTreeModel", __LINE__);
}

// Runs the waiting rebuild at once for callers that cannot wait for the timer. False means that
// nothing was pending and nothing was done.
bool WTreeModel::runPendingRebuild()
{
    if (m_rebuildTimer == 0)
        return false;
    TimerManager *timers =
        m_tableNode && m_tableNode->view() ? m_tableNode->view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_rebuildTimer);
    // Reset before rebuild(), so that changes made during it can schedule the next one.
    m_rebuildTimer = 0;
    rebuild();
    return true;
}

void WTreeModel::timerEvent(QTimerEvent *event)
{
    if (m_rebuildTimer != 0 && event->timerId() == m_rebuildTimer) {
        runPendingRebuild();
        return;
    }
    WTableModel::timerEvent(event);
}

// Brings view and cells in line with the table in two steps: the refresh of all registered rows,
// done only when a flag or the view asks for it, and the current row, done each time. It needs a
// table, a tree view and a root, and returns early without them.
void WTreeModel::rebuild()
{
    ++m_rebuildCount;
    NTable *table = m_table;
    WTreeView *view = treeView();
    TablePrivate *owner = strategy();
    if (!table || !view || !owner || table->flags().removed || !m_rootInfo)
        return;
    // Expanding and refreshing can reach back into other code, so the table node is held until the
    // method returns.
    const NodePointer keep(m_tableNode);
    const bool d = table->getDialogType() == aui::val::DisplayArray;
    if (view->relayoutPending || testTreeFlag(resyncNeeded) || testTreeFlag(rowsRemapped)) {
        // Cleared before the work, so that a request raised while cells are refreshed survives for
        // the next rebuild.
        setTreeFlag(resyncNeeded, false);
        setTreeFlag(rowsRemapped, false);
        const int offset = tableOffset();
        // The refreshed cells' changes are told as ranges once the rows are
        // done: one dataChanged per cell was a large part of a big append.
        const bool outermost = !m_gathering;
        m_gathering = true;
        // Covers the early return in the loop. The QPointer guards against a model destroyed
        // meanwhile, whose members must not be touched.
        auto tell = qScopeGuard([this, outermost, self = QPointer<WTreeModel>(this)] {
            if (!outermost || !self)
                return;
            m_gathering = false;
            tellGatheredChanges();
        });
        // A copy: refreshing cells may build controllers that reach back.
        const QList<NodePointer> items = m_treeItems;
        for (int i = 0; i < items.size(); ++i) {
            auto *t = static_cast<NTreeItem *>(items.at(i).get());
            // Rows fill the slots from 0 without gaps, so the first empty slot ends the loop;
            // items only flagged as removed are skipped.
            if (!t || t->getRow() == -1)
                break;
            if (t->flags().removed)
                continue;
            const QModelIndex index = itemIndex(items.at(i));
            bool changed = false;
            if (t->childNodes().isEmpty()) {
                if (index.isValid() && view->isExpanded(index))
                    view->collapse(index);
            } else if (index.isValid()) {
                const bool shown = view->isExpanded(index);
                // The node's expanded state wins over the view's, and the cells learn through
                // changed that the view was switched.
                if (t->getExpanded() && !shown) {
                    view->expand(index);
                    changed = true;
                } else if (!t->getExpanded() && shown) {
                    view->collapse(index);
                    changed = true;
                }
            }
            t->buildModelItems(changed);
            if (table->flags().removed || !m_rootInfo)
                return;
            if (d)
                owner->setRowSelected(offset + i, table->isRowSelected(i));
        }
        // On the normal path the changes are told here, before the view scrolls, and the guard
        // must not tell them again.
        tell.dismiss();
        if (outermost) {
            m_gathering = false;
            tellGatheredChanges();
        }
        view->scrollToOffset();
    }
    // A negative current row clears the view's current index; -1 also ends the method.
    const int r = table->getCurrentRow();
    if (r < 0) {
        if (QItemSelectionModel *selection = view->selectionModel())
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        if (r == -1)
            return;
    } else if (QItemSelectionModel *selection = view->selectionModel()) {
        // NoUpdate moves the current index without touching the selection. A row outside the
        // buffer gives an invalid index, which leaves the view without a current one.
        selection->setCurrentIndex(indexForRow(r, 0), QItemSelectionModel::NoUpdate);
    }
    // Outside a DisplayArray the rows' selection was not copied in the loop, so the current row is
    // selected here.
    if (!d && r >= 0)
        owner->setRowSelected(r, true);
}

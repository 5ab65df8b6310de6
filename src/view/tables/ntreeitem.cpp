/*
 * Keeps one tree row in step with the table's tree model from arrival to removal. An item created
 * while the table has its widget and model opens an insertion in the constructor and closes it in
 * creationDone(); otherwise modelRowPending leaves both steps to createView(). Attribute changes
 * set flags that afterUpdateDone() and buildModelItems() act on later. removing() opens a removal,
 * which releaseView() closes. insertionBegun and removalBegun carry the open state between these
 * calls, so that each end matches a begin.
 */
#include "view/tables/ntreeitem.h"

#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/ntable.h"
#include "view/tables/ntreeinfo.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtreemodel.h"

namespace {

// The file name an image cell shows, without its "file:" scheme.
QString plainImageName(const QString &name)
{
    return name.startsWith(QLatin1String("file:")) ? name.mid(5) : name;
}

} // namespace

NTreeItem::NTreeItem(View *view, const NodePointer &parent, int id)
    : AuiTreeItem(view, parent, id)
{
    if (const auto *item = dynamic_cast<const NTreeItem *>(parent.get()))
        m_table = item->m_table;
    else if (const auto *info = dynamic_cast<const NTreeInfo *>(parent.get()))
        m_table = NodePointer(info->table());
    // Without widget or model there is nothing to announce to yet. Otherwise the item is hidden
    // from the model first, since the parent's list counts it already: with three children, this
    // one included, its position is 2.
    if (m_table && m_table->widget() && treeModel()) {
        setItemFlag(unannounced, true);
        treeModel()->hideUntilInserted(this);
        announceRow(int(parent->childNodes().size()) - 1);
    } else {
        setItemFlag(modelRowPending, true);
    }
}

NTreeItem::~NTreeItem()
{
    deleteModelItems();
}

// Null while the table has no treeInfo, and again once releaseView() has cleared m_table, so
// callers have to test the result each time.
WTreeModel *NTreeItem::treeModel() const
{
    auto *table = static_cast<NTable *>(m_table.get());
    if (!table || !table->treeInfo)
        return nullptr;
    TablePrivate *strategy = table->strategy();
    return strategy ? qobject_cast<WTreeModel *>(strategy->model()) : nullptr;
}

// False for a top item, whose parent is a TreeInfo and not another item.
bool NTreeItem::parentIsFlagged(ItemFlag flag) const
{
    const auto *item = dynamic_cast<const NTreeItem *>(parentNode().get());
    return item && item->testItemFlag(flag);
}

void NTreeItem::announceRow(int position)
{
    WTreeModel *model = treeModel();
    if (!model) {
        setItemFlag(unannounced, false);
        return;
    }
    // A subtree that arrives in one order is one insertion, its top item's.
    const bool notify = !parentIsFlagged(beingAppended);
    // The answer tells whether an insertion was really opened. Only then may creationDone() or
    // createView() end it.
    const bool begun = model->beginInsertTreeItem(NodePointer(this), notify, position);
    setItemFlag(insertionBegun, begun);
    // Dropped after the begin call, so the model still sees the item as unannounced while it opens
    // the insertion.
    setItemFlag(unannounced, false);
}

void NTreeItem::setDefaultAttributes()
{
    AuiTreeItem::setDefaultAttributes();
    // A pending item has no place in the model yet; createView() makes the same setItemRow() call
    // once it has one.
    if (testItemFlag(modelRowPending))
        return;
    if (WTreeModel *model = treeModel())
        model->setItemRow(NodePointer(this), -1, getRow());
}

void NTreeItem::creationDone()
{
    AuiTreeItem::creationDone();
    if (testItemFlag(insertionBegun)) {
        setItemFlag(insertionBegun, false);
        if (WTreeModel *model = treeModel()) {
            model->endInsertTreeItem();
            model->scheduleRebuild();
        }
    }
    // Children created while this was set passed notify as false, being part of this item's
    // insertion. A child that comes later opens one of its own.
    setItemFlag(beingAppended, false);
}

void NTreeItem::createView()
{
    if (!testItemFlag(modelRowPending))
        return;
    // Cleared first, so a second createView() does not announce the row again.
    setItemFlag(modelRowPending, false);
    setItemFlag(beingAppended, false);
    // The position is looked up now, because siblings may have been added since this item was
    // constructed.
    announceRow(indexInParent());
    // The children are all here already: the insertion ends at once.
    if (testItemFlag(insertionBegun)) {
        setItemFlag(insertionBegun, false);
        if (WTreeModel *model = treeModel()) {
            model->endInsertTreeItem();
            model->scheduleRebuild();
        }
    }
    if (WTreeModel *model = treeModel())
        model->setItemRow(NodePointer(this), -1, getRow());
}

void NTreeItem::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::row) {
        bool ok = false;
        int row = value.toInt(&ok);
        // Text that is no number counts as row 0, whereas "-1" parses and means that the item has
        // no buffer row.
        if (!ok)
            row = 0;
        // Taken as the row before the change, so this method has to run before the new value is
        // stored.
        const int old = getRow();
        if (WTreeModel *model = treeModel())
            model->setItemRow(NodePointer(this), old, row);
        setItemFlag(rebuild, true);
        // An item that had no row has nothing worth comparing, so the next build marks all its
        // cells as changed and not just those that differ.
        if (old == -1)
            setItemFlag(fullRebuild, true);
        if (row == -1)
            deleteModelItems();
        for (WTreeItem *cell : std::as_const(m_modelItems)) {
            cell->row = row;
            // Locked cells send no change notice until buildModelItems() has looked up the Values
            // of the new row.
            cell->setFlag(WTableItem::locked, true);
        }
        return;
    }
    if (name == aui::attr::expanded || name == aui::attr::hasChildren) {
        // Both as they were before this update, before the first change.
        if (!testItemFlag(stateChanged)) {
            setItemFlag(previousExpanded, getExpanded());
            setItemFlag(previousHasChildren, getHasChildren());
        }
        setItemFlag(stateChanged, true);
        AuiTreeItem::attributeChanged(name, value);
        return;
    }
    AuiTreeItem::attributeChanged(name, value);
}

void NTreeItem::afterUpdateDone()
{
    AuiTreeItem::afterUpdateDone();
    if (!testItemFlag(stateChanged))
        return;
    setItemFlag(stateChanged, false);
    WTreeModel *model = treeModel();
    if (!model)
        return;
    // The view follows a new expanded state in the next rebuild.
    model->refreshBufferedRows();
    model->scheduleRebuild();
    const bool h = getHasChildren();
    const bool e = getExpanded();
    const bool c = !childNodes().isEmpty();
    const bool p = testItemFlag(placeholder);
    const NodePointer self(this);
    // A collapsed item that claims children but holds none needs the placeholder, so that the view
    // has something to draw an expander for.
    if (h && !e && !p && !c) {
        model->showPlaceholder(self, QModelIndex());
        return;
    }
    // Real children, or the loss of hasChildren, end the placeholder. An expanded item whose
    // children have not come yet keeps it.
    if (p && (c || !h)) {
        model->hidePlaceholder(self, QModelIndex());
        return;
    }
    // Here hasChildren went from true to false on an item that was and stays collapsed and has
    // neither children nor placeholder, so no branch above told the view anything.
    if (!testItemFlag(rebuild) && !p && !c && !e && testItemFlag(previousHasChildren) && !h &&
        !testItemFlag(previousExpanded)) {
        // The view drops the arrow it may still draw for the row.
        model->showPlaceholder(self, QModelIndex());
        model->hidePlaceholder(self, QModelIndex());
    }
}

// Makes all cells in one go, and only while there are none. Later calls ignore count: with three
// cells present, column 1 and count 5 answer the second existing cell. A column out of range, or a
// count the buffer cannot hold on the first call, gives null.
WTreeItem *NTreeItem::insertModelItems(int column, int count)
{
    auto *table = static_cast<NTable *>(m_table.get());
    TablePrivate *strategy = table ? table->strategy() : nullptr;
    if (m_modelItems.isEmpty() && strategy && table->widget() && count > 0 &&
        count <= WTableModel::MaxBufferRows && !flags().removed) {
        const NodePointer self(this);
        m_modelItems.reserve(count);
        for (int i = 0; i < count; ++i) {
            auto *cell = new WTreeItem(strategy, getRow(), i);
            cell->setTreeItem(self);
            m_modelItems.append(cell);
        }
        setItemFlag(rebuild, true);
    }
    return column >= 0 && column < m_modelItems.size() ? m_modelItems.at(column) : nullptr;
}

NodePointer NTreeItem::childNodeAt(int column) const
{
    if (column < 0 || column >= m_modelItems.size())
        return NodePointer();
    return m_modelItems.at(column)->value();
}

// The pointer is good only as long as someone else, such as the cell, holds the Value.
Node *NTreeItem::cellValueAt(int column) const
{
    if (column < 0 || column >= m_modelItems.size())
        return nullptr;
    return m_modelItems.at(column)->value().get();
}

// Binds each cell to the Value at the item's current row, sees that the Value has a controller,
// and notifies the cells that changed. Without force it does nothing unless the rebuild flag is
// set or the cells have yet to be made.
void NTreeItem::buildModelItems(bool force)
{
    auto *table = static_cast<NTable *>(m_table.get());
    TablePrivate *strategy = table ? table->strategy() : nullptr;
    WTreeModel *model = treeModel();
    if (!strategy || !model || flags().removed)
        return;
    const int row = getRow();
    // Cells made here are bound to the Values at the row just now.
    bool bound = false;
    if (m_modelItems.isEmpty()) {
        const int columns = model->columnCount();
        for (int i = 0; i < columns; ++i) {
            // An item without a row gets cells with null Values, which the loop below skips.
            if (WTreeItem *cell = insertModelItems(i, columns))
                cell->setValue(row >= 0 ? table->valueAt(row, i) : NodePointer());
        }
        force = true;
        bound = true;
    }
    if (!testItemFlag(rebuild) && !force)
        return;
    setItemFlag(rebuild, false);
    // Once true it stays true for the columns that follow: a cell receiving its first Value, or a
    // controller made on the way, marks the rest of the row as changed too.
    bool all = testItemFlag(fullRebuild) || force;
    // A copy: building a controller may reach back into the model.
    const QList<WTreeItem *> cells = m_modelItems;
    for (int i = 0; i < cells.size(); ++i) {
        WTreeItem *cell = cells.at(i);
        // The Value at the row now; a lookup, not a walk of the list.
        const NodePointer value =
            bound ? cell->value() : (row >= 0 ? table->valueAt(row, i) : NodePointer());
        if (cell->value() != value) {
            all = all || !cell->value();
            cell->setValue(value);
        }
        auto *field = dynamic_cast<NValue *>(value.get());
        if (!field)
            continue;
        if (!field->controller()) {
            field->createView();
            all = true;
        }
        // The scheme is cut from the cell's name before comparing; otherwise "file:a.png" would
        // differ from "a.png" on every build.
        const bool differs = plainImageName(cell->imageName) != field->getImage() ||
                             cell->lastValue != field->getValue();
        if (all || differs)
            cell->setFlag(WTableItem::changed, true);
        cell->setFlag(WTableItem::locked, false);
        if (FWidget *controller = field->controller())
            controller->tableItem(strategy, i, true);
        // A different count means the cells were dropped during the call, so the pointers in the
        // copy must not be used any more.
        if (m_modelItems.size() != cells.size())
            return;
        // A cell that is locked at this point keeps its changed mark and sends no notice.
        if (cell->testFlag(WTableItem::changed) && !cell->testFlag(WTableItem::locked)) {
            cell->notifyChanged();
            cell->setFlag(WTableItem::changed, false);
        }
    }
    setItemFlag(fullRebuild, false);
}

void NTreeItem::deleteModelItems()
{
    // The list is emptied before the cells are deleted, so code reached from their destructors
    // finds no half-deleted cell. A second call finds nothing to do.
    const QList<WTreeItem *> cells = std::exchange(m_modelItems, {});
    qDeleteAll(cells);
}

void NTreeItem::removing()
{
    // Set before anything else, so that children removed along with this item see it on their
    // parent and do not notify.
    setItemFlag(removingItem, true);
    if (WTreeModel *model = treeModel()) {
        // A removed subtree is one removal, its top item's.
        const bool notify = !parentIsFlagged(removingItem);
        // Remembered for releaseView(), which ends the removal only if the model began one.
        setItemFlag(removalBegun, model->beginRemoveTreeItem(NodePointer(this), notify));
    }
    deleteModelItems();
    AuiTreeItem::removing();
}

int NTreeItem::removeWithFollowing(const QList<int> &ids, int first)
{
    // Following siblings removed in the same order set leave as one row
    // range: each single removal walks all of the view's persistent indexes.
    WTreeModel *model = treeModel();
    const NodePointer &parent = parentNode();
    View *own = view();
    // The run holds its items, so they outlive their removal from the tree until the model has
    // closed the range.
    QList<NodePointer> run{NodePointer(this)};
    if (model && parent && own && !testItemFlag(removingItem) && !parentIsFlagged(removingItem)) {
        const QList<NodePointer> &siblings = parent->childNodes();
        const int position = indexInParent();
        // With ids 7, 8, 9, 12, first 1 and siblings 7, 8, 9, 10, item 8 takes 9 along and stops
        // at 10, because the next id is 12. The answer is 2.
        while (first + run.size() < ids.size() && position + run.size() < siblings.size()) {
            const NodePointer &next = siblings.at(position + run.size());
            // The view must also still resolve the id to this very node; an id now used by another
            // one ends the run.
            if (next->flags().removed || next->tag() != aui::tag::TreeItem ||
                next->id() != ids.at(first + run.size()) ||
                own->rawNodeById(next->id()) != next.get())
                break;
            run.append(next);
        }
    }
    // A single item, or a range the model declines, goes the ordinary way, with removing() and
    // releaseView() handling the model.
    if (run.size() < 2 || !model->beginRemoveTreeItems(run.first(), int(run.size()))) {
        invalidateWindowLayout();
        removeFromTree();
        return 1;
    }
    for (const NodePointer &item : std::as_const(run)) {
        item->invalidateWindowLayout();
        item->removeFromTree();
    }
    model->endRemoveTreeItems();
    return int(run.size());
}

void NTreeItem::releaseView()
{
    // The removal ends within the remove order, whoever still holds the
    // node: the model must not stay inside a removal.
    if (testItemFlag(removalBegun)) {
        setItemFlag(removalBegun, false);
        if (WTreeModel *model = treeModel()) {
            model->endRemoveTreeItem();
            model->scheduleRebuild();
        }
    }
    AuiTreeItem::releaseView();
    // Last, because treeModel() above needs the table to end the removal.
    m_table = nullptr;
}

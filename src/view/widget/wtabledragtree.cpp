// The drop targets of a tree: a row dropped on an item goes into it, one
// dropped above or below an item goes between it and its neighbours, under
// the parent item that the runtime is told as "dndParentIdRef".
#include "view/core/auivocabulary.h"
#include "view/tables/ntreeitem.h"
#include "view/tables/tableprivate.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtreemodel.h"

namespace {

NodePointer parentItemOf(const NodePointer &item)
{
    const NodePointer &up = item ? item->parentNode() : NodePointer();
    return up && up->tag() == aui::tag::TreeItem ? up : NodePointer();
}

// The value of an item's first cell stands for its row.
NodePointer rowNodeOf(const NodePointer &item)
{
    if (!item || item->tag() != aui::tag::TreeItem)
        return NodePointer();
    return static_cast<const NTreeItem *>(item.get())->childNodeAt(0);
}

} // namespace

NodePointer TableDrag::treeTarget(const QModelIndex &index, const NodePointer &t, DropTarget &n,
                                  int position) const
{
    const auto *model =
        qobject_cast<const WTreeModel *>(m_view->strategy ? m_view->strategy->model() : nullptr);
    const NodePointer item = model ? model->treeItemNode(index) : NodePointer();
    if (!isAlive(item))
        return NodePointer();
    NodePointer target;
    NodePointer parent;
    NodePointer itemNode = item;
    switch (position) {
    case 0:
        target = rowNodeOf(item);
        parent = item;
        break;
    case 1:
        target = rowNodeOf(item);
        parent = parentItemOf(item);
        break;
    case 2: {
        const int row = model->programRowOf(index);
        const NodePointer next = row < 0 ? NodePointer() : model->treeItemForRow(row + 1);
        const NodePointer up = parentItemOf(item);
        NodePointer sibling = item->nextSibling();
        if (!isAlive(sibling))
            sibling = nullptr;
        if (!isAlive(next))
            return treeBelowTarget(t, up, n);
        if (next->parentNode() == item) {
            // Before the item's first child.
            target = rowNodeOf(next);
            parent = item;
            itemNode = next;
        } else if (sibling) {
            target = rowNodeOf(next);
            parent = parentItemOf(next);
            itemNode = next;
        } else if (up) {
            // After the last child: at the end of its parent.
            target = rowNodeOf(up);
            parent = up;
            itemNode = up;
            n.pointerNode = t;
        } else {
            return treeBelowTarget(t, up, n);
        }
        break;
    }
    case 4:
        return treeBelowTarget(t, NodePointer(), n);
    default:
        target = t;
        break;
    }
    n.itemNode = itemNode;
    n.parentNode = parent;
    n.parentRowNode = rowNodeOf(parent);
    if (target != t)
        n.pointerNode = t;
    return target;
}

NodePointer TableDrag::treeBelowTarget(const NodePointer &t, const NodePointer &parent,
                                       DropTarget &n) const
{
    int row = 0;
    int column = 0;
    const NodePointer below = cellPlace(t, &row, &column) ? cellAt(row + 1, column) : NodePointer();
    n.itemNode = nullptr;
    n.parentNode = parent;
    n.parentRowNode = rowNodeOf(parent);
    n.pointerNode = t;
    return below;
}

QRect TableDrag::treeInsertLine(const QRect &row, int position) const
{
    switch (position) {
    case 1:
        return QRect(row.topLeft(), QPoint(row.right(), row.top()));
    case 2:
        return QRect(QPoint(row.left(), row.bottom()), row.bottomRight());
    case 4:
        return QRect(QPoint(m_view->indentation(), row.bottom()), row.bottomRight());
    default:
        return row;
    }
}

// The table view's Qt drag handlers: each step goes to the view's drag
// part, which asks the runtime.
#include "view/auivocabulary.h"
#include "view/tableprivate.h"
#include "view/view.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPointer>

void WTableView::startDrag(Qt::DropActions)
{
    // No Qt drag yet: the runtime says what the drag carries first.
    drag().reportDragStart(m_pressedIndex);
}

void WTableView::executeDrag()
{
    const QPointer<WTableView> guard(this);
    drag().executeDrag();
    if (!guard)
        return;
    // The release that follows the drag belongs to the drag.
    setState(dragEnded, true);
    restartTimer(m_dragEndTimer, 20);
}

void WTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!node || !node->getActive()) {
        event->ignore();
        return;
    }
    if (node->getDialogType() == aui::val::InputArray) {
        dragOverInputArray(event);
        return;
    }
    drag().handleDragEnter(event);
}

void WTableView::dragOverInputArray(QDropEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    View *owner = node ? node->view() : nullptr;
    auto *cells = qobject_cast<WTableModel *>(model());
    // A drag from this array over itself moves no row; over the current
    // cell it asks nothing again at every move.
    const bool current = owner && owner->currentNode() == node;
    const bool itself = current && owner->dragSource() == node;
    const bool there = current && strategy && index == strategy->currentIndex();
    if (owner && cells && index.isValid() && !itself && !there) {
        const CellHit hit = cellHit(point, index);
        const NodePointer keep(node);
        owner->setPressedNode(cells->valueNode(index, false), 1);
        requestCurrentCell(hit.row, hit.column, hit.cursor);
    }
    event->accept();
}

void WTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (node && node->getDialogType() == aui::val::InputArray) {
        dragOverInputArray(event);
        return;
    }
    // Qt judges the move with its indicator on, for the acceptance and the
    // position; the runtime's indicators are drawn instead of Qt's.
    setDropIndicatorShown(true);
    QTableView::dragMoveEvent(event);
    const int position = int(dropIndicatorPosition());
    setDropIndicatorShown(false);
    drag().handleDragMove(event, indexAt(event->position().toPoint()), position);
}

void WTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTableView::dragLeaveEvent(event);
    drag().handleDragLeave(event);
}

void WTableView::dropEvent(QDropEvent *event)
{
    TableDrag &own = drag();
    own.finishDrop(event, own.dropMimeData());
}

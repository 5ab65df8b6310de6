// The tree view's Qt drag handlers: the same drag part as the table's,
// which finds insertion points between, into and after tree items.
#include "view/widget/wtabledrag.h"
#include "view/widget/wtreeview.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

void WTreeView::startDrag(Qt::DropActions)
{
    // No Qt drag yet: the runtime says what the drag carries first.
    drag().reportDragStart(m_pressedIndex);
}

void WTreeView::executeDrag()
{
    drag().executeDrag();
}

void WTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    QAbstractItemView::dragEnterEvent(event);
    drag().handleDragEnter(event);
}

void WTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt judges the move with its indicator on, for the acceptance and the
    // position above, on or below an item; the runtime's frames are drawn
    // instead of Qt's.
    setDropIndicatorShown(true);
    QTreeView::dragMoveEvent(event);
    const int position = int(dropIndicatorPosition());
    setDropIndicatorShown(false);
    drag().handleDragMove(event, indexAt(event->position().toPoint()), position);
}

void WTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QAbstractItemView::dragLeaveEvent(event);
    drag().handleDragLeave(event);
}

void WTreeView::dropEvent(QDropEvent *event)
{
    TableDrag &own = drag();
    own.finishDrop(event, own.dropMimeData());
}

// The table view's Qt drag handlers: each step goes to the view's drag
// part, which asks the runtime.
#include "view/widget/wtabledrag.h"
#include "view/widget/wtableview.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

void WTableView::startDrag(Qt::DropActions)
{
    // No Qt drag yet: the runtime says what the drag carries first.
    drag().reportDragStart(m_pressedIndex);
}

void WTableView::executeDrag()
{
    drag().executeDrag();
}

void WTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!node || !node->getActive()) {
        event->ignore();
        return;
    }
    drag().handleDragEnter(event);
}

void WTableView::dragMoveEvent(QDragMoveEvent *event)
{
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

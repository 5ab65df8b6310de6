// The table node's part in drag and drop: it hands the runtime's answers
// and its drag start to the table view.
#include "view/ntable.h"
#include "view/tableprivate.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wtabledrag.h"

void NTable::refreshDropFeedback()
{
    if (AbstractItemView *items = m_strategy ? m_strategy->itemView() : nullptr)
        items->drag().dragDropInfoUpdated();
}

void NTable::startDrag()
{
    // The answer of another message may come while "dragStart" still
    // waits in the queue: the drag runs on the answer to its own report,
    // with the runtime's data, so not before it was sent.
    if (flags().pendingEvents && TableDrag::dragStartPending())
        return;
    if (AbstractItemView *items = m_strategy ? m_strategy->itemView() : nullptr)
        items->executeDrag();
}

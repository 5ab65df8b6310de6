// Ties the page scrolling of a node that shows one page of the runtime's
// rows (a screen array, a scroll grid, a scroll area) to its "offset": a
// user's scroll asks the runtime for the new offset, and the runtime's
// answer sets the control's range. The screen array scrolls through its
// table view, the others through a scroll bar.
#pragma once

#include <QPointer>

class Node;
class TablePrivate;
class WScrollBar;

class OffsetScroller
{
public:
    // The node owns the scroller; the bar is watched; the view strategy
    // (a screen array's table view) belongs to the node.
    OffsetScroller(Node *node, WScrollBar *bar, TablePrivate *viewStrategy = nullptr);

    // A user's scroll to value: clamped to the rows the page can start at,
    // the current field validated, and the offset queued for the runtime.
    // While the connection cannot send and an earlier scroll still waits
    // for its answer, the latest value is also kept to be sent again.
    void scrollChanged(int value);
    // The control's range from the node's size and page size; the value is
    // offset, or the node's own "offset" for -1.
    void updateRange(int offset = -1);
    // The runtime answered (or force): the range follows the node, and a
    // kept scroll goes out once more.
    void flushPending(bool force = false);

    bool isAnswerPending() const { return m_answerPending; }
    int rememberedOffset() const { return m_rememberedOffset; }

private:
    Node *m_node = nullptr;
    TablePrivate *m_viewStrategy = nullptr;
    QPointer<WScrollBar> m_bar;
    bool m_answerPending = false;
    int m_rememberedOffset = -1;
};

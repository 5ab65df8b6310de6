// Ties a page scroll bar to the "offset" of a node that shows one page of
// the runtime's rows (a scroll grid, a scroll area): a user's scroll asks the
// runtime for the new offset, and the runtime's answer sets the bar's range.
#pragma once

#include <QPointer>

class Node;
class WScrollBar;

class OffsetScroller
{
public:
    // The node owns the scroller; the bar is watched.
    OffsetScroller(Node *node, WScrollBar *bar);

    // A user's scroll to value: clamped to the rows the page can start at,
    // the current field validated, and the offset queued for the runtime.
    // While an earlier offset waits for its answer, the latest value is
    // remembered and sent once that answer arrived.
    void scrollChanged(int value);
    // The bar's range from the node's size and page size; the value is
    // offset, or the node's own "offset" for -1.
    void updateRange(int offset = -1);
    // The runtime answered: a remembered scroll goes out now, else the bar
    // shows the node's range.
    void flushPending();

    bool isAnswerPending() const { return m_answerPending; }
    int rememberedOffset() const { return m_rememberedOffset; }

private:
    Node *m_node = nullptr;
    QPointer<WScrollBar> m_bar;
    bool m_answerPending = false;
    int m_rememberedOffset = -1;
};

/*
 * Carries a scroll offset from the control to the runtime and back. scrollChanged() queues the
 * user's offset and marks an answer as pending, updateRange() sets the control from the node, and
 * flushPending() does so when the answer is in and then resends a kept offset. In
 * m_rememberedOffset, -1 stands for none.
 */
#include "view/tables/offsetscroller.h"

#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/node.h"
#include "view/core/view.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wscrollbar.h"

#include <QSignalBlocker>

#include <algorithm>
#include <climits>

OffsetScroller::OffsetScroller(Node *node, WScrollBar *bar, TablePrivate *viewStrategy)
    : m_node(node)
    , m_viewStrategy(viewStrategy)
    , m_bar(bar)
{}

void OffsetScroller::scrollChanged(int value)
{
    if (!m_node)
        return;
    // 64 bits: a hostile size and page size must not wrap when subtracted.
    const qint64 last = std::max<qint64>(0, qint64(m_node->getSize()) - m_node->getPageSize());
    // With 100 rows and a page of 20 the last start is 80: 95 becomes 80, and -5 becomes 0.
    const int offset = value < 1 ? 0 : int(std::min<qint64>(value, last));
    View *view = m_node->view();
    if (!view || !view->controllerUI())
        return;
    const AUIConnection *connection = view->connection();
    if (m_answerPending && connection && !connection->canSend())
        m_rememberedOffset = offset;
    NodePointer current = view->currentNode();
    if (!current)
        current = view->userInterfaceNode();
    if (current)
        current->askForValueValidation(true);
    view->controllerUI()->addConfigureEvent(NodePointer(m_node), aui::attr::offset,
                                            QString::number(offset));
    // Asking for the offset the node already has leaves the pending mark as it was.
    if (offset != m_node->getOffset())
        m_answerPending = true;
}

void OffsetScroller::updateRange(int offset)
{
    if (!m_node)
        return;
    const int stored = m_node->getOffset();
    if (m_viewStrategy) {
        m_viewStrategy->setScrollValue(stored);
        m_viewStrategy->setOffset(stored);
        // Only the scroll value moves to the requested offset; the view's own offset stays at the
        // stored one.
        if (offset != -1)
            m_viewStrategy->setScrollValue(offset);
    } else if (WScrollBar *bar = m_bar.data()) {
        const int value = offset == -1 ? stored : offset;
        const qint64 span = qint64(m_node->getSize()) - m_node->getPageSize();
        // The maximum is never below the value, or setValue() would cut it: size 50, page 20 and
        // value 40 give 40, not 30.
        const int maximum = int(std::clamp<qint64>(std::max<qint64>(span, value), 0, INT_MAX));
        // Blocked signals keep this update from looking like a user's scroll.
        const QSignalBlocker blocker(bar);
        const bool marked = bar->isOwnerUpdating();
        bar->setOwnerUpdating(true);
        bar->setMaximum(maximum);
        bar->setPageStep(std::max(0, m_node->getPageSize()));
        bar->setValue(value);
        bar->setOwnerUpdating(marked);
    }
    // Moving the view must not change what the runtime said.
    if (m_node->getOffset() != stored)
        m_node->storeAttribute(aui::attr::offset, QString::number(stored));
}

void OffsetScroller::flushPending(bool force)
{
    if (!force && !m_answerPending)
        return;
    if (m_rememberedOffset < 0) {
        updateRange(-1);
        m_answerPending = false;
        return;
    }
    const int offset = m_rememberedOffset;
    updateRange(offset);
    // Cleared before the resend, since scrollChanged() sets it again when the offset still differs
    // from the node's.
    m_answerPending = false;
    scrollChanged(offset);
    m_rememberedOffset = -1;
}

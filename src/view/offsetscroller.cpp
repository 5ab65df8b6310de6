#include "view/offsetscroller.h"

#include "controller/controllerui.h"
#include "view/auivocabulary.h"
#include "view/node.h"
#include "view/view.h"
#include "view/widget/wscrollbar.h"

#include <QSignalBlocker>

#include <algorithm>
#include <climits>

OffsetScroller::OffsetScroller(Node *node, WScrollBar *bar)
    : m_node(node)
    , m_bar(bar)
{}

void OffsetScroller::scrollChanged(int value)
{
    if (!m_node)
        return;
    // 64 bits: a hostile size and page size must not wrap when subtracted.
    const qint64 last = std::max<qint64>(0, qint64(m_node->getSize()) - m_node->getPageSize());
    const int offset = value < 1 ? 0 : int(std::min<qint64>(value, last));
    View *view = m_node->view();
    if (!view || !view->controllerUI())
        return;
    NodePointer current = view->currentNode();
    if (!current)
        current = view->userInterfaceNode();
    if (current)
        current->askForValueValidation(true);
    if (m_answerPending)
        m_rememberedOffset = offset;
    view->controllerUI()->addConfigureEvent(NodePointer(m_node), aui::attr::offset,
                                            QString::number(offset));
    if (offset != m_node->getOffset())
        m_answerPending = true;
}

void OffsetScroller::updateRange(int offset)
{
    WScrollBar *bar = m_bar.data();
    if (!bar || !m_node)
        return;
    const int value = offset == -1 ? m_node->getOffset() : offset;
    const qint64 span = qint64(m_node->getSize()) - m_node->getPageSize();
    const int maximum = int(std::clamp<qint64>(std::max<qint64>(span, value), 0, INT_MAX));
    const QSignalBlocker blocker(bar);
    bar->setOwnerUpdating(true);
    bar->setMaximum(maximum);
    bar->setPageStep(std::max(0, m_node->getPageSize()));
    bar->setValue(value);
    bar->setOwnerUpdating(false);
}

void OffsetScroller::flushPending()
{
    if (m_rememberedOffset >= 0) {
        const int offset = m_rememberedOffset;
        m_rememberedOffset = -1;
        m_answerPending = false;
        updateRange(offset);
        // Pending again when the runtime still shows another offset.
        scrollChanged(offset);
        return;
    }
    updateRange(-1);
    m_answerPending = false;
}

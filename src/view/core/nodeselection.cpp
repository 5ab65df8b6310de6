#include "view/core/nodeselection.h"

#include "view/core/view.h"

#include <QFrame>
#include <QTimerEvent>

namespace {

constexpr int blinkInterval = 500;

} // namespace

NodeSelection::NodeSelection(View *view)
    : QObject(view)
{
    if (view)
        connect(view, &View::nodeDeleted, this, &NodeSelection::removeNode);
}

NodeSelection::~NodeSelection()
{
    clear();
}

NodeSelection *NodeSelection::of(View *view)
{
    if (!view)
        return nullptr;
    // A child of the View, which keeps it until it goes.
    if (auto *existing = view->findChild<NodeSelection *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new NodeSelection(view);
}

void NodeSelection::append(const NodePointer &node)
{
    if (node && !m_nodes.contains(node))
        m_nodes.append(node);
}

void NodeSelection::select(const NodePointer &node)
{
    if (!node)
        return;
    append(node);
    Entry entry{node, nullptr};
    placeFrame(entry);
    if (entry.frame)
        m_frames.append(entry);
    if (!m_frames.isEmpty() && !m_blinkTimer)
        m_blinkTimer = startTimer(blinkInterval);
}

void NodeSelection::placeFrame(Entry &entry)
{
    QWidget *widget = entry.node->widget();
    QWidget *host = widget ? widget->parentWidget() : nullptr;
    if (!host)
        return;
    auto *frame = new QFrame(host);
    frame->setObjectName(QStringLiteral("NodeSelectionFrame"));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    frame->setStyleSheet(QStringLiteral("QFrame { color: red; background: transparent; }"));
    frame->setGeometry(widget->geometry().adjusted(-2, -2, 2, 2));
    frame->show();
    frame->raise();
    entry.frame = frame;
}

void NodeSelection::clear()
{
    for (Entry &entry : m_frames)
        delete entry.frame.data();
    m_frames.clear();
    m_nodes.clear();
    if (m_blinkTimer) {
        killTimer(m_blinkTimer);
        m_blinkTimer = 0;
    }
}

int NodeSelection::frameCount() const
{
    int count = 0;
    for (const Entry &entry : m_frames)
        count += entry.frame ? 1 : 0;
    return count;
}

void NodeSelection::removeNode(const NodePointer &node)
{
    m_nodes.removeAll(node);
    for (qsizetype i = m_frames.size() - 1; i >= 0; --i) {
        if (m_frames.at(i).node == node) {
            delete m_frames.at(i).frame.data();
            m_frames.removeAt(i);
        }
    }
}

void NodeSelection::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blinkTimer) {
        QObject::timerEvent(event);
        return;
    }
    for (Entry &entry : m_frames)
        if (entry.frame)
            entry.frame->setVisible(!entry.frame->isVisible());
}

#include "view/view.h"

#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/localactionmanager.h"

#include <QWidget>

#include <utility>

View::View(AUIConnection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_controllerUI(std::make_unique<ControllerUI>(this))
    , m_localActionManager(std::make_unique<LocalActionManager>(this))
{
    if (m_connection)
        m_connection->setView(this);
}

View::~View()
{
    removeAllNodes();
    if (m_connection && m_connection->view() == this)
        m_connection->setView(nullptr);
}

void View::removeAllNodes()
{
    // Parent and children hold each other: only removeFromTree breaks the
    // cycle. While tearing down, removals leave the identifier table alone;
    // it is taken over and released in one pass afterwards.
    m_tearingDown = true;
    m_toBeRendered.clear();
    if (m_userInterfaceNode)
        NodePointer(m_userInterfaceNode)->removeFromTree();
    // Roots created without a parent, and trees the root did not reach; each
    // entry's reference goes as soon as its node is out of the tree.
    QHash<int, NodePointer> table = std::exchange(m_nodesById, {});
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!it.value()->flags().removed) {
            NodePointer top = it.value();
            while (top->parentNode() && !top->parentNode()->flags().removed)
                top = top->parentNode();
            top->removeFromTree();
        }
        // A node someone still holds must not reach back into this View.
        it.value()->m_view = nullptr;
        it.value() = nullptr;
    }
    m_userInterfaceNode = nullptr;
    m_currentNode = nullptr;
    m_focusNode = nullptr;
    m_pendingFunctionCall = nullptr;
    m_dragDropInfoNode = nullptr;
    if (m_connection)
        m_connection->setPendingFunctionCall(nullptr);
    m_stretchChangedNodes.clear();
    m_tearingDown = false;
}

void View::registerNode(Node *node)
{
    // Nothing made while the table is walked for teardown may enter it.
    if (m_tearingDown)
        return;
    m_nodesById.insert(node->id(), NodePointer(node));
}

NodePointer View::nodeById(int id) const
{
    return m_nodesById.value(id);
}

void View::detachNode(const NodePointer &node)
{
    if (!node)
        return;
    // Keep the node alive while the slots that may hold it are cleared.
    const NodePointer keep = node;
    emit nodeDeleted(keep);
    if (m_currentNode == keep)
        m_currentNode = nullptr;
    if (m_focusNode == keep)
        m_focusNode = nullptr;
    if (m_pendingFunctionCall == keep)
        m_pendingFunctionCall = nullptr;
    m_stretchChangedNodes.removeAll(keep);
    // Nodes gone before the render pass reached them must not be kept.
    if (keep->flags().queuedForRender) {
        keep->flags().queuedForRender = false;
        const qsizetype at = m_toBeRendered.lastIndexOf(keep);
        if (at >= 0)
            m_toBeRendered.removeAt(at);
    }
    m_controllerUI->removeNodeEvents(keep);
    if (m_tearingDown)
        return;
    // A newer node may have taken the identifier since: leave its entry alone.
    const auto it = m_nodesById.constFind(keep->id());
    if (it != m_nodesById.constEnd() && it.value() == keep)
        m_nodesById.erase(it);
}

QWidget *View::hostWidget() const
{
    return m_hostWidget.data();
}

void View::setHostWidget(QWidget *widget)
{
    m_hostWidget = widget;
}

void View::addStretchChangedNode(const NodePointer &node)
{
    if (!m_stretchChangedNodes.contains(node))
        m_stretchChangedNodes.append(node);
}

void View::addToBeRendered(const NodePointer &node)
{
    m_toBeRendered.append(node);
}

void View::resetLayoutRequests()
{
    // Size hints and policies belong to the containers' layout; until it
    // queues nodes here there is nothing to reset.
}

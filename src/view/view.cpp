#include "view/view.h"

#include "controller/auiconnection.h"
#include "controller/controllerui.h"

#include <QWidget>

View::View(AUIConnection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_controllerUI(std::make_unique<ControllerUI>(this))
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
    // cycle. The root goes first; whatever stays registered (roots created
    // without a parent) is removed from its own top.
    if (m_userInterfaceNode)
        NodePointer(m_userInterfaceNode)->removeFromTree();
    while (!m_nodesById.isEmpty()) {
        const int id = m_nodesById.begin().key();
        const NodePointer node = m_nodesById.begin().value();
        NodePointer top = node;
        while (top->parentNode() && !top->parentNode()->flags().removed)
            top = top->parentNode();
        top->removeFromTree();
        // Always make progress, even for an entry the removal did not reach.
        if (m_nodesById.value(id) == node)
            m_nodesById.remove(id);
    }
    m_userInterfaceNode = nullptr;
    m_currentNode = nullptr;
    m_focusNode = nullptr;
    m_pendingFunctionCall = nullptr;
    m_stretchChangedNodes.clear();
}

void View::registerNode(Node *node)
{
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
    m_controllerUI->removeNodeEvents(keep);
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

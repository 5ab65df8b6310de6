// Rendering context of one application: its nodes by identifier, the
// application's connection and event queue, and the marks that nodes read.
#pragma once

#include "view/node.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class AUIConnection;
class ControllerUI;
class LocalActionManager;
class QWidget;

class View : public QObject
{
    Q_OBJECT

public:
    explicit View(AUIConnection *connection, QObject *parent = nullptr);
    // Removes every node still in the tree, root first, so that the
    // parent/child references are broken and the nodes freed.
    ~View() override;

    AUIConnection *connection() const { return m_connection; }
    ControllerUI *controllerUI() const { return m_controllerUI.get(); }
    LocalActionManager *localActionManager() const { return m_localActionManager.get(); }

    // Identifier table. A node registers itself when it is constructed; a
    // newer node with the same identifier takes the entry.
    void registerNode(Node *node);
    NodePointer nodeById(int id) const;
    int nodeCount() const { return m_nodesById.size(); }
    // Forgets a node that leaves the tree. The identifier entry is removed only
    // when it still holds this very node.
    void detachNode(const NodePointer &node);

    const NodePointer &userInterfaceNode() const { return m_userInterfaceNode; }
    void setUserInterfaceNode(const NodePointer &node) { m_userInterfaceNode = node; }
    const NodePointer &currentNode() const { return m_currentNode; }
    void setCurrentNode(const NodePointer &node) { m_currentNode = node; }
    const NodePointer &focusNode() const { return m_focusNode; }
    void setFocusNode(const NodePointer &node) { m_focusNode = node; }
    const NodePointer &pendingFunctionCall() const { return m_pendingFunctionCall; }
    void setPendingFunctionCall(const NodePointer &node) { m_pendingFunctionCall = node; }

    // The current drag-and-drop information; a newer DragDropInfo node
    // replaces it.
    const NodePointer &dragDropInfoNode() const { return m_dragDropInfoNode; }
    void setDragDropInfoNode(const NodePointer &node) { m_dragDropInfoNode = node; }

    QWidget *hostWidget() const;
    void setHostWidget(QWidget *widget);

    // Set by the message parser around an update order of existing nodes.
    bool isUpdateInProgress() const { return m_updateInProgress; }
    void setUpdateInProgress(bool on) { m_updateInProgress = on; }
    // The application is ending: view building and node completion stop.
    bool isTerminating() const { return m_terminating; }
    void setTerminating(bool on) { m_terminating = on; }
    // The client gave the application up (a DestroyEvent went out): every
    // later runtime message is refused.
    bool isFailed() const { return m_failed; }
    void setFailed(bool on) { m_failed = on; }
    // A node became visible during the last update.
    bool isShownAfterUpdate() const { return m_shownAfterUpdate; }
    void setShownAfterUpdate(bool on) { m_shownAfterUpdate = on; }

    // Nodes whose stretch factors changed since the last layout request.
    void addStretchChangedNode(const NodePointer &node);
    const QList<NodePointer> &stretchChangedNodes() const { return m_stretchChangedNodes; }

signals:
    void nodeDeleted(const NodePointer &node);

private:
    void removeAllNodes();

    AUIConnection *m_connection = nullptr;
    std::unique_ptr<ControllerUI> m_controllerUI;
    std::unique_ptr<LocalActionManager> m_localActionManager;
    QHash<int, NodePointer> m_nodesById;
    NodePointer m_userInterfaceNode;
    NodePointer m_currentNode;
    NodePointer m_focusNode;
    NodePointer m_pendingFunctionCall;
    NodePointer m_dragDropInfoNode;
    QList<NodePointer> m_stretchChangedNodes;
    QPointer<QWidget> m_hostWidget;
    bool m_updateInProgress = false;
    bool m_terminating = false;
    bool m_failed = false;
    bool m_shownAfterUpdate = false;
    bool m_tearingDown = false;
};

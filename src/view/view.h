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

    // The runtime ended the session ("meta Stop" or the removal of node 0).
    bool isStopped() const { return m_stopped; }
    void setStopped(bool on) { m_stopped = on; }
    // The front end finished with this View.
    bool isEnded() const { return m_ended; }
    void setEnded(bool on) { m_ended = on; }

    // Nodes appended by the runtime's orders that the next render pass builds.
    void addToBeRendered(const NodePointer &node);
    const QList<NodePointer> &toBeRendered() const { return m_toBeRendered; }
    // Run at the end of every order set, for the nodes queued for layout.
    void resetLayoutRequests();

    // What the handshake learnt of the runtime: its version as text ("3.20.05")
    // and as a number of its first two fields (3.2), the file-transfer protocol
    // version and the program name.
    const QString &runtimeVersion() const { return m_runtimeVersion; }
    double runtimeVersionNumber() const { return m_runtimeVersionNumber; }
    void setRuntimeVersion(const QString &text, double number)
    {
        m_runtimeVersion = text;
        m_runtimeVersionNumber = number;
    }
    int fileTransferVersion() const { return m_fileTransferVersion; }
    void setFileTransferVersion(int version) { m_fileTransferVersion = version; }
    const QString &programName() const { return m_programName; }
    void setProgramName(const QString &name) { m_programName = name; }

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
    QList<NodePointer> m_toBeRendered;
    QString m_runtimeVersion;
    double m_runtimeVersionNumber = 0;
    int m_fileTransferVersion = 0;
    QString m_programName;
    QPointer<QWidget> m_hostWidget;
    bool m_updateInProgress = false;
    bool m_terminating = false;
    bool m_failed = false;
    bool m_shownAfterUpdate = false;
    bool m_tearingDown = false;
    bool m_stopped = false;
    bool m_ended = false;
};

// The client's own actions of one application (copy, paste, field, row and
// page moves, select-all, interrupt, rich text), offered as LocalAction
// nodes so that they can own keys and be named by buttons and menus.
#pragma once

#include "view/core/node.h"

#include <QHash>
#include <QList>
#include <QObject>

class View;

class LocalActionManager : public QObject
{
    Q_OBJECT

public:
    explicit LocalActionManager(View *view);
    ~LocalActionManager() override;

    View *view() const { return m_view; }

    // Gives a new Dialog node its own set of 27 built-in local actions.
    void createDefaultLocalActions(const NodePointer &dialog);
    void createRichTextActions(const NodePointer &dialog);
    // The seven list actions; with a prefix ("orders" or "orders.") named
    // "orders.nextrow" and so on, without keys.
    void createListNavigationActions(const NodePointer &dialog, const QString &prefix);
    // Re-evaluates the newest local action of every name (the clipboard
    // changed, a batch of events went out, a render pass ended).
    void updateAllLocalActions();
    void updateLocalAction(const QString &name, bool selection);
    // Remembers the node that holds the focus; the local actions are
    // re-evaluated once the current pass of the event loop is over.
    void setFocusNode(const NodePointer &node);
    const NodePointer &focusNode() const { return m_focusNode; }
    int updateTimerId() const { return m_updateTimer; }
    // A local action of the client's own under parent, with the next
    // negative id, "active" "0" and the keys that are not empty.
    NodePointer addLocalAction(const QString &name, const NodePointer &parent,
                               const QString &accelerator, const QString &accelerator2);
    void removeLocalAction(const NodePointer &node);
    // The newest local action of that name; null when none.
    NodePointer findLocalAction(const QString &name) const;
    // The last "."-separated part of the node's identifier name is one of
    // the local action names (case-sensitive).
    static bool isLocalActionName(const NodePointer &node);
    static bool isLocalActionName(const QString &name);

    // Nodes that trigger an action by a local action name; kept by the
    // ActionManager's registration of action views.
    QList<NodePointer> &localActionViews() { return m_localActionViews; }

    // The focused line or text editor has selected text.
    bool hasSelection = false;

public slots:
    // A node left the tree: the manager forgets it.
    void removeNode(const NodePointer &node);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool isUsable() const;

    View *m_view = nullptr;
    QHash<QString, QList<NodePointer>> m_localActions;
    // The table's names, in the order they were filed.
    QList<QString> m_localActionNames;
    QList<NodePointer> m_localActionViews;
    NodePointer m_focusNode;
    int m_updateTimer = 0;
    int m_nextId = -1000;
};

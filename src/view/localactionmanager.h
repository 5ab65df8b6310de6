// The client's own actions of one application (copy, paste, field and list
// navigation, ...), offered as LocalAction nodes.
#pragma once

#include "view/node.h"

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

    // Gives a new Dialog node its own set of built-in local actions. The
    // set is filled in with the local actions themselves; until then a
    // dialog has none.
    void createDefaultLocalActions(const NodePointer &dialog);
    // Refreshes every local action's enabled state (the clipboard or the
    // focused widget changed).
    void updateAllLocalActions();
    // Remembers the node that holds the focus; the local actions are
    // re-evaluated once the current pass of the event loop is over.
    void setFocusNode(const NodePointer &node);
    const NodePointer &focusNode() const { return m_focusNode; }
    // A local action of the client's own under parent, with the next
    // negative id, "active" "0" and the keys that are not empty.
    NodePointer addLocalAction(const QString &name, const NodePointer &parent,
                               const QString &accelerator, const QString &accelerator2);
    // The newest local action of that name; null when none.
    NodePointer findLocalAction(const QString &name) const;

public slots:
    // A node left the tree: the manager forgets it.
    void removeNode(const NodePointer &node);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    View *m_view = nullptr;
    NodePointer m_focusNode;
    int m_updateTimer = 0;
    int m_nextId = -1000;
    QHash<QString, QList<NodePointer>> m_localActions;
};

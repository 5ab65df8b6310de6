// Action views, accelerators and context-menu entries of one application.
#pragma once

#include "view/node.h"

#include <QObject>
#include <QPointer>

class QMenu;
class View;

class ActionManager : public QObject
{
    Q_OBJECT

public:
    explicit ActionManager(View *view);
    ~ActionManager() override;

    View *view() const { return m_view.data(); }

    // Brings the action views in step with the action nodes after a message.
    void refreshActionViews();
    // Enables and disables the action views by the nodes' active state.
    void updateViewActiveStates();
    // Adds the application's entries to a context menu.
    void populateContextMenu(QMenu *menu);
    // The newest action of that name whose enclosing window is the given
    // one or none; null when there is none.
    NodePointer findAction(const QString &name, const NodePointer &window) const;

private:
    QPointer<View> m_view;
};

#include "view/actionmanager.h"

#include "view/actionnode.h"
#include "view/view.h"

ActionManager::ActionManager(View *view)
    : m_view(view)
{}

ActionManager::~ActionManager() = default;

// Action views are built with the actions themselves; until then there is
// nothing to bring in step.
void ActionManager::refreshActionViews() {}

void ActionManager::updateViewActiveStates() {}

void ActionManager::populateContextMenu(QMenu *) {}

ActionNodePointer ActionManager::findAction(const QString &name, const NodePointer &window) const
{
    const NodePointer root = m_view ? m_view->userInterfaceNode() : NodePointer();
    if (!root)
        return ActionNodePointer();
    ActionNodePointer found;
    // Without recursion: the tree may be deep.
    QList<NodePointer> pending{root};
    while (!pending.isEmpty()) {
        const NodePointer node = pending.takeLast();
        if (node->flags().removed)
            continue;
        if (auto *action = dynamic_cast<ActionNode *>(node.get());
            action && node->getName() == name) {
            const NodePointer enclosing = node->window();
            if (!enclosing || enclosing == window)
                found = ActionNodePointer(action);
        }
        const QList<NodePointer> &children = node->childNodes();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
    return found;
}

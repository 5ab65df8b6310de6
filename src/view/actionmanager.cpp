#include "view/actionmanager.h"

#include "view/auivocabulary.h"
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

NodePointer ActionManager::findAction(const QString &name, const NodePointer &window) const
{
    const View *owner = m_view.data();
    const NodePointer &root = owner ? owner->userInterfaceNode() : NodePointer();
    if (!root || name.isEmpty())
        return NodePointer();
    // Until the actions file themselves as they are made, the tree is
    // searched; the last match in tree order is the newest.
    NodePointer found;
    QList<NodePointer> pending{root};
    while (!pending.isEmpty()) {
        const NodePointer node = pending.takeLast();
        if (node->tag() == aui::tag::Action && !node->flags().removed && node->getName() == name) {
            const NodePointer enclosing = node->window();
            if (!enclosing || enclosing == window)
                found = node;
        }
        const QList<NodePointer> &children = node->childNodes();
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            pending.append(children.at(i));
    }
    return found;
}

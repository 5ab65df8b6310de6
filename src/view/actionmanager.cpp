#include "view/actionmanager.h"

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

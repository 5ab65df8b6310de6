#include "view/localactionmanager.h"

LocalActionManager::LocalActionManager(View *view)
    : m_view(view)
{}

LocalActionManager::~LocalActionManager() = default;

void LocalActionManager::createDefaultLocalActions(const NodePointer &) {}

void LocalActionManager::updateAllLocalActions() {}

void LocalActionManager::removeNode(const NodePointer &) {}

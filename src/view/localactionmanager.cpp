#include "view/localactionmanager.h"

LocalActionManager::LocalActionManager(View *view)
    : m_view(view)
{}

LocalActionManager::~LocalActionManager() = default;

void LocalActionManager::createDefaultLocalActions(const NodePointer &) {}

void LocalActionManager::updateAllLocalActions() {}

void LocalActionManager::setFocusNode(const NodePointer &node)
{
    m_focusNode = node;
}

void LocalActionManager::removeNode(const NodePointer &node)
{
    if (m_focusNode == node)
        m_focusNode = nullptr;
}

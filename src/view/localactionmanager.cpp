#include "view/localactionmanager.h"

#include "common/timermanager.h"
#include "view/view.h"

#include <QTimerEvent>

LocalActionManager::LocalActionManager(View *view)
    : m_view(view)
{}

// The timer registry forgets a receiver's timers when it is destroyed; the
// View may already be half gone here.
LocalActionManager::~LocalActionManager() = default;

void LocalActionManager::createDefaultLocalActions(const NodePointer &) {}

void LocalActionManager::updateAllLocalActions() {}

void LocalActionManager::setFocusNode(const NodePointer &node)
{
    m_focusNode = node;
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_updateTimer);
    m_updateTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void LocalActionManager::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_updateTimer || m_updateTimer == 0)
        return;
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_updateTimer);
    updateAllLocalActions();
}

void LocalActionManager::removeNode(const NodePointer &node)
{
    if (m_focusNode == node)
        m_focusNode = nullptr;
}

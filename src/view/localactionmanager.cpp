#include "view/localactionmanager.h"

#include "common/timermanager.h"
#include "view/auivocabulary.h"
#include "view/nodefactory.h"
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

NodePointer LocalActionManager::addLocalAction(const QString &name, const NodePointer &parent,
                                               const QString &accelerator,
                                               const QString &accelerator2)
{
    Node *made = createNode(m_view, parent, m_nextId, u"LocalAction");
    if (!made)
        return NodePointer();
    --m_nextId;
    NodePointer node(made);
    node->storeAttribute(aui::attr::name, name);
    node->storeAttribute(aui::attr::active, QStringLiteral("0"));
    if (!accelerator.isEmpty())
        node->storeAttribute(aui::attr::acceleratorName, accelerator);
    if (!accelerator2.isEmpty())
        node->storeAttribute(aui::attr::acceleratorName2, accelerator2);
    m_localActions[name].append(node);
    return node;
}

NodePointer LocalActionManager::findLocalAction(const QString &name) const
{
    const auto it = m_localActions.constFind(name);
    return it == m_localActions.constEnd() || it->isEmpty() ? NodePointer() : it->last();
}

void LocalActionManager::removeNode(const NodePointer &node)
{
    if (m_focusNode == node)
        m_focusNode = nullptr;
    if (!node || node->tag() != aui::tag::LocalAction)
        return;
    const QString name = node->getName();
    const auto it = m_localActions.find(name);
    if (it == m_localActions.end())
        return;
    it->removeAll(node);
    if (it->isEmpty())
        m_localActions.erase(it);
}

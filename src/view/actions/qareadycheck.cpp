#include "view/actions/qareadycheck.h"

#include "common/timermanager.h"
#include "view/actions/actionmanager.h"
#include "view/core/node.h"
#include "view/core/view.h"

namespace {

// Eleven checks half a second apart, then one timeout report.
constexpr int MaximumRetries = 10;
constexpr int RetryInterval = 500;

TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

} // namespace

QaReadyCheck::QaReadyCheck(const char *tag, QLatin1String name)
    : m_tag(tag)
    , m_name(name)
{}

void QaReadyCheck::start(Node *owner)
{
    View *own = owner ? owner->view() : nullptr;
    if (!own || !own->qaChecks())
        return;
    for (const NodePointer &child : owner->childNodes()) {
        if (child->getName() == m_name) {
            m_nodeId = child->id();
            TimerManager *timers = timersOf(own);
            TimerManager::stopTimer(timers, m_timer);
            m_timer = TimerManager::queueCall(timers, owner, __FILE__, __LINE__);
            return;
        }
    }
}

bool QaReadyCheck::timerFired(Node *owner, int timerId)
{
    if (timerId == 0 || timerId != m_timer)
        return false;
    TimerManager::stopTimer(timersOf(owner->view()), m_timer);
    check(owner);
    return true;
}

void QaReadyCheck::stop(const View *view)
{
    TimerManager::stopTimer(timersOf(view), m_timer);
}

void QaReadyCheck::check(Node *owner)
{
    View *own = owner->view();
    if (!own)
        return;
    // The id may have gone to another node meanwhile.
    const NodePointer node = own->nodeById(m_nodeId);
    if (!node || node->tag() != m_tag || node->getName() != m_name)
        return;
    const bool active = node->getActive();
    const bool parentActive = node->parentNode() && node->parentNode()->getActive();
    bool ready = false;
    QString reason;
    if (active && parentActive)
        ready = own->checkFocus(NodePointer(owner), reason);
    if (ready) {
        own->actionManager()->performAction(node, QString());
        return;
    }
    if (++m_retries <= MaximumRetries) {
        m_timer = TimerManager::startTimer(timersOf(own), owner, RetryInterval, __FILE__, __LINE__);
        return;
    }
    own->raiseError(m_name + QStringLiteral(" timeout, active:%1,parent active:%2,toplevel "
                                            "ready:%3,reason:%4")
                                 .arg(int(active))
                                 .arg(int(parentActive))
                                 .arg(int(ready))
                                 .arg(reason));
}

#include "controller/controllerui.h"

#include "controller/auiconnection.h"
#include "view/view.h"

ControllerUI::ControllerUI(View *view)
    : m_view(view)
{}

ControllerUI::~ControllerUI() = default;

void ControllerUI::removeNodeEvents(const NodePointer &node)
{
    if (!node || !node->flags().pendingEvents)
        return;
    // Nothing is queued before the event queue exists; the flag is all there
    // is to clear.
    node->flags().pendingEvents = false;
}

void ControllerUI::sendDestroyEvent(int status, const QString &message)
{
    AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    if (!connection || connection->isOmnivue())
        return;
    m_view->setFailed(true);
    connection->sendCommand(QStringLiteral("{DestroyEvent 0{{status \"%1\"}{message \"%2\"}}}")
                                .arg(status)
                                .arg(message),
                            true, 1);
}

void ControllerUI::addFunctionCallReturn(const QString &answer)
{
    m_functionCallReturns.append(answer);
}

bool ControllerUI::isFunctionCallPending() const
{
    const AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    return (connection && connection->pendingFunctionCall()) || !m_functionCallReturns.isEmpty();
}

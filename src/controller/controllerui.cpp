#include "controller/controllerui.h"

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

// View class of the "Message" element.
#pragma once

#include "view/aui/auimessage.h"
#include "view/view.h"

class NMessage : public AuiMessage
{
public:
    NMessage(View *view, const NodePointer &parent, int id)
        : AuiMessage(view, parent, id)
    {}

    // The node that shows the message now (a window, or the UserInterface
    // whose status bar shows it); null while it is not shown.
    const NodePointer &displayTarget() const { return m_displayTarget; }
    void setDisplayTarget(const NodePointer &target) { m_displayTarget = target; }

    // A new message waits in the View's list of its kind for the next pass.
    void setDefaultAttributes() override
    {
        AuiMessage::setDefaultAttributes();
        if (View *owner = view())
            owner->registerMessageNode(NodePointer(this));
    }

    void removing() override
    {
        m_displayTarget = nullptr;
        AuiMessage::removing();
    }

private:
    NodePointer m_displayTarget;
};

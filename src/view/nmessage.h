// View class of the "Message" element.
#pragma once

#include "view/aui/auimessage.h"

class NMessage : public AuiMessage
{
public:
    NMessage(View *view, const NodePointer &parent, int id)
        : AuiMessage(view, parent, id)
    {}

    // The window that showed the message.
    const NodePointer &targetWindow() const { return m_targetWindow; }
    void setTargetWindow(const NodePointer &window) { m_targetWindow = window; }

    void removing() override
    {
        m_targetWindow = nullptr;
        AuiMessage::removing();
    }

private:
    NodePointer m_targetWindow;
};

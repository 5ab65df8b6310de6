// View class of the "Message" element.
#pragma once

#include "view/aui/auimessage.h"

class NMessage : public AuiMessage
{
public:
    NMessage(View *view, const NodePointer &parent, int id)
        : AuiMessage(view, parent, id)
    {}
};

// View class of the "Action" element.
#pragma once

#include "view/aui/auiaction.h"

class NAction : public AuiAction
{
public:
    NAction(View *view, const NodePointer &parent, int id)
        : AuiAction(view, parent, id)
    {}
};

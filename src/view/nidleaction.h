// View class of the "IdleAction" element.
#pragma once

#include "view/aui/auiidleaction.h"

class NIdleAction : public AuiIdleAction
{
public:
    NIdleAction(View *view, const NodePointer &parent, int id)
        : AuiIdleAction(view, parent, id)
    {}
};

// View class of the "MenuAction" element.
#pragma once

#include "view/aui/auimenuaction.h"

class NMenuAction : public AuiMenuAction
{
public:
    NMenuAction(View *view, const NodePointer &parent, int id)
        : AuiMenuAction(view, parent, id)
    {}
};

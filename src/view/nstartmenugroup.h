// View class of the "StartMenuGroup" element.
#pragma once

#include "view/aui/auistartmenugroup.h"

class NStartMenuGroup : public AuiStartMenuGroup
{
public:
    NStartMenuGroup(View *view, const NodePointer &parent, int id)
        : AuiStartMenuGroup(view, parent, id)
    {}
};

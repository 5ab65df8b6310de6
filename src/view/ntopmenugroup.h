// View class of the "TopMenuGroup" element.
#pragma once

#include "view/aui/auitopmenugroup.h"

class NTopMenuGroup : public AuiTopMenuGroup
{
public:
    NTopMenuGroup(View *view, const NodePointer &parent, int id)
        : AuiTopMenuGroup(view, parent, id)
    {}
};

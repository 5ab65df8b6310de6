// View class of the "Group" element.
#pragma once

#include "view/aui/auigroup.h"
#include "view/gridspandefaults.h"

class NGroup : public AuiGroup
{
public:
    NGroup(View *view, const NodePointer &parent, int id)
        : AuiGroup(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }
};

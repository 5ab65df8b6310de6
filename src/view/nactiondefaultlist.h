// View class of the "ActionDefaultList" element.
#pragma once

#include "view/aui/auiactiondefaultlist.h"

class NActionDefaultList : public AuiActionDefaultList
{
public:
    NActionDefaultList(View *view, const NodePointer &parent, int id)
        : AuiActionDefaultList(view, parent, id)
    {}
};

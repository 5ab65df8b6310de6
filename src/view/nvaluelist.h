// View class of the "ValueList" element.
#pragma once

#include "view/aui/auivaluelist.h"

class NValueList : public AuiValueList
{
public:
    NValueList(View *view, const NodePointer &parent, int id)
        : AuiValueList(view, parent, id)
    {}
};

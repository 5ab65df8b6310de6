// View class of the "StyleAttribute" element.
#pragma once

#include "view/aui/auistyleattribute.h"

class NStyleAttribute : public AuiStyleAttribute
{
public:
    NStyleAttribute(View *view, const NodePointer &parent, int id)
        : AuiStyleAttribute(view, parent, id)
    {}
};

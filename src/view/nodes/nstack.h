// View class of the "Stack" element.
#pragma once

#include "view/aui/auistack.h"

class NStack : public AuiStack
{
public:
    NStack(View *view, const NodePointer &parent, int id)
        : AuiStack(view, parent, id)
    {}
};

// View class of the "Value" element.
#pragma once

#include "view/aui/auivalue.h"

class NValue : public AuiValue
{
public:
    NValue(View *view, const NodePointer &parent, int id)
        : AuiValue(view, parent, id)
    {}
};

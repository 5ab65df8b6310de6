// View class of the "Property" element.
#pragma once

#include "view/aui/auiproperty.h"

class NProperty : public AuiProperty
{
public:
    NProperty(View *view, const NodePointer &parent, int id)
        : AuiProperty(view, parent, id)
    {}
};

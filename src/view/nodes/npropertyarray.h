// View class of the "PropertyArray" element.
#pragma once

#include "view/aui/auipropertyarray.h"

class NPropertyArray : public AuiPropertyArray
{
public:
    NPropertyArray(View *view, const NodePointer &parent, int id)
        : AuiPropertyArray(view, parent, id)
    {}
};

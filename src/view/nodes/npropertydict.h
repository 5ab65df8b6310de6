// View class of the "PropertyDict" element.
#pragma once

#include "view/aui/auipropertydict.h"

class NPropertyDict : public AuiPropertyDict
{
public:
    NPropertyDict(View *view, const NodePointer &parent, int id)
        : AuiPropertyDict(view, parent, id)
    {}
};

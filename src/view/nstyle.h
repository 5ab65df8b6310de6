// View class of the "Style" element.
#pragma once

#include "view/aui/auistyle.h"

class NStyle : public AuiStyle
{
public:
    NStyle(View *view, const NodePointer &parent, int id)
        : AuiStyle(view, parent, id)
    {}
};

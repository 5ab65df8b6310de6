// View class of the "Canvas" element.
#pragma once

#include "view/aui/auicanvas.h"

class NCanvas : public AuiCanvas
{
public:
    NCanvas(View *view, const NodePointer &parent, int id)
        : AuiCanvas(view, parent, id)
    {}
};

// View class of the "CanvasOval" element.
#pragma once

#include "view/aui/auicanvasoval.h"

class NCanvasOval : public AuiCanvasOval
{
public:
    NCanvasOval(View *view, const NodePointer &parent, int id)
        : AuiCanvasOval(view, parent, id)
    {}
};

// View class of the "CanvasLine" element.
#pragma once

#include "view/aui/auicanvasline.h"

class NCanvasLine : public AuiCanvasLine
{
public:
    NCanvasLine(View *view, const NodePointer &parent, int id)
        : AuiCanvasLine(view, parent, id)
    {}
};

// View class of the "CanvasRectangle" element.
#pragma once

#include "view/aui/auicanvasrectangle.h"

class NCanvasRectangle : public AuiCanvasRectangle
{
public:
    NCanvasRectangle(View *view, const NodePointer &parent, int id)
        : AuiCanvasRectangle(view, parent, id)
    {}
};

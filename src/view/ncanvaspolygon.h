// View class of the "CanvasPolygon" element.
#pragma once

#include "view/aui/auicanvaspolygon.h"

class NCanvasPolygon : public AuiCanvasPolygon
{
public:
    NCanvasPolygon(View *view, const NodePointer &parent, int id)
        : AuiCanvasPolygon(view, parent, id)
    {}
};

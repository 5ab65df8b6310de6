// View class of the "CanvasCircle" element.
#pragma once

#include "view/aui/auicanvascircle.h"

class NCanvasCircle : public AuiCanvasCircle
{
public:
    NCanvasCircle(View *view, const NodePointer &parent, int id)
        : AuiCanvasCircle(view, parent, id)
    {}
};

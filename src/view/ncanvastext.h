// View class of the "CanvasText" element.
#pragma once

#include "view/aui/auicanvastext.h"

class NCanvasText : public AuiCanvasText
{
public:
    NCanvasText(View *view, const NodePointer &parent, int id)
        : AuiCanvasText(view, parent, id)
    {}
};

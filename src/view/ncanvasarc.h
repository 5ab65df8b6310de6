// View class of the "CanvasArc" element.
#pragma once

#include "view/aui/auicanvasarc.h"

class NCanvasArc : public AuiCanvasArc
{
public:
    NCanvasArc(View *view, const NodePointer &parent, int id)
        : AuiCanvasArc(view, parent, id)
    {}
};

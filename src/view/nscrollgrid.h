// View class of the "ScrollGrid" element.
#pragma once

#include "view/aui/auiscrollgrid.h"

class NScrollGrid : public AuiScrollGrid
{
public:
    NScrollGrid(View *view, const NodePointer &parent, int id)
        : AuiScrollGrid(view, parent, id)
    {}
};

// View class of the "Grid" element.
#pragma once

#include "view/aui/auigrid.h"

class NGrid : public AuiGrid
{
public:
    NGrid(View *view, const NodePointer &parent, int id)
        : AuiGrid(view, parent, id)
    {}
};

// View class of the "ScrollGrid" element.
#pragma once

#include "view/aui/auiscrollgrid.h"

class NScrollGrid : public AuiScrollGrid
{
public:
    NScrollGrid(View *view, const NodePointer &parent, int id)
        : AuiScrollGrid(view, parent, id)
    {}

    // The resizable mode (rows replicated by the front end) comes with the
    // scroll grid's own view; until then the grid keeps the runtime's page.
    bool isResizable() const { return false; }
    // Asks for a new measure of the rows once a widget inside the grid was
    // placed, removed, shown or hidden.
    void scheduleLayoutUpdate() {}
};

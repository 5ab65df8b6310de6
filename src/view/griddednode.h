// Base of the Grid, Group and ScrollGrid elements; the grid layout
// operations belong to their view classes. Holds no attribute value.
#pragma once

#include "view/node.h"

class GriddedNode : public Node
{
public:
    GriddedNode(View *view, const NodePointer &parent, int id, const char *tag)
        : Node(view, parent, id, tag)
    {}

    // True when the children sit in the parent's grid, offset by this node's
    // own position, instead of in a grid of this node.
    virtual bool inheritsPosition() const { return false; }
};

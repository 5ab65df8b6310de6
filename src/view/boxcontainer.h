// Base of the HBox and VBox elements; the box layout belongs to their view
// classes. Holds no attribute value.
#pragma once

#include "view/node.h"

class BoxContainer : public Node
{
public:
    BoxContainer(View *view, const NodePointer &parent, int id, const char *tag)
        : Node(view, parent, id, tag)
    {}
};

// Base of the canvas item elements (arc, circle, line, oval, polygon,
// rectangle, text). Holds no attribute value.
#pragma once

#include "view/node.h"

class CanvasItem : public Node
{
public:
    CanvasItem(View *view, const NodePointer &parent, int id, const char *tag)
        : Node(view, parent, id, tag)
    {}

    // Every canvas element declares fillColor and replays it through this.
    virtual void notifyFillColor() {}
};

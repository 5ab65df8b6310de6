// View class of the "Rectangle" element.
#pragma once

#include "view/aui/auirectangle.h"
#include "view/gridspandefaults.h"

class NRectangle : public AuiRectangle
{
public:
    NRectangle(View *view, const NodePointer &parent, int id)
        : AuiRectangle(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }
};

// View class of the "RipGraphic" element.
#pragma once

#include "view/aui/auiripgraphic.h"
#include "view/gridspandefaults.h"

class NRipGraphic : public AuiRipGraphic
{
public:
    NRipGraphic(View *view, const NodePointer &parent, int id)
        : AuiRipGraphic(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }
};

// View class of the "RipBMP" element.
#pragma once

#include "view/aui/auiripbmp.h"

class NRipBMP : public AuiRipBMP
{
public:
    NRipBMP(View *view, const NodePointer &parent, int id)
        : AuiRipBMP(view, parent, id)
    {}
};

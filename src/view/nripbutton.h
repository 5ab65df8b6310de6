// View class of the "RipBUTTON" element.
#pragma once

#include "view/aui/auiripbutton.h"

class NRipBUTTON : public AuiRipBUTTON
{
public:
    NRipBUTTON(View *view, const NodePointer &parent, int id)
        : AuiRipBUTTON(view, parent, id)
    {}
};

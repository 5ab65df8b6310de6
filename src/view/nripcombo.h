// View class of the "RipCOMBO" element.
#pragma once

#include "view/aui/auiripcombo.h"

class NRipCOMBO : public AuiRipCOMBO
{
public:
    NRipCOMBO(View *view, const NodePointer &parent, int id)
        : AuiRipCOMBO(view, parent, id)
    {}
};

// View class of the "RipCHECK" element.
#pragma once

#include "view/aui/auiripcheck.h"

class NRipCHECK : public AuiRipCHECK
{
public:
    NRipCHECK(View *view, const NodePointer &parent, int id)
        : AuiRipCHECK(view, parent, id)
    {}
};

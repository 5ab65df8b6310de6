// View class of the "RipLABEL" element.
#pragma once

#include "view/aui/auiriplabel.h"

class NRipLABEL : public AuiRipLABEL
{
public:
    NRipLABEL(View *view, const NodePointer &parent, int id)
        : AuiRipLABEL(view, parent, id)
    {}
};

// View class of the "RipRADIO" element.
#pragma once

#include "view/aui/auiripradio.h"

class NRipRADIO : public AuiRipRADIO
{
public:
    NRipRADIO(View *view, const NodePointer &parent, int id)
        : AuiRipRADIO(view, parent, id)
    {}
};

// View class of the "SpinEdit" element.
#pragma once

#include "view/aui/auispinedit.h"

class NSpinEdit : public AuiSpinEdit
{
public:
    NSpinEdit(View *view, const NodePointer &parent, int id)
        : AuiSpinEdit(view, parent, id)
    {}
};

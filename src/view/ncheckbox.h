// View class of the "CheckBox" element.
#pragma once

#include "view/aui/auicheckbox.h"

class NCheckBox : public AuiCheckBox
{
public:
    NCheckBox(View *view, const NodePointer &parent, int id);
};

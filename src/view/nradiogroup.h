// View class of the "RadioGroup" element.
#pragma once

#include "view/aui/auiradiogroup.h"

class NRadioGroup : public AuiRadioGroup
{
public:
    NRadioGroup(View *view, const NodePointer &parent, int id);
};

// View class of the "Slider" element.
#pragma once

#include "view/aui/auislider.h"

class NSlider : public AuiSlider
{
public:
    NSlider(View *view, const NodePointer &parent, int id);
};

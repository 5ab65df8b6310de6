// View class of the "Slider" element: horizontal, 0 to 100 in steps of 1
// unless the runtime says otherwise.
#pragma once

#include "view/aui/auislider.h"

class NSlider : public AuiSlider
{
public:
    NSlider(View *view, const NodePointer &parent, int id);

    void afterChildrenBuilt() override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

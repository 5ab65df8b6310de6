// View class of the "RadioGroup" element.
#pragma once

#include "view/aui/auiradiogroup.h"

class NRadioGroup : public AuiRadioGroup
{
public:
    NRadioGroup(View *view, const NodePointer &parent, int id);

    // Transparent, unless a table column or an item-view matrix draws it.
    bool transparentByDefault() const override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

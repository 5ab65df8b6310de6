// View class of the "RipLABEL" element: the field shows its value through
// a label.
#pragma once

#include "view/aui/auiriplabel.h"

class NRipLABEL : public AuiRipLABEL
{
public:
    NRipLABEL(View *view, const NodePointer &parent, int id)
        : AuiRipLABEL(view, parent, id)
    {}

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

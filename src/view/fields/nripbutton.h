// View class of the "RipBUTTON" element: the field shows its value through
// a push button.
#pragma once

#include "view/aui/auiripbutton.h"

class NRipBUTTON : public AuiRipBUTTON
{
public:
    NRipBUTTON(View *view, const NodePointer &parent, int id)
        : AuiRipBUTTON(view, parent, id)
    {}

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

// View class of the "RipCOMBO" element: the field shows its value through
// a combo box.
#pragma once

#include "view/aui/auiripcombo.h"

class NRipCOMBO : public AuiRipCOMBO
{
public:
    NRipCOMBO(View *view, const NodePointer &parent, int id)
        : AuiRipCOMBO(view, parent, id)
    {}

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

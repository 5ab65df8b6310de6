// View class of the "RipRADIO" element: the field shows its value through
// a column of radio buttons.
#pragma once

#include "view/aui/auiripradio.h"

class NRipRADIO : public AuiRipRADIO
{
public:
    NRipRADIO(View *view, const NodePointer &parent, int id)
        : AuiRipRADIO(view, parent, id)
    {}

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

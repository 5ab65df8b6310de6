// View class of the "RipCHECK" element: the field shows its value through
// a check box.
#pragma once

#include "view/aui/auiripcheck.h"

class NRipCHECK : public AuiRipCHECK
{
public:
    NRipCHECK(View *view, const NodePointer &parent, int id)
        : AuiRipCHECK(view, parent, id)
    {}

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    // A cell of a table view gets a controller without widget.
    FWidget *createCellController(const Shared<FormElement> &formElement, TablePrivate *table,
                                  int column) override;
};

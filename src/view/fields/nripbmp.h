// View class of the "RipBMP" element: the field shows its value through
// a flat picture button.
#pragma once

#include "view/aui/auiripbmp.h"

class NRipBMP : public AuiRipBMP
{
public:
    NRipBMP(View *view, const NodePointer &parent, int id)
        : AuiRipBMP(view, parent, id)
    {}

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    // A cell of a table view gets a controller without widget.
    FWidget *createCellController(const Shared<FormElement> &formElement, TablePrivate *table,
                                  int column) override;
};

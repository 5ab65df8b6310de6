// View class of the "CheckBox" element.
#pragma once

#include "view/aui/auicheckbox.h"

// Offers a cell controller beside the usual field controller, so that the element can stand in a
// form or in a table column.
class NCheckBox : public AuiCheckBox
{
public:
    NCheckBox(View *view, const NodePointer &parent, int id);

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    FWidget *createCellController(const Shared<FormElement> &formElement, TablePrivate *table,
                                  int column) override;
};

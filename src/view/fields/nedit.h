// View class of the "Edit" element: the decoration of a one-line text field.
#pragma once

#include "view/aui/auiedit.h"

class NEdit : public AuiEdit
{
public:
    NEdit(View *view, const NodePointer &parent, int id);

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

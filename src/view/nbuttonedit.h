// View class of the "ButtonEdit" element: an edit field with a button that
// follows a named action.
#pragma once

#include "view/aui/auibuttonedit.h"

class NButtonEdit : public AuiButtonEdit
{
public:
    NButtonEdit(View *view, const NodePointer &parent, int id);

    // Until the button-edit controller exists the field is a line edit.
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

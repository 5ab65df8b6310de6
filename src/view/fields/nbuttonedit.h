// View class of the "ButtonEdit" element: an edit field with a button that
// follows a named action.
#pragma once

#include "view/aui/auibuttonedit.h"

class NButtonEdit : public AuiButtonEdit
{
public:
    NButtonEdit(View *view, const NodePointer &parent, int id);

    // Filed as a view of the action it names, so that its button follows
    // that action; unfiled before the decoration leaves.
    void createView() override;
    void removing() override;

    // A line edit with the button (FButtonEdit).
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

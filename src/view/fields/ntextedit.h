// View class of the "TextEdit" element: the decoration of a multi-line text
// field.
#pragma once

#include "view/aui/auitextedit.h"

class NTextEdit : public AuiTextEdit
{
public:
    NTextEdit(View *view, const NodePointer &parent, int id);

    // A TextEdit may go alone without ending the application.
    void removing() override;
    void stretchFactors(int &horizontal, int &vertical) override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

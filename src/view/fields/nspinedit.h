// View class of the "SpinEdit" element: its width counts digits.
#pragma once

#include "view/aui/auispinedit.h"

class NSpinEdit : public AuiSpinEdit
{
public:
    NSpinEdit(View *view, const NodePointer &parent, int id)
        : AuiSpinEdit(view, parent, id)
    {}

    int widthOfCharacters(const QFontMetrics &metrics, int n) const override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

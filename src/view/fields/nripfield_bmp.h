// View class of the "RipFIELD_BMP" element: the field shows its value through
// an edit field with a picture button.
#pragma once

#include "view/aui/auiripfield_bmp.h"

class NRipFIELD_BMP : public AuiRipFIELD_BMP
{
public:
    NRipFIELD_BMP(View *view, const NodePointer &parent, int id)
        : AuiRipFIELD_BMP(view, parent, id)
    {}

    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

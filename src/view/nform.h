// View class of the "Form" element.
#pragma once

#include "view/aui/auiform.h"

class NForm : public AuiForm
{
public:
    NForm(View *view, const NodePointer &parent, int id)
        : AuiForm(view, parent, id)
    {}
};

// View class of the "Button" element.
#pragma once

#include "view/aui/auibutton.h"

class NButton : public AuiButton
{
public:
    NButton(View *view, const NodePointer &parent, int id)
        : AuiButton(view, parent, id)
    {}

    void setDefaultAttributes() override;
};

// View class of the "VBox" element.
#pragma once

#include "view/aui/auivbox.h"

class NVBox : public AuiVBox
{
public:
    NVBox(View *view, const NodePointer &parent, int id)
        : AuiVBox(view, parent, id)
    {}
};

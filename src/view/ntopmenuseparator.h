// View class of the "TopMenuSeparator" element.
#pragma once

#include "view/aui/auitopmenuseparator.h"

class NTopMenuSeparator : public AuiTopMenuSeparator
{
public:
    NTopMenuSeparator(View *view, const NodePointer &parent, int id)
        : AuiTopMenuSeparator(view, parent, id)
    {}
};

// View class of the "TopMenu" element.
#pragma once

#include "view/aui/auitopmenu.h"

class NTopMenu : public AuiTopMenu
{
public:
    NTopMenu(View *view, const NodePointer &parent, int id)
        : AuiTopMenu(view, parent, id)
    {}
};

// View class of the "ToolBarItem" element.
#pragma once

#include "view/aui/auitoolbaritem.h"

class NToolBarItem : public AuiToolBarItem
{
public:
    NToolBarItem(View *view, const NodePointer &parent, int id)
        : AuiToolBarItem(view, parent, id)
    {}
};

// View class of the "ToolBar" element.
#pragma once

#include "view/aui/auitoolbar.h"

class NToolBar : public AuiToolBar
{
public:
    NToolBar(View *view, const NodePointer &parent, int id)
        : AuiToolBar(view, parent, id)
    {}
};

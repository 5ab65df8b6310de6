// View class of the "ToolBarSeparator" element.
#pragma once

#include "view/aui/auitoolbarseparator.h"

class NToolBarSeparator : public AuiToolBarSeparator
{
public:
    NToolBarSeparator(View *view, const NodePointer &parent, int id)
        : AuiToolBarSeparator(view, parent, id)
    {}
};

// View class of the "ScrollArea" element.
#pragma once

#include "view/aui/auiscrollarea.h"

class NScrollArea : public AuiScrollArea
{
public:
    NScrollArea(View *view, const NodePointer &parent, int id)
        : AuiScrollArea(view, parent, id)
    {}
};

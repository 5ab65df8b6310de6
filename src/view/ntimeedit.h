// View class of the "TimeEdit" element.
#pragma once

#include "view/aui/auitimeedit.h"

class NTimeEdit : public AuiTimeEdit
{
public:
    NTimeEdit(View *view, const NodePointer &parent, int id)
        : AuiTimeEdit(view, parent, id)
    {
        announceToParent();
    }
};

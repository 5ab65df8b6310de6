// View class of the "Edit" element.
#pragma once

#include "view/aui/auiedit.h"

class NEdit : public AuiEdit
{
public:
    NEdit(View *view, const NodePointer &parent, int id)
        : AuiEdit(view, parent, id)
    {
        announceToParent();
    }
};

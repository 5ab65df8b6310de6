// View class of the "DateEdit" element.
#pragma once

#include "view/aui/auidateedit.h"

class NDateEdit : public AuiDateEdit
{
public:
    NDateEdit(View *view, const NodePointer &parent, int id)
        : AuiDateEdit(view, parent, id)
    {}
};

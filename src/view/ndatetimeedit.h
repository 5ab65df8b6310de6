// View class of the "DateTimeEdit" element.
#pragma once

#include "view/aui/auidatetimeedit.h"

class NDateTimeEdit : public AuiDateTimeEdit
{
public:
    NDateTimeEdit(View *view, const NodePointer &parent, int id)
        : AuiDateTimeEdit(view, parent, id)
    {}
};

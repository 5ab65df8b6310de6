// View class of the "ButtonEdit" element.
#pragma once

#include "view/aui/auibuttonedit.h"

class NButtonEdit : public AuiButtonEdit
{
public:
    NButtonEdit(View *view, const NodePointer &parent, int id)
        : AuiButtonEdit(view, parent, id)
    {}
};

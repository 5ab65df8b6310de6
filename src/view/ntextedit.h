// View class of the "TextEdit" element.
#pragma once

#include "view/aui/auitextedit.h"

class NTextEdit : public AuiTextEdit
{
public:
    NTextEdit(View *view, const NodePointer &parent, int id);
};

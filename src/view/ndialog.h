// View class of the "Dialog" element.
#pragma once

#include "view/aui/auidialog.h"

class NDialog : public AuiDialog
{
public:
    NDialog(View *view, const NodePointer &parent, int id)
        : AuiDialog(view, parent, id)
    {}
};

// View class of the "Window" element.
#pragma once

#include "view/aui/auiwindow.h"

class NWindow : public AuiWindow
{
public:
    NWindow(View *view, const NodePointer &parent, int id)
        : AuiWindow(view, parent, id)
    {}
};

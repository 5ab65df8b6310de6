// View class of the "DragDropInfo" element.
#pragma once

#include "view/aui/auidragdropinfo.h"

class NDragDropInfo : public AuiDragDropInfo
{
public:
    NDragDropInfo(View *view, const NodePointer &parent, int id)
        : AuiDragDropInfo(view, parent, id)
    {}
};

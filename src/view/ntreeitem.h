// View class of the "TreeItem" element.
#pragma once

#include "view/aui/auitreeitem.h"

class NTreeItem : public AuiTreeItem
{
public:
    NTreeItem(View *view, const NodePointer &parent, int id)
        : AuiTreeItem(view, parent, id)
    {}
};

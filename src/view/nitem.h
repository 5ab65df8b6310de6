// View class of the "Item" element.
#pragma once

#include "view/aui/auiitem.h"

class NItem : public AuiItem
{
public:
    NItem(View *view, const NodePointer &parent, int id)
        : AuiItem(view, parent, id)
    {}
};

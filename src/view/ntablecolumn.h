// View class of the "TableColumn" element.
#pragma once

#include "view/aui/auitablecolumn.h"

class NTableColumn : public AuiTableColumn
{
public:
    NTableColumn(View *view, const NodePointer &parent, int id)
        : AuiTableColumn(view, parent, id)
    {}
};

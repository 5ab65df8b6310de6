// View class of the "Table" element.
#pragma once

#include "view/aui/auitable.h"

class NTable : public AuiTable
{
public:
    NTable(View *view, const NodePointer &parent, int id)
        : AuiTable(view, parent, id)
    {}

    // An inactive display array without a current row or sort column, where
    // the runtime said nothing else.
    void setDefaultAttributes() override;
};

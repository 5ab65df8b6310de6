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

    // The current row, column and offset seen by the last render pass that
    // ended with this table as current node.
    int savedCurrentRow = -1;
    int savedCurrentColumn = -1;
    int savedOffset = -1;
    // The column node of an index among the table's columns, or null.
    NodePointer columnNode(int index) const;
    // Runs once in the next render pass when the table asked for it.
    void deferredUpdate() {}

    // The Value of the current cell: the current column's value at the
    // current row, counted from the first displayed row; null when none.
    NodePointer currentValueNode() const;
    // Several lines or tab-separated values go into successive cells
    // through the View's paste buffer; other text into the current cell.
    void editPaste() override;
};

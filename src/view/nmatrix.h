// View class of the "Matrix" element: a screen array.
#pragma once

#include "view/aui/auimatrix.h"

class NMatrix : public AuiMatrix
{
public:
    NMatrix(View *view, const NodePointer &parent, int id);

    // The current row and offset the matrix saw when it last brought its
    // current row up to date.
    int savedCurrentRow = -1;
    int savedOffset = -1;
};

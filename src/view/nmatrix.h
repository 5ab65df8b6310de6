// View class of the "Matrix" element: a screen array.
#pragma once

#include "view/aui/auimatrix.h"

class NMatrix : public AuiMatrix
{
public:
    NMatrix(View *view, const NodePointer &parent, int id);
};

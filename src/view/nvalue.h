// View class of the "Value" element.
#pragma once

#include "view/aui/auivalue.h"

class NValue : public AuiValue
{
public:
    NValue(View *view, const NodePointer &parent, int id)
        : AuiValue(view, parent, id)
    {}

    // Sets the cell's value as if the user had typed it into the current
    // cell: the runtime gets it with the next events.
    void setValueFromClient(const QString &text);
};

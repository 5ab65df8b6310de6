// View class of the "ComboBox" element.
#pragma once

#include "view/aui/auicombobox.h"

class NComboBox : public AuiComboBox
{
public:
    NComboBox(View *view, const NodePointer &parent, int id);

    // Choosing an entry never moves on to the next field; the stored value
    // still reads and replays as sent.
    bool getAutoNext() const override { return false; }
};

// View class of the "ComboBox" element: the decoration whose Item children
// are the entries of a drop-down list.
#pragma once

#include "view/aui/auicombobox.h"

class NComboBox : public AuiComboBox
{
public:
    NComboBox(View *view, const NodePointer &parent, int id);

    // The text of the first Item whose name is the value; in a "Construct"
    // dialog "=" stands for the Item without name.
    QString displayText(const QString &value) const override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    // Choosing an entry never moves on to the next field; the stored value
    // still reads and replays as sent.
    bool getAutoNext() const override { return false; }
};

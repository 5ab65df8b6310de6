// View class of the "TimeEdit" element: a time field with a spin-box
// editor.
#pragma once

#include "view/aui/auitimeedit.h"
#include "view/fields/fdatetimeformats.h"

// Joins the time node with the format state of DateTimeFormats: the node hears type changes and
// passes them to updateFormat, and formatOwner gives the format code its way back to the node.
class NTimeEdit : public AuiTimeEdit, public DateTimeFormats
{
public:
    NTimeEdit(View *view, const NodePointer &parent, int id);
    ~NTimeEdit() override;

    void attributeChanged(const char *name, const QString &value) override;
    int widthOfCharacters(const QFontMetrics &metrics, int n) const override;
    QString displayText(const QString &value) const override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    // An empty type stands for the node's own varType.
    void updateFormat(const QString &varType) override;

protected:
    const Decoration *formatOwner() const override { return this; }
};

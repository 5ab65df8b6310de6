// View class of the "DateTimeEdit" element: a date and time field, with a
// calendar when its style enables one, else a spin-box editor.
#pragma once

#include "view/aui/auidatetimeedit.h"
#include "view/fields/fdatetimeformats.h"

class NDateTimeEdit : public AuiDateTimeEdit, public DateTimeFormats
{
public:
    NDateTimeEdit(View *view, const NodePointer &parent, int id);
    ~NDateTimeEdit() override;

    void attributeChanged(const char *name, const QString &value) override;
    QString displayText(const QString &value) const override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    void updateFormat(const QString &varType) override;
    // The style asks for the calendar controller.
    bool calendarEnabled();

protected:
    const Decoration *formatOwner() const override { return this; }
};

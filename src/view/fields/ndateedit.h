// View class of the "DateEdit" element: a date field with a calendar. Its
// value format follows the decoration's "format", else the application's
// date format.
#pragma once

#include "view/aui/auidateedit.h"
#include "view/fields/fdatetimeformats.h"

class NDateEdit : public AuiDateEdit, public DateTimeFormats
{
public:
    NDateEdit(View *view, const NodePointer &parent, int id);
    ~NDateEdit() override;

    void attributeChanged(const char *name, const QString &value) override;
    QString displayText(const QString &value) const override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    void updateFormat(const QString &varType) override;

protected:
    const Decoration *formatOwner() const override { return this; }

private:
    void computeFormats(const QString &varType, const QString &format, bool formatSet);
};

// The application's date format (the UserInterface's dbDate) of a node's
// View; "MM/dd/yyyy" style defaults when there is none yet.
QString applicationDateFormat(const Node *node);

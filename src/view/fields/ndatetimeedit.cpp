/*
 * Derives the stored and the shown format of a date-time field from its variable type, and lets
 * the style choose between the calendar editor and the picker. A type change recomputes the
 * formats, and displayText() computes them on demand while the value format is empty. In a
 * Construct dialog values are shown without conversion.
 */
#include "view/fields/ndatetimeedit.h"

#include "common/textutils.h"
#include "view/core/auivocabulary.h"
#include "view/fields/fdatetimeedit.h"
#include "view/fields/fdatetimepicker.h"
#include "view/fields/ndateedit.h"
#include "view/styles/styleregistry.h"

NDateTimeEdit::NDateTimeEdit(View *view, const NodePointer &parent, int id)
    : AuiDateTimeEdit(view, parent, id)
{}

NDateTimeEdit::~NDateTimeEdit() = default;

void NDateTimeEdit::attributeChanged(const char *name, const QString &value)
{
    // Unlike in NDateEdit, a "format" attribute has no part in the formats here; it goes to the
    // base class.
    if (name == aui::attr::varType)
        updateFormat(value);
    else
        AuiDateTimeEdit::attributeChanged(name, value);
}

void NDateTimeEdit::updateFormat(const QString &type)
{
    const QString effectiveType = type.isEmpty() ? varType() : type;
    // The last branch below adds seconds for types that carry them. With "MM/dd/yyyy" and a locale
    // time of "HH:mm", a value to the minute shows as "03/05/2024 14:30".
    QString display = applicationDateFormat(this) + QLatin1Char(' ') + timeFormatForLocale();
    QString value;
    // Values shorter than seconds are written as far as the type goes.
    if (effectiveType == QLatin1String("DATETIME YEAR TO MINUTE")) {
        value = QStringLiteral("yyyy-MM-dd HH:mm");
    } else if (effectiveType == QLatin1String("DATETIME YEAR TO HOUR")) {
        value = QStringLiteral("yyyy-MM-dd HH");
    } else if (effectiveType == QLatin1String("DATETIME YEAR TO DAY")) {
        value = QStringLiteral("yyyy-MM-dd");
    } else {
        value = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        // The match is case-sensitive, so the month's "MM" stays: "MM/dd/yyyy HH:mm" becomes
        // "MM/dd/yyyy HH:mm:ss".
        display.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    }
    // Fraction types take the last branch above, so their value format stops at seconds; the
    // number of digits travels separately.
    const int digits = effectiveType.startsWith(QLatin1String("DATETIME YEAR TO FRACTION"))
                           ? fractionDigitsOfVarType(effectiveType)
                           : 0;
    setFormats(value, display, digits);
}

QString NDateTimeEdit::displayText(const QString &value) const
{
    const NodePointer &parent = parentNode();
    if (parent && parent->effectiveDialogType() == aui::val::Construct)
        return value;
    if (valueFormat().isEmpty())
        const_cast<NDateTimeEdit *>(this)->updateFormat(QString());
    // The fraction is cut off before parsing because the value format has no place for it.
    const QString shown =
        formatFieldDateTime(parseFieldDateTime(cutFraction(value), valueFormat()), displayFormat());
    return value.isEmpty() || !shown.isEmpty() ? shown : value;
}

bool NDateTimeEdit::calendarEnabled()
{
    QString value;
    int state = 0;
    styleAttribute(value, StyleAttribute::enableCalendar, &state);
    return isTrueString(value);
}

FWidget *NDateTimeEdit::createFieldController(const Shared<FormElement> &formElement,
                                              QWidget *parent)
{
    // The style is asked when the controller is created, and the answer fixes which controller
    // class serves the field.
    if (calendarEnabled())
        return new FDateTimeEdit(view(), formElement, Shared<Decoration>(this), parent);
    return new FDateTimePicker(view(), formElement, Shared<Decoration>(this), parent);
}

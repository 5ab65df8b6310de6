/*
 * Derives a time field's stored and shown formats from its type and renders values with them. A
 * changed type rebuilds both formats, and displayText builds them itself when it runs before any
 * type has arrived.
 */
#include "view/fields/ntimeedit.h"

#include "view/core/auivocabulary.h"
#include "view/fields/fdatetimepicker.h"

#include <QFontMetrics>

NTimeEdit::NTimeEdit(View *view, const NodePointer &parent, int id)
    : AuiTimeEdit(view, parent, id)
{
    announceToParent();
}

NTimeEdit::~NTimeEdit() = default;

void NTimeEdit::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::varType)
        updateFormat(value);
    else
        AuiTimeEdit::attributeChanged(name, value);
}

void NTimeEdit::updateFormat(const QString &type)
{
    const QString effectiveType = type.isEmpty() ? varType() : type;
    QString display = timeFormatForLocale();
    QString value;
    if (effectiveType == QLatin1String("DATETIME HOUR TO MINUTE")) {
        value = QStringLiteral("HH:mm");
    } else {
        value = QStringLiteral("HH:mm:ss");
        // The locale's format is taken to hold minutes only, so a type with seconds turns "hh:mm
        // AP" into "hh:mm:ss AP".
        display.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    }
    const int digits = effectiveType.startsWith(QLatin1String("DATETIME HOUR TO FRACTION"))
                           ? fractionDigitsOfVarType(effectiveType)
                           : 0;
    setFormats(value, display, digits);
}

int NTimeEdit::widthOfCharacters(const QFontMetrics &metrics, int) const
{
    // The requested count is ignored: the width fits a full time even when only hours and minutes
    // show.
    return metrics.boundingRect(QStringLiteral("00:00:00")).width();
}

QString NTimeEdit::displayText(const QString &value) const
{
    if (valueFormat().isEmpty())
        const_cast<NTimeEdit *>(this)->updateFormat(QString());
    // The value format has no fraction, so it is cut off before parsing; text that does not parse
    // shows as nothing.
    const QTime time = QTime::fromString(cutFraction(value), valueFormat());
    return time.isValid() ? formatFieldTime(time, displayFormat()) : QString();
}

FWidget *NTimeEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FDateTimePicker(view(), formElement, Shared<Decoration>(this), parent);
}

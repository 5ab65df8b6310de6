/*
 * Measures a spin box's width as a run of zeros, clamped to 0 to 1000 characters, and builds its
 * FSpinEdit controller.
 */
#include "view/fields/nspinedit.h"

#include "view/fields/fnumericfields.h"

#include <QFontMetrics>

int NSpinEdit::widthOfCharacters(const QFontMetrics &metrics, int n) const
{
    return metrics.boundingRect(QString(qBound(0, n, 1000), QLatin1Char('0'))).width();
}

FWidget *NSpinEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FSpinEdit(view(), formElement, Shared<Decoration>(this), parent);
}

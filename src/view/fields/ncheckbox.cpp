/*
 * Gives a check box its starting attributes and builds the same controller class for two places: a
 * form field, marked by column -1, and a table cell, which carries its column and table.
 */
#include "view/fields/ncheckbox.h"

#include "view/core/auivocabulary.h"
#include "view/fields/fcheckbox.h"
#include "view/tables/tableprivate.h"

NCheckBox::NCheckBox(View *view, const NodePointer &parent, int id)
    : AuiCheckBox(view, parent, id)
{
    announceToParent();
    setAttributeWithoutCheck(aui::attr::valueChecked, QStringLiteral("1"), false);
    setAttributeWithoutCheck(aui::attr::valueUnchecked, QStringLiteral("0"), false);
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
}

FWidget *NCheckBox::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FCheckBox(view(), formElement, Shared<Decoration>(this), parent, -1);
}

FWidget *NCheckBox::createCellController(const Shared<FormElement> &formElement,
                                         TablePrivate *table, int column)
{
    // A null table is accepted: the controller then gets no parent widget.
    return new FCheckBox(view(), formElement, Shared<Decoration>(this),
                         table ? table->widget() : nullptr, column, table);
}

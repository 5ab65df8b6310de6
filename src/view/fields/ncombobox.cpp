/*
 * Turns a stored value into the text of its Item child and creates the drop-down controller for
 * the field.
 */
#include "view/fields/ncombobox.h"

#include "view/core/auivocabulary.h"
#include "view/fields/fcombobox.h"

NComboBox::NComboBox(View *view, const NodePointer &parent, int id)
    : AuiComboBox(view, parent, id)
{
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
    announceToParent();
}

QString NComboBox::displayText(const QString &value) const
{
    const Node *parent = parentNode().get();
    const bool construct = parent && parent->effectiveDialogType() == aui::val::Construct;
    // With "=" the search below runs for an empty name.
    const QString key = construct && value == QLatin1String("=") ? QString() : value;
    for (const NodePointer &child : childNodes()) {
        if (child->tag() == aui::tag::Item && child->getName() == key)
            return child->getText();
    }
    // A value without an Item is shown as it is where free text is possible; elsewhere the field
    // shows nothing.
    if (construct || (isSetEditable() && getEditable()))
        return value;
    return QString();
}

FWidget *NComboBox::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FComboBox(view(), formElement, Shared<Decoration>(this), parent);
}

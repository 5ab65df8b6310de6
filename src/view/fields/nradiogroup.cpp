#include "view/fields/nradiogroup.h"

#include "view/core/auivocabulary.h"
#include "view/fields/fradiogroup.h"

NRadioGroup::NRadioGroup(View *view, const NodePointer &parent, int id)
    : AuiRadioGroup(view, parent, id)
{
    announceToParent();
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
}

bool NRadioGroup::transparentByDefault() const
{
    return !parentDrawsCells();
}

FWidget *NRadioGroup::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FRadioGroup(view(), formElement, Shared<Decoration>(this), parent);
}

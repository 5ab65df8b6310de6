#include "view/fields/nbuttonedit.h"

#include "view/fields/fbuttonedit.h"

NButtonEdit::NButtonEdit(View *view, const NodePointer &parent, int id)
    : AuiButtonEdit(view, parent, id)
{}

FWidget *NButtonEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FButtonEdit(view(), formElement, Shared<Decoration>(this), parent);
}

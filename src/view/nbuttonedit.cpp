#include "view/nbuttonedit.h"

#include "view/fedit.h"

NButtonEdit::NButtonEdit(View *view, const NodePointer &parent, int id)
    : AuiButtonEdit(view, parent, id)
{}

FWidget *NButtonEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FEdit(view(), formElement, Shared<Decoration>(this), parent);
}

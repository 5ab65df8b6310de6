/*
 * Builds the one-line text editor for a field and announces the new node to its parent on
 * construction.
 */
#include "view/fields/nedit.h"

#include "view/fields/fedit.h"

NEdit::NEdit(View *view, const NodePointer &parent, int id)
    : AuiEdit(view, parent, id)
{
    announceToParent();
}

FWidget *NEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FEdit(view(), formElement, Shared<Decoration>(this), parent);
}

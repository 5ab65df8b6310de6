/*
 * Files the edit field with the view's action manager once it is built and takes it out again
 * before teardown, so that each entry is matched by a removal.
 */
#include "view/fields/nbuttonedit.h"

#include "view/actions/actionmanager.h"
#include "view/core/view.h"
#include "view/fields/fbuttonedit.h"

NButtonEdit::NButtonEdit(View *view, const NodePointer &parent, int id)
    : AuiButtonEdit(view, parent, id)
{}

void NButtonEdit::createView()
{
    AuiButtonEdit::createView();
    if (View *owner = view())
        owner->actionManager()->registerActionView(NodePointer(this));
}

void NButtonEdit::removing()
{
    // Withdrawn first, while the base class has not yet run its own removal.
    if (View *owner = view())
        owner->actionManager()->unregisterActionView(NodePointer(this));
    AuiButtonEdit::removing();
}

FWidget *NButtonEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FButtonEdit(view(), formElement, Shared<Decoration>(this), parent);
}

/*
 * Registers the list with one owner at construction, its Form or else the View, and withdraws it
 * from that owner on removal.
 */
#include "view/actions/nactiondefaultlist.h"

#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nform.h"

NActionDefaultList::NActionDefaultList(View *view, const NodePointer &parent, int id)
    : AuiActionDefaultList(view, parent, id)
{
    // Remembered so that removing() turns to the Form used here instead of looking it up again.
    m_owningForm = form();
    if (auto *owner = dynamic_cast<NForm *>(m_owningForm.get()))
        owner->setActionDefaultList(NodePointer(this));
    else if (view)
        view->setActionDefaultList(NodePointer(this));
}

void NActionDefaultList::removing()
{
    // A newer list that replaced this one stays.
    const NodePointer self(this);
    if (auto *owner = dynamic_cast<NForm *>(m_owningForm.get())) {
        if (owner->actionDefaultList() == self)
            owner->setActionDefaultList(NodePointer());
    } else if (View *owner = view(); owner && owner->actionDefaultList() == self) {
        owner->setActionDefaultList(NodePointer());
    }
    m_owningForm = nullptr;
    AuiActionDefaultList::removing();
}

NodePointer NActionDefaultList::findActionDefault(const QString &name) const
{
    for (const NodePointer &child : childNodes()) {
        // The name must match exactly, including case. Only direct children are searched, and
        // children with other tags are passed over even if they carry the name.
        if (child->tag() == aui::tag::ActionDefault && child->getName() == name)
            return child;
    }
    return NodePointer();
}

/*
 * Resolves dndIdRef to a node whenever that attribute changes or the view is built; on removal it
 * gives up that reference and the View's entry before the base class removes the rest.
 */
#include "view/tables/ndragdropinfo.h"

#include "view/core/auivocabulary.h"
#include "view/core/view.h"

NDragDropInfo::NDragDropInfo(View *view, const NodePointer &parent, int id)
    : AuiDragDropInfo(view, parent, id)
{}

NDragDropInfo::~NDragDropInfo() = default;

void NDragDropInfo::attributeChanged(const char *name, const QString &value)
{
    if (name != aui::attr::dndIdRef) {
        AuiDragDropInfo::attributeChanged(name, value);
        return;
    }
    bool ok = false;
    const int id = value.toInt(&ok);
    // A value that is not a number, or a missing view, clears the reference.
    m_referencedNode = ok && view() ? view()->nodeById(id) : NodePointer();
}

void NDragDropInfo::removing()
{
    // A newer info may have taken the View's place meanwhile: only this
    // node's own entry goes.
    if (View *owner = view(); owner && owner->dragDropInfoNode().get() == this)
        owner->setDragDropInfoNode(NodePointer());
    m_referencedNode = nullptr;
    AuiDragDropInfo::removing();
}

void NDragDropInfo::createView()
{
    if (isSetDndIdRef())
        attributeChanged(aui::attr::dndIdRef, QString::number(getDndIdRef()));
}

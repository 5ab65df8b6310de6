/*
 * Passes widget insertions and removals of its children on to a parent Matrix and drops them under
 * any other parent.
 */
#include "view/tables/nvaluelist.h"

#include "view/core/auivocabulary.h"
#include "view/tables/nmatrix.h"

void NValueList::insertChildWidget(const NodePointer &child, int flag)
{
    if (const NodePointer &matrix = parentNode(); matrix && matrix->tag() == aui::tag::Matrix)
        matrix->insertChildWidget(child, flag);
}

void NValueList::removeChildWidget(const NodePointer &child)
{
    if (const NodePointer &matrix = parentNode(); matrix && matrix->tag() == aui::tag::Matrix)
        matrix->removeChildWidget(child);
}

void NValueList::scheduleShow()
{
    // The base class goes first, so the matrix applies its held-back visibility after this list
    // has scheduled its own show.
    AuiValueList::scheduleShow();
    // A show or hide of the screen array that came before this list.
    if (auto *matrix = dynamic_cast<NMatrix *>(parentNode().get()))
        matrix->applyDeferredVisibility();
}

/*
 * Keeps a widget's size-fixing data and, on destruction, leaves the show scheduler's list if the
 * view still exists.
 */
#include "view/widget/sizefixable.h"

#include "view/core/showscheduler.h"
#include "view/core/view.h"

SizeFixable::SizeFixable(QWidget *widget_, bool adjustFirst_)
    : widget(widget_)
    , adjustFirst(adjustFirst_)
{}

SizeFixable::~SizeFixable()
{
    if (View *owner = view.data()) {
        if (ShowScheduler *scheduler = owner->showScheduler())
            scheduler->removeSizeFixable(this);
    }
}

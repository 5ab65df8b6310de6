#include "view/widget/sizefixable.h"

#include "view/showscheduler.h"
#include "view/view.h"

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

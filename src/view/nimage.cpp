#include "view/nimage.h"

#include "view/auivocabulary.h"

NImage::NImage(View *view, const NodePointer &parent, int id)
    : AuiImage(view, parent, id)
{
    if (parentIsField())
        announceToParent();
    setAttributeWithoutCheck(aui::attr::stretch, aui::val::none, false);
}

#include "view/nlabel.h"

#include "view/auivocabulary.h"
#include "view/gridspandefaults.h"

NLabel::NLabel(View *view, const NodePointer &parent, int id)
    : AuiLabel(view, parent, id)
    , m_standalone(!parentIsField())
{
    if (m_standalone)
        setAttributeWithoutCheck(aui::attr::hidden, QStringLiteral("0"), false);
    else
        announceToParent();
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
}

void NLabel::setDefaultAttributes()
{
    if (m_standalone)
        setDefaultGridSpans(this);
}

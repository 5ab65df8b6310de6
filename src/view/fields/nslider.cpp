#include "view/fields/nslider.h"

#include "view/core/auivocabulary.h"
#include "view/fields/fnumericfields.h"

NSlider::NSlider(View *view, const NodePointer &parent, int id)
    : AuiSlider(view, parent, id)
{
    // Horizontal by default without counting as set; the range 0 to 100 in
    // steps of 1 counts as set until the runtime sends its own.
    m_orientation = aui::val::horizontal;
    setAttributeWithoutCheck(aui::attr::valueMin, QStringLiteral("0"), false);
    setAttributeWithoutCheck(aui::attr::valueMax, QStringLiteral("100"), false);
    setAttributeWithoutCheck(aui::attr::step, QStringLiteral("1"), false);
    announceToParent();
}

void NSlider::afterChildrenBuilt()
{
    afterUpdateDone();
}

FWidget *NSlider::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FSlider(view(), formElement, Shared<Decoration>(this), parent);
}

#include "view/fields/ntextedit.h"

#include "view/core/auivocabulary.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"

NTextEdit::NTextEdit(View *view, const NodePointer &parent, int id)
    : AuiTextEdit(view, parent, id)
{
    // A multi-line editor: vertical scroll bar, returns typed, tabs move on.
    setAttributeWithoutCheck(aui::attr::scrollBars, aui::val::vertical, false);
    setAttributeWithoutCheck(aui::attr::wantTabs, QStringLiteral("0"), false);
    setAttributeWithoutCheck(aui::attr::wantReturns, QStringLiteral("1"), false);
    setAttributeWithoutCheck(aui::attr::stretch, aui::val::none, false);
    flags().stretchable = true;
    announceToParent();
}

void NTextEdit::removing()
{
    // No destroy event: a TextEdit may leave its field; the field only stops
    // showing its value through it.
    if (auto *element = dynamic_cast<FormElement *>(parentNode().get());
        element && element->decoration() == this)
        element->setDecoration(nullptr);
    Node::removing();
}

void NTextEdit::stretchFactors(int &horizontal, int &vertical)
{
    QString stretch;
    getAttribute(stretch, aui::attr::stretch);
    const bool both = stretch == QLatin1String("both");
    horizontal = both || stretch == QLatin1String("x") ? 2 : 0;
    vertical = both || stretch == QLatin1String("y") ? 2 : 0;
}

FWidget *NTextEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FTextEdit(view(), formElement, Shared<Decoration>(this), parent);
}

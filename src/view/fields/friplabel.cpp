/*
 * Shows the value of a form element in a label and handles its text and alignment here, while
 * other attributes go to the base class.
 */
#include "view/fields/friplabel.h"

#include "view/core/auivocabulary.h"
#include "view/widget/wlabel.h"

FRipLABEL::FRipLABEL(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *label = new WLabel(parent, name, this);
    setWidgets(label, nullptr);
    installEventFilterOn(label);
    if (decoration)
        decoration->applyStyleFont(label, -1);
    // The style font is applied first because the size hint depends on it. The larger side wins
    // each time: a hint of 80 by 14 and a cached size of 60 by 20 give 80 by 20.
    label->fixedSize = label->sizeHint().expandedTo(QSize(cachedPixelWidth(), cachedPixelHeight()));
}

FRipLABEL::~FRipLABEL() = default;

WLabel *FRipLABEL::label() const
{
    return qobject_cast<WLabel *>(widget());
}

void FRipLABEL::updateAttribute(const char *name, const QString &value)
{
    WLabel *own = label();
    if (name == aui::attr::value) {
        if (own)
            own->setText(value);
        return;
    }
    if (name == aui::attr::justify) {
        // Only the lower-case word counts, as the runtime writes it.
        if (own)
            own->setAlignment(value == aui::val::right ? Qt::AlignRight | Qt::AlignVCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    FWidget::updateAttribute(name, value);
}

#include "view/fields/fwebcontainer.h"

#include "view/widget/wwebcontainer.h"

FWebContainer::FWebContainer(View *view, const Shared<FormElement> &formElement,
                             const Shared<Decoration> &decoration, QWidget *parent, int)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const Node *named = formElement ? static_cast<const Node *>(formElement.get())
                                    : static_cast<const Node *>(decoration.get());
    auto *container = new WWebContainer(parent);
    container->setObjectName((named ? named->qaObjectName() : QString()) +
                             QLatin1String("_WebContainer"));
    setWidgets(container, nullptr);
    refreshAccessibility();
    installEventFilterOn(container);
}

FWebContainer::~FWebContainer() = default;

WWebContainer *FWebContainer::webContainer() const
{
    return qobject_cast<WWebContainer *>(widget());
}

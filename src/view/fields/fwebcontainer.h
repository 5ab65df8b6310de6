// Controller of a field shown by a web component. So far it only holds the
// component's web container; the page, its scripts and its values come with
// the web components themselves.
#pragma once

#include "view/fields/fwidget.h"

class WWebContainer;

class FWebContainer : public FWidget
{
    Q_OBJECT

public:
    FWebContainer(View *view, const Shared<FormElement> &formElement,
                  const Shared<Decoration> &decoration, QWidget *parent, int kind);
    ~FWebContainer() override;

    WWebContainer *webContainer() const;
};

// Controller of a "RipLABEL" field: a label that shows the value.
#pragma once

#include "view/fields/fwidget.h"

class WLabel;

class FRipLABEL : public FWidget
{
    Q_OBJECT

public:
    FRipLABEL(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent);
    ~FRipLABEL() override;

    void updateAttribute(const char *name, const QString &value) override;
    WLabel *label() const;
};

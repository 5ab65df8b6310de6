// Controller of an Edit field: a WLineEdit whose value, cursor, colours and
// focus the base keeps in step with the runtime.
#pragma once

#include "view/fields/fwidget.h"

class FEdit : public FWidget
{
    Q_OBJECT

public:
    FEdit(View *view, const Shared<FormElement> &formElement, const Shared<Decoration> &decoration,
          QWidget *parent);
    ~FEdit() override;

    void setFrame(bool on) override;
    int getPixelWidth() const override;
    bool skipsRepeatedColorStep() const override { return true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Controller of a "RipBUTTON" field: a push button whose text is the value,
// or the config while the value is empty, and whose click performs the
// action the config names.
#pragma once

#include "view/fields/fwidget.h"

class WPushButton;

class FRipBUTTON : public FWidget
{
    Q_OBJECT

public:
    FRipBUTTON(View *view, const Shared<FormElement> &formElement,
               const Shared<Decoration> &decoration, QWidget *parent);
    ~FRipBUTTON() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly) override;
    WPushButton *button() const;

public slots:
    void clicked() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The config, or "dummy" while it is empty.
    QString configText() const;
};

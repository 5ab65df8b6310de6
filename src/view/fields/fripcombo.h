// Controller of a "RipCOMBO" field: a combo box of the texts of "include".
// A value outside the list is shown as one extra item, which the list never
// offers: it goes when the popup opens or the list changes.
#pragma once

#include "view/fields/fwidget.h"

class WComboBox;

class FRipCOMBO : public FWidget
{
    Q_OBJECT

public:
    FRipCOMBO(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent);
    ~FRipCOMBO() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    void setFrame(bool on) override;
    void askForValueValidation(bool sendCursor) const override;

    void removeExtraItem();
    // A cell takes the list of its TableColumn or Matrix.
    void loadColumnInclude();
    bool hasExtraItem() const { return m_extraItem; }
    const QString &extraItemText() const { return m_extraText; }
    WComboBox *combo() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool m_extraItem = false;
    QString m_extraText;
};

// Controller of a "RipRADIO" field: a column of radio buttons made from the
// value and label pairs of its config. In a Construct dialog several buttons
// can be checked and their values go joined by "|". With className "KEY" a
// user's choice performs the action named by the chosen value.
#pragma once

#include "view/fields/fwidget.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QAbstractButton;
class WButtonGroup;
class WRadioButton;

class FRipRADIO : public FWidget
{
    Q_OBJECT

public:
    FRipRADIO(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent);
    ~FRipRADIO() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    bool hasFocus() const override;
    void askForValueValidation(bool sendCursor) const override;
    void setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly) override;

    // The value and label pairs of a config. A label that starts with "{"
    // runs to the word that ends with "}", or to the last word.
    static QList<QPair<QString, QString>> pairsOf(const QString &config);

    WButtonGroup *group() const;
    QList<WRadioButton *> buttons() const;
    // The values of the checked buttons in button order, joined by "|".
    QString checkedValues() const;

public slots:
    void clicked(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *firstChecked() const;
    bool handleKey(QAbstractButton *button, QKeyEvent *event);
    void moveFocus(int step);

    QList<QPointer<WRadioButton>> m_buttons;
    QHash<QString, int> m_valueToButton;
    QStringList m_buttonValues;
    bool m_userClick = false;
    bool m_forwardingKey = false;
};

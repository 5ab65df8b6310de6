// Controller of a RadioGroup field: one radio button per Item child, the
// value turned into checked buttons and back, arrow keys, Space and typed
// letters inside the group, and a checked button of a nullable field that
// can be unchecked. In a "Construct" dialog several values are chosen and
// reported joined by "|".
#pragma once

#include "view/fields/fwidget.h"

#include <QHash>
#include <QList>
#include <QMap>

class QAbstractButton;
class WButtonGroup;
class WRadioButton;

class FRadioGroup : public FWidget
{
    Q_OBJECT

public:
    FRadioGroup(View *view, const Shared<FormElement> &formElement,
                const Shared<Decoration> &decoration, QWidget *parent);
    ~FRadioGroup() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    bool hasFocus() const override;
    void askForValueValidation(bool sendCursor) const override;
    void itemAdded(Node *item) override;
    void itemRemoved(Node *item) override;
    void itemAttributeChanged(Node *item, const char *name, const QString &value) override;
    void resetInputState() override;
    void setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly) override;

    QString currentValue() const;
    WButtonGroup *group() const;
    const QList<WRadioButton *> &buttons() const { return m_buttons; }
    WRadioButton *currentButton() const { return m_currentButton; }
    // Searches the button texts as typed keys do (tests and the key filter).
    void keyboardSearch(const QString &typed);
    // Ends the typed prefix now, as its timeout would.
    void clearSearchTimer();

    using FWidget::updateAccessibility;

public slots:
    void copyToClipboard() const override;
    void clicked() override;
    void updateAccessibility(QAbstractButton *button, bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool isConstructDialog() const;
    bool fieldNotNull() const;
    int search(const QString &prefix, int start) const;
    void selectFound(int index);
    void moveTo(bool next);
    void makeCurrent(WRadioButton *button);
    void toggleNonExclusive(WRadioButton *button);
    WRadioButton *focusedButton() const;

    QMap<QString, WRadioButton *> m_nameToButton;
    QHash<WRadioButton *, QString> m_buttonToName;
    QList<WRadioButton *> m_buttons;
    WRadioButton *m_pressedButton = nullptr;
    int m_searchTimer = 0;
    int m_typedLength = 0;
    int m_clickedTimer = 0;
    WRadioButton *m_currentButton = nullptr;
};

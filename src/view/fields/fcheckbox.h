// Controller of a CheckBox field, or of a cell of a CheckBox column. Maps
// the value through "valueChecked" and "valueUnchecked" to the check
// state, keeps the third state only where a null value is possible, and
// holds a click on a field that is not current until the runtime made it
// current.
#pragma once

#include "view/fields/fwidget.h"

class NCheckBox;
class QCheckBox;
class WCheckBox;

class FCheckBox : public FWidget
{
    Q_OBJECT
    Q_PROPERTY(int toggleState READ toggleState)
    Q_PROPERTY(int paintCount READ paintCount)

public:
    // column -1: a field with its own check box; else a table cell of that
    // model column, drawn by the table from its item.
    FCheckBox(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent, int column,
              TablePrivate *table = nullptr);
    ~FCheckBox() override;

    void setWTableItemValue(WTableItem *item, const QString &value) override;
    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    void askForValueValidation(bool sendCursor) const override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    void afterUpdateDone() override;

    // The state a value shows; without a check box the undecided value is
    // partial without making anything tristate.
    Qt::CheckState getCheckState(const QString &value, QCheckBox *box) const;
    QString stateToValue(Qt::CheckState state) const;
    QString getDialogType() const;
    Shared<NCheckBox> getMyDeco() const;
    WCheckBox *getWCheckBox() const;
    WTableItem *getTableItem();
    WTableItem *getTableItemDebug() override;
    int toggleState();
    int paintCount();

public slots:
    void clicked() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Node *container() const;
    bool bothValuesSet() const;

    int m_column = -1;
    bool m_replayingClick = false;
};

// True when the widget's style is one of the program's proxy styles.
bool usesMoxProxyStyle(const QWidget *widget);

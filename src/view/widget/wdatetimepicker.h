// The spin-box editor of TimeEdit fields and of DateTimeEdit fields without
// a calendar.
#pragma once

#include <QAccessibleWidget>
#include <QDateTimeEdit>
#include <QPointer>

class FWidget;

class WDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    WDateTimePicker(QWidget *parent, FWidget *controller);
    ~WDateTimePicker() override;

    QSize sizeHint() const override;
    void initStyleOption(QStyleOptionSpinBox *option) const override;
    QLineEdit *editor() const { return lineEdit(); }
    FWidget *controller() const { return m_controller.data(); }

public slots:
    // Moves to the next field once the typed text fills the format.
    void onTextChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<FWidget> m_controller;
};

// The value a screen reader hears: the display format with full month
// names, slashes read as blanks.
QString accessibleDateTimeValue(const QDateTime &value, const QString &displayFormat);

// The accessibility interface of the spin-box date editors (SpinBox role):
// name, description and the value with full month names, nothing while
// hidden.
class AccessibleDateTimeEdit : public QAccessibleWidget
{
public:
    explicit AccessibleDateTimeEdit(QWidget *widget);

    QString text(QAccessible::Text type) const override;
};

// The accessibility interfaces of plain and field date-time editors.
QAccessibleInterface *accessibleDateTimeEditFactory(const QString &className, QObject *object);

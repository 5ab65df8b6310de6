// The widget of a calendar-style date or time field: a line edit and the
// button that opens the calendar, in one frame.
#pragma once

#include "view/widget/wbuttonedit.h"
#include "view/widget/wbuttoneditbutton.h"
#include "view/widget/wsplitter.h"

#include <QPointer>

class FDateTimeEdit;
class QAccessibleInterface;
class FWidget;

class WDateTimeEditEditor : public WButtonEditEditor
{
    Q_OBJECT

public:
    WDateTimeEditEditor(QWidget *parent, const QString &name, FDateTimeEdit *controller);
    ~WDateTimeEditEditor() override;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    QPointer<FDateTimeEdit> m_dateController;
};

class WDateTimeEditButton : public WButtonEditButton
{
    Q_OBJECT

public:
    WDateTimeEditButton(QWidget *parent, const QString &name, FWidget *controller);
    ~WDateTimeEditButton() override;

    virtual QString accessibleName() const;

    // The small built-in picture the button shows until its icon arrives.
    static const QPixmap &builtInPixmap();
};

// The calendar button reads as a push button named after its purpose.
QAccessibleInterface *accessibleCalendarButtonFactory(const QString &className, QObject *object);

class WDateTimeEdit : public WHBox
{
    Q_OBJECT
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)

public:
    WDateTimeEdit(QWidget *parent, const QString &name, FDateTimeEdit *controller);
    ~WDateTimeEdit() override;

    WDateTimeEditEditor *editor() const { return m_editor.data(); }
    WDateTimeEditButton *button() const { return m_button.data(); }
    QString paletteBackgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<WDateTimeEditEditor> m_editor;
    QPointer<WDateTimeEditButton> m_button;
    QPointer<FWidget> m_controller;
};

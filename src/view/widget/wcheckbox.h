// The check box of CheckBox fields: size fixing, a focus frame whatever the
// focus reason, context menus through the field services and properties
// for the test-automation player.
#pragma once

#include "view/widget/sizefixable.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPointer>

class FWidget;

class WCheckBox : public QCheckBox, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString checkBackgroundColor READ checkBackgroundColor)
    Q_PROPERTY(int toggleState READ toggleState)
    Q_PROPERTY(bool on READ isChecked)

public:
    WCheckBox(QWidget *parent, const QString &name, FWidget *controller);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    QString checkBackgroundColor() const;
    int toggleState() const { return int(checkState()); }
    FWidget *controller() const { return m_controller.data(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<FWidget> m_controller;
};

// Reports the third state of a check box to assistive technology.
class AccessibleCheckBox : public QAccessibleWidget
{
public:
    explicit AccessibleCheckBox(QWidget *widget);
    QAccessible::State state() const override;
};

// The accessibility factory entry for "WCheckBox" and "QCheckBox".
QAccessibleInterface *accessibleCheckBoxFactory(const QString &className, QObject *object);

// The shared tail of the field widgets' menus: run it unless the View went.
void runFieldContextMenu(FWidget *controller, QWidget *widget, QContextMenuEvent *event,
                         QWidget *menuWidget);

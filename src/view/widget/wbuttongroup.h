// The frame of a RadioGroup field with its Qt button group and a row or
// column of radio buttons.
#pragma once

#include "view/widget/sizefixable.h"

#include <QButtonGroup>
#include <QFrame>
#include <QPointer>
#include <QRadioButton>

class FWidget;

class WRadioButton : public QRadioButton, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(int toggleState READ toggleState)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(int realBackgroundRole READ realBackgroundRole)

public:
    WRadioButton(const QString &text, QWidget *parent, const QString &name, FWidget *controller);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int toggleState() const { return isChecked() ? 2 : 0; }
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    int realBackgroundRole() const { return int(backgroundRole()); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<FWidget> m_controller;
};

class WButtonGroup : public QFrame, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(int selectedId READ selectedId)
    Q_PROPERTY(bool radioButtonExclusive READ radioButtonExclusive)

public:
    // orientation: 1 horizontal, 2 vertical.
    WButtonGroup(int orientation, QWidget *parent, const QString &name, FWidget *controller);

    void insertButton(QAbstractButton *button);
    QAbstractButton *firstCheckedButton() const;
    QButtonGroup *group() const { return m_group; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    int selectedId() const { return m_group->checkedId(); }
    bool radioButtonExclusive() const { return m_group->exclusive(); }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<FWidget> m_controller;
    QButtonGroup *m_group;
    int m_orientation;
};

// Registers the widget with its View's show scheduler when its decoration
// asks for an "initial" size.
void registerInitialSize(FWidget *controller, SizeFixable *widget);

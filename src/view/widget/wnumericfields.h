// The widgets of the numeric fields: slider, spin box (with the "format"
// display pictures) and progress bar. Their width comes from the field's
// width in characters; they talk to the runtime only through their
// controller.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>

class FWidget;
class QStyleOptionSpinBox;
class WLineEdit;

class WSlider : public QSlider
{
public:
    WSlider(QWidget *parent, FWidget *controller);
    ~WSlider() override;

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<FWidget> m_controller;
};

// No meta-object of its own: test scripts know it as a QSpinBox.
class WSpinEdit : public QSpinBox
{
public:
    WSpinEdit(QWidget *parent, FWidget *controller);
    ~WSpinEdit() override;

    QSize sizeHint() const override;
    void fillStyleOption(QStyleOptionSpinBox *option) const { initStyleOption(option); }
    // The controller's line edit becomes the spin box's editor.
    void installLineEdit(WLineEdit *edit);
    WLineEdit *wLineEdit() const;
    bool isHandlingKey() const { return m_handlingKey; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QString textFromValue(int value) const override;

private:
    QPointer<FWidget> m_controller;
    QPointer<WLineEdit> m_lineEdit;
    bool m_handlingKey = false;
};

// A value shown through a "format" picture: "&" a digit or "0", "#" a
// digit or a blank, "+" and "-" the sign; the plain decimal text when the
// picture cannot hold the value.
QString spinPictureText(const QString &format, int value);

// The accessibility interface of spin boxes: name, description and the
// value in decimal, nothing while hidden.
class AccessibleSpinEdit : public QAccessibleWidget
{
public:
    explicit AccessibleSpinEdit(QWidget *widget);

    QString text(QAccessible::Text type) const override;
};

QAccessibleInterface *accessibleSpinEditFactory(const QString &className, QObject *object);

class WProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(int totalSteps READ totalSteps)
    Q_PROPERTY(int progress READ progress)
    Q_PROPERTY(bool percentageVisible READ percentageVisible)
    Q_PROPERTY(bool centerIndicator READ centerIndicator)
    Q_PROPERTY(bool indicatorFollowsStyle READ indicatorFollowsStyle)

public:
    WProgressBar(QWidget *parent, FWidget *controller);
    ~WProgressBar() override;

    QSize sizeHint() const override;
    virtual void setMaximum(int maximum);
    virtual void setMinimum(int minimum);
    virtual void setValue(int value);

    int totalSteps() const { return maximum() - minimum(); }
    int progress() const { return value() - minimum(); }
    bool percentageVisible() const { return isTextVisible(); }
    bool centerIndicator() const { return alignment() == (Qt::AlignHCenter | Qt::AlignVCenter); }
    bool indicatorFollowsStyle() const { return m_indicatorFollowsStyle; }
    void setIndicatorFollowsStyle(bool on) { m_indicatorFollowsStyle = on; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<FWidget> m_controller;
    bool m_indicatorFollowsStyle = true;
};

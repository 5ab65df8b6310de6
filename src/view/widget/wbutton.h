// The button of an action in an action panel or ring menu: a push button
// whose width may be a size word or a number of "em", its text cut to fit.
#pragma once

#include "view/widget/wpushbutton.h"

#include <QPointer>

class WButton : public WPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShownInPanel)
    Q_PROPERTY(bool visible READ isShownInPanel)
    Q_PROPERTY(bool hidden READ isHiddenInPanel)
    Q_PROPERTY(bool realHidden READ isHidden)

public:
    enum WidthMode { NoWidth = 0, Shrink = 1, FixedWidth = 2 };

    // width: "", "normal", "shrink", "<n>em" or a size word (tiny ... huge).
    WButton(const QString &text, QWidget *parent, const QString &name, View *view,
            const NodePointer &node, const QString &width, Qt::Alignment alignment);
    ~WButton() override;

    void setText(const QString &text) override;
    const QString &fullText() const { return m_fullText; }
    int widthMode() const { return m_widthMode; }
    int fixedWidth() const { return m_width; }
    // The panel that holds the button sets and clears itself.
    QWidget *panel() const { return m_panel.data(); }
    void setPanel(QWidget *panel) { m_panel = panel; }
    bool isHiddenInPanel() const { return isHidden(); }
    bool isShownInPanel() const { return !isHiddenInPanel(); }

    QSize sizeHint() const override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restartFitTimer();
    void fitText();

    int m_widthMode = NoWidth;
    int m_width = -1;
    QPointer<QWidget> m_panel;
    QString m_fullText;
    int m_fitTimer = 0;
};

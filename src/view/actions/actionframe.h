// The controller of one action panel of a window: the dock and its button
// strip, which Menu or Dialog owns the panel and whose style it shows, the
// button remembered as current and the keyboard focus on it, scrolling, the
// panel's context menu and the reset to its default place.
#pragma once

#include "view/core/node.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QDockWidget;
class QMainWindow;
class View;
class WActionFrame;
class WActionFrameWidget;

class ActionFrame : public QObject
{
    Q_OBJECT

public:
    // Creates the dock, named after the main window with "_ActionFrame", and
    // docks it at area.
    ActionFrame(View *view, QMainWindow *mainWindow, int area, bool buttonTextsShown,
                Qt::Alignment alignment, const QString &spacing);
    ~ActionFrame() override;

    QDockWidget *dockWidget() const;
    WActionFrameWidget *panelWidget() const;
    int area() const { return m_area; }
    bool buttonTextsShown() const;
    Qt::Alignment buttonTextAlignment() const { return m_dialogAlignment; }
    Qt::Alignment ringMenuTextAlignment() const { return m_menuAlignment; }
    void setRingMenuTextAlignment(Qt::Alignment alignment) { m_menuAlignment = alignment; }
    const QString &spacing() const { return m_spacing; }

    const NodePointer &owner() const { return m_Owner; }
    const NodePointer &current() const { return m_Current; }
    void setCurrent(const NodePointer &action) { m_Current = action; }
    void clearCurrent() { m_Current = nullptr; }
    // The owner leaves: the titles go blank and the owner is let go.
    void dropOwner();

    // Makes a Menu or Dialog the owner and shows its style.
    void applyStyle(const NodePointer &owner, const QString &title);
    // Takes the current owner's buttons out of the panel.
    void clearActions();
    void setButtonSpacing(int spacing);
    void setCurrentAction(const NodePointer &action);
    void selectPrevious(bool moveFocus);
    void selectNext(bool moveFocus);
    void updateFocus();
    void restoreFocus();
    NodePointer parentWindow() const;

    // A field widget counts as active unless its controller is inactive or
    // gone.
    static bool isFocusWidgetActive(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void release(const NodePointer &node);
    void goPrevious();
    void goNext();
    void wheelUpDown(int delta);
    void resetToDefaults();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void select(bool forward, bool moveFocus);
    void scrollStep(bool forward);
    void focusCurrentButton();
    bool mayTakeFocus(QWidget *button) const;

    QPointer<View> m_View;
    NodePointer m_Owner;
    NodePointer m_Current;
    QPointer<WActionFrame> m_dock;
    QPointer<WActionFrameWidget> m_panel;
    QPointer<QMainWindow> m_mainWindow;
    int m_resetTimer = 0;
    QSize m_savedMaximum{0, 0};
    Qt::Alignment m_menuAlignment;
    Qt::Alignment m_dialogAlignment;
    int m_area;
    QString m_spacing;
};

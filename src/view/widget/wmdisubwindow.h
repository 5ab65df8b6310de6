// The sub-window that holds one window of an MDI container's workspace, and
// the functions that put windows into the workspace and take them out.
#pragma once

#include "view/core/node.h"

#include <QMdiSubWindow>
#include <QPointer>

class QMdiArea;
class View;
class WMainWindow;

class WMdiSubWindow : public QMdiSubWindow
{
    Q_OBJECT
    Q_PROPERTY(int focusChangedCount MEMBER focusChangedCount)
    Q_PROPERTY(int focusCurrentNodeCount MEMBER focusCurrentNodeCount)

public:
    // The parent is not used: the area places the sub-window.
    explicit WMdiSubWindow(const NodePointer &node = {}, QWidget *parent = nullptr,
                           Qt::WindowFlags flags = {});
    ~WMdiSubWindow() override;

    const NodePointer &node() const { return m_node; }
    // The View's current window (of its current node, else of its root) is
    // the one this sub-window holds.
    bool isCurrentWindow() const;
    // Puts the focus where the application wants it; true when it did.
    bool focusCurrentNode();
    void setActivating(bool on) { m_activating = on; }
    // The window node's filter moved the focus itself: the next change is
    // not ours to handle.
    void skipNextFocusChange() { m_skipFocusChange = true; }
    bool skipsNextFocusChange() const { return m_skipFocusChange; }

    int focusChangedCount = 0;
    int focusCurrentNodeCount = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void timerEvent(QTimerEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private slots:
    void on_HardCopyTriggered(bool checked);
    void on_HardCopyTriggered();
    void on_CTRL_W_Triggered();
    void onFocusChanged(QWidget *old, QWidget *now);

private:
    void handleFocusChange();
    bool contains(const QWidget *widget) const;

    NodePointer m_node;
    QPointer<View> m_view;
    bool m_inFocusHandling = false;
    bool m_activating = false;
    bool m_skipFocusChange = false;
    int m_focusTimer = 0;
};

// Puts a window into the area in a new sub-window named name +
// "_MDISubWindow"; a new window follows a maximized area.
WMdiSubWindow *addToMdiArea(const NodePointer &node, WMainWindow *window, QMdiArea *area,
                            const QString &name, Qt::WindowFlags flags, bool maximize,
                            bool minimize, bool sizable);
// Takes a sub-window out; a maximized or full-screen one hands its state to
// the last remaining one.
void removeFromMdiArea(QMdiArea *area, QWidget *subWindow);
// The active sub-window when visible, else the top-most visible one, else the
// active one (hidden or null).
QMdiSubWindow *currentSubWindow(QMdiArea *area);
void activateMdiSubWindow(QMdiSubWindow *subWindow);

// View class of the "Window" element.
#pragma once

#include "view/aui/auiwindow.h"

#include <QSize>

class NWindow : public AuiWindow
{
public:
    NWindow(View *view, const NodePointer &parent, int id);

    // Monotonic milliseconds of the node's creation: a window younger than
    // the show scheduler's guard waits while a front call is unanswered.
    qint64 creationTime() const { return m_creationTime; }
    // Restored from the saved form geometry; empty when not set.
    QSize storedSize() const { return m_storedSize; }
    void setStoredSize(const QSize &size) { m_storedSize = size; }
    // The window's widget lives in an MDI sub-window.
    bool isMdiChild() const { return m_mdiChild; }
    void setMdiChild(bool on) { m_mdiChild = on; }
    // Laid out in the traditional character grid by the compat strategy.
    bool isCompatWindow() const { return m_compat; }
    void setCompatWindow(bool on) { m_compat = on; }
    // Marked for a new layout pass.
    bool needsRelayout() const { return m_relayout; }
    void setNeedsRelayout(bool on) { m_relayout = on; }

    // Makes the window active: raises and activates the widget of the
    // UserInterface's current window.
    virtual void activate();
    // Gives the focus to the View's focus node once the window is shown.
    virtual void applyPendingFocus();

    // The runtime's messages, errors and comments shown by the window itself
    // (the status bar and labels come with the window strategies).
    virtual void showMessage(const NodePointer &message) { Q_UNUSED(message) }
    virtual void showError(const NodePointer &message) { Q_UNUSED(message) }
    virtual void showComment(const QString &text) { Q_UNUSED(text) }
    // Places the start menu in the window.
    virtual void installStartMenu() {}
    // Loads the window's stored tool bar and dock state.
    virtual void restoreWindowSettings() {}
    bool geometryUpdatePending() const { return m_geometryUpdatePending; }
    void setGeometryUpdatePending(bool on) { m_geometryUpdatePending = on; }
    bool fullScreenToggling() const { return m_fullScreenToggling; }
    void setFullScreenToggling(bool on) { m_fullScreenToggling = on; }

    void creationDone() override;
    void removing() override;

private:
    qint64 m_creationTime;
    QSize m_storedSize;
    bool m_mdiChild = false;
    bool m_compat = false;
    bool m_relayout = false;
    bool m_geometryUpdatePending = false;
    bool m_fullScreenToggling = false;
};

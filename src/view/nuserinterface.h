// View class of the "UserInterface" element, the root of the tree.
#pragma once

#include "view/aui/auiuserinterface.h"

#include <QList>

class NUserInterface : public AuiUserInterface
{
public:
    NUserInterface(View *view, const NodePointer &parent, int id);

    // An empty image and the "interactive" status where the runtime gave
    // none, then the separator and name replayed.
    void setDefaultAttributes() override;

    // Places the start menu on the user interface.
    void installStartMenu() {}
    // The MDI area of a container application, or null.
    QWidget *mdiAreaWidget() const { return nullptr; }
    // A container shown as tabs.
    bool isTabbedContainer() const { return false; }

    // The windows in activation order; the first one is the current window.
    NodePointer currentWindow() const;
    const QList<NodePointer> &windowList() const { return m_windows; }
    void addWindow(const NodePointer &window);
    void removeWindow(const NodePointer &window);
    // Moves a window to the front of the activation order.
    void makeCurrentWindow(const NodePointer &window);
    // Used by the window nodes; the root node's own pieces fill them in.
    void updateMonitorWindowList() {}
    bool scheduleContainerActivation() { return false; }

    qint64 creationTime() const { return m_creationTime; }
    // The application is drawn in character cells inside one root window.
    bool isTraditionalMode() const { return m_traditional; }
    void setTraditionalMode(bool on) { m_traditional = on; }
    // The "focus" attribute changed since the last render pass.
    bool focusChanged() const { return m_focusChanged; }
    void setFocusChanged(bool on) { m_focusChanged = on; }
    // Set while a node raises and activates a window, for the event filter.
    bool isActivating() const { return m_activating; }
    void setActivating(bool on) { m_activating = on; }

private:
    QList<NodePointer> m_windows;
    qint64 m_creationTime;
    bool m_traditional = false;
    bool m_focusChanged = false;
    bool m_activating = false;
};

// View class of the "UserInterface" element, the root of one application's
// tree: how the application shows on the desktop (plain, MDI container, MDI
// child, QA remote controller, traditional), its root window and the
// application-wide state the runtime sends on the root.
#pragma once

#include "view/aui/auiuserinterface.h"
#include "view/nodes/statusbar.h"
#include "view/widget/wworkspace.h"

#include <QList>
#include <QPoint>
#include <QPointer>

class ActionFrame;
class WindowMenuContainer;
class WMainWindow;
class QContextMenuEvent;

class NUserInterface : public AuiUserInterface
{
public:
    NUserInterface(View *view, const NodePointer &parent, int id);
    ~NUserInterface() override;

    // The Qt window flags of a root window from its presentation styles.
    static Qt::WindowFlags rootWindowFlags(const QString &border, const QString &sizable,
                                           const QString &minimize, const QString &maximize,
                                           const QString &systemMenu);

    // --- Node ---
    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void setDefaultAttributes() override;
    void childCreated(const NodePointer &child) override;
    void attributeChanged(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    void takeFocus() override;
    QWidget *layoutWidget() const override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void show() override;
    void showWidget() override;
    QString qaObjectName() const override;
    void createView() override;
    void applyFont(int *state) override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void styleAttribute(QString &value, int attribute, int *state) override;
    void setChildSizePolicy(const NodePointer &child, int horizontal, int vertical,
                            bool force) override;
    void afterChildrenBuilt() override;
    bool applyPixmap(const QPixmap &pixmap) override;
    void releaseView() override;
    // The root window of the character-cell mode.
    virtual void createCompatWindow();

    // --- the traditional mode ---
    // The cell grid of the root window: "width" x "height" cells, 80 x 25
    // when not sent.
    int compatColumns() const;
    int compatLines() const;
    // The error line of a root window without a status bar.
    StatusLabel *errorLabel() const;
    // The root window, or the MDI sub-window around it.
    QWidget *compatOuterWindow() const;
    // The traditional application this one was started by and waits for
    // (procIdWaiting); null when there is none.
    NUserInterface *waitingParentRoot() const;
    QWidget *waitingParentWindow() const;
    bool sharesPlaceWithWaitingParent() const;
    void hideWaitingParent();
    void restoreWaitingParent();
    void releaseMessageNode();
    const NodePointer &messageNode() const { return m_messageNode; }

    // --- the current window ---
    // The windows the runtime made current, the most recent first.
    NodePointer currentWindowNode() const;
    NodePointer currentWindow() const { return currentWindowNode(); }
    const QList<NodePointer> &windowList() const { return m_windows; }
    void addWindow(const NodePointer &window);
    void removeWindow(const NodePointer &window);
    // Moves a window to the front of the list.
    void makeCurrentWindow(const NodePointer &window);

    // --- operations of the window nodes and the View ---
    void installStartMenu();
    // The row of this application in the host's list of running
    // applications lists the texts (else names) of its windows.
    void updateMonitorWindowList();
    // The Window menu side of the tab widget of a tabbed container, else of
    // the workspace; null for other applications.
    WindowMenuContainer *windowMenuContainer() const;
    // A window of the application as a tab of the tabbed container.
    void addWindowTab(const NodePointer &window);
    // The first main window of a Window child whose parent widget is the
    // given window's widget; null when none.
    WMainWindow *hostedChildWindow(const NodePointer &window) const;
    // Raises the container's last separate child window on a 0 ms timer
    // when there is one; true when the timer runs.
    bool scheduleContainerActivation();

    // --- the container window's frames and stored geometry ---
    ActionFrame *actionPanel() const;
    ActionFrame *ringMenu() const;
    void createActionFrames(WMainWindow *window);
    void releaseActionFrames();

    // The busy state follows the runtime status: wait cursor, interrupt
    // action, idle actions.
    void applyRuntimeStatus();

    // --- state the View and the windows read ---
    View *containerView() const { return m_containerView.data(); }
    const NodePointer &containerNode() const { return m_containerNode; }
    StatusBar *statusBar() const { return m_statusBar.data(); }
    WWorkspace *workspace() const { return m_workspace.data(); }
    QWidget *tabWidget() const { return m_tabWidget.data(); }
    // The MDI area of a container application, or null.
    QWidget *mdiAreaWidget() const;
    bool isTabbedContainer() const { return m_tabbed; }
    const QString &settingsGroup() const { return m_settingsGroup; }
    const NodePointer &interruptAction() const { return m_interruptAction; }
    QList<NodePointer> &idleActions() { return m_idleActions; }
    const QString &dateFormat() const { return m_dateFormat; }
    int activationTimerId() const { return m_activationTimer; }

    qint64 creationTime() const { return m_creationTime; }
    // The application is drawn in character cells inside one root window.
    bool isTraditionalMode() const { return m_traditional; }
    void setTraditionalMode(bool on) { m_traditional = on; }
    // The "focus" attribute changed since the last render pass.
    bool focusChanged() const { return m_focusChanged; }
    void setFocusChanged(bool on) { m_focusChanged = on; }
    // The "currentWindow" attribute changed in this update.
    bool currentWindowChanged() const { return m_currentWindowChanged; }
    // Set while a node raises and activates a window, for the event filter.
    bool isActivating() const { return m_activating; }
    void setActivating(bool on) { m_activating = on; }
    bool forcesDefaultSettings() const { return m_forceDefaultSettings; }
    // A menu choice is bringing the front window forward (no re-entry).
    bool isBringingFront() const { return m_bringingFront; }
    void setBringingFront(bool on) { m_bringingFront = on; }
    // A front call shows a dialog of its own: windows are not activated.
    bool isFrontCallDialogOpen() const { return m_frontCallDialog; }
    void setFrontCallDialogOpen(bool on) { m_frontCallDialog = on; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void setCurrentWindow(int id);
    void setDateFormat(const QString &text);
    // The root window became active; true when the event is consumed.
    bool windowActivation();
    void openPopupMenu(QContextMenuEvent *event);
    void showRootWindow();
    WMainWindow *mainWindow() const;
    // An MDI container whose root window exists.
    bool isContainerWindow() const;
    // The application has ended or is ending: the busy state and events of
    // its root window are left alone.
    bool isContainerClosing() const;
    // First size, stored or styled state and position of a container window.
    void applyInitialGeometry(WMainWindow *main);
    // The stored layout once the children stand; the frames keep their areas.
    void loadContainerSettings(WMainWindow *main);
    void saveContainerSettings(WMainWindow *main);
    bool usesStore() const;
    void restoreCompatState(WMainWindow *main);
    void applyStoredCompatPosition();
    // Moves the root window's frame to a stored position, and again at its
    // first exposure when the window manager had not framed it yet.
    void moveRootFrameTo(QWidget *outer, const QPoint &place);
    void watchFirstExposure();
    void placeFramedRootWindow(QObject *watched);
    void saveCompatState();
    // The current window's messages go last in the View's lists; true when
    // the current window activated itself and no show is needed.
    bool showCurrentWindowMessages();

    QPointer<View> m_containerView;
    NodePointer m_containerNode;
    QPointer<StatusBar> m_statusBar;
    QPointer<ActionFrame> m_actionPanel;
    QPointer<ActionFrame> m_ringMenu;
    QString m_settingsGroup;
    QPointer<WWorkspace> m_workspace;
    QPointer<QWidget> m_tabWidget;
    QList<NodePointer> m_windows;
    NodePointer m_interruptAction;
    QList<NodePointer> m_idleActions;
    QPointer<QWidget> m_layoutWidget;
    int m_activationTimer = 0;
    int m_positionTimer = 0;
    QString m_dateFormat;
    NodePointer m_messageNode;
    qint64 m_creationTime;
    bool m_traditional = false;
    bool m_focusChanged = false;
    bool m_currentWindowChanged = false;
    bool m_activating = false;
    bool m_forceDefaultSettings = false;
    bool m_tabbed = false;
    bool m_frontCallDialog = false;
    bool m_bringingFront = false;
    bool m_ownsStatusBar = false;
    bool m_waitingParentHidden = false;
    bool m_framePending = false;
    bool m_pendingFrameCentred = false;
    QPoint m_pendingFramePosition;
    QPointer<StatusLabel> m_errorLabel;
};

// Rendering context of one application: its nodes by identifier and by
// widget, the queues of the render pass, the registration lists of windows,
// toolbars, menus and messages, and the per-application machinery (event
// queue, actions, styles, images, show scheduler, paste buffer). A
// process-wide registry finds Views by procId and by widget.
#pragma once

#include "view/core/node.h"
#include "view/core/nodeidtable.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class AUIConnection;
class ActionManager;
class ControllerUI;
class FWebContainer;
class LocalActionManager;
class PasteBuffer;
class PixMapFactory;
class ShowScheduler;
class StatusBar;
class StyleRegistry;
class TimerManager;
class QAction;
class QMenu;
class QPoint;
class QWidget;

class View : public QObject
{
    Q_OBJECT

public:
    // How the application is shown (decided when its UserInterface arrives).
    enum MdiMode { NoMdiMode = 0, MdiContainer = 1, MdiChild = 2, Ordinary = 3, QaRemote = 4 };

    explicit View(AUIConnection *connection, QObject *parent = nullptr);
    ~View() override;

    // The orderly end: unregisters the procId, removes the UserInterface
    // tree and deletes the View later.
    void dispose();

    // --- the process-wide registry ---
    void setProcId(const QString &procId);
    const QString &procId() const { return m_ProcId; }
    const QString &procIdParent() const { return m_ProcIdParent; }
    void setProcIdParent(const QString &procId) { m_ProcIdParent = procId; }
    static bool removeProcId(const QString &procId);
    static QPointer<View> &procIdEntry(const QString &procId);
    static QStringList procIds();
    // The live View whose widget table holds the widget or its nearest
    // registered ancestor; purges entries of dead Views first.
    static View *ofWidget(QWidget *widget);
    static int liveViewCount();
    // The test-automation remote controller's procId; empty when none.
    static QString remoteControllerName();
    static void setRemoteControllerName(const QString &name);
    // The process-wide QA flag (set by the QA module).
    static bool qaFlag();
    static void setQaFlag(bool on);

    // --- nodes by identifier and by widget ---
    // A node registers itself when it is constructed; a newer node with the
    // same identifier takes the entry.
    void registerNode(Node *node);
    NodePointer nodeById(int id) const { return m_NodesById.value(id); }
    // The same without a counted reference, for look-ups on a hot path.
    Node *rawNodeById(int id) const { return m_NodesById.value(id).get(); }
    // Gives the identifier back to previous (or to nobody): nodes that the
    // front end makes for itself stay out of the table.
    void restoreNodeId(int id, const NodePointer &previous);
    int nodeCount() const { return int(m_NodesById.size()); }
    // Nodes registered since the View was made: grows with every new node.
    quint64 registeredNodeCount() const { return m_RegisteredNodeCount; }
    void addQWidget(QWidget *widget, const NodePointer &node);
    int nodeIdOfWidget(QObject *object) const;
    NodePointer nodeOfWidget(QObject *object) const { return m_WidgetNodes.value(object); }
    // Forgets a node that leaves the tree, everywhere the View holds it.
    void detachNode(const NodePointer &node);
    // While the View tears down: a removed node that only the caller and the
    // identifier table still hold leaves the table now (and forgets the
    // View), so that it is freed while it is still in the cache.
    void releaseTornDownNode(const NodePointer &node);

    // --- registration by the node classes ---
    int registerWindow(const NodePointer &window);
    const QList<NodePointer> &windows() const { return m_Windows; }
    void registerMenuNode(const NodePointer &node);
    int menuRefresh() const { return m_MenuRefresh; }
    const QList<NodePointer> &topMenus() const { return m_TopMenus; }
    void registerMessageNode(const NodePointer &message);
    // Takes the message out of both lists (its type may have changed since).
    void unregisterMessageNode(const NodePointer &message);
    const QList<NodePointer> &errorMessages() const { return m_ErrorMessages; }
    const QList<NodePointer> &messages() const { return m_Messages; }
    void setActionDefaultList(const NodePointer &list) { m_ActionDefaultList = list; }
    const NodePointer &actionDefaultList() const { return m_ActionDefaultList; }
    // The ActionDefault of the name: the form's list first, then the global one.
    NodePointer findActionDefault(const QString &name, const NodePointer &form) const;
    NodePointer setCursorNode(const NodePointer &node);
    const NodePointer &cursorNode() const { return m_CursorNode; }
    void setLastDirectory(const QString &file);
    const QString &lastDirectory() const { return m_LastDirectory; }
    void setStartMenu(const NodePointer &node) { m_StartMenu = node; }
    const NodePointer &startMenu() const { return m_StartMenu; }
    QList<NodePointer> &userInterfaceToolBars() { return m_UserInterfaceToolBars; }
    QList<NodePointer> &windowToolBars() { return m_WindowToolBars; }
    QList<NodePointer> &visibleIdForms() { return m_VisibleIdForms; }
    QList<QPointer<View>> &mdiChildViews() { return m_MdiChildViews; }
    const QList<QPointer<View>> &mdiChildViews() const { return m_MdiChildViews; }
    QList<FWebContainer *> &readyWebContainers() { return m_ReadyWebContainers; }
    void requestShowUserInterface();
    void scheduleShowUserInterface();

    // --- the render pass ---
    // Runs once per parsed runtime message.
    void render();
    void processToBeRendered(bool showPhase);
    void processVisibleIdForms();
    // Each Page around the node, innermost first: takes the focus, re-applies
    // its first child's "hidden" and becomes its folder's current tab.
    void showInPages(const NodePointer &node, bool takeFocus, bool selectTab);
    void markScreenRecordRows(const NodePointer &node, bool mark);
    void restartFormGeometryTimers();
    void installStartMenus();
    void installTopMenus();
    void installTopMenusInWindow(const NodePointer &window);
    void releaseStartMenu();
    void updateWindowToolBarVisibility();
    void showPendingMessages();
    void showMessage(const NodePointer &message);
    // An MDI child application's UserInterface went: the focus goes back.
    static void removeChildView(View *container, View *child);
    QList<NodePointer> &menuInstallQueue() { return m_MenuInstallQueue; }
    QList<NodePointer> &windowTopMenuQueue() { return m_WindowTopMenuQueue; }

    // --- focus, cursor, popups and context menus ---
    QWidget *currentFocusWidget() const;
    bool checkFocus(const NodePointer &node, QString &message) const;
    void activateCurrentWindow();
    void sendCursor(const NodePointer &node, int cursor, int cursor2, bool urgent);
    // Runs a popup menu; null when the View went or ended meanwhile.
    QAction *execPopupMenu(QMenu *menu, const QPoint &position);
    // field: the field controller whose "copyToClipboard()" slot the "Copy
    // Field" entry calls, or null.
    void fillDefaultContextMenu(QObject *field, QWidget *widget, QMenu *menu,
                                bool matrixRule = true);
    QMenu *createDefaultContextMenu(QObject *field, QWidget *parent);
    void setProcessing(bool on);
    void setWaiting(bool on);
    void clearWaiting();
    bool toggleFullScreen();
    void endDrag(const NodePointer &target);
    bool currentFieldMustUnsetPalette() const;
    // Typing inserts (on, the start) or overwrites; the Insert key switches.
    bool insertMode() const { return m_Flags.insertMode; }
    void setInsertMode(bool on);
    void showCommandComment(const NodePointer &node, const QString &text);
    void showWidgetTreeView(QWidget *widget);
    void showModelTreeViewer(int nodeId);
    // The debugging windows of this View (made by the debugging tools),
    // deleted with it.
    QWidget *modelTreeViewer() const { return m_ModelTreeViewer.data(); }
    void setModelTreeViewer(QWidget *viewer) { m_ModelTreeViewer = viewer; }
    QWidget *widgetTreeView() const { return m_WidgetTreeView.data(); }
    void setWidgetTreeView(QWidget *inspector) { m_WidgetTreeView = inspector; }
    // Popup menus running now in the whole process.
    static int openPopupDepth();
    // The AUI id of the current drag source, -1 when none.
    static int dragSourceId();
    // Nodes appended by the runtime's orders that the next render pass builds.
    void addToBeRendered(const NodePointer &node);
    const QList<NodePointer> &toBeRendered() const { return m_ToBeRendered; }
    // Run at the end of every order set, for the nodes queued for layout.
    void resetLayoutRequests();
    void addLayoutRequest(const NodePointer &node);
    // Nodes whose stretch factors changed since the last layout request.
    void addStretchChangedNode(const NodePointer &node);
    const QList<NodePointer> &stretchChangedNodes() const { return m_StretchChangedNodes; }

    // --- queries ---
    bool isClosed() const;
    bool isProcessing() const;
    QString applicationText() const;
    // "Application/" + the application's name as one group + "/".
    QString settingsKeyPrefix() const;
    // A name as one group of a settings key. A name holding "/" would reach
    // into other groups: such a name has "%" and "/" (and "\", which some
    // stores also take as a separator) percent-encoded; every other name is
    // used as it is, so the keys of such names never change.
    static QString settingsGroupName(const QString &name);
    StatusBar *statusBar() const;
    View *containerView() const;
    static QString qaImageName(const QString &name, bool found);

    // --- members the nodes and the front end reach ---
    AUIConnection *connection() const { return m_Connection; }
    ControllerUI *controllerUI() const { return m_ControllerUI.get(); }
    ActionManager *actionManager() const { return m_ActionManager.get(); }
    LocalActionManager *localActionManager() const { return m_LocalActionManager.get(); }
    StyleRegistry *styleRegistry() const { return m_StyleRegistry.get(); }
    PixMapFactory *pixMapFactory() const { return m_PixMapFactory; }
    ShowScheduler *showScheduler() const { return m_Scheduler.get(); }
    PasteBuffer *pasteBuffer() const { return m_PasteBuffer.get(); }
    // The front end's timer registry; null once it is gone.
    TimerManager *timerManager() const;
    int connectionNumber() const { return m_ConnectionNumber; }
    const QUrl &baseUrl() const { return m_BaseUrl; }

    const NodePointer &userInterfaceNode() const { return m_UserInterface; }
    void setUserInterfaceNode(const NodePointer &node) { setUserInterface(node); }
    void setUserInterface(const NodePointer &userInterface);
    const NodePointer &currentNode() const { return m_CurrentNode; }
    void setCurrentNode(const NodePointer &node) { m_CurrentNode = node; }
    const NodePointer &focusNode() const { return m_FocusNode; }
    void setFocusNode(const NodePointer &node) { m_FocusNode = node; }
    // The FunctionCall node parked for the front-call dispatcher.
    const NodePointer &pendingFunctionCall() const { return m_FunctionCall; }
    void setPendingFunctionCall(const NodePointer &node) { m_FunctionCall = node; }
    // The pending click target: the node a press asked the runtime to make
    // current, with the kind of press (1 a field's mouse click; a table
    // cell's is its mouse button) and a flag, set once the field replayed
    // the click. One for the whole View: a later click replaces it.
    const NodePointer &pressedNode() const { return m_PressedNode; }
    void setPressedNode(const NodePointer &node, int kind) { setPendingTarget(node, kind, false); }
    void setPendingTarget(const NodePointer &node, int kind, bool flag);
    int pressedRow() const { return m_PressedRow; }
    bool pendingTargetFlag() const { return m_PendingTargetFlag; }
    // The node is the pending target of a field's click not replayed yet.
    bool isPendingClick(const Node *node) const
    {
        return node && m_PressedNode.get() == node && m_PressedRow == 1 && !m_PendingTargetFlag;
    }
    const NodePointer &buttonPressedNode() const { return m_ButtonPressedNode; }
    void setButtonPressedNode(const NodePointer &node) { m_ButtonPressedNode = node; }
    const NodePointer &dragSource() const { return m_DragSource; }
    void setDragSource(const NodePointer &node) { m_DragSource = node; }
    // The 0 ms timer that starts the drag source's drag; 0 when none runs.
    int dragTimerId() const { return m_DragTimer; }
    const NodePointer &deferredNode() const { return m_DeferredNode; }
    void setDeferredNode(const NodePointer &node) { m_DeferredNode = node; }
    // The current drag-and-drop information; a newer DragDropInfo node
    // replaces it.
    const NodePointer &dragDropInfoNode() const { return m_DragDropInfo; }
    void setDragDropInfoNode(const NodePointer &node) { m_DragDropInfo = node; }
    QMenu *openPopup() const { return m_OpenPopup.data(); }
    void setOpenPopup(QMenu *menu) { m_OpenPopup = menu; }
    int mdiMode() const { return m_MdiMode; }
    void setMdiMode(int mode) { m_MdiMode = mode; }
    bool isWaiting() const { return m_Waiting; }
    // The widget that had the focus before the runtime's last message; null
    // once it is gone.
    QObject *previousField() const { return m_PreviousField; }
    void setPreviousField(QObject *field);
    // The Omnivue web view that renders the application, or null.
    QWidget *ovWebView() const { return m_OVWebView.data(); }
    // The web view choice of an Omnivue connection, the parent's else a new
    // one; once only. Made when the handshake admits the connection: a line
    // that is no hello or a refused runtime starts no browser engine.
    void chooseOVWebView();
    void setOVWebView(QWidget *view) { m_OVWebView = view; }
    // --- the web client's rendering ---
    // Loads the web client into the web view, and shows a web view this
    // View made.
    void loadOVPage(const QUrl &url, bool logReplay);
    // Reveals a web view this View made in the state the web client asks.
    void applyOVWindowState(const QString &state);
    // Reads the web client's theme colours into the zoom box 400 ms later.
    void scheduleOVThemeRead();
    void readOVThemeColors();
    // Shows an older web client's window after msec.
    void restartWindowStateTimer(int msec);
    // Names the objects of a web view this View made after the UserInterface.
    void nameOVWebView(const QString &name);
    void setWebClientVersion(const QString &version) { m_WebClientVersion = version; }
    void setWebClientTheme(const QString &theme) { m_WebClientTheme = theme; }
    // Written by the front call "_kbmap" of older runtimes.
    const QString &keyboardMap() const { return m_KeyboardMap; }
    void setKeyboardMap(const QString &map) { m_KeyboardMap = map; }
    // Where web-component fields made from now on load their pages.
    const QUrl &webComponentUrl() const { return m_WebComponentUrl; }
    void setWebComponentUrl(const QUrl &url) { m_WebComponentUrl = url; }

    QWidget *hostWidget() const;
    void setHostWidget(QWidget *widget);

    // --- flags ---
    // The client gave the application up (a destroy event went out, the
    // parser refused a message, ...): the next message only removes the
    // UserInterface tree; view building and node completion stop.
    bool isFailed() const { return m_Flags.finished; }
    void setFailed(bool on) { m_Flags.finished = on; }
    bool isTerminating() const { return m_Flags.finished; }
    // The runtime ended the session ("meta Stop" or the removal of node 0).
    bool isStopped() const { return m_Flags.stopRequested; }
    void setStopped(bool on) { m_Flags.stopRequested = on; }
    // The connection is ending.
    bool isEnded() const { return m_Flags.closing; }
    void setEnded(bool on) { m_Flags.closing = on; }
    // Set by the message parser around an update order of existing nodes.
    bool isUpdateInProgress() const { return m_Flags.updateInProgress; }
    void setUpdateInProgress(bool on) { m_Flags.updateInProgress = on; }
    bool ordersInProgress() const { return m_Flags.ordersInProgress; }
    void setOrdersInProgress(bool on) { m_Flags.ordersInProgress = on; }
    // A node became visible during the last update.
    bool isShownAfterUpdate() const { return m_Flags.hiddenChanged; }
    void setShownAfterUpdate(bool on) { m_Flags.hiddenChanged = on; }
    bool qaChecks() const { return m_Flags.qaChecks; }
    void setQaChecks(bool on) { m_Flags.qaChecks = on; }
    bool qaPlayerAttached() const { return m_Flags.qaPlayerAttached; }
    void setQaPlayerAttached(bool on) { m_Flags.qaPlayerAttached = on; }
    bool processingFlag() const { return m_Flags.processing; }
    void setProcessingFlag(bool on) { m_Flags.processing = on; }
    bool toolBarOption() const { return m_Flags.toolBarOption; }
    void setToolBarOption(bool on) { m_Flags.toolBarOption = on; }
    bool focusTaken() const { return m_Flags.focusTaken; }
    void setFocusTaken(bool on) { m_Flags.focusTaken = on; }
    // The current node took the focus, or its widget got it with its window.
    bool focusPlaced() const;
    bool clipboardHasText() const { return m_Flags.clipboardHasText; }
    bool dragLoopRunning() const { return m_Flags.dragLoopRunning; }
    void setDragLoopRunning(bool on) { m_Flags.dragLoopRunning = on; }
    // The application server's prompt page is open for this application:
    // its idle and timer actions hold back meanwhile.
    bool serverPromptShown() const { return m_Flags.serverPromptShown; }
    void setServerPromptShown(bool on) { m_Flags.serverPromptShown = on; }
    bool contextMenuReplay() const { return m_Flags.contextMenuReplay; }
    void setContextMenuReplay(bool on) { m_Flags.contextMenuReplay = on; }
    bool webContainerQaOption() const { return m_Flags.webContainerQaOption; }
    void setWebContainerQaOption(bool on) { m_Flags.webContainerQaOption = on; }
    bool ownsWebView() const { return m_Flags.ownsWebView; }
    // The View's timer pass holds the cursor: the busy state leaves the
    // override cursor alone meanwhile.
    bool keepsOverrideCursor() const { return m_Flags.keepOverrideCursor; }
    void setKeepsOverrideCursor(bool on) { m_Flags.keepOverrideCursor = on; }
    // The MDI registry ended this child application with its container: the
    // focus does not go back to a parent application.
    bool containerDestroyed() const { return m_Flags.containerDestroyed; }
    void setContainerDestroyed(bool on) { m_Flags.containerDestroyed = on; }

    // Once per View: the keys typed ahead in the parent application (the
    // live View registered under procIdParent, and under no other name)
    // move to this View's event queue. True when they moved.
    bool takeParentTypeAhead();
    bool typeAheadTaken() const { return m_Flags.typeAheadTaken; }

    // --- what the handshake learnt of the runtime ---
    // Its version as text ("3.20.05") and as a number of its first two fields
    // (3.2; -1 until known), the file-transfer protocol version and the
    // program name.
    const QString &runtimeVersion() const { return m_RuntimeVersionText; }
    double runtimeVersionNumber() const { return m_RuntimeVersion; }
    void setRuntimeVersion(const QString &text, double number)
    {
        m_RuntimeVersionText = text;
        m_RuntimeVersion = number;
    }
    int fileTransferVersion() const { return m_FileTransferVersion; }
    void setFileTransferVersion(int version) { m_FileTransferVersion = version; }
    const QString &programName() const { return m_ProgramName; }
    void setProgramName(const QString &name) { m_ProgramName = name; }
    const QString &webClientVersion() const { return m_WebClientVersion; }
    const QString &webClientTheme() const { return m_WebClientTheme; }
    // The remote-control check that waits for this application's dialog
    // (a timer or queued call id), 0 when none runs.
    int qaRemoteCheck() const { return m_QaRemoteTimer; }

    // The consistency message "Wrong node flag" (QA checks only) with the
    // list or mark name and the reporting place.
    void wrongNodeFlag(const char *list, const NodePointer &node, const char *file, int line);

signals:
    void nodeDeleted(const NodePointer &node);
    void viewDeleted(const View *view);
    void notifyQA(const QString &procId);
    void qaLogSentCommand2VM(const QString &procId, const QString &command, int number);
    void raiseQAError(const QString &text);
    // A menu of the remote-control View is built: queued QA notifications
    // may go out now.
    void qaFlushNotifications();

public slots:
    void removeQWidget(QObject *object);
    void raiseError(const QString &text);
    void clipboardDataChanged();
    void resetPreviousField();

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void handleSentCommand2VM(const QString &command, int number);

private:
    struct Flags
    {
        bool finished : 1 = false;
        bool stopRequested : 1 = false;
        bool closing : 1 = false;
        bool qaPlayerAttached : 1 = false;
        bool processing : 1 = true;
        bool toolBarOption : 1 = true;
        bool qaChecks : 1 = false;
        bool focusTaken : 1 = false;
        bool clipboardHasText : 1 = false;
        bool ordersInProgress : 1 = false;
        bool hiddenChanged : 1 = false;
        bool dragLoopRunning : 1 = false;
        bool serverPromptShown : 1 = false;
        bool contextMenuReplay : 1 = false;
        bool webContainerQaOption : 1 = false;
        bool ownsWebView : 1 = false;
        bool webViewChosen : 1 = false;
        bool updateInProgress : 1 = false;
        bool tearingDown : 1 = false;
        bool keepOverrideCursor : 1 = false;
        bool containerDestroyed : 1 = false;
        bool typeAheadTaken : 1 = false;
        bool insertMode : 1 = true;
    };

    void removeAllNodes();
    void releaseOVWebView();
    // The runtime's drag info exists and no drag of it runs.
    bool dragDropInfoFree() const;
    // The status bar's "OVR" stands lit while the user types over and the
    // application waits for input.
    void updateInsertLabel();
    void removeReplacedRoots();
    // Keeps the kept menu of node for after the pass; marked keeps its mark
    // until then.
    void replayMenuAfterPass(const NodePointer &node, const NodePointer &marked);
    bool menuReplayKept(const NodePointer &marked) const;
    void replayKeptMenus();

    // Clears the focus-given mark of a line edit (set by setWidgetFocus).
    static void clearFocusGivenMark(QWidget *widget);

    int m_MenuRefresh = 0;
    quint64 m_RegisteredNodeCount = 0;
    NodePointer m_PressedNode;
    int m_PressedRow = 0;
    bool m_PendingTargetFlag = false;
    NodePointer m_ButtonPressedNode;
    QPointer<QMenu> m_OpenPopup;
    NodePointer m_DragDropInfo;
    NodePointer m_DragSource;
    NodePointer m_DeferredNode;
    QList<FWebContainer *> m_ReadyWebContainers;
    int m_MdiMode = NoMdiMode;
    bool m_Waiting = false;
    QString m_ProcId;
    QString m_ProcIdParent;
    std::unique_ptr<ControllerUI> m_ControllerUI;
    QList<QPointer<View>> m_MdiChildViews;
    QList<NodePointer> m_ToBeRendered;
    QList<NodePointer> m_LayoutRequests;
    NodeIdTable m_NodesById;
    std::unique_ptr<ActionManager> m_ActionManager;
    std::unique_ptr<LocalActionManager> m_LocalActionManager;
    std::unique_ptr<StyleRegistry> m_StyleRegistry;
    PixMapFactory *m_PixMapFactory = nullptr;
    QHash<QObject *, NodePointer> m_WidgetNodes;
    QList<NodePointer> m_Windows;
    QList<NodePointer> m_UserInterfaceToolBars;
    QList<NodePointer> m_WindowToolBars;
    QList<NodePointer> m_TopMenuWindows;
    QList<NodePointer> m_TopMenus;
    NodePointer m_StartMenu;
    NodePointer m_UserInterface;
    NodePointer m_ActionDefaultList;
    NodePointer m_CursorNode;
    NodePointer m_CurrentNode;
    NodePointer m_FocusNode;
    QList<NodePointer> m_ErrorMessages;
    QList<NodePointer> m_Messages;
    QList<NodePointer> m_MenuInstallQueue;
    QList<NodePointer> m_WindowTopMenuQueue;
    // The debug dialogs, owned, made on demand by the debugging tools.
    QPointer<QWidget> m_WidgetTreeView;
    QPointer<QWidget> m_ModelTreeViewer;
    NodePointer m_FunctionCall;
    // Kept context menus a render pass found due. Each opens after the pass,
    // out of the handling of the runtime's orders: its loop inside the pass
    // would hold every later order of the application, the end of the
    // session among them. node replays, marked loses its mark once it ran.
    struct MenuReplay
    {
        NodePointer node;
        NodePointer marked;
    };
    QList<MenuReplay> m_MenuReplays;
    int m_MenuReplayTimer = 0;
    int m_QaRemoteTimer = 0;
    int m_DragTimer = 0;
    int m_WindowStateTimer = 0;
    int m_ThemeTimer = 0;
    QObject *m_PreviousField = nullptr;
    // The clipboard change whose answer the start's reading still awaits
    // (0: none).
    quint64 m_ClipboardStartChange = 0;
    Flags m_Flags;
    AUIConnection *m_Connection = nullptr;
    std::unique_ptr<ShowScheduler> m_Scheduler;
    std::unique_ptr<PasteBuffer> m_PasteBuffer;
    QString m_RuntimeVersionText;
    double m_RuntimeVersion = -1.0;
    int m_FileTransferVersion = 1;
    int m_ConnectionNumber = 0;
    QUrl m_BaseUrl;
    QString m_LastDirectory;
    QString m_KeyboardMap;
    QUrl m_WebComponentUrl;
    QPointer<TimerManager> m_TimerManager;
    QList<NodePointer> m_VisibleIdForms;
    QPointer<QWidget> m_OVWebView;
    QString m_WebClientVersion;
    QString m_WebClientTheme;
    QString m_ProgramName;
    QList<NodePointer> m_StretchChangedNodes;
    QList<NodePointer> m_ReplacedRoots;
    QPointer<QWidget> m_HostWidget;
};

bool viewExists(const QString &procId);
View *findView(const QString &procId);
View *qaRemoteView();
// Closes the dialogs and message boxes of one application (all of them with
// all set); only while the process runs test automation, or with all.
void closeDialogsOfProcId(const QString &procId, bool all);

// View class of the "Window" element: what a window does in both rendering
// modes (title, icon, placement at its first show, its widget's events, the
// state its strategy fills in); the mode-dependent work is its strategy's.
#pragma once

#include "view/actions/actionframe.h"
#include "view/aui/auiwindow.h"
#include "view/compat/compatnode.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

class NWindowPrivate;
class StatusBar;
class QContextMenuEvent;
class QWindowStateChangeEvent;

class NWindow : public AuiWindow, public CompatNode
{
public:
    // Bits of windowFlags().
    enum WindowFlag : quint8 {
        MdiChild = 0x01,
        FirstShowPending = 0x02,
        FullScreenToggling = 0x04,
        Traditional = 0x08,
        ForceDefaultSettings = 0x10,
        Frameless = 0x20,
        FormScrollTimer = 0x40,
    };
    // Bits of stateFlags().
    enum StateFlag : quint8 {
        HasStoredPosition = 0x01,
        SizeChanged = 0x02,
    };

    // The central widget of a window: its size hint is that of the one
    // child it was given, while that child lives.
    class WCentralWidget : public QWidget
    {
    public:
        explicit WCentralWidget(QWidget *parent = nullptr);
        void setChildWidget(QWidget *child) { m_child = child; }
        QWidget *childWidget() const { return m_child.data(); }
        QSize sizeHint() const override;

    private:
        QPointer<QWidget> m_child;
    };

    NWindow(View *view, const NodePointer &parent, int id);
    ~NWindow() override;

    NWindowPrivate *strategy() const;

    // --- state the strategies fill in ---
    quint8 windowFlags() const { return m_windowFlags; }
    void setWindowFlag(WindowFlag flag, bool on);
    bool testWindowFlag(WindowFlag flag) const { return m_windowFlags & flag; }
    quint8 stateFlags() const { return m_stateFlags; }
    bool isMdiChild() const { return testWindowFlag(MdiChild); }
    void setMdiChild(bool on) { setWindowFlag(MdiChild, on); }
    // A window of an MDI container application inside its own workspace or
    // tabs: the container's window carries its status bar and bars.
    bool isInOwnContainer() const;
    // Laid out in the traditional character grid by the compat strategy.
    bool isCompatWindow() const { return testWindowFlag(Traditional); }
    bool fullScreenToggling() const { return testWindowFlag(FullScreenToggling); }
    void setFullScreenToggling(bool on) { setWindowFlag(FullScreenToggling, on); }
    bool forcesDefaultSettings() const { return testWindowFlag(ForceDefaultSettings); }
    bool isFrameless() const { return testWindowFlag(Frameless); }

    StatusBar *statusBar() const;
    // owned: the window deletes the status bar when it goes.
    void setStatusBar(StatusBar *bar, bool owned);
    ActionFrame *actionPanel() const { return m_actionPanel.data(); }
    ActionFrame *ringMenu() const { return m_ringMenu.data(); }
    void setActionFrames(ActionFrame *actionPanel, ActionFrame *ringMenu);
    // Deletes the frames, remembering their last sizes.
    void releaseFrames();
    QSize actionPanelSize() const { return m_actionPanelSize; }
    QSize ringMenuSize() const { return m_ringMenuSize; }
    const QString &startMenuAccelerator() const { return m_startMenuAccelerator; }
    QPoint fieldOrigin() const { return m_fieldOrigin; }
    int fieldHeight() const { return m_fieldHeight; }
    bool hasStoredPosition() const { return m_stateFlags & HasStoredPosition; }
    QPoint storedPosition() const { return m_storedPosition; }
    void setStoredPosition(const QPoint &position);
    // The size the form stored for the window; the show pass takes it when
    // both values are above 0.
    QSize storedSize() const { return m_storedFormSize; }
    void setStoredSize(const QSize &size) { m_storedFormSize = size; }
    // Monotonic milliseconds of the node's creation: a window younger than
    // the show scheduler's guard waits while a front call is unanswered.
    qint64 creationTime() const { return m_creationTime; }
    int showTimerId() const { return m_timerId; }

    // Marked for a new layout pass.
    bool needsRelayout() const { return m_relayout; }
    void setNeedsRelayout(bool on) { m_relayout = on; }
    bool geometryUpdatePending() const { return m_geometryUpdatePending; }
    void setGeometryUpdatePending(bool on) { m_geometryUpdatePending = on; }

    // --- the window's own virtual operations ---
    virtual void restoreWindowSettings();
    virtual void insertFormWidget(QWidget *formWidget);
    virtual void showMessageLine(const NodePointer &message);
    virtual void showErrorLine(const NodePointer &message);
    virtual void showCommentLine(const NodePointer &node, const QString &text);
    // The runtime made the window current.
    virtual void activate();

    // --- queries and services for other nodes ---
    NodePointer childForm() const;
    int formCount() const;
    NodePointer activeMenu() const;
    bool hasActiveDialog() const;
    // The nearest MDI workspace above from (the window's widget by default).
    QWidget *enclosingWorkspace(QWidget *from = nullptr) const;
    // The sub-window of an MDI child, else the window's widget.
    QWidget *outerWidget() const;
    bool hasToolBar();
    void installStartMenu();
    // After a show pass: the focus goes where the runtime wants it.
    virtual void applyPendingFocus();
    QWidget *popupParentWidget() const;
    void restartFormScrollTimer(bool active);
    // Stores the canonical form of a start-menu accelerator: upper case,
    // split at "-", sorted, each part followed by "-".
    void acceleratorText(const QString &text);
    // The window's text of a presentation-style attribute; null when no
    // style sets it.
    QString style(int attribute);

    // --- Node ---
    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void releaseView() override;
    void attributeChanged(const char *name, const QString &value) override;
    int getGridWidth() const override;
    int getGridHeight() const override;
    void afterUpdateDone() override;
    void addSpacers(bool &horizontal, bool &vertical) override;
    void takeFocus() override;
    QWidget *layoutWidget() const override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void hideWidget() override;
    QString qaObjectName() const override;
    void createView() override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void applyFontToWidget(QWidget *widget, int state) override;
    QFont inheritedFont() override;
    void setChildSizePolicy(const NodePointer &child, int horizontal, int vertical,
                            bool force) override;
    void creationDone() override;
    void afterChildrenBuilt() override;
    bool applyPixmap(const QPixmap &pixmap) override;
    void updateAccessibility() override;
    void showWidget() override;
    bool isCompatRendered() const override;

    // --- CompatNode ---
    void createPrivate() override;

    // The placement of a rectangle held within the union of the screens'
    // available geometries: moved right or down onto it, else left or up
    // until it ends at its far edge, never beyond 0.
    static QPoint clampedToScreens(const QRect &window, const QRect &screens);
    // The top-left corner that centres size on area.
    static QPoint centredOn(const QRect &area, const QSize &size);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void handleActivation(QEvent *event, bool *consumed);
    void handleFirstShow();
    void placeAtFirstShow();
    void placeOnReference(const QString &position);
    void placeAtField();
    void holdWithinScreens();
    void handleStateChange(QWindowStateChangeEvent *event);
    bool handleContextMenu(QContextMenuEvent *event);
    void updateBusyCursor(bool entering);
    NodePointer focusTarget() const;

    // A shared status bar belongs to the UserInterface node (or to the MDI
    // container's), which may delete it first.
    QPointer<StatusBar> m_statusBar;
    QPointer<ActionFrame> m_actionPanel;
    QPointer<ActionFrame> m_ringMenu;
    QSize m_actionPanelSize{-1, -1};
    QSize m_ringMenuSize{-1, -1};
    QString m_startMenuAccelerator;
    QPoint m_fieldOrigin;
    int m_fieldHeight = 0;
    quint8 m_windowFlags = FirstShowPending;
    quint8 m_stateFlags = 0;
    int m_timerId = 0;
    int m_showRetries = 0;
    qint64 m_creationTime;
    QPoint m_storedPosition;
    QSize m_storedFormSize{0, 0};
    bool m_ownsStatusBar = false;
    bool m_relayout = false;
    bool m_geometryUpdatePending = false;
    // Placed at its first show before a window manager framed it: placed
    // again, as a frame, when it is first exposed.
    bool m_framePending = false;
    QPoint m_unframedPosition;
};

// The layout spacing word of a node: "compact" when its form asks for it,
// else the node's "layoutSpacing" style, else "system" when the form set
// another spacing and "compact" otherwise.
QString layoutSpacingMode(const NodePointer &node, int *state);

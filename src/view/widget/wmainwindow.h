// The main window that shows every window of the client: the windows of the
// modern rendering, the root windows of user interfaces and containers. It
// keeps the state asked for before the first show, the restored size, the
// properties that test automation reads, and tells the runtime of resizes.
#pragma once

#include "view/widget/wprintablewindow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>

class QMdiSubWindow;
class QMenuBar;
class QStatusBar;
class QToolBar;
class View;
class WScrollView;
class WToolBar;

class WMainWindow : public WPrintableWindow
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
    Q_PROPERTY(QString mdiType READ mdiType)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString caption READ caption)
    Q_PROPERTY(QString centralWidgetPtr READ centralWidgetPtr)
    Q_PROPERTY(int windowState READ windowStateValue)
    Q_PROPERTY(int kmvWindowState READ kmvWindowStateValue)
    Q_PROPERTY(int maxHeight READ getMaxHeight)
    Q_PROPERTY(int maxWidth READ getMaxWidth)
    Q_PROPERTY(bool isTabbedMdiChild READ isTabbedMdiChild)

public:
    // Where the fit of the window to its screen stands.
    enum ResizeState { NoSizeCheck = 0, SizeCheckDue = 1, ScrollViewToldToFit = 2 };

    explicit WMainWindow(const QString &name = QString(), QWidget *parent = nullptr,
                         View *view = nullptr, Qt::WindowFlags flags = {},
                         bool tabbedContainer = false);
    ~WMainWindow() override;

    // A new window that takes the image name of the nearest main window at or
    // above the parent.
    static WMainWindow *createWMainWindow(QWidget *parent, const QString &name, View *view,
                                          Qt::WindowFlags flags, bool tabbedContainer);

    void setView(View *view);
    View *getView() const;

    // --- menu bar and status bar ---
    // The menu bar, made on the first call (the argument does not matter).
    QMenuBar *menuBar(bool create = true);
    QStatusBar *statusBar();
    bool hasMenuBar() const { return m_flags.hasMenuBar; }
    bool hasStatusBar() const { return m_flags.hasStatusBar; }
    void setHasStatusBar(bool on) { m_flags.hasStatusBar = on; }

    // --- showing and state ---
    bool isInShowProcess() const { return m_flags.inShowProcess; }
    // The state the show pass gives the window; setting one clears the others.
    void setMaximized(bool on);
    void setMinimized(bool on);
    void setFullScreen(bool on);
    bool mustMaximize() const { return m_flags.mustMaximize; }
    bool mustMinimize() const { return m_flags.mustMinimize; }
    bool mustSetFullScreen() const { return m_flags.mustSetFullScreen; }
    // A state kept for the window's users; the window never applies it.
    Qt::WindowStates kmvWindowState() const { return m_kmvWindowState; }
    void setKmvWindowState(Qt::WindowStates state) { m_kmvWindowState = state; }
    void startFlash();
    // The size of the MDI sub-window around the window, else its own.
    QSize size() const;
    bool isMDIChild() const;
    bool isMDIContainer() const;
    bool isTabbedMdiChild() const;
    bool isTabbedContainer() const { return m_flags.tabbedContainer; }
    QString mdiType() const;

    // --- the restored (not maximized) size ---
    void saveRestoredSize();
    void setRestoredSize(const QSize &size);
    QSize getRestoredSize() const;
    void resetRestoredSize() { m_restoredSize.setWidth(-1); }
    bool isRestoredSizeValid() const;

    // --- focus, activation and icon ---
    // Embedded into a native window of another program.
    bool isInNativeHost() const;
    // Leaves a window hosted in a native window of another program alone.
    virtual void activateWindow();
    // Applies the icon from the event loop; a window gone by then never gets it.
    virtual void setWindowIcon(const QIcon &icon);

    // Delays the copy until the system menu has closed.
    void print(bool fitToPage) override;

    // --- size hints ---
    QSize minimumSizeHint() const override;
    // The minimum size hint once; (-1, -1) on every later call.
    QSize firstMinimumSizeHint();
    QSize sizeHint() const override;
    bool inSizeHint() const { return m_flags.inSizeHint; }

    // --- the screen ---
    QRect availableGeometry() const;
    int getMaxWidth();
    int getMaxHeight();
    int getLastFrameWidth() const { return m_lastFrameSize.width(); }
    int getLastFrameHeight() const { return m_lastFrameSize.height(); }
    void setLastFrameSize(const QSize &size) { m_lastFrameSize = size; }
    ResizeState getResizeState() const { return m_resizeState; }
    // --- screen fit: a window whose form scrolls never exceeds its screen ---
    void setScrollView(WScrollView *scrollView);
    WScrollView *scrollView() const;
    int resizeCount() const { return m_resizeCount; }
    // The timer of the next size check; 0 when no check is pending.
    int sizeCheckTimer() const { return m_limitTimer; }
    // The timer that looks at the screen again after a move to another one.
    int screenCheckTimer() const { return m_screenCheckTimer; }
    bool separatorDragged() const { return m_flags.separatorDrag; }

    // --- tool bars: the WToolBars placed in the window, by area ---
    // A bar enters its area ordered by its order class, the tool bar's kind
    // (0 a tabbed container's, 1 the user interface's, 2 a window's).
    void addWToolBar(Qt::ToolBarArea area, WToolBar *bar);
    void prependWToolBar(Qt::ToolBarArea area, WToolBar *bar, bool breakAfter);
    void removeWToolBar(WToolBar *bar);
    void loadToolbarSettings(WToolBar *bar, bool &dockAreasMatch);
    const QHash<Qt::ToolBarArea, QList<WToolBar *>> &toolBarsByArea() const
    {
        return m_toolBarsByArea;
    }

    // --- window settings (the layout of docks and tool bars) ---
    void saveWindowSettings(const QString &prefix);
    // Restores the saved layout once, and only when every tool bar was saved
    // in the area it has now.
    void loadWindowSettings(const QString &prefix);
    bool settingsLoaded() const { return m_flags.settingsLoaded; }

    // --- what test automation reads ---
    const QString &imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    QString caption() const { return windowTitle(); }
    QString centralWidgetPtr() const;

    using WPrintableWindow::setFocus;

public slots:
    // Not while the window is being shown, nor in a native host window.
    void setFocus();

protected slots:
    void deskChanged();

protected:
    void screenChanged();
    void checkGeometry();
    void resetSizeCheck();
    void moveWhenTooLarge();
    void limitResizeAndMove(const QSize &size);
    void handlePendingResize(const QSize &size) { limitResizeAndMove(size); }
    void restartLimitTimer(int msec);
    void killLimitTimer();
    bool handleSeparator(QMouseEvent *event);
    bool event(QEvent *event) override;

protected:
    void setVisible(bool visible) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void getMaxGeometry(int &width, int &height);

private:
    struct Flags
    {
        bool hasMenuBar : 1 = false;
        bool mustMaximize : 1 = false;
        bool mustMinimize : 1 = false;
        bool mustSetFullScreen : 1 = false;
        bool hasStatusBar : 1 = false;
        bool inShowProcess : 1 = false;
        bool hardCopyFitToPage : 1 = false;
        bool settingsLoaded : 1 = false;
        bool deskChanged : 1 = false;
        bool inSizeHint : 1 = false;
        bool firstMinimumSizeHintGiven : 1 = false;
        bool tabbedContainer : 1 = false;
        bool separatorDrag : 1 = false;
        bool stateResendGuard : 1 = false;
    };

    int windowStateValue() const { return int(windowState()); }
    int kmvWindowStateValue() const { return int(m_kmvWindowState); }
    QMdiSubWindow *mdiSubWindow() const;
    bool topMenuHidden() const;
    void notifyResized();

    QPointer<QMenuBar> m_menuBar;
    QString m_imageName;
    QPointer<View> m_view;
    mutable Flags m_flags;
    int m_hardCopyTimer = 0;
    int m_resizeTimer = 0;
    QSize m_restoredSize{-1, -1};
    mutable QSize m_firstMinimumSizeHint{-1, -1};
    Qt::WindowStates m_kmvWindowState;
    QSize m_sizeBeforeResize;
    QSize m_lastFrameSize{0, 0};
    int m_lastAvailableWidth = 0;
    int m_lastAvailableHeight = 0;
    ResizeState m_resizeState = NoSizeCheck;
    int m_resizeCount = 0;
    int m_screenIndex = -1;
    int m_limitTimer = 0;
    int m_screenCheckTimer = 0;
    QPointer<WScrollView> m_scrollView;
    QString m_settingsPrefix;
    // Tool bars leave it from their destructor.
    QHash<Qt::ToolBarArea, QList<WToolBar *>> m_toolBarsByArea;
};

// The pointer in upper-case hexadecimal, padded on the left with blanks to 8
// characters.
QString pointerToHex(const void *pointer);

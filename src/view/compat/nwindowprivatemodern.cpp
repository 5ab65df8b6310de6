/*
 * Builds and runs a window as a real top-level window, an MDI sub-window, a tab, or a child of
 * another program's window. createWidget() turns the window's styles into Qt window flags, picks a
 * parent from the view's MDI mode, and attaches action frames and a status bar. It also fills the
 * settings prefix, the tabbed and modal flags and the pending window state that the later methods
 * read, so it has to run first. insertFormWidget() then puts the form into the central widget and
 * completes the attachment to an MDI container. releaseWidgets() stores the window's place and
 * undoes the registrations with the view, the container and the shared frames. Message, error and
 * comment text goes to status bars.
 */
#include "view/compat/nwindowprivatemodern.h"

#include "common/logmessage.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"
#include "platform/hostwindow.h"
#include "platform/nativewindow.h"
#include "view/actions/actionframe.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/storedviewsettings.h"
#include "view/core/view.h"
#include "view/core/windowplacesettings.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/styleregistry.h"
#include "view/widget/qwinwidget.h"
#include "view/widget/windowmenucontainer.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wscrollview.h"
#include "view/widget/wtabbedmdi.h"

#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

using namespace WindowPlaceSettings;

namespace {

SettingsManager &store()
{
    return SettingsManager::instance();
}

NUserInterface *userInterfaceOf(const View *view)
{
    // The cast gives null for a missing view, a missing node or a node of another type, so callers
    // have one null test to make.
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

// The window that was current before this one: the first live entry of the
// user interface's window list that is not this window.
NodePointer previousWindow(const NUserInterface *ui, const NWindow *self)
{
    if (!ui)
        return NodePointer();
    // Entries can still be in the list while their removal is under way, so both removal flags are
    // tested. Without that, a modal window could be parented to a widget about to go.
    for (const NodePointer &entry : ui->windowList()) {
        if (entry.get() != self && !entry->flags().beingRemoved && !entry->flags().removed)
            return entry;
    }
    return NodePointer();
}

int screenIndex(const QWidget *widget)
{
    // A null widget and a screen that is not in the list both give -1, which
    // placeOnPreviousScreen() takes as "do not move".
    return widget ? int(QGuiApplication::screens().indexOf(widget->screen())) : -1;
}

} // namespace

NWindowPrivateModern::NWindowPrivateModern(NWindow *window)
    : NWindowPrivate(window)
{}

// Null until the node holds its widget. The helpers that run during createWidget() therefore get
// the main window as a parameter instead of calling this.
WMainWindow *NWindowPrivateModern::mainWindow() const
{
    return qobject_cast<WMainWindow *>(window()->widget());
}

// Works on the style texts alone, so it needs no widget. The border picks the base flags, then the
// minimize, maximize, system menu, type and close styles change them in that order, and a later
// style wins over an earlier one. For example, border "tool" with sizable "auto" and no expanding
// children gives a tool window with title, system menu, close button and a fixed-size frame; a
// true minimize style then adds the minimize button.
Qt::WindowFlags NWindowPrivateModern::windowFlagsFor(const FlagStyles &styles, bool *resizable,
                                                     bool *titleRemoved)
{
    // A sizable style that was never set counts as resizable. "auto" depends on the content: the
    // window can be resized only if some child can use the extra space.
    const bool canResize = styles.sizable.isNull() || isTrueString(styles.sizable) ||
                           (styles.sizable == QLatin1String("auto") && styles.expandingChildren);
    const Qt::WindowFlags decorated =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
        (canResize ? Qt::WindowMinMaxButtonsHint : Qt::MSWindowsFixedSizeDialogHint);
    Qt::WindowFlags flags;
    if (styles.border == QLatin1String("frame")) {
        flags = Qt::CustomizeWindowHint;
        if (!canResize)
            flags |= Qt::MSWindowsFixedSizeDialogHint;
    } else if (isFalseString(styles.border)) {
        flags = Qt::SplashScreen;
    } else if (styles.border == QLatin1String("tool")) {
        flags = Qt::Tool | decorated;
    } else {
        flags = decorated;
    }

    // Three outcomes: true adds the button, false removes it, and text that is neither keeps what
    // the border chose.
    if (isTrueString(styles.windowOptionMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    else if (isFalseString(styles.windowOptionMinimize))
        flags &= ~Qt::WindowFlags(Qt::WindowMinimizeButtonHint);
    if (isTrueString(styles.windowOptionMaximize))
        flags |= Qt::WindowMaximizeButtonHint;
    else if (isFalseString(styles.windowOptionMaximize))
        flags &= ~Qt::WindowFlags(Qt::WindowMaximizeButtonHint);

    if (isTrueString(styles.windowSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint;
    } else if (isFalseString(styles.windowSystemMenu)) {
        // The other title buttons go along with the system menu. CustomizeWindowHint is needed as
        // well, because without it Qt may add its default title bar hints again.
        flags &= ~Qt::WindowFlags(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                  Qt::WindowCloseButtonHint);
        flags |= Qt::CustomizeWindowHint;
    }

    if (styles.windowType == QLatin1String("popup"))
        flags |= Qt::Popup;

    bool removed = false;
    if (isTrueString(styles.windowOptionClose)) {
        flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    } else if (isFalseString(styles.windowOptionClose)) {
        // Recorded before the title hint is cleared, so it is true only if there was a title to
        // lose. createWidget() uses it to give the title bar back once the window has been made
        // without a close button.
        removed = flags.testFlag(Qt::WindowTitleHint);
        flags &= ~Qt::WindowFlags(Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
                                  Qt::WindowCloseButtonHint);
        flags |= Qt::CustomizeWindowHint;
    }
    if (resizable)
        *resizable = canResize;
    if (titleRemoved)
        *titleRemoved = removed;
    return flags;
}

// Text that matches none of the cases, including "right" itself, means the right-hand area.
// NoDockWidgetArea tells createActionFrames() to make no frame.
int NWindowPrivateModern::dockAreaFromText(const QString &text)
{
    if (text == QLatin1String("left"))
        return Qt::LeftDockWidgetArea;
    if (text == QLatin1String("bottom"))
        return Qt::BottomDockWidgetArea;
    if (text == QLatin1String("top"))
        return Qt::TopDockWidgetArea;
    if (isFalseString(text))
        return Qt::NoDockWidgetArea;
    return Qt::RightDockWidgetArea;
}

// Looks for the word anywhere in the text, and the order of the tests decides when several occur:
// text with both "left" and "right" aligns right. Text with none of the words gives justified
// buttons.
Qt::Alignment NWindowPrivateModern::buttonAlignmentFromText(const QString &text)
{
    if (text.contains(QLatin1String("right")))
        return Qt::AlignRight;
    if (text.contains(QLatin1String("left")))
        return Qt::AlignLeft;
    if (text.contains(QLatin1String("center")))
        return Qt::AlignCenter;
    return Qt::AlignJustify;
}

QString NWindowPrivateModern::settingsPrefixFor(const QString &viewPrefix,
                                                const QString &windowName)
{
    // The trailing slash lets callers append a key name directly. The view prefix has to bring its
    // own separator, as none is put before "Windows/".
    return viewPrefix + QLatin1String("Windows/") + View::settingsGroupName(windowName) +
           QLatin1Char('/');
}

// Reads the decimal window handle that may stand anywhere in a tag: "winwidget:1234" gives 1234. 0
// stands for no handle, and is returned when the marker is missing, no digit follows it, or the
// number does not fit into 64 bits.
quintptr NWindowPrivateModern::hostHandleFromTag(const QString &tag)
{
    if (!tag.contains(QLatin1String("winwidget:")))
        return 0;
    static const QRegularExpression pattern(QStringLiteral("winwidget:([0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(tag);
    bool ok = false;
    const qulonglong handle = match.hasMatch() ? match.captured(1).toULongLong(&ok) : 0;
    return ok ? quintptr(handle) : 0;
}

// Returns null without a view. The steps depend on each other: the settings prefix comes before
// the action frames and the initial state, the initial state before the MDI and screen placement,
// and the host widget takes the window last, when its flags are final.
QWidget *NWindowPrivateModern::createWidget()
{
    NWindow *w = window();
    View *view = w->view();
    if (!view)
        return nullptr;
    NUserInterface *ui = userInterfaceOf(view);
    const QString name = w->qaObjectName();
    const int mode = view->mdiMode();

    // A child asks the container view's user interface whether it is tabbed, since the tabs belong
    // to the container; a container asks its own.
    if (mode == View::MdiChild) {
        const NUserInterface *containerUi = userInterfaceOf(view->containerView());
        if (containerUi && containerUi->isTabbedContainer())
            m_flags |= Tabbed;
    } else if (mode == View::MdiContainer && ui && ui->isTabbedContainer()) {
        m_flags |= Tabbed;
    }
    m_settingsPrefix = settingsPrefixFor(view->settingsKeyPrefix(), w->getName());

    if (const quintptr handle = hostHandleFromTag(w->isSetTag() ? w->getTag() : QString())) {
        // The handle is only text from a tag, so it is checked before a host widget is made on it.
        // If the check fails, the error is logged and the window opens without a host.
        if (HostWindow::instance()->isForeignWindow(handle)) {
            m_host = new QWinWidget(handle);
            w->setWindowFlag(NWindow::FirstShowPending, false);
        } else {
            ConnectionHost::instance()->writeLog(
                LogMessage(LogMessage::Error, LogMessage::High, QStringLiteral("-1"),
                           QStringLiteral("Window '%1': 'winwidget:%2' names no window of another "
                                          "program; it opens as a window of its own")
                               .arg(w->getName())
                               .arg(handle)));
        }
    }

    const QString windowType = w->style(StyleAttribute::windowType);
    if (windowType == QLatin1String("modal"))
        m_flags |= Modal;

    FlagStyles styles;
    styles.sizable = w->style(StyleAttribute::sizable);
    styles.border = w->style(StyleAttribute::border);
    styles.windowOptionMinimize = w->style(StyleAttribute::windowOptionMinimize);
    styles.windowOptionMaximize = w->style(StyleAttribute::windowOptionMaximize);
    styles.windowSystemMenu = w->style(StyleAttribute::windowSystemMenu);
    styles.windowType = windowType;
    styles.windowOptionClose = w->style(StyleAttribute::windowOptionClose);
    styles.expandingChildren =
        w->hasHorizontalExpandingChildren() || w->hasVerticalExpandingChildren();
    bool resizable = true;
    Qt::WindowFlags flags = windowFlagsFor(styles, &resizable, &m_titleRemoved);
    m_resizable = resizable;

    const bool normalType = windowType.isEmpty() || windowType == QLatin1String("normal");
    WMainWindow *main = nullptr;
    if (mode == View::MdiContainer && normalType) {
        // A window of the container itself: it shares the root window's
        // frames and status bar.
        w->setMdiChild(true);
        // The fixed-size frame hint is dropped here whatever the sizable style says; m_resizable
        // still keeps the style's answer.
        flags &= ~Qt::WindowFlags(Qt::MSWindowsFixedSizeDialogHint);
        QWidget *parent = ui ? ui->widget() : nullptr;
        // Only a window with forms goes into the MDI area. One without forms stays on the user
        // interface's own widget.
        if (!isTabbed() && w->formCount() > 0 && ui && ui->mdiAreaWidget())
            parent = ui->mdiAreaWidget();
        main = WMainWindow::createWMainWindow(parent, name, view, flags, false);
        if (ui) {
            w->setActionFrames(ui->actionPanel(), ui->ringMenu());
            w->setStatusBar(ui->statusBar(), false);
        }
        if (isTabbed() && !isModal() && w->formCount() > 0 && ui) {
            // The node gets its widget early, because the tab is added from the node while
            // createWidget() has not returned yet. The tabbed case further down does the same.
            w->setWidget(main);
            ui->addWindowTab(NodePointer(w));
        }
    } else {
        QWidget *parent = nullptr;
        if (mode == View::MdiChild && normalType) {
            w->setMdiChild(true);
            const NodePointer &owner = w->parentNode();
            if (isTabbed())
                parent = ui ? ui->tabWidget() : nullptr;
            else if (auto *container =
                         qobject_cast<WMainWindow *>(owner ? owner->widget() : nullptr))
                parent = container->centralWidget();
        } else {
            flags |= Qt::Window;
        }
        // True in every case without a user interface, so wherever ownWindow is false, ui is known
        // to be non-null. The uses of ui below rely on this and do not test it again.
        const bool ownWindow =
            w->isMdiChild() || (ui && !ui->mdiAreaWidget() && !ui->isTraditionalMode()) || !ui;
        if (!ownWindow && isModal()) {
            const NodePointer previous = previousWindow(ui, w);
            parent = previous ? previous->widget() : nullptr;
            if (parent && ui->isTraditionalMode()) {
                // In traditional mode the previous window's widget is an area inside a larger
                // window, so the search climbs to the enclosing main window. If there is none, the
                // parent ends up null.
                QWidget *up = parent;
                while (up && !qobject_cast<WMainWindow *>(up))
                    up = up->parentWidget();
                parent = up;
            }
        }
        main = WMainWindow::createWMainWindow(parent, name, view, flags, false);
        if (!ownWindow && !isModal() && !ui->isTraditionalMode() && ui->widget())
            ui->widget()->hide();
        if (isTabbed() && !isModal() && ui) {
            w->setWidget(main);
            ui->addWindowTab(NodePointer(w));
        }

        createActionFrames(main);
        // The test keeps the window from being queued twice; releaseWidgets() takes it out again.
        if (!view->menuInstallQueue().contains(NodePointer(w)))
            view->menuInstallQueue().append(NodePointer(w));
        view->registerWindow(NodePointer(w));

        // A tab of a container shares the root window's status bar.
        if (isTabbed() && !isModal()) {
            w->setStatusBar(ui ? ui->statusBar() : nullptr, false);
        } else {
            // The second argument is true only here, where the bar is created for this window; the
            // calls that pass on a shared bar or clear it use false.
            w->setStatusBar(
                new StatusBar(view, NodePointer(w), main, resizable,
                              !isFalseString(w->style(StyleAttribute::defaultStatusBar))),
                true);
        }
    }

    QString shortcut;
    const NodePointer current = ui ? ui->currentWindow() : NodePointer();
    if (auto *currentWindow = dynamic_cast<NWindow *>(current.get());
        currentWindow && !current->flags().beingRemoved)
        shortcut = currentWindow->style(StyleAttribute::startMenuShortcut);
    w->acceleratorText(shortcut);

    // Fills m_pendingMaximize, m_pendingMinimize and m_previousScreenWanted, which the MDI and
    // screen steps below read.
    readInitialState(main);

    if (isModal() && mode == View::MdiChild) {
        // A modal window of an MDI child stands on its own, and the container
        // waits for it.
        main->setParent(nullptr, main->windowFlags() | Qt::Window);
        main->setMinimized(false);
        if (WindowMenuContainer *container = ui ? ui->windowMenuContainer() : nullptr) {
            // The container stays disabled while this list has live entries. releaseWidgets()
            // removes the window and enables the container again when the list is empty, so both
            // sides must keep to the same list.
            container->windowList().append(main);
            if (QWidget *containerWidget = ui->widget())
                containerWidget->setEnabled(false);
        }
    }
    // Kept in a member because insertFormWidget() may have to create the sub-window later. The
    // title hint is put back, as a sub-window needs its title bar even when the close button was
    // refused.
    m_subWindowFlags = flags | (m_titleRemoved ? Qt::WindowTitleHint : Qt::WindowFlags());
    if (w->isMdiChild()) {
        if (auto *area = qobject_cast<QMdiArea *>(w->enclosingWorkspace(main)))
            addToMdiArea(NodePointer(w), main, area, name, m_subWindowFlags, m_pendingMaximize,
                         m_pendingMinimize, resizable);
    }
    // The position is given in character cells and turned into pixels with the window's font. With
    // a line spacing of 16, row 3 lies at 3 * 16 + 1 = 49. A window that must open maximized or
    // minimized keeps its place.
    if (w->isMdiChild() && !main->mustMaximize() && !main->mustMinimize()) {
        const QFontMetrics metrics(main->font());
        main->move(w->widthOfCharacters(metrics, w->getPosX()),
                   w->getPosY() * metrics.lineSpacing() + 1);
    }

    if (isFalseString(styles.windowOptionClose))
        NativeWindow::setSystemMenuCloseEnabled(main->parentWidget() ? main->parentWidget() : main,
                                                false);

    placeOnPreviousScreen(main);
    main->setWindowTitle(w->getName());
    if (!w->isMdiChild() && m_titleRemoved) {
        main->setWindowFlags(main->windowFlags() | Qt::WindowTitleHint);
        // New flags give the window a new native one without the entry.
        WPrintableWindow::addHardCopyToSystemMenu(main);
    }
    main->installEventFilter(w);
    // Clearing the window type bits turns the main window into a plain child, which the
    // margin-free grid layout stretches over the whole host widget.
    if (m_host && main->isWindow()) {
        // The host widget carries the window; the host program owns activation.
        main->setParent(m_host, main->windowFlags() & ~Qt::WindowType_Mask);
        auto *layout = new QGridLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(main, 0, 0);
    }
    return main;
}

void NWindowPrivateModern::createActionFrames(WMainWindow *main)
{
    NWindow *w = window();
    // Positions the user has stored count only if the window is not forced to its defaults and
    // storing is enabled; the flag is handed to dockArea() together with the style text.
    const bool useStore = !w->forcesDefaultSettings() && !store().settingsDisabled();
    const auto position = [&](int attribute, const QString &key) {
        return dockArea(m_settingsPrefix, key, w->style(attribute), useStore);
    };
    const int panelArea = position(StyleAttribute::actionPanelPosition, actionPanelKey);
    const int ringArea = position(StyleAttribute::ringMenuPosition, ringMenuKey);
    const QString spacing = layoutSpacingMode(NodePointer(w), nullptr);
    View *view = w->view();

    ActionFrame *panel = nullptr;
    if (panelArea != Qt::NoDockWidgetArea) {
        panel = new ActionFrame(
            view, main, panelArea,
            !isTrueString(w->style(StyleAttribute::actionPanelButtonTextHidden)),
            buttonAlignmentFromText(w->style(StyleAttribute::actionPanelButtonTextAlign)), spacing);
    }
    const Qt::Alignment ringAlignment =
        buttonAlignmentFromText(w->style(StyleAttribute::ringMenuButtonTextAlign));
    ActionFrame *ring = nullptr;
    // One frame serves both when they dock on the same side, so panel and ring can be the same
    // pointer, and code that walks over both must cope with meeting it twice. If neither is
    // wanted, panel is null and the second test leaves ring null too.
    if (panel && panelArea == ringArea) {
        ring = panel;
        ring->setRingMenuTextAlignment(ringAlignment);
    } else if (ringArea != Qt::NoDockWidgetArea) {
        ring = new ActionFrame(view, main, ringArea,
                               !isTrueString(w->style(StyleAttribute::ringMenuButtonTextHidden)),
                               ringAlignment, spacing);
    }
    w->setActionFrames(panel, ring);
}

// Decides how the window opens. A "force" style comes first, then the stored state, and the plain
// windowState style counts only when no complete place is stored. An MDI child only gets the
// pending members set, because its state is passed on to addToMdiArea().
void NWindowPrivateModern::readInitialState(WMainWindow *main)
{
    NWindow *w = window();
    enum Pending { None, Maximize, Minimize, FullScreen } pending = None;
    bool stateFound = true;
    const QString windowState = w->style(StyleAttribute::windowState);
    if (windowState == QLatin1String("forceMaximized")) {
        pending = Maximize;
    } else if (windowState == QLatin1String("forceMinimized")) {
        pending = Minimize;
    } else if (windowState == QLatin1String("forceFullscreen")) {
        pending = FullScreen;
    } else {
        bool stateStored = false;
        bool xStored = false;
        bool yStored = false;
        const QString state =
            store()
                .value(m_settingsPrefix + stateKey, QStringLiteral("normal"), &stateStored)
                .toString();
        const int x = store().value(m_settingsPrefix + posXKey, 0, &xStored).toInt();
        const int y = store().value(m_settingsPrefix + posYKey, 0, &yStored).toInt();
        // State and both coordinates must be stored, or the stored place is ignored as a whole. A
        // stored "normal" still counts as found although pending stays None, so the style cannot
        // maximize a window the user last left normal.
        if (!w->forcesDefaultSettings() && stateStored && xStored && yStored) {
            w->setStoredPosition(QPoint(x, y));
            if (state == QLatin1String("maximized"))
                pending = Maximize;
            else if (state == QLatin1String("fullscreen"))
                pending = FullScreen;
            else if (state == QLatin1String("minimized") &&
                     !isTrueString(w->style(StyleAttribute::ignoreMinimizeSetting)))
                pending = Minimize;
        } else if (windowState == QLatin1String("maximized")) {
            pending = Maximize;
        } else if (windowState == QLatin1String("minimized")) {
            pending = Minimize;
        } else if (windowState == QLatin1String("fullscreen")) {
            pending = FullScreen;
        } else {
            stateFound = false;
        }
    }
    const QString position = w->style(StyleAttribute::position);
    // Example: with position "default", a window with a stored state stays where it is, while one
    // without any state follows the previous window's screen. "center" never follows; any other
    // position text always does.
    m_previousScreenWanted = (!position.isNull() && position != QLatin1String("default") &&
                              position != QLatin1String("center")) ||
                             (!stateFound && position != QLatin1String("center"));
    m_pendingMaximize = pending == Maximize;
    m_pendingMinimize = pending == Minimize;
    if (w->isMdiChild())
        return;
    if (pending == Maximize)
        main->setMaximized(true);
    else if (pending == Minimize)
        main->setMinimized(true);
    else if (pending == FullScreen)
        main->setFullScreen(true);
}

// Keeps the window's offset within its screen when it changes screens. If the previous screen's
// free area starts at (1920, 0) and the own one at (0, 0), a window at (100, 50) gets the stored
// position (2020, 50). Only the stored position is set here, replacing one read from the settings;
// the widget itself is not moved.
void NWindowPrivateModern::placeOnPreviousScreen(WMainWindow *main)
{
    if (!m_previousScreenWanted)
        return;
    NWindow *w = window();
    const NodePointer previous = previousWindow(userInterfaceOf(w->view()), w);
    const QWidget *previousWidget = previous ? previous->widget() : nullptr;
    const int previousScreen = screenIndex(previousWidget);
    const int ownScreen = screenIndex(main);
    if (!previousWidget || previousScreen < 0 || ownScreen < 0 || previousScreen == ownScreen)
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QPoint offset = screens.at(previousScreen)->availableGeometry().topLeft() -
                          screens.at(ownScreen)->availableGeometry().topLeft();
    w->setStoredPosition(main->pos() + offset);
}

// The order matters: place and dock areas are saved while the frames are still attached, and only
// then are status bar and frames let go.
void NWindowPrivateModern::releaseWidgets()
{
    NWindow *w = window();
    View *view = w->view();
    WMainWindow *main = mainWindow();
    NUserInterface *ui = userInterfaceOf(view);
    WindowMenuContainer *container = ui ? ui->windowMenuContainer() : nullptr;
    if (isTabbed()) {
        if (auto *tabs = qobject_cast<WTabbedMdi *>(ui ? ui->tabWidget() : nullptr))
            tabs->removeWindow(NodePointer(w));
    }
    if (container && main) {
        if (WindowMenu *menu = container->windowMenu(); menu && w->isMdiChild()) {
            // The entry may be filed under the main window or under the sub-window around it, so
            // both are removed.
            menu->removeWindow(main);
            menu->removeWindow(main->parentWidget());
        }
        if (isModal() && view && view->mdiMode() == View::MdiChild) {
            QList<QPointer<QWidget>> &list = container->windowList();
            list.removeAll(QPointer<QWidget>(main));
            // The list holds guarded pointers, which turn null when their widget is destroyed.
            // Clearing those out keeps a dead entry from leaving the container disabled for good.
            list.removeAll(QPointer<QWidget>());
            if (list.isEmpty() && ui->widget())
                ui->widget()->setEnabled(true);
        }
    }

    // A window whose view was never completely built is not saved, so a half-made size or position
    // cannot replace the user's stored one.
    if (main && !w->forcesDefaultSettings() && !store().settingsDisabled() &&
        w->flags().viewBuilt) {
        if (QWidget *outer = w->outerWidget()) {
            const QString state = outer->isMaximized()   ? QStringLiteral("maximized")
                                  : outer->isMinimized() ? QStringLiteral("minimized")
                                                         : QStringLiteral("normal");
            savePlace(m_settingsPrefix, state, frameOf(outer).topLeft());
        }
        // The user interface's removal has saved them already, and has
        // already let go of the View.
        const NodePointer &root = w->parentNode();
        if (!(root && root->flags().beingRemoved))
            main->saveWindowSettings(m_settingsPrefix);
        saveDockAreas(m_settingsPrefix, main, w->actionPanel(), w->ringMenu());
    }

    if (view)
        view->menuInstallQueue().removeAll(NodePointer(w));

    // A window of the container itself uses the root window's status bar and frames, which others
    // still need, so they are left alone.
    if (!(w->isMdiChild() && view && view->mdiMode() == View::MdiContainer)) {
        w->setStatusBar(nullptr, false);
        w->releaseFrames();
    }
    if (main)
        main->removeEventFilter(w);
    // A window made on this one's widget must not go with it (unless the
    // whole application goes).
    WMainWindow *hosted =
        ui && !ui->flags().beingRemoved ? ui->hostedChildWindow(NodePointer(w)) : nullptr;
    if (hosted) {
        // Changing the parent hides a widget in Qt, hence the show() that follows.
        hosted->setParent(nullptr, hosted->windowFlags() | Qt::Window);
        hosted->show();
    }
    if (m_host)
        m_host->deleteLater();
}

// Restores the stored settings before the window is scheduled to show. An MDI child without forms
// is normally held back here, and insertFormWidget() schedules it once it has content; the
// exception is the current window of a view that is not the container.
void NWindowPrivateModern::afterChildrenBuilt()
{
    NWindow *w = window();
    if (!w->forcesDefaultSettings())
        w->restoreWindowSettings();
    View *view = w->view();
    if (!view || w->isHidden())
        return;
    const NUserInterface *ui = userInterfaceOf(view);
    const bool current = ui && ui->currentWindow() == w && view->mdiMode() != View::MdiContainer;
    if (!w->isMdiChild() || w->formCount() > 0 || current)
        view->showScheduler()->show(NodePointer(w));
}

void NWindowPrivateModern::applyPixmap(const QPixmap &pixmap)
{
    WMainWindow *main = mainWindow();
    if (!main)
        return;
    setBackgroundPixmap(main, pixmap);
    if (QWidget *menuBar = main->menuWidget())
        setBackgroundPixmap(menuBar, pixmap);
}

void NWindowPrivateModern::insertFormWidget(QWidget *formWidget)
{
    NWindow *w = window();
    WMainWindow *main = mainWindow();
    if (!main || !formWidget)
        return;
    if (auto *scrollView = qobject_cast<WScrollView *>(formWidget))
        main->setScrollView(scrollView);
    // Taken before the form is moved to its new parent, since that can cost the focused widget its
    // focus. The test further down compares against it and moves the focus only if it was lost.
    QWidget *focus = QApplication::focusWidget();

    QWidget *central = main->centralWidget();
    if (!central) {
        central = new NWindow::WCentralWidget;
        central->setObjectName(main->objectName() + QLatin1String("_CentralWidget"));
    }
    // A widget can have only one layout, so the old one must be gone before the new grid is
    // created. Deleting the layout items does not delete the widgets they held.
    if (QLayout *old = central->layout()) {
        while (QLayoutItem *item = old->takeAt(0))
            delete item;
        delete old;
    }
    main->setCentralWidget(central);
    formWidget->setParent(central);
    if (auto *own = dynamic_cast<NWindow::WCentralWidget *>(central))
        own->setChildWidget(formWidget);
    auto *layout = new QGridLayout(central);
    layout->addWidget(formWidget, 0, 0);

    // Left, top, right and bottom. A side with an action frame gets half the style's layout
    // spacing, so a spacing of 6 gives 3; the other sides keep -1.
    int margins[4] = {-1, -1, -1, -1};
    for (ActionFrame *frame : {w->actionPanel(), w->ringMenu()}) {
        QDockWidget *dock = frame ? frame->dockWidget() : nullptr;
        if (!dock)
            continue;
        const int horizontal = main->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) / 2;
        const int vertical = main->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing) / 2;
        switch (main->dockWidgetArea(dock)) {
        case Qt::LeftDockWidgetArea:
            margins[0] = horizontal;
            break;
        case Qt::TopDockWidgetArea:
            margins[1] = vertical;
            break;
        case Qt::RightDockWidgetArea:
            margins[2] = horizontal;
            break;
        case Qt::BottomDockWidgetArea:
            margins[3] = vertical;
            break;
        default:
            break;
        }
    }
    const bool minimal = layoutSpacingMode(NodePointer(w), nullptr) == QLatin1String("minimal");
    applyLayoutMargins(layout, minimal ? QStringLiteral("minimal") : QStringLiteral("system"),
                       margins[0], margins[1], margins[2], margins[3]);

    View *view = w->view();
    if (view && !(focus && focus->hasFocus())) {
        // Falls back to the user interface node when the view has no current node.
        const NodePointer target =
            view->currentNode() ? view->currentNode() : view->userInterfaceNode();
        if (target && target->widget()) {
            target->takeFocus();
            target->applyCursor();
        }
    }
    if (!view || !w->isMdiChild() || w->isHidden())
        return;
    if (!main->isVisible())
        view->showScheduler()->show(NodePointer(w));
    NUserInterface *ui = userInterfaceOf(view);
    WindowMenuContainer *container = ui ? ui->windowMenuContainer() : nullptr;
    if (!container)
        return;
    // Filed under the window's own widget, where the container's title and
    // icon changes look the entry up.
    if (WindowMenu *menu = container->windowMenu(); menu && !container->windows().isEmpty())
        menu->addWindow(main);
    // The container part runs once per window, however often a form is inserted. The flag is set
    // only after a container was found, so an earlier call without one does not use up the
    // attempt.
    if (!(m_flags & Attached)) {
        m_flags |= Attached;
        auto *tabs = qobject_cast<WTabbedMdi *>(ui->tabWidget());
        if (isTabbed()) {
            // createWidget() may have added the tab already; the index test avoids a second one.
            if (tabs && tabs->indexOf(main) < 0)
                ui->addWindowTab(NodePointer(w));
        } else if (auto *area = qobject_cast<QMdiArea *>(ui->mdiAreaWidget())) {
            // A sub-window that already surrounds the main window is used again. Otherwise one is
            // made with the flags kept from createWidget(), and its layout keeps it from shrinking
            // below the content's minimum size.
            auto *sub = qobject_cast<QMdiSubWindow *>(main->parentWidget());
            if (!sub) {
                auto *own = new WMdiSubWindow(NodePointer(w), nullptr, m_subWindowFlags);
                own->setObjectName(w->qaObjectName() + QLatin1String("_MDISubWindow"));
                own->setWidget(main);
                own->layout()->setSizeConstraint(QLayout::SetMinimumSize);
                own->setPalette(QApplication::palette());
                sub = own;
            }
            if (!area->subWindowList().contains(sub))
                area->addSubWindow(sub);
        }
    }
}

// Reports that the window can grow in both directions, whatever its children say. Either pointer
// may be null if the caller does not need that answer.
void NWindowPrivateModern::expansionFlags(bool *horizontal, bool *vertical)
{
    if (horizontal)
        *horizontal = true;
    if (vertical)
        *vertical = true;
}

void NWindowPrivateModern::applyFont(QWidget *widget)
{
    if (!widget)
        return;
    const QFont computed = window()->computeFont(window()->inheritedFont(), -1);
    QFont font(computed.family(), computed.pointSize(), computed.weight(), computed.italic());
    // The constructor takes whole points only, so a size of 8.25 would arrive as 8; this puts the
    // fraction back. Fonts sized in pixels report -1 and are skipped.
    if (computed.pointSizeF() > 0)
        font.setPointSizeF(computed.pointSizeF());
    font.setUnderline(computed.underline());
    font.setStrikeOut(computed.strikeOut());
    font.setKerning(computed.kerning());
    widget->setFont(font);
    if (WMainWindow *main = mainWindow()) {
        if (QWidget *menuBar = main->menuWidget()) {
            // The widgets inside the menu bar get the font one by one, so they follow the window's
            // font even if they had one set of their own.
            for (QWidget *child : menuBar->findChildren<QWidget *>())
                child->setFont(widget->font());
        }
    }
}

void NWindowPrivateModern::showMessageLine(const NodePointer &message)
{
    if (StatusBar *bar = window()->statusBar())
        bar->updateMessageLabel(message, StatusBar::MessageLabel);
}

void NWindowPrivateModern::showErrorLine(const NodePointer &message)
{
    if (StatusBar *bar = window()->statusBar())
        bar->updateMessageLabel(message, StatusBar::ErrorLabel);
}

// The text appears in the status bar of the current window, which need not be this one, and the
// node is not used. With no current window, one being removed, or one without a status bar, the
// text is dropped.
void NWindowPrivateModern::showCommentLine(const NodePointer &, const QString &text)
{
    const NUserInterface *ui = userInterfaceOf(window()->view());
    const NodePointer current = ui ? ui->currentWindow() : NodePointer();
    auto *currentWindow = dynamic_cast<NWindow *>(current.get());
    if (currentWindow && !current->flags().beingRemoved && currentWindow->statusBar())
        currentWindow->statusBar()->showErrorMessage(text);
}

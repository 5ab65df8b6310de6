/*
 * Runs the root node of one application: it builds or borrows the top-level window, keeps the list
 * of windows, and passes title, icon, colours, busy state and focus on to them.
 * setDefaultAttributes() decides between traditional and modern mode and finds an MDI child's
 * container; createView() relies on both results, so it has to run later. A container builds its
 * own main window around a tab widget or a workspace, an MDI child holds its container's widgets
 * without owning them, and a traditional application gets a compat window. A new current window
 * reorders the list at once, but the display waits for afterUpdateDone(). Events of the main
 * window arrive through eventFilter(), and removing() gives back what the mode owned or borrowed.
 */
#include "view/nodes/nuserinterface.h"

#include "common/defaultvalues.h"
#include "common/monotonicclock.h"
#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "config/settingsmanager.h"
#include "connection/connection.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "platform/nativewindow.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/nidleaction.h"
#include "view/actions/nmenu.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/ntoolbar.h"
#include "view/compat/nwindowprivate.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/mdimanager.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/windowmenucontainer.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wtabbedmdi.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDockWidget>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

namespace {

// The null state makes NUserInterface::styleAttribute() look the value up with pseudo state 0.
// With no definition for the attribute, or no View, the result is emptyString().
QString styleValue(Node *node, int attribute)
{
    QString value;
    node->styleAttribute(value, attribute, nullptr);
    return value;
}

// Qt makes a widget shown in an MDI area the direct child of its QMdiSubWindow, so one look at the
// parent is enough. A null window or one without a widget counts as not shown there.
bool isShownAsSubWindow(const NodePointer &window)
{
    QWidget *widget = window ? window->widget() : nullptr;
    return widget && qobject_cast<QMdiSubWindow *>(widget->parentWidget());
}

// The main window under the mouse pointer: the widget there or one of its
// ancestors.
WMainWindow *mainWindowUnderPointer()
{
    // The walk starts at the innermost widget, so a main window nested in another one wins over
    // its host. Over another program's window widgetAt() gives null and the loop does not run.
    for (QWidget *w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
        if (auto *main = qobject_cast<WMainWindow *>(w))
            return main;
    }
    return nullptr;
}

// The application is drawn by the Omnivue web client.
bool isOmnivueRendered(const View *view)
{
    // Each link of the chain may be missing, for instance before a connection exists; a gap counts
    // as not rendered by the web client.
    const AUIConnection *connection = view ? view->connection() : nullptr;
    const Connection *transport = connection ? connection->connection() : nullptr;
    return transport && transport->isOmnivue();
}

// Asks the window for its View first and falls back to the general widget lookup. Null is accepted
// because callers hand in the result of a search or a cast that may have found nothing.
View *viewOfWindow(WMainWindow *window)
{
    if (!window)
        return nullptr;
    if (View *view = window->getView())
        return view;
    return View::ofWidget(window);
}

} // namespace

NUserInterface::NUserInterface(View *view, const NodePointer &parent, int id)
    : AuiUserInterface(view, parent, id)
    , m_creationTime(MonotonicClock::nowMsecs())
{}

// removing() clears the ownership flag after disposing of the bar, so this catches a root deleted
// without it and does not dispose twice.
NUserInterface::~NUserInterface()
{
    if (m_ownsStatusBar)
        StatusBar::dispose(m_statusBar.data());
}

// Starts with all three buttons and takes away what the style refuses. For example, border "tool"
// with a false minimize and nothing else set gives a tool window with title, system menu, close
// and maximize button. A border that is neither "frame", "tool" nor false gets the ordinary titled
// window.
Qt::WindowFlags NUserInterface::rootWindowFlags(const QString &border, const QString &sizable,
                                                const QString &minimize, const QString &maximize,
                                                const QString &systemMenu)
{
    // CustomizeWindowHint switches off the platform's default decorations, so every hint the
    // window is to have must be named here.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    const bool noBorder = isFalseString(border);
    if (border == QLatin1String("frame") || noBorder)
        flags |= Qt::Window;
    else if (border == QLatin1String("tool"))
        flags |= Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    else
        flags |= Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    // A window without a border does not get the fixed-size hint, even when sizable is false.
    if (isFalseString(sizable) && !noBorder)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (isFalseString(minimize))
        flags &= ~Qt::WindowMinimizeButtonHint;
    if (isFalseString(maximize))
        flags &= ~Qt::WindowMaximizeButtonHint;
    // Applied last so that an explicit value overrides what the border chose: true adds the system
    // menu even to a "frame" window, false takes it from a titled one. A value that is neither
    // leaves the border's choice.
    if (isTrueString(systemMenu))
        flags |= Qt::WindowSystemMenuHint;
    else if (isFalseString(systemMenu))
        flags &= ~Qt::WindowSystemMenuHint;
    return flags;
}

// For a non-traditional MDI child the widget is the container's window, so this returns a window
// that other applications share. Code that changes the window has to look at the MDI mode first.
// Null when there is no widget or it has another class.
WMainWindow *NUserInterface::mainWindow() const
{
    return qobject_cast<WMainWindow *>(widget());
}

// Stays null in a tabbed container, which keeps its area in m_tabWidget instead.
QWidget *NUserInterface::mdiAreaWidget() const
{
    return m_workspace.data();
}

// --- the tree ---

void NUserInterface::setDefaultAttributes()
{
    View *owner = view();
    // Stored before the test for a View, as building, showing and removing all branch on it.
    m_traditional = getUiMode() == QLatin1String("traditional");
    if (!owner)
        return;
    // The first root the runtime sends is the View's.
    const NodePointer &root = owner->userInterfaceNode();
    // A further root is not made the View's own while the first is still in the tree; removing()
    // therefore compares before it clears the View's root.
    if (!root || root->flags().removed || root.get() == this)
        owner->setUserInterface(NodePointer(this));
    // A container whose name is taken is refused there: nothing more.
    if (owner->isFailed())
        return;
    ControllerUI *events = owner->controllerUI();

    // Traditional mode has no container. The name is released first so that no application can
    // find it, then the runtime is told, and the rest of the setup is skipped.
    if (m_traditional && getType() == QLatin1String("container")) {
        if (isSetName())
            MDIManager::instance().destroyContainer(getName());
        events->sendDestroyEvent(-5, QStringLiteral("MDI not available in traditional mode"));
        return;
    }
    // A child needs its container registered beforehand. An empty name is treated like an unknown
    // one: the error is shown, the destroy event is sent and no container is kept.
    if (owner->mdiMode() == View::MdiChild) {
        const QString name = getContainer();
        View *container = name.isEmpty() ? nullptr : MDIManager::instance().containerView(name);
        if (!container) {
            const QString text = QStringLiteral("The container '%1' doesn't exist").arg(name);
            MDIManager::instance().showError(text, owner, nullptr);
            events->sendDestroyEvent(-102, text);
            m_containerView = nullptr;
            return;
        }
        // The test keeps the child listed once even if this method runs again.
        if (!container->mdiChildViews().contains(owner))
            container->mdiChildViews().append(owner);
        // The container's action panel and ring menu are borrowed along with its root. That is why
        // removing() does not release the action frames for a non-traditional child.
        m_containerView = container;
        m_containerNode = container->userInterfaceNode();
        if (auto *containerRoot = dynamic_cast<NUserInterface *>(m_containerNode.get())) {
            m_actionPanel = containerRoot->actionPanel();
            m_ringMenu = containerRoot->ringMenu();
        }
    }
    if (isSetProcId())
        owner->setProcId(getProcId());
    if (isSetProcIdParent())
        owner->setProcIdParent(getProcIdParent());
    // Made once and kept; applyRuntimeStatus() switches it on while the application is processing
    // and off afterwards.
    if (!m_interruptAction)
        m_interruptAction = owner->localActionManager()->addLocalAction(
            QStringLiteral("interrupt"), NodePointer(this), QString(), QString());
    setAttributeWithoutCheck(aui::attr::image, emptyString(), false);
    setAttributeWithoutCheck(aui::attr::runtimeStatus, aui::val::interactive, false);
    notifyDecimalSeparator();
    notifyName();

    const AUIConnection *connection = owner->connection();
    // Connection mode 1 is announced as "http"; any other mode, and a missing connection, as
    // "direct".
    const bool http = connection && const_cast<AUIConnection *>(connection)->connectionMode() == 1;
    const bool omnivue = isOmnivueRendered(owner);
    ConnectionHost::instance()->addApplication(
        owner->connectionNumber(), getName(),
        http ? QStringLiteral("http") : QStringLiteral("direct"),
        omnivue ? QStringLiteral("omnivue") : QStringLiteral("native"), owner->webClientVersion(),
        owner->webClientTheme());
    // The empty text makes setDateFormat() use the stored dbDate if there is one, so a format is
    // in place before the first attribute change.
    setDateFormat(QString());
}

void NUserInterface::childCreated(const NodePointer &child)
{
    if (child && child->tag() == aui::tag::ActionDefaultList && view())
        view()->setActionDefaultList(child);
}

void NUserInterface::createView()
{
    View *owner = view();
    if (!owner)
        return;
    // Read once here; afterChildrenBuilt() and removing() use it to decide whether window settings
    // are restored and saved.
    m_forceDefaultSettings = isTrueString(styleValue(this, StyleAttribute::forceDefaultSettings));
    const int mode = owner->mdiMode();
    // A traditional application that is no MDI child needs just the compat window. A traditional
    // child goes on below, since it must first take over the container's widgets, and gets its
    // compat window after that.
    if (m_traditional && mode != View::MdiChild) {
        createCompatWindow();
        notifyCurrentWindow();
        return;
    }
    const bool container = mode == View::MdiContainer;
    // Just a container reads the style; a child overwrites this further down according to whether
    // its container has a tab widget.
    m_tabbed = container && isTrueString(styleValue(this, StyleAttribute::tabbedContainer));
    const QString base = qaObjectName();

    if (mode == View::MdiChild) {
        // The container's window shows this application: it is only held.
        auto *containerRoot = dynamic_cast<NUserInterface *>(m_containerNode.get());
        // If setDefaultAttributes() found no container, the cast gives null and nothing is
        // borrowed.
        if (containerRoot) {
            setWidget(containerRoot->widget());
            m_tabWidget = containerRoot->tabWidget();
            m_workspace = containerRoot->workspace();
            m_statusBar = containerRoot->statusBar();
            m_tabbed = containerRoot->tabWidget() != nullptr;
        }
        if (m_traditional)
            createCompatWindow();
    } else {
        const Qt::WindowFlags windowFlags = rootWindowFlags(
            styleValue(this, StyleAttribute::border), styleValue(this, StyleAttribute::sizable),
            styleValue(this, StyleAttribute::windowOptionMinimize),
            styleValue(this, StyleAttribute::windowOptionMaximize),
            styleValue(this, StyleAttribute::windowSystemMenu));
        // The window has no parent, so it is a top-level window of its own.
        auto *main = new WMainWindow(base, nullptr, owner, windowFlags, container && m_tabbed);
        setWidget(main);
        if (isFalseString(styleValue(this, StyleAttribute::windowOptionClose)))
            NativeWindow::setSystemMenuCloseEnabled(main, false);
        // The whole handling of show, activation, close and context menu in eventFilter() depends
        // on this filter.
        main->installEventFilter(this);
        if (container) {
            // One of m_tabWidget and m_workspace is set, not both. windowMenuContainer(),
            // windowActivation() and applyPixmap() choose their path by which one it is.
            if (m_tabbed) {
                auto *tabs = new WTabbedMdi(owner, main, base + QLatin1String("_TabWidget"),
                                            WTabbedMdi::closeMethodFromText(styleValue(
                                                this, StyleAttribute::tabbedContainerCloseMethod)));
                main->setCentralWidget(tabs);
                m_tabWidget = tabs;
            } else {
                auto *area = new WWorkspace(main, base + QLatin1String("_WORKSPACE"), owner);
                main->setCentralWidget(area);
                m_workspace = area;
                // For the workspace the filter handles mouse presses; eventFilter() lets its other
                // events pass because it compares the watched object with the main window.
                area->installEventFilter(this);
            }
            QMenuBar *bar = main->menuBar();
            bar->setObjectName(base + QLatin1String("_MENUBAR"));
            bar->show();
            // The group ends in a slash so that key names can be appended directly.
            m_settingsGroup = owner->settingsKeyPrefix() + QLatin1String("MDIContainer/") +
                              View::settingsGroupName(getName()) + QLatin1Char('/');
            installStartMenu();
            createActionFrames(main);
            owner->registerWindow(NodePointer(this));
            // A node already queued for rendering must not be queued a second time.
            if (!flags().queuedForRender)
                owner->addToBeRendered(NodePointer(this));
            m_statusBar =
                new StatusBar(owner, NodePointer(this), main,
                              !windowFlags.testFlag(Qt::MSWindowsFixedSizeDialogHint),
                              !isFalseString(styleValue(this, StyleAttribute::defaultStatusBar)));
            // The flag marks the bar as made here. A bar taken from a container leaves it unset,
            // so the child does not dispose of a bar that others still use.
            m_ownsStatusBar = true;
            applyInitialGeometry(main);
        }
        // Title and icon can reach a window only once it exists, so they are announced again after
        // it was built.
        notifyImage();
        notifyText();
        notifyName();
    }
    notifyCurrentWindow();
    // In modern mode showWidget() does something for a container alone; an ordinary root stays
    // unshown here and its windows appear on their own.
    if (!m_traditional)
        showWidget();
}

void NUserInterface::afterChildrenBuilt()
{
    releaseMessageNode();
    View *owner = view();
    if (!owner)
        return;
    // With settings disabled there is no stored layout to load, and the container simply takes the
    // focus.
    if (owner->mdiMode() == View::MdiContainer && !m_forceDefaultSettings) {
        if (SettingsManager::instance().settingsDisabled())
            takeFocus();
        else if (WMainWindow *main = mainWindow())
            loadContainerSettings(main);
    }
    if (!m_forceDefaultSettings) {
        // Done here and not in createView() because the child windows have to exist first.
        for (const NodePointer &child : childNodes()) {
            if (auto *window = dynamic_cast<NWindow *>(child.get()))
                window->restoreWindowSettings();
        }
    }
    notifyRuntimeStatus();
    afterUpdateDone();
    // The window is raised in any case but activated only when visible, since activating a hidden
    // window has no use.
    if (QWidget *focus = owner->currentFocusWidget()) {
        QWidget *top = focus->window();
        top->raise();
        if (top->isVisible())
            top->activateWindow();
    }
}

// The order matters: layouts are saved while the View and the windows are still there, then the
// application leaves its View and the MDI registry, then widgets are released, and the base class
// comes last.
void NUserInterface::removing()
{
    releaseMessageNode();
    View *owner = view();
    // Each window's dock and tool bar layout, saved here while the View is
    // still attached; the windows leave it to this.
    if (owner && !m_forceDefaultSettings && !isOmnivueRendered(owner)) {
        for (const NodePointer &child : childNodes()) {
            auto *window = dynamic_cast<NWindow *>(child.get());
            auto *main = window ? qobject_cast<WMainWindow *>(window->widget()) : nullptr;
            const NWindowPrivate *own = window ? window->strategy() : nullptr;
            // A window can refuse saved settings for itself even when the application allows them,
            // so both are tested. The strategy is needed for the key prefix the layout is stored
            // under.
            if (main && own && !window->forcesDefaultSettings())
                main->saveWindowSettings(own->settingsPrefix());
        }
    }
    if (owner) {
        releaseWindowCopies(owner, NodePointer(this));
        // The windows' start menus go with it, and the View forgets its own.
        if (owner->startMenu())
            owner->releaseStartMenu();
    }
    // A program without a GUI application object has no cursor stack. With one, this pops a single
    // level and does nothing on an empty stack.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    m_idleActions.clear();
    // Without a View the mode counts as NoMdiMode, so the cleanup goes down the branch for roots
    // that are no MDI child.
    const int mode = owner ? owner->mdiMode() : View::NoMdiMode;
    // A second root that never became the View's must not detach the first one when it goes.
    if (owner && owner->userInterfaceNode().get() == this)
        owner->setUserInterface(NodePointer());

    if (mode == View::MdiChild) {
        const QString name = getContainer();
        MDIManager &registry = MDIManager::instance();
        // While the container is registered the child is taken off its list. If the name has no
        // View behind it any more, the name itself is dropped from the registry.
        if (View *container = registry.containerView(name))
            View::removeChildView(container, owner);
        else if (!name.isEmpty())
            registry.dropContainer(name);
        if (!m_traditional) {
            // The container's window is only held, never deleted here.
            setWidget(nullptr);
        } else if (m_tabbed) {
            // A traditional child has its own window shown in a tab, so the tab has to go with it;
            // a child in a workspace has none.
            if (auto *tabs = qobject_cast<WTabbedMdi *>(m_tabWidget.data()))
                tabs->removeWindow(NodePointer(this));
        }
    } else {
        if (mode == View::MdiContainer) {
            // A container refused for a name already taken ends alone: the
            // name and its children stay with the one registered.
            MDIManager &registry = MDIManager::instance();
            if (isSetName() && registry.registeredNames(owner).contains(getName()))
                registry.destroyContainer(getName());
            // Saved before the action frames and the status bar are released, while the window is
            // still complete.
            if (WMainWindow *main = mainWindow())
                saveContainerSettings(main);
        }
        releaseActionFrames();
        // The windows of cells share the root's status bar: none may keep
        // it once it goes.
        if (m_traditional) {
            for (const NodePointer &child : childNodes()) {
                auto *window = dynamic_cast<NWindow *>(child.get());
                if (window && window->statusBar() == m_statusBar.data())
                    window->setStatusBar(nullptr, false);
            }
        }
        // Comes after the loop above, so no window still points at the bar when it is disposed of.
        if (m_ownsStatusBar)
            StatusBar::dispose(m_statusBar.data());
        m_statusBar = nullptr;
        m_ownsStatusBar = false;
    }
    // The compat state is saved before anything is torn down. For a traditional root that is no
    // MDI child, releaseActionFrames() already ran above, so that method must tolerate a second
    // call; for a traditional child this is the first.
    if (m_traditional) {
        saveCompatState();
        restoreWaitingParent();
        releaseActionFrames();
    }

    m_containerNode = nullptr;
    m_windows.clear();
    // A held widget that is not a WMainWindow is let go here, before the base class runs; a
    // WMainWindow stays set for it.
    if (!mainWindow())
        setWidget(nullptr);
    TimerManager *timers = owner ? owner->timerManager() : nullptr;
    // Stopped here so that neither timer fires for a node that has left the tree. The manager is
    // null when the View is already gone.
    TimerManager::stopTimer(timers, m_activationTimer);
    TimerManager::stopTimer(timers, m_positionTimer);
    AuiUserInterface::removing();
}

// --- attributes ---

void NUserInterface::attributeChanged(const char *name, const QString &value)
{
    View *owner = view();
    if (name == aui::attr::text) {
        // An MDI child must not put its own title on the container's window; the connection host
        // still learns the new name below.
        if (WMainWindow *main = mainWindow(); main && owner && owner->mdiMode() != View::MdiChild)
            main->setWindowTitle(value);
        if (owner)
            ConnectionHost::instance()->setApplicationName(owner->connectionNumber(), value);
    } else if (name == aui::attr::runtimeStatus) {
        // Stored ahead of the ordinary store, which happens only after this method, so that code
        // reached from applyRuntimeStatus() reads the new status.
        storeAttribute(name, value);
        applyRuntimeStatus();
    } else if (name == aui::attr::focus) {
        m_focusChanged = true;
    } else if (name == aui::attr::image) {
        if (!value.isEmpty()) {
            if (owner && owner->pixMapFactory())
                owner->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
        } else {
            // An empty image falls back to the program's icon. Passing false for apply sends it
            // down the icon path of setPixmap() instead of the base class.
            const QIcon icon = ConnectionHost::instance()->applicationIcon();
            setPixmap(icon.pixmap(64, 64), QStringLiteral("id"), false, PIXMAPTYPEFOUND);
        }
    } else if (name == aui::attr::currentWindow) {
        // Set even when setCurrentWindow() ignores the id, for example 0, so the next
        // afterUpdateDone() still acts on the change.
        m_currentWindowChanged = true;
        setCurrentWindow(value.toInt());
    } else if (name == aui::attr::name) {
        if (owner && owner->mdiMode() == View::MdiContainer) {
            const QString previous = owner->applicationText();
            MDIManager &registry = MDIManager::instance();
            // The new name is compared with the one the application had, and only a name
            // registered for this View counts. Repeating the same name or naming a container for
            // the first time therefore passes; a real rename destroys the container and reports
            // it.
            if (value != previous && registry.registeredNames(owner).contains(previous)) {
                registry.destroyContainer(previous);
                if (ControllerUI *events = owner->controllerUI())
                    events->sendDestroyEvent(
                        -103, QStringLiteral("Renaming a container is not supported."));
            }
        }
    } else if (name == aui::attr::decimalSeparator) {
        if (owner && owner->controllerUI())
            owner->controllerUI()->setDecimalSeparator(value);
    } else if (name == aui::attr::dbDate) {
        // The new text is passed along because the stored dbDate is still the old one at this
        // moment.
        setDateFormat(value);
    } else {
        AuiUserInterface::attributeChanged(name, value);
    }
}

void NUserInterface::setDateFormat(const QString &text)
{
    // An empty text keeps the format of the stored value; the change itself
    // is stored after this runs.
    const QString format = text.isEmpty() && isSetDbDate() ? getDbDate() : text;
    m_dateFormat = toQtDateFormat(format);
}

// Runs after a batch of changes, so several changes of the current window within one batch lead to
// one request to show it.
void NUserInterface::afterUpdateDone()
{
    releaseMessageNode();
    if (!m_currentWindowChanged)
        return;
    // Cleared before showing, so a change that arrives meanwhile sets the flag anew and is not
    // lost.
    m_currentWindowChanged = false;
    // If the traditional window had messages to show, they take the place of the ordinary display
    // request.
    if (m_traditional && currentWindowNode() && showCurrentWindowMessages())
        return;
    if (View *owner = view())
        owner->requestShowUserInterface();
}

// --- the current window ---

NodePointer NUserInterface::currentWindowNode() const
{
    // The first entry of m_windows is the current window; the methods below keep to that order.
    // Null when there are no windows.
    return m_windows.isEmpty() ? NodePointer() : m_windows.first();
}

// Appends, so a new window does not displace the current one: adding 9 to [5, 7] gives [5, 7, 9]
// with 5 still current. In an empty list it becomes current. Null and duplicates are ignored.
void NUserInterface::addWindow(const NodePointer &window)
{
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

// Removing the first entry silently makes the next one current: [5, 7, 9] without 5 leaves 7.
void NUserInterface::removeWindow(const NodePointer &window)
{
    m_windows.removeAll(window);
}

// Only the order changes, no widget is touched: making 7 current in [5, 7, 9] gives [7, 5, 9]. A
// window not yet in the list is added at the front.
void NUserInterface::makeCurrentWindow(const NodePointer &window)
{
    if (!window)
        return;
    m_windows.removeAll(window);
    m_windows.prepend(window);
}

// Unlike makeCurrentWindow(), this also rearranges the widgets of the two windows and tells the
// container. Id 0 stands for no window and is ignored.
void NUserInterface::setCurrentWindow(int id)
{
    View *owner = view();
    if (id == 0 || !owner)
        return;
    // Only a window of the tree can be current; other ids change nothing.
    const NodePointer window = owner->nodeById(id);
    if (!window || window->tag() != aui::tag::Window || window->flags().removed)
        return;
    // The position separates three cases: 0 is already current and stays, a higher one is moved to
    // the front, and -1 means the window is not listed yet and is put there.
    const qsizetype at = m_windows.indexOf(window);
    if (at > 0) {
        const NodePointer previous = m_windows.first();
        // Windows inside an MDI area are arranged by that area, so neither is touched if one of
        // them is a sub-window.
        if (!isShownAsSubWindow(previous) && !isShownAsSubWindow(window)) {
            // The window about to become current may carry another window inside its widget. That
            // one is made a top-level window of its own first. setParent() hides a widget, hence
            // the show() after it.
            if (WMainWindow *hosted = hostedChildWindow(window)) {
                hosted->setParent(nullptr, hosted->windowFlags() | Qt::Window);
                hosted->show();
            }
            auto *node = dynamic_cast<NWindow *>(window.get());
            QWidget *own = window->widget();
            // The same for the window itself when it was nested in another one. Compat windows are
            // left out.
            if (own && node && !node->isCompatWindow()) {
                if (own->parentWidget())
                    own->setParent(nullptr, own->windowFlags() | Qt::Window);
                own->show();
            }
        }
        // Moved only after the widgets were handled, because the former current window is read
        // from the front of the list.
        m_windows.move(at, 0);
    } else if (at < 0) {
        m_windows.prepend(window);
    }
    if (m_traditional) {
        // Sending the text change again lets the window that is now current put its title up; the
        // name stands in when no text was set.
        if (window->widget())
            window->attributeChanged(aui::attr::text,
                                     window->isSetText() ? window->getText() : window->getName());
        // The windows' tool bars share the root window: the current one's shows.
        owner->updateWindowToolBarVisibility();
    } else if (m_tabbed) {
        // The tab widget has to bring the matching tab forward; without it the list and the
        // visible tab would differ.
        if (WindowMenuContainer *container = windowMenuContainer())
            container->showWindow(window->widget());
    }
}

// Finds a child window of this root whose main window sits directly in the given window's widget;
// deeper nesting is not searched. The first match is returned, null if there is none.
WMainWindow *NUserInterface::hostedChildWindow(const NodePointer &window) const
{
    QWidget *host = window ? window->widget() : nullptr;
    if (!host)
        return nullptr;
    for (const NodePointer &child : childNodes()) {
        if (child->tag() != aui::tag::Window)
            continue;
        auto *main = qobject_cast<WMainWindow *>(child->widget());
        if (main && main->parentWidget() == host)
            return main;
    }
    return nullptr;
}

// --- for the window nodes ---

void NUserInterface::installStartMenu()
{
    View *owner = view();
    auto *startMenu = owner ? dynamic_cast<NStartMenu *>(owner->startMenu().get()) : nullptr;
    if (!startMenu)
        return;
    // Positions other than "menu" and "tree" create nothing here.
    const QString position = styleValue(this, StyleAttribute::startMenuPosition);
    if (position == QLatin1String("menu"))
        startMenu->createWindowMenu(NodePointer(this));
    else if (position == QLatin1String("tree"))
        startMenu->createWindowTree(NodePointer(this));
}

void NUserInterface::updateMonitorWindowList()
{
    View *owner = view();
    if (!owner)
        return;
    QStringList titles;
    for (const NodePointer &child : childNodes()) {
        // A window on its way out is still a child node at this time, so it has to be left out for
        // the list to be right.
        if (child->tag() != aui::tag::Window || child->flags().beingRemoved)
            continue;
        // A window without a text is listed under its name.
        titles.append(child->getText().isEmpty() ? child->getName() : child->getText());
    }
    ConnectionHost::instance()->setApplicationWindows(owner->connectionNumber(), titles);
}

// In an MDI child this is the container's widget, as createView() borrowed it. It can be null, for
// instance in an ordinary application, so callers test it.
WindowMenuContainer *NUserInterface::windowMenuContainer() const
{
    if (m_tabbed && m_tabWidget)
        return dynamic_cast<WindowMenuContainer *>(m_tabWidget.data());
    return m_workspace.data();
}

void NUserInterface::addWindowTab(const NodePointer &window)
{
    if (auto *tabs = qobject_cast<WTabbedMdi *>(m_tabWidget.data()))
        tabs->addWindow(window);
}

// Returns true when a timer was started, which tells windowActivation() to stop there.
// timerEvent() then does the raising.
bool NUserInterface::scheduleContainerActivation()
{
    WindowMenuContainer *container = windowMenuContainer();
    if (!container)
        return false;
    QList<QPointer<QWidget>> &list = container->windowList();
    // The list holds guarded pointers, so deleted windows leave null entries behind; without this
    // an empty list would look filled.
    list.removeAll(QPointer<QWidget>());
    if (list.isEmpty())
        return false;
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    // A request still pending is replaced, so a burst of activations ends in one timer event. The
    // zero interval defers it until control is back in the event loop.
    TimerManager::stopTimer(timers, m_activationTimer);
    m_activationTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
    return true;
}

// --- Node behaviour ---

void NUserInterface::takeFocus()
{
    // A front call's dialog keeps the focus while it is open.
    if (m_frontCallDialog)
        return;
    View *owner = view();
    // A start menu gets the focus in place of the root, and the View's focus flag is not set in
    // that case.
    if (owner && owner->startMenu()) {
        owner->startMenu()->takeFocus();
        return;
    }
    AuiUserInterface::takeFocus();
    if (owner)
        owner->setFocusTaken(true);
}

QWidget *NUserInterface::layoutWidget() const
{
    return m_layoutWidget.data();
}

// With apply set and no web view the pixmap is left to the base class. Otherwise it becomes the
// icon of the main window and is handed down to forms and open menu windows.
bool NUserInterface::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                               Node::pixmapType type)
{
    View *owner = view();
    const QString imageName = View::qaImageName(name, type != PIXMAPTYPENOTFOUND);
    // With a web view the icon goes there and nowhere else, so this test comes before the others.
    if (owner && owner->ovWebView()) {
        QWidget *web = owner->ovWebView();
        web->setWindowIcon(QIcon(pixmap));
        if (auto *window = qobject_cast<OVWebEngineView *>(web))
            window->setImageName(imageName);
        return true;
    }
    if (apply)
        return AuiUserInterface::setPixmap(pixmap, name, apply, type);
    const QIcon icon(pixmap);
    if (WMainWindow *main = mainWindow()) {
        main->setWindowIcon(icon);
        main->setImageName(imageName);
    }
    for (const NodePointer &child : childNodes()) {
        if (child->tag() != aui::tag::Window)
            continue;
        if (auto *main = qobject_cast<WMainWindow *>(child->widget()))
            main->setImageName(imageName);
        for (const NodePointer &grandChild : child->childNodes()) {
            // A form with an image of its own keeps it; an image attribute that is set but empty
            // does not count as one.
            if (grandChild->tag() == aui::tag::Form &&
                !(grandChild->isSetImage() && !grandChild->getImage().isEmpty())) {
                grandChild->setPixmap(pixmap, name, false, type);
            } else if (auto *menu = dynamic_cast<NMenu *>(grandChild.get())) {
                // A menu window already open shows the new icon at once.
                if (QMainWindow *menuWindow = menu->menuWindow()) {
                    menuWindow->setWindowIcon(icon);
                    if (auto *own = qobject_cast<WMainWindow *>(menuWindow))
                        own->setImageName(imageName);
                }
            }
        }
    }
    return true;
}

void NUserInterface::show()
{
    showWidget();
}

void NUserInterface::showWidget()
{
    View *owner = view();
    WMainWindow *main = mainWindow();
    if (m_traditional) {
        // The waiting parent window is hidden before this root appears, so the two do not show
        // together; removing() brings it back.
        hideWaitingParent();
        if (QWidget *root = widget()) {
            root->show();
            root->setCursor(Qt::ArrowCursor);
            watchFirstExposure();
        }
        return;
    }
    if (!owner || owner->mdiMode() != View::MdiContainer || !main)
        return;
    // The first exposure is watched only when the window really goes from hidden to shown. For a
    // window already visible, just the workspace inside it may need showing.
    if (!main->isVisible()) {
        main->show();
        watchFirstExposure();
    } else if (m_workspace) {
        m_workspace->show();
    }
}

QString NUserInterface::qaObjectName() const
{
    return QLatin1String("USERINTERFACE_") + getText();
}

// True just for a container whose main window exists, so a child holding the same window does not
// restyle it.
bool NUserInterface::isContainerWindow() const
{
    const View *owner = view();
    return owner && owner->mdiMode() == View::MdiContainer && mainWindow();
}

void NUserInterface::applyFont(int *state)
{
    // The container's root window shows; every other root window stays
    // hidden or takes its font elsewhere.
    if (!isContainerWindow())
        return;
    WMainWindow *main = mainWindow();
    // Without a state -1 is passed on here, whereas styleAttribute() reads a missing state as 0.
    applyStyleFont(main, state ? *state : -1);
    // Asked first because QMainWindow::menuBar() creates a bar when there is none.
    if (!main->hasMenuBar())
        return;
    for (QWidget *child : main->menuBar()->findChildren<QWidget *>()) {
        // Set on each child of the bar so that it follows the window's font; the empty palette
        // drops colours set earlier and lets the inherited ones through.
        child->setFont(main->font());
        child->setPalette(QPalette());
    }
}

void NUserInterface::applyColors(const QColor &foreground, const QColor &background)
{
    WMainWindow *main = mainWindow();
    View *owner = view();
    if (!main || !owner || (owner->mdiMode() != View::MdiContainer && !m_traditional))
        return;
    // The old palette is cleared before the new colours go in, so roles that the new colours leave
    // unset do not keep former values.
    if (main->hasMenuBar())
        main->menuBar()->setPalette(QPalette());
    setColors(main, foreground, background, QPalette::All);
    if (QWidget *central = main->centralWidget())
        setColors(central, foreground, background, QPalette::All);
    setColors(main->statusBar(), foreground, background, QPalette::All);
    if (main->hasMenuBar())
        setColors(main->menuBar(), foreground, background, QPalette::All);
    // The ring menu has precedence; the action panel's dock is coloured only when there is no ring
    // menu.
    ActionFrame *frame = m_ringMenu ? m_ringMenu.data() : m_actionPanel.data();
    if (QDockWidget *dock = frame ? frame->dockWidget() : nullptr)
        setColors(dock, foreground, background, QPalette::All);
}

bool NUserInterface::applyPixmap(const QPixmap &pixmap)
{
    // False tells that nothing was applied; roots other than a container's take no background
    // pixmap here.
    if (!isContainerWindow())
        return false;
    WMainWindow *main = mainWindow();
    if (main->hasMenuBar())
        setBackgroundPixmap(main->menuBar(), pixmap);
    if (main->hasStatusBar())
        setBackgroundPixmap(main->statusBar(), pixmap);
    if (m_workspace) {
        setBackgroundPixmap(m_workspace, pixmap);
        // An MDI area paints its own background brush over its viewport, so the brush is set as
        // well as the widget's background.
        m_workspace->setBackground(QBrush(pixmap));
    } else if (m_tabbed) {
        // With tabs there is no free area to paint, so the pixmap goes to the main window behind
        // them.
        setBackgroundPixmap(main, pixmap);
    }
    return true;
}

void NUserInterface::styleAttribute(QString &value, int attribute, int *state)
{
    const View *owner = view();
    const StyleRegistry *styles = owner ? owner->styleRegistry() : nullptr;
    if (!styles || styles->definitionCount(attribute) == 0) {
        value = emptyString();
        return;
    }
    const int pseudoState = state ? *state : 0;
    // The root is styled as if it were a Window element named "main", so rules written for that
    // window reach the container too.
    value = styles->lookup(attribute, aui::tag::Window, "main", pseudoState);
    // Null means no rule matched, while an empty value is a rule that says empty. Only the first
    // goes on to the universal rules; testing for empty would override a deliberate blank.
    if (value.isNull())
        value = styles->lookupUniversal(attribute, pseudoState);
}

void NUserInterface::setChildSizePolicy(const NodePointer &, int, int, bool) {}

// --- events ---

void NUserInterface::applyRuntimeStatus()
{
    View *owner = view();
    if (!owner || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const bool processing = owner->isProcessing();
    // The override cursor is the whole program's: the application whose
    // window is under the mouse pointer decides.
    WMainWindow *under = mainWindowUnderPointer();
    View *underView = viewOfWindow(under);
    if (processing) {
        // The pointer over a busy MDI child may hit the container's window, whose View is the
        // container's. So a child also counts when that is its own container.
        const bool ours = underView == owner;
        const bool container =
            owner->mdiMode() == View::MdiChild && underView && underView == containerView();
        // A second wait cursor on the stack would outlive the busy time.
        if ((ours || container) && !QGuiApplication::overrideCursor())
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        // Another application that is busy under the pointer keeps its wait cursor; restoring here
        // would take it away from that one.
        const bool otherBusy = underView && underView != owner && underView->isProcessing();
        if (!otherBusy && !owner->keepsOverrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    if (m_interruptAction) {
        const bool active = m_interruptAction->getActive();
        // Changed only when the state differs, so a repeated status does not cause another pass
        // over the actions. Without a current node the root serves as the focus node.
        if (active != processing) {
            m_interruptAction->setAttribute(aui::attr::active,
                                            processing ? QStringLiteral("1") : QStringLiteral("0"));
            const NodePointer focus =
                owner->currentNode() ? owner->currentNode() : NodePointer(this);
            owner->localActionManager()->setFocusNode(focus);
        }
    }
    // A change of status in either direction restarts the timers of the idle actions.
    for (const NodePointer &node : std::as_const(m_idleActions)) {
        if (auto *idle = dynamic_cast<NIdleAction *>(node.get()))
            idle->restartTimer(false);
    }
}

bool NUserInterface::isContainerClosing() const
{
    const View *owner = view();
    // A missing View counts as closing, so callers skip work that would need it.
    return !owner || owner->isClosed() || flags().beingRemoved;
}

bool NUserInterface::eventFilter(QObject *watched, QEvent *event)
{
    // The root window's native window, watched until its first exposure.
    if (watched->isWindowType()) {
        // Only the first exposure matters, while the framed position is still pending. False lets
        // the native window handle the event as usual.
        if (m_framePending && event->type() == QEvent::Expose)
            placeFramedRootWindow(watched);
        return false;
    }
    WMainWindow *main = mainWindow();
    // Comes before the comparison with the main window, so presses on the workspace are handled as
    // well.
    if (event->type() == QEvent::MouseButtonPress)
        return handleDebugClick(qobject_cast<QWidget *>(watched),
                                static_cast<QMouseEvent *>(event));
    View *owner = view();
    if (!main || watched != main || !owner)
        return false;
    const int mode = owner->mdiMode();
    switch (event->type()) {
    case QEvent::KeyPress:
        return owner->controllerUI()->filterKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::Enter:
        // The application may have become busy while the pointer was elsewhere, when
        // applyRuntimeStatus() set no cursor. It is made up for on entry, and Leave takes it off
        // again.
        if (owner->isProcessing() && !owner->keepsOverrideCursor() &&
            !QGuiApplication::overrideCursor())
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    case QEvent::Leave:
        if (!owner->keepsOverrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return false;
    case QEvent::Show:
        if (mode == View::Ordinary && !m_traditional) {
            // Hiding inside the show would leave the native window mapped:
            // the root of a plain application goes again right after.
            QTimer::singleShot(0, main, &QWidget::hide);
            owner->requestShowUserInterface();
            return false;
        }
        // The stored state is applied on show, with maximized before minimized before full screen
        // if more than one is asked for.
        if (mode == View::MdiContainer && !m_traditional) {
            raiseAndActivate(main, main);
            if (main->mustMaximize()) {
                main->setMaximized(false);
                main->showMaximized();
            } else if (main->mustMinimize()) {
                main->showMinimized();
            } else if (main->mustSetFullScreen()) {
                main->showFullScreen();
            }
            if (auto *startMenu = dynamic_cast<NStartMenu *>(owner->startMenu().get()))
                startMenu->resetTreeMinimumSizes();
        }
        // The result is dropped on purpose: the show event must reach the window even when an
        // activation was scheduled.
        windowActivation();
        return false;
    case QEvent::WindowActivate:
        // Here the result counts: true swallows the activation because the timer will raise the
        // right window shortly.
        return windowActivation();
    case QEvent::Close:
        // The window does not close by itself. The wish is sent to the runtime, and ignoring the
        // event keeps the window open until that decides.
        owner->controllerUI()->sendCloseAction(NodePointer(this));
        event->ignore();
        return true;
    case QEvent::ContextMenu:
        openPopupMenu(static_cast<QContextMenuEvent *>(event));
        return true;
    default:
        return false;
    }
}

// Brings the focus to where the user left it. Returns true only when a container put the work off
// to the timer.
bool NUserInterface::windowActivation()
{
    View *owner = view();
    WMainWindow *main = mainWindow();
    // The node raises and activates a window itself: not an activation by
    // the user.
    if (m_activating || !owner || !main)
        return false;
    const bool container = owner->mdiMode() == View::MdiContainer;
    if (container && !isContainerClosing() && scheduleContainerActivation())
        return true;
    const NodePointer current = owner->currentNode() ? owner->currentNode() : NodePointer(this);
    // The current node may live in another top-level window than this one; that window is then
    // activated. A minimized one is left alone, so it does not pop up.
    if (QApplication::activeWindow() == main) {
        QWidget *target = current->widget() ? current->widget()->window() : nullptr;
        if (target && target != main && !target->isMinimized())
            target->activateWindow();
    }
    QWidget *focus = nullptr;
    if (container) {
        if (m_workspace) {
            focus = m_workspace->focusWidget();
        } else if (auto *tabs = qobject_cast<WTabbedMdi *>(m_tabWidget.data())) {
            // The current tab's application decides.
            const int index = tabs->currentIndex();
            // With no tabs the index is -1, and the node list may be shorter than the index, so
            // both ends are checked.
            const NodePointer tab = index >= 0 && index < tabs->tabNodes().size()
                                        ? tabs->tabNodes().at(index)
                                        : NodePointer();
            View *tabView = tab ? tab->view() : nullptr;
            // The tab shows another application: its current node gets the focus, or its root if
            // it has none.
            const NodePointer target = !tabView                 ? NodePointer()
                                       : tabView->currentNode() ? tabView->currentNode()
                                                                : tabView->userInterfaceNode();
            focus = target ? target->widget() : nullptr;
        }
        // Focus on the workspace itself points to no particular control, so the main window is
        // asked for its own focus widget.
        if (!focus || focus == m_workspace.data())
            focus = main->focusWidget();
    } else {
        focus = owner->currentFocusWidget();
    }
    const bool activeSubWindow = m_workspace && m_workspace->activeSubWindow();
    // A hidden widget cannot take the focus. The root then takes it itself, unless a tab or an
    // active sub-window belongs to an application that should have it.
    if (focus && focus->isVisible())
        setWidgetFocus(focus, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    else if (!container || !(m_tabbed || activeSubWindow))
        takeFocus();
    // The active sub-window keeps the focus of its own application.
    if (container && !m_tabbed && !isContainerClosing()) {
        auto *sub =
            m_workspace ? qobject_cast<WMdiSubWindow *>(m_workspace->activeSubWindow()) : nullptr;
        // In an empty workspace the current node of the container gets the focus. An active
        // sub-window of another class is left as it is.
        if (sub)
            sub->focusCurrentNode();
        else if (!activeSubWindow)
            current->takeFocus();
    }
    return false;
}

void NUserInterface::openPopupMenu(QContextMenuEvent *event)
{
    WMainWindow *main = mainWindow();
    // Filling or running the menu can end the application, so the View is held by a guarded
    // pointer and tested again before use.
    QPointer<View> owner(view());
    if (!main || !owner)
        return;
    // The menu is a child of the main window and goes with it; the guarded pointer then turns null
    // and the final delete does nothing.
    QPointer<QMenu> menu = new QMenu(main);
    owner->actionManager()->populateContextMenu(menu);
    // A menu opened by key has no meaningful mouse position, so it appears near the window's top
    // left corner, 10 pixels in from each side.
    const QPoint position = event->reason() == QContextMenuEvent::Keyboard
                                ? main->mapToGlobal(QPoint(10, 10))
                                : event->globalPos();
    if (!owner || owner->isEnded()) {
        ConnectionHost::instance()->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                                            "eventFilter", __FILE__, __LINE__,
                                            owner ? owner->connectionNumber() : -1);
    } else {
        owner->execPopupMenu(menu, position);
    }
    delete menu.data();
}

void NUserInterface::timerEvent(QTimerEvent *event)
{
    View *owner = view();
    TimerManager *timers = owner ? owner->timerManager() : nullptr;
    const int id = event->timerId();
    // The test against 0 keeps a timer member that is not running from matching.
    if (id != 0 && id == m_activationTimer) {
        // Stopped at once, since the timer would otherwise repeat and this is meant to run a
        // single time.
        TimerManager::stopTimer(timers, m_activationTimer);
        WindowMenuContainer *container = windowMenuContainer();
        if (!container)
            return;
        QList<QPointer<QWidget>> &list = container->windowList();
        // Windows may have been deleted between the request and this event, so the list is cleaned
        // again before its last entry is used.
        list.removeAll(QPointer<QWidget>());
        auto *last = list.isEmpty() ? nullptr : qobject_cast<WMainWindow *>(list.last().data());
        View *lastView = viewOfWindow(last);
        auto *lastRoot = lastView
                             ? dynamic_cast<NUserInterface *>(lastView->userInterfaceNode().get())
                             : nullptr;
        const NodePointer lastCurrent = lastRoot ? lastRoot->currentWindowNode() : NodePointer();
        constexpr Qt::WindowStates notPlain =
            Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        // Raised only if it is the current window of its own application and in plain state. A
        // minimized window gives a nonzero result with the mask and stays down; WindowActive is
        // not in the mask and does not matter.
        if (last && lastCurrent && lastCurrent->widget() == last &&
            !(last->windowState() & notPlain))
            raiseAndActivate(last, last);
        return;
    }
    if (id != 0 && id == m_positionTimer) {
        TimerManager::stopTimer(timers, m_positionTimer);
        // The stored position is applied from the event loop, after the code that started the
        // timer has finished.
        applyStoredCompatPosition();
        return;
    }
    AuiUserInterface::timerEvent(event);
}

// The root window of a traditional (character-cell) application: one window
// whose cell grid holds every window of the application, its stored state
// and position, the message line of the current window, and the waiting
// parent whose place the application takes while it runs.
#include "common/textutils.h"
#include "common/timermanager.h"
#include "config/settingsmanager.h"
#include "view/compat/nwindowprivatecompat.h"
#include "view/compat/nwindowprivatemodern.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/windowplacesettings.h"
#include "view/nodes/nmessage.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/styleregistry.h"
#include "view/widget/compatwgrid.h"
#include "view/widget/wgrid2.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wscrollview.h"
#include "view/widget/wtabbedmdi.h"

#include <QApplication>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

namespace {

const QString compatWindowName = QStringLiteral("UserInterfaceCompatWindow");
const QString stateKey = QStringLiteral("state");
const QString posXKey = QStringLiteral("posX");
const QString posYKey = QStringLiteral("posY");
constexpr int defaultColumns = 80;
constexpr int defaultLines = 25;
// Negative on purpose: showCurrentWindowMessages() counts only Message children with an id above
// 0, so the blank message created under this id never passes for a real one.
constexpr int messageNodeId = -6000;
// Milliseconds between hideWaitingParent() and the actual hiding of the parent's window; a tab is
// removed without this delay.
constexpr int parentHideDelay = 400;

SettingsManager &store()
{
    return SettingsManager::instance();
}

// Reads one style value of the node. The result stays empty when styleAttribute() leaves its
// argument alone.
QString rootStyle(Node *node, int attribute)
{
    QString value;
    node->styleAttribute(value, attribute, nullptr);
    return value;
}

// Null for a null view, for a view without a root node and for a root of another class, so callers
// need a single test.
NUserInterface *rootOf(View *view)
{
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

// Maximized is tested first because Qt keeps both flags on a window minimized from the maximized
// state; such a window is stored as "maximized".
QString windowStateName(const QWidget *window)
{
    if (window->isMaximized())
        return QStringLiteral("maximized");
    if (window->isMinimized())
        return QStringLiteral("minimized");
    return QStringLiteral("normal");
}

} // namespace

// A missing or non-positive width falls back to 80 columns, so the grid built in
// createCompatWindow() never has an empty extent.
int NUserInterface::compatColumns() const
{
    const int columns = NWindowPrivateCompat::cells(getWidth());
    return columns > 0 ? columns : defaultColumns;
}

int NUserInterface::compatLines() const
{
    const int lines = NWindowPrivateCompat::cells(getHeight());
    return lines > 0 ? lines : defaultLines;
}

StatusLabel *NUserInterface::errorLabel() const
{
    return m_errorLabel.data();
}

// Builds the window from the outside in: main window, scroll view, frame, cell grid. Registration,
// action frames and the message line follow, and the stored state comes last because it needs both
// the finished window and m_settingsGroup. Without a view, or without a host widget for an MDI
// child, it returns early and nothing is registered.
void NUserInterface::createCompatWindow()
{
    View *owner = view();
    if (!owner)
        return;
    const bool child = owner->mdiMode() == View::MdiChild;
    const QString base = compatWindowName;
    WMainWindow *main = nullptr;
    bool statusBarAllowed = false;
    if (child) {
        // The container's window is not this application's root window.
        setWidget(nullptr);
        QWidget *host = m_tabbed ? m_tabWidget.data() : static_cast<QWidget *>(m_workspace.data());
        if (!host)
            return;
        const Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                      Qt::WindowCloseButtonHint;
        main = WMainWindow::createWMainWindow(host, base, owner, flags, false);
        setWidget(main);
        if (m_tabbed) {
            addWindowTab(NodePointer(this));
        } else {
            // In a workspace the main window sits inside a sub-window, which compatOuterWindow()
            // and releaseView() later find again as the parent of the main window.
            auto *sub = new WMdiSubWindow(NodePointer(this), nullptr, flags);
            sub->setObjectName(base + QLatin1String("_MDISubWindow"));
            sub->setWidget(main);
            // Keeps the sub-window from being resized below the minimum size its layout computes
            // from the content.
            sub->layout()->setSizeConstraint(QLayout::SetMinimumSize);
            sub->setPalette(QApplication::palette());
            // Asked before the new sub-window is added, so the answer concerns the windows already
            // there: a new window joins a maximized workspace maximized.
            if (QMdiSubWindow *current = currentSubWindow(m_workspace.data());
                current && current->isMaximized())
                main->setMaximized(true);
            m_workspace->addSubWindow(sub);
        }
    } else {
        main = new WMainWindow(base, nullptr, owner, Qt::Window, false);
        setWidget(main);
        // Only a top-level window gets a status bar of its own, and both styles must allow it. For
        // an MDI child the flag stays false.
        statusBarAllowed = !isFalseString(rootStyle(this, StyleAttribute::defaultStatusBar)) &&
                           rootStyle(this, StyleAttribute::statusBarType) != QLatin1String("none");
    }
    main->installEventFilter(this);

    QWidget *central = main->centralWidget();
    if (!central) {
        central = new QWidget(main);
        main->setCentralWidget(central);
    }
    auto *scrollView = new WScrollView(owner, NodePointer(this), main, central,
                                       base + QLatin1String("_ScrollView"),
                                       !isFalseString(rootStyle(this, StyleAttribute::formScroll)));
    scrollView->setAutoFillBackground(false);
    scrollView->viewport()->setAutoFillBackground(false);
    scrollView->setProperty("bgRoleProperty", 2);

    auto *frame = new WGrid2(scrollView->viewport(), base, QStringLiteral("grForm"));
    frame->getGridLayout()->setContentsMargins(8, 2, 8, 2);
    frame->setAcceptDrops(true);
    auto *grid = new CompatWGrid(frame, base + QLatin1String("Grid"));
    frame->addWidget(grid, 0, 0);
    m_layoutWidget = grid;
    main->setScrollView(scrollView);

    // Qt refuses a second layout on a widget that already has one, so the old one must go first.
    // Deleting a null layout does nothing.
    delete central->layout();
    auto *layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollView, 0, 0);

    // The pixel size comes from the cell counts, with the 80 x 25 defaults applied. A fractional
    // height is cut off: 25 lines of 17.5 pixels would give 437.
    const QSize gridSize(CompatWGrid::nearest(compatColumns() * grid->cellWidth()),
                         int(compatLines() * grid->cellHeight()));
    grid->resize(gridSize);
    // As a minimum size this stops the surrounding layouts from squeezing the grid below its full
    // number of cells.
    grid->setMinimumSize(gridSize);
    scrollView->setContent(frame);

    // Ends in a slash because the keys are appended directly, as in "…/state". It must be set
    // before restoreCompatState() runs at the end of this method, and saveCompatState() writes
    // under the same group.
    m_settingsGroup = owner->settingsKeyPrefix() + QLatin1String("Windows/") +
                      View::settingsGroupName(main->objectName()) + QLatin1Char('/');
    installStartMenu();
    // An MDI child uses its container's frames.
    if (!child)
        createActionFrames(main);
    owner->registerWindow(NodePointer(this));
    // A node already queued is not added to the render list a second time.
    if (!flags().queuedForRender)
        owner->addToBeRendered(NodePointer(this));

    if (statusBarAllowed) {
        m_statusBar = new StatusBar(owner, NodePointer(this), main, true, true);
        m_ownsStatusBar = true;
    }
    // Without a status bar, which includes an MDI child that has none, messages need a line inside
    // the grid. The label starts hidden, and errorLabel() stays null when a status bar exists.
    if (!m_statusBar) {
        StatusLabel *label = grid->createStatusLabel(QStringLiteral("_ErrorLabel"));
        // The height passed is the one sent by the runtime, not compatLines(): a value that is not
        // positive goes in as 0 instead of the default 25.
        grid->placeStatusLabel(label, NWindowPrivateCompat::errorLineFor(
                                          NWindowPrivateCompat::cells(getErrorLine()),
                                          std::max(0, NWindowPrivateCompat::cells(getHeight()))));
        label->hide();
        m_errorLabel = label;
    }
    notifyName();
    notifyText();
    restoreCompatState(main);
}

// Sets only the window state and starts a timer; the move itself is left to
// applyStoredCompatPosition(). An application with a waiting parent takes its state from that
// parent instead of from the store.
void NUserInterface::restoreCompatState(WMainWindow *main)
{
    View *owner = view();
    const bool waiting = !getProcIdWaiting().isEmpty();
    const bool skip =
        m_forceDefaultSettings || store().settingsDisabled() || owner->mdiMode() == View::MdiChild;
    // A waiting, untabbed application goes on even when the store is not to be used, since its
    // state comes from the parent. An MDI child with no parent to wait for stops here.
    if (skip && !(waiting && !m_tabbed))
        return;
    bool stateFound = false;
    bool xFound = false;
    bool yFound = false;
    QString state =
        store().value(m_settingsGroup + stateKey, QStringLiteral("normal"), &stateFound).toString();
    store().value(m_settingsGroup + posXKey, 0, &xFound);
    store().value(m_settingsGroup + posYKey, 0, &yFound);
    if (waiting) {
        QWidget *parent = waitingParentWindow();
        if (!parent || !sharesPlaceWithWaitingParent())
            return;
        // Only the maximized state is inherited. A parent that is merely minimized yields
        // "normal", so the application does not start as an icon.
        state = parent->isMaximized() ? QStringLiteral("maximized") : QStringLiteral("normal");
    } else if (!(stateFound && xFound && yFound)) {
        return;
    }
    TimerManager *timers = owner->timerManager();
    // Stopped before the id is overwritten; otherwise an earlier timer could no longer be stopped
    // through m_positionTimer.
    TimerManager::stopTimer(timers, m_positionTimer);
    m_positionTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
    // The flag is added to the current state so that other state flags survive. For "normal" the
    // window state is not touched.
    if (state == QLatin1String("maximized"))
        main->setWindowState(main->windowState() | Qt::WindowMaximized);
    else if (state == QLatin1String("minimized"))
        main->setWindowState(main->windowState() | Qt::WindowMinimized);
}

void NUserInterface::applyStoredCompatPosition()
{
    QWidget *main = widget();
    if (!main)
        return;
    // The found flags decide, not the values, because 0 is a valid coordinate as well as the
    // default.
    bool xFound = false;
    bool yFound = false;
    const int x = store().value(m_settingsGroup + posXKey, 0, &xFound).toInt();
    const int y = store().value(m_settingsGroup + posYKey, 0, &yFound).toInt();
    QWidget *outer = compatOuterWindow();
    // A maximized window has no place of its own; moving it would end the
    // maximized state.
    if (!xFound || !yFound || outer->isMaximized() || outer->isFullScreen())
        return;
    moveRootFrameTo(outer, QPoint(x, y));
}

// Null while there is no root window. A tabbed application gets its main window, as does an MDI
// child whose parent is not a sub-window.
QWidget *NUserInterface::compatOuterWindow() const
{
    QWidget *main = widget();
    const View *owner = view();
    if (main && owner && owner->mdiMode() == View::MdiChild && !m_tabbed) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(main->parentWidget()))
            return sub;
    }
    return main;
}

void NUserInterface::saveCompatState()
{
    QWidget *main = widget();
    // While a waiting parent exists nothing is stored, so a place and state taken over from the
    // parent do not replace the application's own.
    if (!main || m_forceDefaultSettings || store().settingsDisabled() || waitingParentWindow())
        return;
    const QPoint place = WindowPlaceSettings::frameOf(main).topLeft();
    // All three values are written together because restoreCompatState() ignores the stored layout
    // when one of them is missing.
    store().setValue(m_settingsGroup + stateKey, windowStateName(main));
    store().setValue(m_settingsGroup + posXKey, place.x());
    store().setValue(m_settingsGroup + posYKey, place.y());
}

// --- the waiting parent ---

NUserInterface *NUserInterface::waitingParentRoot() const
{
    // The parent is looked up again on each call and never cached, so a caller sees null once the
    // parent's view can no longer be found.
    const QString procId = getProcIdWaiting();
    if (procId.isEmpty())
        return nullptr;
    View *parentView = findView(procId);
    // The application cannot wait for itself.
    if (!parentView || parentView == view())
        return nullptr;
    NUserInterface *root = rootOf(parentView);
    // A root that is not in character-cell mode or is already being removed counts as no parent,
    // which spares callers these checks.
    if (!root || root == this || !root->isTraditionalMode() || root->flags().beingRemoved)
        return nullptr;
    return root;
}

QWidget *NUserInterface::waitingParentWindow() const
{
    const NUserInterface *root = waitingParentRoot();
    return root ? root->compatOuterWindow() : nullptr;
}

// True for two ordinary top-level applications, or for two MDI children of the same container.
// Differing modes and a tabbed application give false.
bool NUserInterface::sharesPlaceWithWaitingParent() const
{
    const NUserInterface *root = waitingParentRoot();
    const View *own = view();
    const View *parentView = root ? root->view() : nullptr;
    if (!root || !own || !parentView || m_tabbed || own->mdiMode() != parentView->mdiMode())
        return false;
    if (own->mdiMode() == View::Ordinary)
        return true;
    // The container must be set: two children without one would otherwise compare equal and seem
    // to share a place.
    return own->mdiMode() == View::MdiChild && m_containerNode &&
           m_containerNode == root->containerNode();
}

void NUserInterface::hideWaitingParent()
{
    NUserInterface *root = waitingParentRoot();
    QWidget *parentWindow = root ? root->compatOuterWindow() : nullptr;
    // The flag makes repeated calls harmless: the tab is removed, or the hide timer started, once.
    if (!parentWindow || m_waitingParentHidden)
        return;
    m_waitingParentHidden = true;
    const View *parentView = root->view();
    if (parentView && parentView->mdiMode() == View::MdiChild && root->isTabbedContainer()) {
        if (auto *tabs = qobject_cast<WTabbedMdi *>(root->tabWidget()))
            tabs->removeWindow(NodePointer(root));
        return;
    }
    // A parent gone by then is left alone: the timer goes with its window.
    QTimer::singleShot(parentHideDelay, parentWindow, [parentWindow] { parentWindow->hide(); });
}

void NUserInterface::restoreWaitingParent()
{
    NUserInterface *root = waitingParentRoot();
    QWidget *parentWindow = root ? root->compatOuterWindow() : nullptr;
    if (!parentWindow)
        return;
    // Moves the parent by the distance between the two client areas. With the parent at (100,
    // 100), its client area at (104, 130) and this window's at (204, 180), the parent moves to
    // (200, 150), which puts its client area at (204, 180) too.
    if (sharesPlaceWithWaitingParent()) {
        // Client on client: both windows have the same frame, and a widget's
        // idea of its frame can lag behind the window manager's.
        if (const QWidget *own = compatOuterWindow())
            parentWindow->move(parentWindow->pos() + own->geometry().topLeft() -
                               parentWindow->geometry().topLeft());
    }
    const View *parentView = root->view();
    // A tabbed parent comes back as a tab of its container, the counterpart of the removal in
    // hideWaitingParent(), and needs no show or activation here.
    if (parentView && parentView->mdiMode() == View::MdiChild && root->isTabbedContainer()) {
        if (auto *tabs = qobject_cast<WTabbedMdi *>(root->tabWidget()))
            tabs->addWindow(NodePointer(root));
        return;
    }
    parentWindow->show();
    root->raiseAndActivate(parentWindow, parentWindow);
}

// --- the message line of the current window ---

void NUserInterface::releaseMessageNode()
{
    // The member is emptied before the node leaves the tree, so code reached from the removal
    // finds no message node to release again.
    const NodePointer node = std::exchange(m_messageNode, NodePointer());
    if (!node || node->flags().removed)
        return;
    // Done while the node still has its place in the tree, before removeFromTree() detaches it.
    node->invalidateWindowLayout();
    node->removeFromTree();
}

bool NUserInterface::showCurrentWindowMessages()
{
    View *owner = view();
    const NodePointer current = currentWindowNode();
    // Without a current window there is no message to bring up, and false leaves the showing to
    // the caller.
    if (!owner || !current)
        return false;
    bool any = false;
    for (const NodePointer &child : current->childNodes()) {
        if (child->tag() != aui::tag::Message || child->id() <= 0)
            continue;
        any = true;
        owner->unregisterMessageNode(child);
        owner->registerMessageNode(child);
    }
    if (!any) {
        // The blank node of an earlier window goes first, so the application holds at most one.
        releaseMessageNode();
        // A blank message clears what another window showed on the line.
        const NodePointer previous = owner->nodeById(messageNodeId);
        // The node registered under this id is fetched before the construction and handed back
        // afterwards; a later lookup could return the new message itself.
        auto *message = new NMessage(owner, current, messageNodeId);
        owner->restoreNodeId(messageNodeId, previous);
        m_messageNode = NodePointer(message);
        owner->registerMessageNode(m_messageNode);
    }
    // Sends the title through the normal attribute path again, using the name when no text was
    // set.
    if (current->widget())
        current->attributeChanged(aui::attr::text,
                                  current->isSetText() ? current->getText() : current->getName());
    auto *window = dynamic_cast<NWindow *>(current.get());
    // Only a character-cell window that already has a widget is activated here; in other cases the
    // result is false.
    if (window && window->isCompatWindow() && current->widget()) {
        window->activate();
        return true;
    }
    return false;
}

void NUserInterface::releaseView()
{
    View *owner = view();
    QWidget *main = widget();
    if (m_traditional && owner && owner->mdiMode() == View::MdiChild && !m_tabbed && main) {
        // The sub-window in the container's workspace goes with the window.
        auto *sub = qobject_cast<QMdiSubWindow *>(main->parentWidget());
        // The view and this node let go of the widget before it is deleted, so neither is left
        // with a dangling pointer.
        owner->removeQWidget(main);
        setWidget(nullptr);
        if (sub) {
            // The sub-window leaves the area before it is deleted. Deleting it also deletes the
            // main window, its child, which is why only the other branch deletes that directly.
            if (QMdiArea *area = sub->mdiArea())
                removeFromMdiArea(area, sub);
            delete sub;
        } else {
            delete main;
        }
        return;
    }
    // Top-level windows, tabbed applications and those outside character-cell mode take the base
    // class's path.
    AuiUserInterface::releaseView();
}

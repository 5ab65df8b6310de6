/*
 * Offers one set of program commands in three places: menus in a window's menu bar, a dock tree
 * per window and a pop-up tree window that is hidden, not destroyed, when closed. The child groups
 * fill the menu bars and dock trees, and tree items are filed in m_CommandByItem, which leads from
 * an item back to its command. A double click or an activation key in a tree runs through
 * activateItem and itemActivated, which hold the command and start a 100 ms timer; timerEvent then
 * checks the command again and hands it to the controller. The two maps keyed by host window
 * record which windows have been served, and removing saves the pop-up tree's size, releases those
 * windows and empties the maps.
 */
#include "view/actions/nstartmenu.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "config/settingsmanager.h"
#include "controller/controllerui.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/nstartmenucommand.h"
#include "view/actions/nstartmenugroup.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/viewconstants.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/colornames.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wstartmenutree.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimerEvent>

namespace {

// A null node gives an empty string, so callers can pass a missing parent or host and treat the
// result as a style that is not set.
QString styleOf(Node *node, int attribute)
{
    QString value;
    if (node)
        node->styleAttribute(value, attribute, nullptr);
    return value;
}

// The current window, null once it is removed.
NodePointer currentWindowOf(const View *view)
{
    auto *root = view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
    NodePointer window = root ? root->currentWindow() : NodePointer();
    // A window in the middle of its removal counts as gone too, so it receives no focus and
    // supplies no shortcuts.
    if (window && (window->flags().removed || window->flags().beingRemoved))
        return NodePointer();
    return window;
}

// One non-empty attribute is enough, and the text colour counts as well: a node that sets nothing
// but a text colour still has its font applied to the menu bar.
bool anyFontStyle(Node *node)
{
    for (int attribute :
         {StyleAttribute::fontStyle, StyleAttribute::fontFamily, StyleAttribute::fontSize,
          StyleAttribute::fontWeight, StyleAttribute::textColor}) {
        if (!styleOf(node, attribute).isEmpty())
            return true;
    }
    return false;
}

SettingsManager &store()
{
    return SettingsManager::instance();
}

// All three conditions must hold before a tree size is stored. Reading stored sizes does not ask
// this.
bool mayWrite()
{
    const SettingsManager &settings = store();
    return settings.isWritable() && !settings.settingsDisabled() &&
           !settings.settingsWriteProtected();
}

} // namespace

// Registers this node with the view only if no start menu is registered yet and the user interface
// node exists. createView compares the view's start menu with this node, so one that was not
// registered builds no window.
NStartMenu::NStartMenu(View *view, const NodePointer &parent, int id)
    : AuiStartMenu(view, parent, id)
{
    if (!view)
        return;
    m_SettingsKeyPrefix = view->settingsKeyPrefix();
    if (view->startMenu()) {
        // The first start menu stays; the application is ended.
        if (ControllerUI *queue = view->controllerUI())
            queue->sendDestroyEvent(-3,
                                    QStringLiteral("Invalid AUI Tree: Multiple Start Menu nodes"));
        return;
    }
    if (view->userInterfaceNode())
        view->setStartMenu(NodePointer(this));
}

NStartMenu::~NStartMenu() = default;

WMainWindow *NStartMenu::popupWindow() const
{
    return m_PopupWindow.data();
}

// The pop-up tree is this node's widget: null before createView and again after removing.
WStartMenuTree *NStartMenu::popupTree() const
{
    return qobject_cast<WStartMenuTree *>(widget());
}

// Gives null for a window that was never served and also for one whose menu bar has been
// destroyed, because the map holds guarded pointers. treeOf works the same way.
QMenuBar *NStartMenu::menuBarOf(const NodePointer &window) const
{
    return m_MenuBarByWindow.value(window);
}

WStartMenuTree *NStartMenu::treeOf(const NodePointer &window) const
{
    return m_TreeByWindow.value(window);
}

// The key is built from the window's name, not its id, so windows with the same name share one
// stored tree size.
QString NStartMenu::settingsHostKey(const NodePointer &window) const
{
    return m_SettingsKeyPrefix + QLatin1String("Windows/") +
           View::settingsGroupName(window ? window->getName() : QString());
}

void NStartMenu::createView()
{
    View *own = view();
    if (!own || own->startMenu().get() != this)
        return;
    const NodePointer &up = parentNode();
    QWidget *parentWidget = own->userInterfaceNode() ? own->userInterfaceNode()->widget() : nullptr;
    m_PopupWindow =
        new WMainWindow(QStringLiteral("STARTMENU"), parentWidget, own,
                        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint, false);
    m_PopupWindow->setWindowTitle(QStringLiteral("Start Menu"));
    m_PopupWindow->installEventFilter(this);
    // Read once and kept. When it is set, stored sizes are ignored for the pop-up tree and the
    // dock trees, and no size is written back on release.
    m_DefaultSizesForced = isTrueString(styleOf(this, StyleAttribute::forceDefaultSettings));

    bool widthFound = false;
    bool heightFound = false;
    const int width =
        store()
            .value(m_SettingsKeyPrefix + ViewText::startMenuPopTreeWidthKey, 100, &widthFound)
            .toInt();
    const int height =
        store()
            .value(m_SettingsKeyPrefix + ViewText::startMenuPopTreeHeightKey, 100, &heightFound)
            .toInt();
    const double factor = styleOf(up.get(), StyleAttribute::fontSize).toInt();
    // A stored size counts only if both parts were found. With a stored width of 300 and no
    // height, the size keyword of the parent's style is used, not 300 by 100.
    const QSize preferred =
        widthFound && heightFound && !m_DefaultSizesForced
            ? QSize(width, height)
            : Node::sizeKeywordToPixels(styleOf(up.get(), StyleAttribute::startMenuSize), factor);
    const QSize minimum = Node::sizeKeywordToPixels(QStringLiteral("tiny"), factor);
    auto *tree = new WStartMenuTree(m_PopupWindow, QStringLiteral("STARTMENU_LIST"), preferred,
                                    minimum, up, own);
    // Other methods compare a tree with widget() to tell the pop-up tree from the dock trees, for
    // instance to decide whether the pop-up closes after an activation.
    setWidget(tree);
    tree->setRootIsDecorated(true);
    tree->setSortingEnabled(false);
    tree->setColumnCount(1);
    tree->header()->hide();
    m_PopupWindow->setCentralWidget(tree);
    tree->setHeaderLabels({QStringLiteral("StartMenu")});
    tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    tree->installEventFilter(this);
    // A text set before the window existed has had no title to change, so it is applied now and
    // replaces the default title.
    if (isSetText())
        attributeChanged(aui::attr::text, getText());
    // Takes the comment of the pop-up tree's current item. The dock trees send theirs to the view
    // instead, hence the two different selection slots.
    m_PopupCommentLabel = new QLabel(m_PopupWindow);
    m_PopupWindow->statusBar()->addPermanentWidget(m_PopupCommentLabel, 100);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &NStartMenu::tree_double_clicked);
    connect(tree, &QTreeWidget::currentItemChanged, this, &NStartMenu::poptree_item_selected);
    own->registerMenuNode(NodePointer(this));
}

void NStartMenu::createWindowMenu(const NodePointer &host)
{
    // A host that already has an entry is left alone, so a repeated call cannot add the groups'
    // menus twice.
    if (!host || m_MenuBarByWindow.contains(host))
        return;
    auto *main = qobject_cast<WMainWindow *>(host->widget());
    QMenuBar *bar = main ? main->menuBar() : nullptr;
    if (!bar)
        return;
    m_MenuBarByWindow.insert(host, bar);
    // The font is taken from one node as a whole: a single font style on the start menu is enough
    // to pass over the host. The colours below fall back one by one, so a text colour from the
    // start menu can meet a background colour from the host.
    if (anyFontStyle(this))
        applyStyleFont(bar, 0);
    else if (anyFontStyle(host.get()))
        host->applyStyleFont(bar, 0);
    QColor foreground = colorFromName(styleOf(this, StyleAttribute::textColor));
    if (!foreground.isValid())
        foreground = colorFromName(styleOf(host.get(), StyleAttribute::textColor));
    QColor background = colorFromName(styleOf(this, StyleAttribute::backgroundColor));
    if (!background.isValid())
        background = colorFromName(styleOf(host.get(), StyleAttribute::backgroundColor));
    // All three groups are set so that the colours stay the same when the window loses activation
    // or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        setColors(bar, foreground, background, group);
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get()))
            group->createMenuBarMenu(host, bar);
    }
}

// Builds the tree, lets the groups fill it and then docks it at the left of the host. A host that
// is not a main window, or that has a tree already, is skipped.
void NStartMenu::createWindowTree(const NodePointer &host)
{
    View *own = view();
    if (!own || !host || m_TreeByWindow.contains(host))
        return;
    auto *main = qobject_cast<QMainWindow *>(host->widget());
    if (!main)
        return;
    auto *dock = new QDockWidget(main);
    dock->setObjectName(host->qaObjectName() + QLatin1String("_StartMenuDockWindow"));
    bool widthFound = false;
    bool heightFound = false;
    const QString base = settingsHostKey(host);
    const int width =
        store().value(base + QLatin1String("/StartMenuTreeSizeWidth/"), 100, &widthFound).toInt();
    const int height =
        store().value(base + QLatin1String("/StartMenuTreeSizeHeight/"), 100, &heightFound).toInt();
    const double factor = computeFont(main->font(), 0).pointSizeF();
    // Same rule as for the pop-up tree, but the keyword comes from the host's style and is scaled
    // by the font computed for the main window.
    const QSize preferred =
        widthFound && heightFound && !m_DefaultSizesForced
            ? QSize(width, height)
            : Node::sizeKeywordToPixels(styleOf(host.get(), StyleAttribute::startMenuSize), factor);
    const QSize minimum = Node::sizeKeywordToPixels(QStringLiteral("tiny"), factor);
    auto *tree = new WStartMenuTree(
        dock, host->qaObjectName() + QLatin1Char('_') + qaObjectName() + QLatin1String("_ListView"),
        preferred, minimum, host, own);
    tree->show();
    m_TreeByWindow.insert(host, tree);
    tree->setRootIsDecorated(true);
    tree->setSortingEnabled(false);
    tree->setColumnCount(1);
    dock->setWindowTitle(isSetText() ? getText() : QStringLiteral("StartMenu"));
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get()))
            group->createTreeItems(host, tree);
    }
    // Without features the user can neither close, move nor float the dock.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setFloating(false);
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    // Bounded so that a hostile stored size cannot make a huge dock.
    dock->setMinimumSize(qBound(0, width, 4096), qBound(0, height, 4096));
    // The minimum size makes the dock open at its stored size, but would also keep the user from
    // shrinking it, so a timer lifts it after 100 ms. One timer serves all trees: a second tree
    // made in that time restarts it, and resetTreeMinimumSizes then frees both.
    if (main->isVisible()) {
        TimerManager::stopTimer(own->timerManager(), m_MinimumSizeTimer);
        m_MinimumSizeTimer =
            TimerManager::startTimer(own->timerManager(), this, 100, __FILE__, __LINE__, false);
    }
    dock->setWidget(tree);
    main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    tree->installEventFilter(this);
    // Connected after the groups have filled the tree, so that filling it does not send comments
    // to the view.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &NStartMenu::tree_double_clicked);
    connect(tree, &QTreeWidget::currentItemChanged, this, &NStartMenu::tree_item_selected);
    const QPalette palette = QApplication::palette();
    setBackgroundColor(dock, palette.color(QPalette::Window));
    setBackgroundColor(tree, palette.color(QPalette::Base));
}

void NStartMenu::resetTreeMinimumSizes()
{
    for (WStartMenuTree *tree : std::as_const(m_TreeByWindow)) {
        // The tree's parent is its dock, which carries the minimum size.
        if (tree && tree->parentWidget())
            tree->parentWidget()->setMinimumSize(0, 0);
    }
}

void NStartMenu::releaseWindowTree(const NodePointer &host)
{
    // Mutes the selection slots, since deleting items can move the current item and would
    // otherwise show comments of commands that are going.
    m_Releasing = true;
    WStartMenuTree *tree = m_TreeByWindow.value(host);
    if (m_TreeByWindow.contains(host)) {
        // Has to come before the dock is deleted, as the size is read from the live tree.
        if (tree && !m_DefaultSizesForced && !store().settingsDisabled() && mayWrite()) {
            const QString base = settingsHostKey(host);
            store().setValue(base + QLatin1String("/StartMenuTreeSizeWidth/"), tree->width());
            store().setValue(base + QLatin1String("/StartMenuTreeSizeHeight/"), tree->height());
        }
        View *own = view();
        const NodePointer root = own ? own->userInterfaceNode() : NodePointer();
        // The dock is deleted here only while the view is running and the root node is still in
        // place. Otherwise it stays a child of its main window and goes when that window is
        // destroyed.
        const bool treeGoes = tree && own && !own->isEnded() && root && !root->flags().removed;
        // Items of a tree that goes go with it.
        for (const NodePointer &child : childNodes()) {
            if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get()))
                treeGoes ? group->forgetTreeItems(host) : group->releaseTreeItems(host);
        }
        // Deleting the dock deletes the tree with it. This follows the loop above so that no group
        // still holds items of a deleted tree.
        if (treeGoes)
            delete tree->parentWidget();
        m_TreeByWindow.remove(host);
    }
    m_Releasing = false;
}

void NStartMenu::releaseWindowMenu(const NodePointer &host)
{
    if (!m_MenuBarByWindow.contains(host))
        return;
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get()))
            group->releaseWindowMenu(host);
    }
    // Only the groups' menus are released; the bar itself belongs to the window and stays.
    m_MenuBarByWindow.remove(host);
}

// Serves a group that arrives when windows already have their menus and trees. Asking for the
// group's action and item first keeps it from being added twice to one window.
void NStartMenu::addGroupToWindows(const NodePointer &group)
{
    auto *node = dynamic_cast<NStartMenuGroup *>(group.get());
    if (!node)
        return;
    for (auto it = m_MenuBarByWindow.cbegin(); it != m_MenuBarByWindow.cend(); ++it)
        if (it.value() && !node->actionOf(it.key()))
            node->createMenuBarMenu(it.key(), it.value());
    for (auto it = m_TreeByWindow.cbegin(); it != m_TreeByWindow.cend(); ++it)
        if (it.value() && !node->treeItemOf(it.key()))
            node->createTreeItems(it.key(), it.value());
}

// The pointer serves only as a key, so the item may be deleted already. An entry left behind could
// match a new item created at the same address.
void NStartMenu::forgetItem(QTreeWidgetItem *item)
{
    m_CommandByItem.remove(item);
}

void NStartMenu::fileItem(QTreeWidgetItem *item, const NodePointer &command)
{
    if (item)
        m_CommandByItem.insert(item, command);
}

void NStartMenu::childCreated(const NodePointer &child)
{
    // The table maps each letter to the node that uses it. releaseMnemonic gives a letter back,
    // and removing clears the whole table.
    assignStartMenuMnemonic(m_Mnemonics, child, true);
}

void NStartMenu::releaseMnemonic(const NodePointer &group)
{
    releaseStartMenuMnemonic(m_Mnemonics, group);
}

// True means that an activation was requested, not that the command was sent. A null item, an item
// without a filed command and a disabled item give false and start nothing.
bool NStartMenu::activateItem(QTreeWidgetItem *item)
{
    const NodePointer command = item ? m_CommandByItem.value(item) : NodePointer();
    if (!command || item->isDisabled())
        return false;
    itemActivated(command->id());
    return true;
}

void NStartMenu::tree_double_clicked(QTreeWidgetItem *item, int)
{
    // The sender tells the two kinds of tree apart: a dock tree stays open, while the pop-up is
    // marked to close once timerEvent has sent the command.
    if (activateItem(item) && sender() == widget())
        m_ClosePopupAfterActivation = true;
}

void NStartMenu::itemActivated(int id)
{
    View *own = view();
    if (!own)
        return;
    const NodePointer node = own->nodeById(id);
    if (!dynamic_cast<NStartMenuCommand *>(node.get()))
        return;
    // The waiting state begins at once, although the command itself follows only after the delay.
    if (!own->isWaiting())
        own->setWaiting(true);
    // Only the command chosen last goes; it is held, not looked up by id
    // again, so that an id the runtime reuses meanwhile sends nothing.
    m_PendingCommandId = id;
    m_PendingCommand = node;
    // A further activation replaces the pending one and starts the delay anew: with activations at
    // 0 and 60 ms, only the second command is sent, at about 160 ms.
    TimerManager::stopTimer(own->timerManager(), m_ActivationTimer);
    m_ActivationTimer =
        TimerManager::startTimer(own->timerManager(), this, 100, __FILE__, __LINE__, false);
}

void NStartMenu::timerEvent(QTimerEvent *event)
{
    View *own = view();
    TimerManager *timers = own ? own->timerManager() : nullptr;
    const int id = event->timerId();
    // Zero stands for no timer, so it must not match a field that is still 0.
    if (id != 0 && id == m_MinimumSizeTimer) {
        TimerManager::stopTimer(timers, m_MinimumSizeTimer);
        resetTreeMinimumSizes();
        return;
    }
    if (id == 0 || id != m_ActivationTimer) {
        AuiStartMenu::timerEvent(event);
        return;
    }
    // Qt timers repeat, so stopping this one at its first tick makes it fire once per activation.
    TimerManager::stopTimer(timers, m_ActivationTimer);
    // The pending state is taken and cleared before anything is sent, so it cannot leak into a
    // later activation.
    const NodePointer command = std::exchange(m_PendingCommand, NodePointer());
    m_PendingCommandId = -1;
    const bool close = std::exchange(m_ClosePopupAfterActivation, false);
    // The command may have been removed during the delay, or its id may now belong to another
    // node. In both cases nothing is sent and the pop-up stays open.
    const bool inTree = command && !command->flags().removed && !command->flags().beingRemoved &&
                        own && own->nodeById(command->id()) == command;
    if (!inTree || !own->controllerUI())
        return;
    own->controllerUI()->addActionEvent(command);
    if (close)
        closePopup();
}

void NStartMenu::closePopup()
{
    // The close event is caught in eventFilter, which hides the window and remembers its size.
    if (m_PopupWindow)
        m_PopupWindow->close();
}

void NStartMenu::activateTree()
{
    if (!m_PopupWindow)
        return;
    // The size is -1 by -1 until the pop-up has been closed once, so the first showing keeps the
    // size the window was given by its layout.
    if (m_PopupSize.width() >= 0 && m_PopupSize.height() >= 0)
        m_PopupWindow->resize(m_PopupSize);
    m_PopupWindow->show();
    raiseAndActivate(m_PopupWindow, m_PopupWindow);
    setWidgetFocus(widget(), Qt::ShortcutFocusReason, __FILE__, __LINE__);
}

// Only dock trees count. With the focus in the pop-up tree the result is false, since that tree is
// not in the map.
bool NStartMenu::treeHasFocus() const
{
    auto *focused = qobject_cast<WStartMenuTree *>(QApplication::focusWidget());
    if (!focused)
        return false;
    for (WStartMenuTree *tree : std::as_const(m_TreeByWindow))
        if (tree == focused)
            return true;
    return false;
}

// Watches the pop-up window for closing and all trees for keys. Returning true swallows the event;
// false lets it go on to the widget.
bool NStartMenu::eventFilter(QObject *watched, QEvent *event)
{
    View *own = view();
    if (watched == m_PopupWindow) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier)
                m_PopupWindow->close();
            return false;
        }
        if (event->type() == QEvent::Close) {
            QWidget *sized = m_PopupWindow;
            if (qobject_cast<WMdiSubWindow *>(m_PopupWindow->parentWidget()))
                sized = m_PopupWindow->parentWidget();
            m_PopupSize = sized->size();
            // Closing becomes hiding: the event is ignored and swallowed, so the window and its
            // items survive for the next activateTree.
            m_PopupWindow->hide();
            if (own)
                own->requestShowUserInterface();
            event->ignore();
            return true;
        }
        return false;
    }
    auto *tree = qobject_cast<WStartMenuTree *>(watched);
    // The shortcuts come from the current window's style, so without such a window keys are left
    // to the tree.
    if (!tree || event->type() != QEvent::KeyPress || !currentWindowOf(own))
        return false;
    auto *window = dynamic_cast<NWindow *>(currentWindowOf(own).get());
    const auto canonical = [window](int attribute) {
        const QString text = window ? window->style(attribute) : QString();
        return text.isEmpty() ? QString() : canonicalAcceleratorName(text).toUpper();
    };
    const QString exec1 = canonical(StyleAttribute::startMenuExecShortcut);
    const QString exec2 = canonical(StyleAttribute::startMenuExecShortcut2);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString name = ControllerUI::keyName(key);
    // Space, Return and Enter work only while the first shortcut is not set. The second one is an
    // addition: with only F5 set as the second, both Space and F5 activate; with F9 set as the
    // first, Space no longer does.
    const bool plainActivation =
        exec1.isEmpty() && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                            key->key() == Qt::Key_Enter);
    if (plainActivation || (!exec1.isEmpty() && name == exec1) ||
        (!exec2.isEmpty() && name == exec2)) {
        activateItem(tree->currentItem());
        if (tree == widget() && m_ActivationTimer != 0)
            m_ClosePopupAfterActivation = true;
        // The key is swallowed even if the item could not be activated, so the tree does not act
        // on it as well.
        return true;
    }
    if (key->key() == Qt::Key_Escape && m_PopupWindow) {
        m_PopupWindow->close();
        return false;
    }
    return false;
}

// The first target that exists wins: the current window's dock tree, the root's dock tree in MDI
// container mode, the visible pop-up tree, the current window itself outside that mode, and last
// the root's widget.
void NStartMenu::takeFocus()
{
    View *own = view();
    if (!own)
        return;
    const NodePointer current = currentWindowOf(own);
    QWidget *target = current ? treeOf(current) : nullptr;
    if (!target && own->mdiMode() == View::MdiContainer)
        target = treeOf(own->userInterfaceNode());
    if (!target && widget() && widget()->isVisible())
        target = widget();
    if (!target && own->mdiMode() != View::MdiContainer && current)
        target = current->widget();
    const NodePointer root = own->userInterfaceNode();
    if (!target && root && !root->flags().removed)
        target = root->widget();
    if (target)
        setWidgetFocus(target, Qt::ShortcutFocusReason, __FILE__, __LINE__);
}

// An item without a command leaves the last comment standing. Nothing is shown while trees are
// released or this node is being removed.
void NStartMenu::tree_item_selected(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    const NodePointer command = current ? m_CommandByItem.value(current) : NodePointer();
    View *own = view();
    if (command && own && !m_Releasing && !flags().beingRemoved)
        own->showCommandComment(NodePointer(this), command->getComment());
}

void NStartMenu::poptree_item_selected(QTreeWidgetItem *item, QTreeWidgetItem *)
{
    const NodePointer command = item ? m_CommandByItem.value(item) : NodePointer();
    if (command && m_PopupCommentLabel && !m_Releasing && !flags().beingRemoved)
        m_PopupCommentLabel->setText(command->getComment());
}

void NStartMenu::highlighted(int id)
{
    View *own = view();
    if (!own)
        return;
    const NodePointer node = own->nodeById(id);
    // An id without a node clears the comment, unlike an item without a command in the trees.
    own->showCommandComment(NodePointer(this), node ? node->getComment() : QString());
}

void NStartMenu::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::text) {
        if (m_PopupWindow)
            m_PopupWindow->setWindowTitle(value);
        for (WStartMenuTree *tree : std::as_const(m_TreeByWindow))
            if (tree && tree->parentWidget())
                tree->parentWidget()->setWindowTitle(value);
    } else if (name == aui::attr::image) {
        if (View *own = view(); own && own->pixMapFactory())
            own->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
    }
}

bool NStartMenu::setPixmap(const QPixmap &pixmap, const QString &, bool, Node::pixmapType)
{
    if (m_PopupWindow)
        m_PopupWindow->setWindowIcon(QIcon(pixmap));
    return true;
}

void NStartMenu::removing()
{
    View *own = view();
    TimerManager *timers = own ? own->timerManager() : nullptr;
    // Stopped first, so that no delayed activation or resize reaches a half-removed node.
    TimerManager::stopTimer(timers, m_ActivationTimer);
    TimerManager::stopTimer(timers, m_MinimumSizeTimer);
    m_PendingCommand = nullptr;
    m_PendingCommandId = -1;
    if (QWidget *tree = widget()) {
        // Without this, items going with the tree could still call the selection slots.
        disconnect(tree, nullptr, this, nullptr);
        if (!m_DefaultSizesForced && !store().settingsDisabled() && mayWrite()) {
            store().setValue(m_SettingsKeyPrefix + ViewText::startMenuPopTreeWidthKey,
                             tree->width());
            store().setValue(m_SettingsKeyPrefix + ViewText::startMenuPopTreeHeightKey,
                             tree->height());
        }
    }
    // A second start menu that was turned away must not unregister the first.
    if (own && own->startMenu().get() == this) {
        own->releaseStartMenu();
    }
    // Hosts the View no longer lists (windows already gone) go too.
    for (const NodePointer &host : m_TreeByWindow.keys())
        releaseWindowTree(host);
    // keys() returns a separate list, so the release methods may remove entries from the map while
    // the loop runs.
    for (const NodePointer &host : m_MenuBarByWindow.keys())
        releaseWindowMenu(host);
    m_Mnemonics.clear();
    m_MenuBarByWindow.clear();
    m_TreeByWindow.clear();
    m_CommandByItem.clear();
    // The node lets go of the tree before the pop-up window, which owns it, is deleted.
    setWidget(nullptr);
    delete m_PopupWindow.data();
    AuiStartMenu::removing();
}

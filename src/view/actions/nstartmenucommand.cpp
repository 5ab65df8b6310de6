/*
 * Keeps one command alike in all its places: an action in each served window's menu, an item in
 * each dock tree and one item in the pop-up tree. Every new entry is brought up to date by
 * reapply, which runs the set attributes through attributeChanged for all entries at once. A
 * triggered action sends the command straight to the controller, while tree items are filed with
 * the start menu, which finds the command when an item is activated. The release and forget
 * methods drop the entries of one window, and removing drops them all.
 */
#include "view/actions/nstartmenucommand.h"

#include "common/wttfsvgrenderer.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/nstartmenugroup.h"
#include "view/actions/ntopmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/styles/pixmapfactory.h"

#include <QAction>
#include <QMenu>
#include <QSvgRenderer>
#include <QTreeWidgetItem>

namespace {

NStartMenu *startMenuOf(const View *view)
{
    return view ? dynamic_cast<NStartMenu *>(view->startMenu().get()) : nullptr;
}

} // namespace

NStartMenuCommand::NStartMenuCommand(View *view, const NodePointer &parent, int id)
    : AuiStartMenuCommand(view, parent, id)
{}

NStartMenuCommand::~NStartMenuCommand() = default;

QAction *NStartMenuCommand::actionOf(const NodePointer &window) const
{
    return m_ActionByWindow.value(window);
}

// Attributes set before an entry existed reach it this way. The text is missing here because
// entries are created with it, and attributes that are not set leave Qt's defaults in place.
void NStartMenuCommand::reapply()
{
    if (isSetComment())
        attributeChanged(aui::attr::comment, getComment());
    if (isSetHidden())
        attributeChanged(aui::attr::hidden, QString::number(getHidden()));
    if (isSetImage())
        attributeChanged(aui::attr::image, getImage());
    if (isSetDisabled())
        attributeChanged(aui::attr::disabled,
                         getDisabled() ? QStringLiteral("1") : QStringLiteral("0"));
}

void NStartMenuCommand::createView()
{
    const NodePointer self(this);
    auto *group = dynamic_cast<NStartMenuGroup *>(parentNode().get());
    if (!group)
        return;
    // Comes before any entry is made, so that the command's mnemonic is settled when createAction
    // reads the label.
    group->childCreated(self);
    if (QTreeWidgetItem *parentItem = group->popupItem()) {
        m_PopupItem = new QTreeWidgetItem(parentItem, {getText()});
        if (NStartMenu *start = startMenuOf(view()))
            start->fileItem(m_PopupItem, self);
    }
    // Serves the windows whose menus and trees already exist; the pop-up item was made above.
    group->addCommandToWindows(self);
    reapply();
}

void NStartMenuCommand::createAction(const NodePointer &window, QAction *groupAction)
{
    // The group's action must already carry its submenu, as the new action is added there. Without
    // one, nothing is created or recorded.
    QMenu *menu = groupAction ? groupAction->menu() : nullptr;
    if (!window || !menu || m_ActionByWindow.contains(window))
        return;
    // The menu owns the action and deletes it when it goes itself; releaseWindowMenu and
    // forgetWindowMenu differ for that reason.
    QAction *action = menu->addAction(get_Text());
    connect(action, &QAction::triggered, this, &NStartMenuCommand::actionPerformed);
    action->setObjectName(getName());
    connect(action, &QAction::hovered, this, &NStartMenuCommand::hovered);
    m_ActionByWindow.insert(window, action);
    reapply();
}

void NStartMenuCommand::createTreeItem(const NodePointer &window, QTreeWidgetItem *groupItem)
{
    if (!window || !groupItem || m_TreeItemByWindow.contains(window))
        return;
    auto *item = new QTreeWidgetItem(groupItem, {getText()});
    m_TreeItemByWindow.insert(window, item);
    // The map entry has to exist by now, since attributeChanged reaches the item only through it.
    reapply();
    if (NStartMenu *start = startMenuOf(view()))
        start->fileItem(item, NodePointer(this));
}

// For a menu that stays: the action is deleted and so disappears from it.
void NStartMenuCommand::releaseWindowMenu(const NodePointer &window)
{
    if (QAction *action = m_ActionByWindow.take(window))
        delete action;
}

// For a menu that takes its actions along: only the pointer is dropped, because deleting the
// action here too would free it twice.
void NStartMenuCommand::forgetWindowMenu(const NodePointer &window)
{
    m_ActionByWindow.take(window);
}

// The item itself is left to its tree. The start menu's entry has to go as well, or it would keep
// a pointer to a deleted item.
void NStartMenuCommand::forgetTreeItem(const NodePointer &window)
{
    QTreeWidgetItem *item = m_TreeItemByWindow.take(window);
    if (!item)
        return;
    if (NStartMenu *start = startMenuOf(view()))
        start->forgetItem(item);
}

void NStartMenuCommand::actionPerformed()
{
    View *own = view();
    if (!own || !own->controllerUI())
        return;
    // Sent at once: no delay and no waiting state, unlike the trees.
    if (const NodePointer node = own->nodeById(id()))
        own->controllerUI()->addActionEvent(node);
}

void NStartMenuCommand::hovered()
{
    if (View *own = view())
        own->showCommandComment(NodePointer(this), getComment());
}

void NStartMenuCommand::attributeChanged(const char *name, const QString &value)
{
    View *own = view();
    // Pop-up and dock items take the same calls, so they share one list; the actions have calls of
    // their own and are handled apart.
    QList<QTreeWidgetItem *> items;
    if (m_PopupItem)
        items << m_PopupItem;
    for (QTreeWidgetItem *item : std::as_const(m_TreeItemByWindow))
        items << item;
    if (name == aui::attr::text) {
        const NodePointer self(this);
        auto *group = dynamic_cast<NStartMenuGroup *>(parentNode().get());
        // The order matters: the old letter is given back while the old text still stands, the
        // stored label is cleared, and the group then assigns a letter for the new text. Only
        // after that does get_Text give the actions their new label.
        if (group)
            group->releaseMnemonic(self);
        storeAttribute(name, value);
        setAttributeWithoutCheck(aui::attr::uText, QString(), true);
        if (group)
            group->childCreated(self);
        for (QTreeWidgetItem *item : std::as_const(items))
            item->setText(0, value);
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setText(get_Text());
    } else if (name == aui::attr::hidden) {
        // The value is expected as "0" or "1". With "1" the items are hidden and the actions made
        // invisible; with "0" both show again.
        setAttributeWithoutCheck(name, value, true);
        const NodePointer &up = parentNode();
        updateHidden(up ? up->isHidden() : false, true);
        for (QTreeWidgetItem *item : std::as_const(items))
            item->setHidden(value == QLatin1String("1"));
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setVisible(value == QLatin1String("0"));
    } else if (name == aui::attr::disabled) {
        for (QTreeWidgetItem *item : std::as_const(items))
            item->setDisabled(value == QLatin1String("1"));
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setEnabled(value == QLatin1String("0"));
    } else if (name == aui::attr::comment) {
        for (QTreeWidgetItem *item : std::as_const(items))
            item->setToolTip(0, value);
    } else if (name == aui::attr::image) {
        // Lets reapply give a new window's entry its icon from the pixmap already held, without
        // another request to the factory.
        if (value == getImage() && !m_Pixmap.isNull()) {
            setPixmap(m_Pixmap, value, true, PIXMAPTYPEFOUND);
        } else if (own && own->pixMapFactory()) {
            own->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
        }
    }
}

bool NStartMenuCommand::setPixmap(const QPixmap &pixmap, const QString &, bool, Node::pixmapType)
{
    // Kept even if there is no entry yet, so that entries created later can get the icon.
    m_Pixmap = pixmap;
    setStartMenuEntryIcon(QIcon(pixmap), m_ActionByWindow, m_PopupItem, m_TreeItemByWindow);
    return true;
}

// The drawing is turned into a pixmap at once and takes the same path as any other image; the
// renderer is not needed after this call. setSVGByFile differs only in how its renderer is made.
void NStartMenuCommand::setSVG(const QByteArray &data, const QString &name, bool apply,
                               Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    setPixmap(renderMenuSvgIcon(&renderer, type), View::qaImageName(name, true), apply, type);
}

void NStartMenuCommand::setSVGByFile(const QString &, const QString &name, bool apply,
                                     Node::pixmapType type)
{
    WTTFSvgRenderer renderer(QStringLiteral("view\\NStartMenuCommand"), name, this);
    setPixmap(renderMenuSvgIcon(&renderer, type), View::qaImageName(name, true), apply, type);
}

// Looks for the window's action first, then its dock item and last the pop-up item. An action
// labelled "Save" with the shortcut Ctrl+S gives "Save", a tab and "Ctrl+S".
QString NStartMenuCommand::qaAttributeValue(const NodePointer &window, const QString &name) const
{
    if (QAction *action = m_ActionByWindow.value(window)) {
        if (name == QLatin1String("text"))
            return action->shortcut().isEmpty()
                       ? action->text()
                       : action->text() + QLatin1Char('\t') + action->shortcut().toString();
        if (name == QLatin1String("active"))
            return action->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
        if (name == QLatin1String("hidden"))
            return action->isVisible() ? QStringLiteral("0") : QStringLiteral("1");
        // An action answers unknown names with this marker. Without an action, the marker at the
        // end covers both a missing item and a name that tree items do not answer, such as
        // "active".
        return QStringLiteral("__QA__ATTRIBUTE_NOT_TESTED__");
    }
    QTreeWidgetItem *item = m_TreeItemByWindow.value(window);
    if (!item)
        item = m_PopupItem;
    if (item && name == QLatin1String("text"))
        return item->text(0);
    if (item && name == QLatin1String("hidden"))
        return item->isHidden() ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("__QA__STARTMENUCOMMAND_NOT_FOUND__");
}

void NStartMenuCommand::removing()
{
    View *own = view();
    const NodePointer self(this);
    if (own)
        own->actionManager()->unregisterActionView(self);
    const NodePointer &up = parentNode();
    // If the parent group is going too, the entries and the mnemonic are left to it, and only the
    // pointers are dropped below.
    if (!(up && (up->flags().removed || up->flags().beingRemoved))) {
        for (QAction *action : std::as_const(m_ActionByWindow))
            delete action;
        for (QTreeWidgetItem *item : std::as_const(m_TreeItemByWindow))
            delete item;
        if (auto *group = dynamic_cast<NStartMenuGroup *>(up.get()))
            group->releaseMnemonic(self);
        delete m_PopupItem;
    }
    if (NStartMenu *start = startMenuOf(own)) {
        // The items may be deleted by now; their pointers serve only as keys for the start menu's
        // table.
        start->forgetItem(m_PopupItem);
        for (QTreeWidgetItem *item : std::as_const(m_TreeItemByWindow))
            start->forgetItem(item);
    }
    m_PopupItem = nullptr;
    m_ActionByWindow.clear();
    m_TreeItemByWindow.clear();
    AuiStartMenuCommand::removing();
}

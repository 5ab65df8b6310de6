#include "view/actions/nstartmenugroup.h"

#include "common/textutils.h"
#include "common/widgetutils.h"
#include "common/wttfsvgrenderer.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/nstartmenucommand.h"
#include "view/actions/ntopmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/styles/colornames.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wstartmenutree.h"
#include "view/widget/wworkspace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSvgRenderer>
#include <QTreeWidgetItem>

namespace {

QString styleOf(Node *node, int attribute)
{
    QString value;
    if (node)
        node->styleAttribute(value, attribute, nullptr);
    return value;
}

NStartMenu *startMenuOf(const View *view)
{
    return view ? dynamic_cast<NStartMenu *>(view->startMenu().get()) : nullptr;
}

} // namespace

void assignStartMenuMnemonic(QHash<QChar, NodePointer> &table, const NodePointer &entry,
                             bool topLevel)
{
    if (!entry ||
        (entry->tag() != aui::tag::StartMenuGroup && entry->tag() != aui::tag::StartMenuCommand))
        return;
    QString current;
    entry->getAttribute(current, aui::attr::uText);
    if (!topLevel && !current.isEmpty())
        return;
    QString text = entry->getText();
    if (text.isEmpty()) {
        if (!topLevel)
            entry->setAttributeWithoutCheck(aui::attr::uText, QString(), true);
        return;
    }
    if (!text.contains(QLatin1Char('&'))) {
        qsizetype i = 0;
        // The last character is never tried; with none free, "&" goes in
        // front of it and no letter is taken.
        for (; i < text.size() - 1; ++i) {
            const QChar letter = text.at(i).toUpper();
            const auto holder = table.constFind(letter);
            if (holder == table.cend()) {
                table.insert(letter, entry);
                break;
            }
            if (topLevel && holder.value() == entry)
                break;
        }
        text.insert(qMin(i, text.size() - 1), QLatin1Char('&'));
    }
    entry->setAttributeWithoutCheck(aui::attr::uText, text, true);
}

void releaseStartMenuMnemonic(QHash<QChar, NodePointer> &table, const NodePointer &entry)
{
    if (!entry)
        return;
    QString text;
    entry->getAttribute(text, aui::attr::uText);
    const qsizetype first = text.indexOf(QLatin1Char('&'));
    if (first < 0)
        return;
    const qsizetype second = text.indexOf(QLatin1Char('&'), first + 1);
    const QString letters = text.mid(first + 1, second < 0 ? -1 : second - first - 1);
    if (!letters.isEmpty())
        table.remove(letters.at(0).toUpper());
}

NStartMenuGroup::NStartMenuGroup(View *view, const NodePointer &parent, int id)
    : AuiStartMenuGroup(view, parent, id)
{}

NStartMenuGroup::~NStartMenuGroup() = default;

QAction *NStartMenuGroup::actionOf(const NodePointer &window) const
{
    return m_ActionByWindow.value(window);
}

QMenu *NStartMenuGroup::menuOf(const NodePointer &window) const
{
    const QAction *action = m_ActionByWindow.value(window);
    return action ? action->menu() : nullptr;
}

void NStartMenuGroup::setDefaultAttributes()
{
    AuiStartMenuGroup::setDefaultAttributes();
    if (const NodePointer &up = parentNode())
        up->childCreated(NodePointer(this));
}

void NStartMenuGroup::childCreated(const NodePointer &child)
{
    assignStartMenuMnemonic(m_Mnemonics, child, false);
}

void NStartMenuGroup::releaseMnemonic(const NodePointer &child)
{
    releaseStartMenuMnemonic(m_Mnemonics, child);
}

void NStartMenuGroup::reapply(bool withImage)
{
    if (isSetHidden())
        attributeChanged(aui::attr::hidden, QString::number(getHidden()));
    if (isSetDisabled())
        attributeChanged(aui::attr::disabled,
                         getDisabled() ? QStringLiteral("1") : QStringLiteral("0"));
    if (withImage && isSetImage())
        attributeChanged(aui::attr::image, getImage());
}

void NStartMenuGroup::createView()
{
    View *own = view();
    NStartMenu *start = startMenuOf(own);
    const NodePointer &up = parentNode();
    const NodePointer self(this);
    auto *parentGroup = dynamic_cast<NStartMenuGroup *>(up.get());
    if (parentGroup) {
        if (QTreeWidgetItem *parentItem = parentGroup->popupItem())
            m_PopupItem = new QTreeWidgetItem(parentItem, {getText()});
        parentGroup->addChildGroupToWindows(self);
    } else if (start && up.get() == start) {
        if (auto *tree = start->popupTree())
            m_PopupItem = new QTreeWidgetItem(tree, {getText()});
        start->addGroupToWindows(self);
    }
    reapply();
}

void NStartMenuGroup::afterChildrenBuilt()
{
    reapply();
}

void NStartMenuGroup::createMenuBarMenu(const NodePointer &window, QMenuBar *menuBar)
{
    if (!window || !menuBar || m_ActionByWindow.contains(window))
        return;
    auto *menu = new QMenu(get_Text(), menuBar);
    auto *root = dynamic_cast<NUserInterface *>(window.get());
    const bool windowMenuLast = root && root->workspace() &&
                                isTrueString(styleOf(root, StyleAttribute::windowMenu)) &&
                                dynamic_cast<NStartMenu *>(parentNode().get());
    const QList<QAction *> entries = menuBar->actions();
    if (windowMenuLast && !entries.isEmpty())
        menuBar->insertMenu(entries.last(), menu);
    else
        menuBar->addMenu(menu);
    menu->setObjectName(getName() + QLatin1String("_Menu"));
    QAction *action = menu->menuAction();
    action->setObjectName(getName());
    m_ActionByWindow.insert(window, action);
    m_LastMenu = menu;
    populateMenu(window, action);
    reapply(true);
}

void NStartMenuGroup::createSubMenu(const NodePointer &window, QAction *parentAction)
{
    QMenu *parentMenu = parentAction ? parentAction->menu() : nullptr;
    if (!window || !parentMenu || m_ActionByWindow.contains(window))
        return;
    auto *menu = new QMenu(get_Text(), parentMenu);
    parentMenu->addMenu(menu);
    menu->setObjectName(getName() + QLatin1String("_Menu"));
    QAction *action = menu->menuAction();
    action->setObjectName(getName());
    m_ActionByWindow.insert(window, action);
    m_LastMenu = menu;
    populateMenu(window, action);
    reapply(true);
}

void NStartMenuGroup::populateMenu(const NodePointer &window, QAction *action)
{
    QMenu *menu = action ? action->menu() : nullptr;
    if (!menu)
        return;
    Node *host = window.get();
    // The group's own font when its style names one, else the host window's.
    const auto namesFont = [](Node *node) {
        for (int a :
             {StyleAttribute::fontStyle, StyleAttribute::fontFamily, StyleAttribute::fontSize,
              StyleAttribute::fontWeight, StyleAttribute::textColor})
            if (!styleOf(node, a).isEmpty())
                return true;
        return false;
    };
    if (namesFont(this))
        applyStyleFont(menu, 0);
    else if (host && namesFont(host))
        host->applyStyleFont(menu, 0);
    QColor foreground = colorFromName(styleOf(this, StyleAttribute::textColor));
    if (!foreground.isValid())
        foreground = colorFromName(styleOf(host, StyleAttribute::textColor));
    QColor background = colorFromName(styleOf(this, StyleAttribute::backgroundColor));
    if (!background.isValid())
        background = colorFromName(styleOf(host, StyleAttribute::backgroundColor));
    if (foreground.isValid() || background.isValid()) {
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            setColors(menu, foreground, background, group);
    }
    for (const NodePointer &child : childNodes()) {
        childCreated(child);
        if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get()))
            group->createSubMenu(window, action);
        else if (auto *command = dynamic_cast<NStartMenuCommand *>(child.get()))
            command->createAction(window, action);
        else if (child->tag() == aui::tag::StartMenuSeparator)
            menu->addSeparator();
    }
}

void NStartMenuGroup::releaseWindowMenu(const NodePointer &window)
{
    if (!m_ActionByWindow.contains(window))
        return;
    const QAction *action = m_ActionByWindow.value(window);
    QMenu *menu = action ? action->menu() : nullptr;
    // A menu out of sight takes its entries along when it goes; taking each
    // out first costs a removal and two disconnections apiece. An open menu
    // loses them at once.
    const bool entriesGoWithMenu = menu && !menu->isVisible();
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get()))
            group->releaseWindowMenu(window);
        else if (auto *command = dynamic_cast<NStartMenuCommand *>(child.get()))
            entriesGoWithMenu ? command->forgetWindowMenu(window)
                              : command->releaseWindowMenu(window);
    }
    m_ActionByWindow.remove(window);
    if (m_LastMenu == menu)
        m_LastMenu = nullptr;
    if (menu)
        menu->deleteLater();
}

void NStartMenuGroup::setTreeItem(const NodePointer &window, QTreeWidgetItem *item)
{
    m_TreeItemByWindow.insert(window, item);
}

void NStartMenuGroup::createTreeItems(const NodePointer &window, WStartMenuTree *tree)
{
    if (!window || !tree || m_TreeItemByWindow.contains(window))
        return;
    auto *item = new QTreeWidgetItem(tree, {getText()});
    setTreeItem(window, item);
    reapply(true);
    createChildTreeItems(window, item);
    reapply(true);
}

void NStartMenuGroup::createChildTreeItems(const NodePointer &window, QTreeWidgetItem *item)
{
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get())) {
            if (group->treeItemOf(window))
                continue;
            auto *own = new QTreeWidgetItem(item, {group->getText()});
            group->setTreeItem(window, own);
            group->reapply(true);
            group->createChildTreeItems(window, own);
            group->reapply(true);
        } else if (auto *command = dynamic_cast<NStartMenuCommand *>(child.get())) {
            command->createTreeItem(window, item);
        }
    }
}

void NStartMenuGroup::releaseTreeItems(const NodePointer &window)
{
    if (!m_TreeItemByWindow.contains(window))
        return;
    QTreeWidgetItem *item = m_TreeItemByWindow.value(window);
    forgetTreeItems(window);
    // The items inside go with it: the view hears of one removed row, not of
    // one per entry.
    delete item;
}

void NStartMenuGroup::forgetTreeItems(const NodePointer &window)
{
    if (!m_TreeItemByWindow.remove(window))
        return;
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NStartMenuGroup *>(child.get()))
            group->forgetTreeItems(window);
        else if (auto *command = dynamic_cast<NStartMenuCommand *>(child.get()))
            command->forgetTreeItem(window);
    }
}

void NStartMenuGroup::addChildGroupToWindows(const NodePointer &child)
{
    auto *group = dynamic_cast<NStartMenuGroup *>(child.get());
    if (!group)
        return;
    for (auto it = m_ActionByWindow.cbegin(); it != m_ActionByWindow.cend(); ++it)
        if (it.value() && !group->actionOf(it.key()))
            group->createSubMenu(it.key(), it.value());
    for (auto it = m_TreeItemByWindow.cbegin(); it != m_TreeItemByWindow.cend(); ++it) {
        if (!it.value() || group->treeItemOf(it.key()))
            continue;
        auto *own = new QTreeWidgetItem(it.value(), {group->getText()});
        group->setTreeItem(it.key(), own);
        group->reapply(true);
        group->createChildTreeItems(it.key(), own);
        group->reapply(true);
    }
}

void NStartMenuGroup::addCommandToWindows(const NodePointer &child)
{
    auto *command = dynamic_cast<NStartMenuCommand *>(child.get());
    if (!command)
        return;
    for (auto it = m_ActionByWindow.cbegin(); it != m_ActionByWindow.cend(); ++it)
        if (it.value() && !command->hasActionIn(it.key()))
            command->createAction(it.key(), it.value());
    for (auto it = m_TreeItemByWindow.cbegin(); it != m_TreeItemByWindow.cend(); ++it)
        if (it.value() && !command->treeItemOf(it.key()))
            command->createTreeItem(it.key(), it.value());
}

void NStartMenuGroup::attributeChanged(const char *name, const QString &value)
{
    View *own = view();
    QList<QTreeWidgetItem *> items;
    if (m_PopupItem)
        items << m_PopupItem;
    for (QTreeWidgetItem *item : std::as_const(m_TreeItemByWindow))
        items << item;
    if (name == aui::attr::text) {
        const NodePointer self(this);
        auto *start = dynamic_cast<NStartMenu *>(parentNode().get());
        auto *parentGroup = dynamic_cast<NStartMenuGroup *>(parentNode().get());
        if (start)
            start->releaseMnemonic(self);
        else if (parentGroup)
            parentGroup->releaseMnemonic(self);
        storeAttribute(name, value);
        setAttributeWithoutCheck(aui::attr::uText, QString(), true);
        if (start)
            start->childCreated(self);
        else if (parentGroup)
            parentGroup->childCreated(self);
        for (QTreeWidgetItem *item : std::as_const(items))
            item->setText(0, value);
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setText(get_Text());
    } else if (name == aui::attr::hidden) {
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
    } else if (name == aui::attr::image) {
        if (own && own->pixMapFactory())
            own->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
    }
}

bool NStartMenuGroup::setPixmap(const QPixmap &pixmap, const QString &, bool, Node::pixmapType)
{
    m_Pixmap = pixmap;
    setStartMenuEntryIcon(QIcon(pixmap), m_ActionByWindow, m_PopupItem, m_TreeItemByWindow);
    return true;
}

void NStartMenuGroup::setSVG(const QByteArray &data, const QString &name, bool apply,
                             Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    setPixmap(renderMenuSvgIcon(&renderer, type), View::qaImageName(name, true), apply, type);
}

void NStartMenuGroup::setSVGByFile(const QString &, const QString &name, bool apply,
                                   Node::pixmapType type)
{
    WTTFSvgRenderer renderer(QStringLiteral("view\\NStartMenuGroup"), name, this);
    setPixmap(renderMenuSvgIcon(&renderer, type), View::qaImageName(name, true), apply, type);
}

QString NStartMenuGroup::qaAttributeValue(const NodePointer &window, const QString &name) const
{
    QAction *action = m_ActionByWindow.value(window);
    QTreeWidgetItem *item = m_TreeItemByWindow.value(window);
    if (!item)
        item = m_PopupItem;
    if (name == QLatin1String("text")) {
        if (action)
            return get_Text();
        return item ? item->text(0) : QString();
    }
    if (name == QLatin1String("hidden")) {
        if (action)
            return action->isVisible() ? QStringLiteral("0") : QStringLiteral("1");
        return item && item->isHidden() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}

void NStartMenuGroup::removing()
{
    View *own = view();
    const NodePointer self(this);
    const NodePointer &up = parentNode();
    if (auto *parentGroup = dynamic_cast<NStartMenuGroup *>(up.get()))
        parentGroup->releaseMnemonic(self);
    else if (NStartMenu *start = startMenuOf(own))
        start->releaseMnemonic(self);
    if (!(up && (up->flags().removed || up->flags().beingRemoved))) {
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                delete action->menu();
        // Child items go with their parent item.
        for (QTreeWidgetItem *item : std::as_const(m_TreeItemByWindow))
            delete item;
        delete m_PopupItem;
    }
    m_PopupItem = nullptr;
    m_ActionByWindow.clear();
    m_TreeItemByWindow.clear();
    m_Mnemonics.clear();
    AuiStartMenuGroup::removing();
}

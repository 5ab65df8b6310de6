#include "view/actions/ntopmenugroup.h"

#include "common/textutils.h"
#include "common/wttfsvgrenderer.h"
#include "view/actions/ntopmenu.h"
#include "view/actions/ntopmenucommand.h"
#include "view/actions/ntopmenuseparator.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wtopmenugroup.h"
#include "view/widget/wworkspace.h"

#include <QAction>
#include <QMenuBar>
#include <QSvgRenderer>

namespace {

// The UserInterface's workspace shows its Window menu: it stays last.
bool keepsWindowMenuLast(const NodePointer &window)
{
    auto *root = dynamic_cast<NUserInterface *>(window.get());
    if (!root || !root->workspace())
        return false;
    QString value;
    root->styleAttribute(value, StyleAttribute::windowMenu, nullptr);
    return isTrueString(value);
}

} // namespace

NTopMenuGroup::NTopMenuGroup(View *view, const NodePointer &parent, int id)
    : AuiTopMenuGroup(view, parent, id)
{}

NTopMenuGroup::~NTopMenuGroup() = default;

QAction *NTopMenuGroup::actionOf(const NodePointer &window) const
{
    return m_ActionByWindow.value(window);
}

QMenu *NTopMenuGroup::menuOf(const NodePointer &window) const
{
    QAction *action = m_ActionByWindow.value(window);
    return action ? action->menu() : nullptr;
}

QMenu *NTopMenuGroup::lastMenu() const
{
    return m_LastMenu.data();
}

void NTopMenuGroup::setDefaultAttributes()
{
    AuiTopMenuGroup::setDefaultAttributes();
    if (const NodePointer &up = parentNode())
        up->insertChildWidget(NodePointer(this));
}

void NTopMenuGroup::createMenuBarMenu(const NodePointer &window, QMenuBar *menuBar)
{
    if (!window || !menuBar || m_ActionByWindow.contains(window))
        return;
    auto *menu = new WTopMenuGroup(getText(), menuBar);
    if (auto *top = dynamic_cast<NTopMenu *>(parentNode().get()))
        QObject::connect(menu, &QMenu::aboutToHide, top, &NTopMenu::aboutToHide);
    const QList<QAction *> entries = menuBar->actions();
    if (keepsWindowMenuLast(window) && !entries.isEmpty())
        menuBar->insertMenu(entries.last(), menu);
    else
        menuBar->addMenu(menu);
    finishMenu(window, menu);
}

void NTopMenuGroup::createSubMenu(const NodePointer &window, QAction *parentAction)
{
    QMenu *parentMenu = parentAction ? parentAction->menu() : nullptr;
    if (!window || !parentMenu || m_ActionByWindow.contains(window))
        return;
    auto *menu = new WTopMenuGroup(getText(), parentMenu);
    parentMenu->addMenu(menu);
    finishMenu(window, menu);
}

void NTopMenuGroup::finishMenu(const NodePointer &window, QMenu *menu)
{
    const QString name = qaObjectName();
    menu->setObjectName(name + QLatin1String("_Menu"));
    QAction *action = menu->menuAction();
    action->setObjectName(name);
    m_ActionByWindow.insert(window, action);
    populateMenu(window, action);
    if (isSetText())
        attributeChanged(aui::attr::text, getText());
    if (isSetImage())
        attributeChanged(aui::attr::image, getImage());
    if (isSetComment())
        attributeChanged(aui::attr::comment, getComment());
    if (isSetHidden())
        attributeChanged(aui::attr::hidden, QString::number(getHidden()));
    m_LastMenu = menu;
}

void NTopMenuGroup::populateMenu(const NodePointer &window, QAction *groupAction)
{
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NTopMenuGroup *>(child.get()))
            group->createSubMenu(window, groupAction);
        else if (auto *command = dynamic_cast<NTopMenuCommand *>(child.get()))
            command->createAction(window, groupAction);
        else if (auto *separator = dynamic_cast<NTopMenuSeparator *>(child.get()))
            separator->createAction(window, groupAction);
    }
}

void NTopMenuGroup::insertChildWidget(const NodePointer &child, int)
{
    if (!child || child->flags().laidOut)
        return;
    for (auto it = m_ActionByWindow.cbegin(); it != m_ActionByWindow.cend(); ++it) {
        if (!it.value())
            continue;
        if (auto *group = dynamic_cast<NTopMenuGroup *>(child.get()))
            group->createSubMenu(it.key(), it.value());
        else if (auto *command = dynamic_cast<NTopMenuCommand *>(child.get()))
            command->createAction(it.key(), it.value());
        else if (auto *separator = dynamic_cast<NTopMenuSeparator *>(child.get()))
            separator->createAction(it.key(), it.value());
    }
    child->flags().laidOut = true;
}

void NTopMenuGroup::releaseWindowMenu(const NodePointer &window)
{
    if (!m_ActionByWindow.contains(window))
        return;
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NTopMenuGroup *>(child.get()))
            group->releaseWindowMenu(window);
        else if (auto *command = dynamic_cast<NTopMenuCommand *>(child.get()))
            command->releaseWindow(window);
        else if (auto *separator = dynamic_cast<NTopMenuSeparator *>(child.get()))
            separator->releaseWindow(window);
    }
    if (QAction *action = m_ActionByWindow.take(window)) {
        if (QMenu *menu = action->menu())
            menu->deleteLater();
    }
}

void NTopMenuGroup::assignMnemonic(const NodePointer &child)
{
    NTopMenu::assignMnemonicIn(m_Mnemonics, child);
}

void NTopMenuGroup::releaseMnemonic(const NodePointer &child)
{
    NTopMenu::releaseMnemonicIn(m_Mnemonics, child);
}

void NTopMenuGroup::attributeChanged(const char *name, const QString &value)
{
    View *own = view();
    if (name == aui::attr::image) {
        if (own && own->pixMapFactory())
            own->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
    } else if (name == aui::attr::hidden) {
        AuiTopMenuGroup::attributeChanged(name, value);
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setVisible(value == QLatin1String("0"));
    } else if (name == aui::attr::text) {
        const NodePointer self(this);
        auto *parentGroup = dynamic_cast<NTopMenuGroup *>(parentNode().get());
        auto *top = dynamic_cast<NTopMenu *>(parentNode().get());
        if (parentGroup)
            parentGroup->releaseMnemonic(self);
        else if (top)
            top->releaseMnemonic(self);
        setAttributeWithoutCheck(aui::attr::text, value, true);
        setAttributeWithoutCheck(aui::attr::uText, value, true);
        if (parentGroup)
            parentGroup->assignMnemonic(self);
        else if (top)
            top->assignMnemonic(self);
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setText(get_Text());
    }
}

bool NTopMenuGroup::setPixmap(const QPixmap &pixmap, const QString &, bool, Node::pixmapType)
{
    for (QAction *action : std::as_const(m_ActionByWindow))
        if (action)
            action->setIcon(QIcon(pixmap));
    return true;
}

void NTopMenuGroup::setSVG(const QByteArray &data, const QString &name, bool apply,
                           Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    setPixmap(renderMenuSvgIcon(&renderer, type), name, apply, type);
}

void NTopMenuGroup::setSVGByFile(const QString &, const QString &name, bool apply,
                                 Node::pixmapType type)
{
    WTTFSvgRenderer renderer(QStringLiteral("view\\NTopMenuGroup"), name, this);
    setPixmap(renderMenuSvgIcon(&renderer, type), name, apply, type);
}

void NTopMenuGroup::showWidget()
{
    for (QAction *action : std::as_const(m_ActionByWindow))
        if (action)
            action->setVisible(true);
}

void NTopMenuGroup::hideWidget()
{
    for (QAction *action : std::as_const(m_ActionByWindow))
        if (action)
            action->setVisible(false);
}

void NTopMenuGroup::removing()
{
    const NodePointer &up = parentNode();
    if (!(up && up->flags().beingRemoved)) {
        for (QAction *action : std::as_const(m_ActionByWindow)) {
            if (action && action->menu())
                delete action->menu();
        }
    }
    m_ActionByWindow.clear();
    m_Mnemonics.clear();
    const NodePointer self(this);
    if (auto *parentGroup = dynamic_cast<NTopMenuGroup *>(up.get()))
        parentGroup->releaseMnemonic(self);
    else if (auto *top = dynamic_cast<NTopMenu *>(up.get()))
        top->releaseMnemonic(self);
    AuiTopMenuGroup::removing();
}

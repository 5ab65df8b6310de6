#include "view/actions/ntopmenu.h"

#include "common/pixmaputils.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/ntopmenucommand.h"
#include "view/actions/ntopmenugroup.h"
#include "view/actions/ntopmenuseparator.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/widget/wmainwindow.h"

#include <QAction>
#include <QMenuBar>
#include <QPixmap>
#include <QSvgRenderer>

QPixmap renderMenuSvgIcon(QSvgRenderer *renderer, Node::pixmapType type)
{
    if (!renderer)
        return QPixmap();
    if (type == Node::PIXMAPTYPETTF)
        return svgToPixmap(renderer, 16, 16, true, true);
    const QSize size = renderer->defaultSize();
    return svgToPixmap(renderer, size.width(), size.height(), true, true);
}

namespace {

quint64 s_topMenusCreated = 0;

// The TopMenus that a window may show as its own, directly in it or in one
// of its Forms.
QList<NTopMenu *> ownCandidates(const NodePointer &window)
{
    QList<NTopMenu *> found;
    if (!window)
        return found;
    for (const NodePointer &child : window->childNodes()) {
        if (auto *menu = dynamic_cast<NTopMenu *>(child.get())) {
            found.append(menu);
        } else if (child->tag() == aui::tag::Form) {
            for (const NodePointer &inner : child->childNodes())
                if (auto *menu = dynamic_cast<NTopMenu *>(inner.get()))
                    found.append(menu);
        }
    }
    return found;
}

} // namespace

NTopMenu::NTopMenu(View *view, const NodePointer &parent, int id)
    : AuiTopMenu(view, parent, id)
    , m_Serial(++s_topMenusCreated)
{}

NTopMenu *NTopMenu::ownTopMenuOf(const NodePointer &window)
{
    NTopMenu *latest = nullptr;
    for (NTopMenu *menu : ownCandidates(window)) {
        if (menu->flags().removed || menu->flags().beingRemoved)
            continue;
        if (!latest || menu->m_Serial > latest->m_Serial)
            latest = menu;
    }
    return latest;
}

void NTopMenu::installOwnTopMenus(View *view)
{
    if (!view)
        return;
    for (const NodePointer &window : std::exchange(view->windowTopMenuQueue(), {})) {
        if (NTopMenu *own = ownTopMenuOf(window))
            own->createWindowMenuBar(window);
    }
}

NTopMenu::~NTopMenu() = default;

QMenuBar *NTopMenu::menuBarOf(const NodePointer &window) const
{
    return m_MenuBarByWindow.value(window);
}

void NTopMenu::createView()
{
    View *own = view();
    if (!own)
        return;
    if (const NodePointer enclosing = window()) {
        // The window shows one own top menu, the latest: the one before
        // leaves its menu bar, and the render pass builds this one.
        for (NTopMenu *other : ownCandidates(enclosing))
            if (other != this)
                other->releaseWindowMenu(enclosing);
        if (!own->windowTopMenuQueue().contains(enclosing))
            own->windowTopMenuQueue().append(enclosing);
        return;
    }
    own->registerMenuNode(NodePointer(this));
}

void NTopMenu::createWindowMenuBar(const NodePointer &host)
{
    if (!host || host->flags().removed || m_MenuBarByWindow.contains(host) || flags().removed ||
        flags().beingRemoved)
        return;
    QWidget *widget = host->widget();
    auto *windowNode = dynamic_cast<NWindow *>(host.get());
    if (windowNode && windowNode->isCompatWindow() && host->parentNode())
        widget = host->parentNode()->widget();
    auto *main = qobject_cast<WMainWindow *>(widget);
    if (!main)
        return;
    QMenuBar *bar = main->menuBar();
    if (!bar)
        return;
    m_MenuBarByWindow.insert(host, bar);
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NTopMenuGroup *>(child.get()))
            group->createMenuBarMenu(host, bar);
    }
}

void NTopMenu::releaseWindowMenu(const NodePointer &host)
{
    if (!m_MenuBarByWindow.contains(host))
        return;
    for (const NodePointer &child : childNodes()) {
        if (auto *group = dynamic_cast<NTopMenuGroup *>(child.get()))
            group->releaseWindowMenu(host);
    }
    m_MenuBarByWindow.remove(host);
}

void NTopMenu::insertChildWidget(const NodePointer &child, int)
{
    if (!child || child->flags().laidOut)
        return;
    if (auto *group = dynamic_cast<NTopMenuGroup *>(child.get())) {
        for (auto it = m_MenuBarByWindow.cbegin(); it != m_MenuBarByWindow.cend(); ++it)
            if (it.value())
                group->createMenuBarMenu(it.key(), it.value());
    }
    child->flags().laidOut = true;
}

void NTopMenu::removing()
{
    // The View's lists forget the node once the base class detaches it.
    if (const NodePointer enclosing = window())
        releaseWindowMenu(enclosing);
    const QList<NodePointer> left = m_MenuBarByWindow.keys();
    for (const NodePointer &host : left)
        releaseWindowMenu(host);
    m_MenuBarByWindow.clear();
    m_Mnemonics.clear();
    AuiTopMenu::removing();
}

void NTopMenu::releaseView()
{
    const NodePointer &up = parentNode();
    if (up && up->tag() == aui::tag::Form) {
        if (const NodePointer enclosing = window())
            releaseWindowMenu(enclosing);
    }
    AuiTopMenu::releaseView();
}

void NTopMenu::assignMnemonicIn(QHash<QChar, NodePointer> &table, const NodePointer &child)
{
    if (!child)
        return;
    QString text;
    child->getAttribute(text, aui::attr::uText);
    if (text.isEmpty()) {
        child->setAttributeWithoutCheck(aui::attr::uText, QString(), true);
        return;
    }
    const qsizetype marker = text.indexOf(QLatin1Char('&'));
    if (marker >= 0) {
        if (marker + 1 < text.size())
            table.insert(text.at(marker + 1).toUpper(), child);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text.at(i).toUpper();
            if (letter.isSpace() || table.contains(letter))
                continue;
            table.insert(letter, child);
            text.insert(i, QLatin1Char('&'));
            break;
        }
    }
    child->setAttributeWithoutCheck(aui::attr::uText, text, true);
}

void NTopMenu::releaseMnemonicIn(QHash<QChar, NodePointer> &table, const NodePointer &child)
{
    if (!child)
        return;
    QString text;
    child->getAttribute(text, aui::attr::uText);
    const qsizetype first = text.indexOf(QLatin1Char('&'));
    if (first < 0)
        return;
    const qsizetype second = text.indexOf(QLatin1Char('&'), first + 1);
    const QString letters = text.mid(first + 1, second < 0 ? -1 : second - first - 1);
    if (!letters.isEmpty())
        table.remove(letters.at(0).toUpper());
}

void NTopMenu::assignMnemonic(const NodePointer &child)
{
    assignMnemonicIn(m_Mnemonics, child);
}

void NTopMenu::releaseMnemonic(const NodePointer &child)
{
    releaseMnemonicIn(m_Mnemonics, child);
}

void NTopMenu::aboutToHide()
{
    View *own = view();
    if (!own)
        return;
    NodePointer place = own->currentNode();
    if (!place)
        place = own->userInterfaceNode();
    if (place)
        own->showCommandComment(place, place->getComment());
}

void NTopMenu::highlighted(int id)
{
    View *own = view();
    if (!own)
        return;
    const NodePointer node = own->nodeById(id);
    own->showCommandComment(NodePointer(this), node ? node->getComment() : QString());
}

void NTopMenu::clicked(int id)
{
    View *own = view();
    if (!own)
        return;
    if (const NodePointer node = own->nodeById(id))
        own->actionManager()->performAction(node);
}

void NTopMenu::TopMenuCommandHovered()
{
    auto *action = qobject_cast<QAction *>(sender());
    View *own = view();
    if (action && own)
        own->showCommandComment(NodePointer(this), action->toolTip());
}

void NTopMenu::TopMenuCommandActionPerformed()
{
    auto *action = qobject_cast<QAction *>(sender());
    View *own = view();
    if (!action || !own || !own->controllerUI())
        return;
    const NodePointer keep(this);
    own->controllerUI()->performAction(action->data().toString(), window());
}

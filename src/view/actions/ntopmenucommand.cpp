#include "view/actions/ntopmenucommand.h"

#include "common/wttfsvgrenderer.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/actionmanager.h"
#include "view/actions/ntopmenu.h"
#include "view/actions/ntopmenugroup.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/styles/pixmapfactory.h"

#include <QAction>
#include <QMenu>
#include <QSvgRenderer>

namespace {

NTopMenu *topMenuAbove(const Node *node)
{
    for (NodePointer up = node ? node->parentNode() : NodePointer(); up; up = up->parentNode()) {
        if (up->tag() == aui::tag::TopMenu)
            return dynamic_cast<NTopMenu *>(up.get());
    }
    return nullptr;
}

} // namespace

NTopMenuCommand::NTopMenuCommand(View *view, const NodePointer &parent, int id)
    : AuiTopMenuCommand(view, parent, id)
{}

NTopMenuCommand::~NTopMenuCommand() = default;

QAction *NTopMenuCommand::actionOf(const NodePointer &window) const
{
    return m_ActionByWindow.value(window);
}

void NTopMenuCommand::setDefaultAttributes()
{
    AuiTopMenuCommand::setDefaultAttributes();
    if (const NodePointer &up = parentNode())
        up->insertChildWidget(NodePointer(this));
}

void NTopMenuCommand::createView()
{
    const NodePointer self(this);
    if (const NodePointer &up = parentNode()) {
        up->insertChildWidget(self);
        if (View *own = view())
            own->actionManager()->registerActionView(self);
        up->childCreated(self);
    }
}

void NTopMenuCommand::applyShortcut(QAction *action) const
{
    if (!action || m_Accelerator.isEmpty())
        return;
    // Shown in the menu; the key itself is the ActionManager's.
    action->setShortcut(acceleratorKeySequence(m_Accelerator));
    action->setShortcutContext(Qt::WidgetShortcut);
}

void NTopMenuCommand::createAction(const NodePointer &window, QAction *parentAction)
{
    QMenu *menu = parentAction ? parentAction->menu() : nullptr;
    if (!window || !menu || m_ActionByWindow.contains(window))
        return;
    const NodePointer self(this);
    auto *group = dynamic_cast<NTopMenuGroup *>(parentNode().get());
    if (group)
        group->releaseMnemonic(self);
    setAttributeWithoutCheck(aui::attr::uText, getText(), true);
    if (group)
        group->assignMnemonic(self);
    NTopMenu *top = topMenuAbove(this);
    QAction *action = menu->addAction(get_Text());
    if (top)
        QObject::connect(action, &QAction::triggered, top,
                         &NTopMenu::TopMenuCommandActionPerformed);
    action->setObjectName(qaObjectName());
    action->setData(getName());
    m_ActionByWindow.insert(window, action);
    applyShortcut(action);
    if (top)
        QObject::connect(action, &QAction::hovered, top, &NTopMenu::TopMenuCommandHovered);
    if (isSetAcceleratorName())
        attributeChanged(aui::attr::acceleratorName, getAcceleratorName());
    if (isSetComment())
        attributeChanged(aui::attr::comment, getComment());
    if (isSetHidden())
        attributeChanged(aui::attr::hidden, QString::number(getHidden()));
    if (isSetImage())
        attributeChanged(aui::attr::image, getImage());
}

void NTopMenuCommand::releaseWindow(const NodePointer &window)
{
    if (QAction *action = m_ActionByWindow.take(window))
        delete action;
}

void NTopMenuCommand::attributeChanged(const char *name, const QString &value)
{
    View *own = view();
    if (name == aui::attr::image) {
        if (own && own->pixMapFactory())
            own->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
        return;
    }
    if (name == aui::attr::acceleratorName) {
        m_Accelerator = value.toUpper();
        // An emptied name leaves the entries' key sequences as they are.
        if (m_Accelerator.isEmpty())
            return;
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                applyShortcut(action);
        return;
    }
    if (name == aui::attr::active || name == aui::attr::uActive) {
        const bool enabled = value == QLatin1String("1") && !isHidden();
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setEnabled(enabled);
    } else if (name == aui::attr::hidden) {
        setAttributeWithoutCheck(name, value, true);
        const NodePointer &up = parentNode();
        updateHidden(up ? up->isHidden() : false, true);
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setVisible(value == QLatin1String("0"));
    } else if (name == aui::attr::text) {
        const NodePointer self(this);
        auto *group = dynamic_cast<NTopMenuGroup *>(parentNode().get());
        if (group)
            group->releaseMnemonic(self);
        setAttributeWithoutCheck(aui::attr::uText, value, true);
        if (group)
            group->assignMnemonic(self);
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setText(get_Text());
    } else if (name == aui::attr::comment) {
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setToolTip(value);
    }
}

bool NTopMenuCommand::setPixmap(const QPixmap &pixmap, const QString &, bool, Node::pixmapType)
{
    m_Pixmap = pixmap;
    for (QAction *action : std::as_const(m_ActionByWindow))
        if (action)
            action->setIcon(QIcon(pixmap));
    return true;
}

void NTopMenuCommand::setSVG(const QByteArray &data, const QString &name, bool apply,
                             Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    setPixmap(renderMenuSvgIcon(&renderer, type), name, apply, type);
}

void NTopMenuCommand::setSVGByFile(const QString &, const QString &name, bool apply,
                                   Node::pixmapType type)
{
    WTTFSvgRenderer renderer(QStringLiteral("view\\NTopMenuCommand"), name, this);
    setPixmap(renderMenuSvgIcon(&renderer, type), name, apply, type);
}

void NTopMenuCommand::removing()
{
    const NodePointer self(this);
    if (View *own = view())
        own->actionManager()->unregisterActionView(self);
    const NodePointer &up = parentNode();
    if (!(up && up->flags().beingRemoved)) {
        for (QAction *action : std::as_const(m_ActionByWindow))
            delete action;
        if (auto *group = dynamic_cast<NTopMenuGroup *>(up.get()))
            group->releaseMnemonic(self);
    }
    m_ActionByWindow.clear();
    AuiTopMenuCommand::removing();
}

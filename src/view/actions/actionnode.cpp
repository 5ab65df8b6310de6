#include "view/actions/actionnode.h"

#include "common/defaultvalues.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wbutton.h"

#include <QPainter>
#include <QSvgRenderer>

ActionNode::ActionNode(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

ActionNode::~ActionNode() = default;

bool ActionNode::isPerformable() const
{
    if (!hasActive() || !getActive())
        return false;
    const NodePointer &parent = parentNode();
    return !parent || !parent->hasActive() || parent->getActive();
}

bool ActionNode::perform()
{
    View *owner = view();
    // A parent without an active state of its own (a Form, the
    // UserInterface) does not hold its actions back.
    if (!owner || !owner->controllerUI() || !isPerformable())
        return false;
    owner->controllerUI()->addActionEvent(NodePointer(this));
    return true;
}

void ActionNode::clicked()
{
    perform();
}

void ActionNode::createView()
{
    if (widget() || getDefaultView() == QLatin1String("no") || !actionPanel())
        notifyImage();
    if (View *owner = view())
        owner->actionManager()->registerAction(ActionNodePointer(this));
}

void ActionNode::releaseView()
{
    releaseActionView();
    Node::releaseView();
}

void ActionNode::createActionView()
{
    View *owner = view();
    ActionFrame *panel = actionPanel();
    WActionFrameWidget *strip = panel ? panel->panelWidget() : nullptr;
    if (!owner || widget() || !strip || getHidden() == 1)
        return;
    const QString label = strip->textsShown() ? (isSetText() ? getText() : getName()) : QString();
    const NodePointer host = window();
    // A window of a container shows its buttons in the container window's
    // panel, at that window's size.
    NodePointer sizeSource = host;
    const auto *hostWindow = dynamic_cast<const NWindow *>(host.get());
    if (hostWindow && hostWindow->isMdiChild() && owner->mdiMode() == View::MdiContainer &&
        owner->userInterfaceNode())
        sizeSource = owner->userInterfaceNode();
    QString size;
    if (sizeSource)
        sizeSource->styleAttribute(size, StyleAttribute::actionPanelButtonSize, nullptr);
    // Made where the strip places it: moving it there later costs a reparenting.
    QWidget *parent = strip->buttonContainer() ? strip->buttonContainer() : strip;
    // Its accessible texts are set below.
    auto *button = new WButton(label, parent, qaObjectName(), owner, NodePointer(this), size,
                               strip->textAlignment(), false);
    connect(strip, &WActionFrameWidget::textAlignmentChanged, button,
            &WPushButton::setTextAlignment);
    setWidget(button);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::clicked, this, &ActionNode::clicked);
    notifyImage();
    notifyComment();
    if (!m_image.isNull())
        button->setIcon(QIcon(m_image));

    const QString description =
        hasComment() && !getComment().isEmpty() ? getComment() : QStringLiteral(" ");
    const QString accessible = label.isEmpty() ? description : label;
    const LogMessage kind(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), {});
    if (ConnectionHost *log = ConnectionHost::instance(); log && log->wouldWriteLog(kind))
        log->writeLog(LogMessage(
            kind.type, kind.level, kind.id,
            QStringLiteral(" actionnode.cpp:%1 - %2").arg(__LINE__).arg(button->objectName()) +
                QStringLiteral(" - accessibleName: '%1'").arg(accessible) +
                QStringLiteral(" - accessibleDescription: '%1'").arg(description)));
    button->setAccessibleName(accessible);
    button->setAccessibleDescription(description);

    owner->addQWidget(button, NodePointer(this));
    strip->addAction(NodePointer(this));

    // Return or Enter of the form's window makes the default button.
    ActionManager *actions = owner->actionManager();
    const ActionNodePointer enter =
        actions->findActionByAccelerator(canonicalAcceleratorName(QStringLiteral("enter")), host);
    const ActionNodePointer ret =
        actions->findActionByAccelerator(canonicalAcceleratorName(QStringLiteral("return")), host);
    if (form() && (enter.get() == this || ret.get() == this))
        button->setDefault(true);
    else
        button->setAutoDefault(true);
    button->setEnabled(isPerformable());
    applyStyle();
}

void ActionNode::releaseActionView()
{
    if (!widget())
        return;
    if (ActionFrame *panel = actionPanel()) {
        if (WActionFrameWidget *strip = panel->panelWidget())
            strip->removeAction(NodePointer(this));
        if (panel->current().get() == this)
            panel->clearCurrent();
    }
    if (View *owner = view())
        owner->removeQWidget(widget());
    deleteWidget();
}

void ActionNode::showInPanel(ActionFrame *panel, bool shown)
{
    auto *button = qobject_cast<WButton *>(widget());
    if (!button || !panel || !panel->panelWidget() || button->panel() != panel->panelWidget())
        return;
    button->setVisible(shown);
}

void ActionNode::setImage(QSvgRenderer *renderer, const QString &imageName, int pixmapType)
{
    m_imageName =
        pixmapType == PIXMAPTYPENOTFOUND
            ? QStringLiteral("not found:%1").arg(imageName)
            : (imageName.startsWith(QLatin1String("file:")) ? imageName.mid(5) : imageName);
    if (!renderer || !renderer->isValid())
        return;
    const QSize size = renderer->defaultSize();
    if (size.isEmpty())
        return;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer->render(&painter);
    m_image = pixmap;
}

bool ActionNode::setPixmap(const QPixmap &pixmap, const QString &name, bool, Node::pixmapType type)
{
    m_imageName = type == PIXMAPTYPENOTFOUND
                      ? QStringLiteral("not found:%1").arg(name)
                      : (name.startsWith(QLatin1String("file:")) ? name.mid(5) : name);
    m_image = pixmap;
    return true;
}

NodePointer ActionNode::form()
{
    // A kept Form that left the tree is found again.
    if (!m_form || m_form->flags().removed) {
        auto *host = dynamic_cast<NWindow *>(window().get());
        m_form = host ? host->childForm() : NodePointer();
    }
    return m_form;
}

QString ActionNode::qaObjectName() const
{
    const NodePointer host = const_cast<ActionNode *>(this)->window();
    if (!host)
        return QString();
    return host->getName() + QLatin1Char('_') + QLatin1String(tag()) + QLatin1Char('_') + getName();
}

ActionFrame *ActionNode::actionPanel()
{
    return nullptr;
}

const QString &ActionNode::getAcceleratorName() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName2() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName3() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName4() const
{
    return emptyString();
}

const QString &ActionNode::getContextMenu() const
{
    return emptyString();
}

const QString &ActionNode::getDefaultView() const
{
    return emptyString();
}

bool ActionNode::isSetDefaultView() const
{
    return false;
}

void ActionNode::notifyActive() {}

void ActionNode::notifyImage() {}

void ActionNode::notifyText() {}

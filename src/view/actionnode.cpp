#include "view/actionnode.h"

#include "common/defaultvalues.h"
#include "controller/controllerui.h"
#include "view/actionmanager.h"
#include "view/auivocabulary.h"
#include "view/nwindow.h"
#include "view/view.h"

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

// Panels have no button area yet, so no default button is made; an action
// without panel skips the button silently anyway.
void ActionNode::createActionView() {}

void ActionNode::releaseActionView()
{
    if (widget())
        deleteWidget();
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

#include "view/fields/nimage.h"

#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fimage.h"
#include "view/fields/formelement.h"
#include "view/fields/fwebcontainer.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/tableprivate.h"
#include "view/tables/valuecontainernode.h"

NImage::NImage(View *view, const NodePointer &parent, int id)
    : AuiImage(view, parent, id)
{
    setStandalone(!parentIsField());
    flags().stretchable = true;
    if (!isStandalone())
        announceToParent();
    setAttributeWithoutCheck(aui::attr::stretch, aui::val::none, false);
}

NImage::~NImage()
{
    delete m_controller.data();
}

FWidget *NImage::makeController(const Shared<FormElement> &formElement, QWidget *parent)
{
    QString container;
    int state = 0;
    styleAttribute(container, StyleAttribute::imageContainerType, &state);
    if (container == QLatin1String("browser"))
        return new FWebContainer(view(), formElement, Shared<Decoration>(this), parent, 0);
    return new FImage(view(), formElement, Shared<Decoration>(this), parent, -1);
}

FWidget *NImage::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return makeController(formElement, parent);
}

FWidget *NImage::createCellController(const Shared<FormElement> &formElement, TablePrivate *table,
                                      int column)
{
    auto *controller = new FImage(view(), formElement, Shared<Decoration>(this),
                                  table ? table->widget() : nullptr, column);
    controller->setTableStrategy(table);
    return controller;
}

void NImage::createView()
{
    if (!isStandalone())
        return;
    delete m_controller.data();
    QWidget *parentWidget = nullptr;
    for (Node *node = parentNode().get(); node && !parentWidget; node = node->parentNode().get())
        parentWidget = node->widget();
    m_controller = makeController(Shared<FormElement>(), parentWidget);
    setWidget(m_controller->widget());
    if (const NodePointer &parent = parentNode())
        parent->childCreated(NodePointer(this));
    if (isSetImage())
        attributeChanged(aui::attr::image, getImage());
    if (isSetComment())
        attributeChanged(aui::attr::comment, getComment());
    if (isSetStretch())
        attributeChanged(aui::attr::stretch, getStretch());
    if (isSetWidth())
        attributeChanged(aui::attr::width, getWidth());
}

void NImage::removing()
{
    AuiImage::removing();
    delete m_controller.data();
    m_controller.clear();
}

bool NImage::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                       Node::pixmapType type)
{
    // The node's own background (the style's "backgroundImage") is no
    // picture of the image.
    if (apply)
        return true;
    if (m_controller)
        m_controller->setPixmap(pixmap, name, false, type);
    return m_controller != nullptr;
}

void NImage::setSVG(const QByteArray &data, const QString &name, bool apply, Node::pixmapType type)
{
    if (apply)
        Node::setSVG(data, name, apply, type);
    else if (m_controller)
        m_controller->setSVG(data, name, false, type);
}

void NImage::setSVGByFile(const QString &file, const QString &name, bool apply,
                          Node::pixmapType type)
{
    if (apply)
        Node::setSVGByFile(file, name, apply, type);
    else if (m_controller)
        m_controller->setSVGByFile(file, name, false, type);
}

void NImage::setMovie(const QByteArray &data, const QString &name, bool apply,
                      Node::pixmapType type)
{
    if (apply)
        Node::setMovie(data, name, apply, type);
    else if (m_controller)
        m_controller->setMovie(data, name, false, type);
}

void NImage::showWidget()
{
    Node::showWidget();
    if (isStandalone() && m_controller && m_controller->widget())
        m_controller->widget()->show();
}

void NImage::hideWidget()
{
    if (isStandalone() && m_controller && m_controller->widget())
        m_controller->widget()->hide();
    Node::hideWidget();
}

bool NImage::transparentByDefault() const
{
    return isStandalone();
}

void NImage::stretchFactors(int &horizontal, int &vertical)
{
    stretchKinds(getStretch(), horizontal, vertical);
}

void NImage::updateAccessibility()
{
    if (isStandalone() && m_controller)
        m_controller->refreshAccessibility();
    else
        Node::updateAccessibility();
}

QString NImage::displayText(const QString &value) const
{
    return itemTextOf(this, value);
}

QString NImage::itemTextOf(const Node *decoration, const QString &value)
{
    if (!decoration)
        return value;
    for (const NodePointer &child : decoration->childNodes()) {
        if (child->tag() == aui::tag::Item && child->getName() == value)
            return child->getText();
    }
    return value;
}

bool NImage::triggerAction()
{
    // An unset actionActive reads 0 too: only a declared "1" runs.
    if (getActionActive() == 0)
        return false;
    View *owner = view();
    if (!owner)
        return false;
    const NodePointer current =
        owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
    const NodePointer &parent = parentNode();
    if (parent && parent->tag() != aui::tag::Matrix)
        NScrollGrid::followClickToItsRow(current, this);
    // Only an action can be performed: any other node the runtime names
    // does nothing.
    const NodePointer target = owner->nodeById(getActionIdRef());
    auto *action = dynamic_cast<ActionNode *>(target.get());
    if (!action || !isSetActionIdRef())
        return false;
    return action->perform();
}

FWidget *NImage::standaloneController() const
{
    return m_controller.data();
}

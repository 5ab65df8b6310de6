#include "view/fields/formelement.h"

#include "common/defaultvalues.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/fields/fwidget.h"
#include "view/tables/valuecontainernode.h"

#include <QWidget>

FormElement::FormElement(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

// The controller was deleted when the node left the tree; one built for a
// node that never did goes with the node.
FormElement::~FormElement()
{
    delete m_controller.data();
}

Decoration *FormElement::decoration() const
{
    return m_decoration.get();
}

void FormElement::setDecoration(Node *decoration)
{
    m_decoration = Shared<Decoration>(qobject_cast<Decoration *>(decoration));
}

void FormElement::setController(FWidget *controller)
{
    m_controller = controller;
}

void FormElement::requestFocus(int) {}

NodePointer FormElement::valueContainer()
{
    return NodePointer();
}

NodePointer FormElement::arrayContainer()
{
    return NodePointer();
}

bool FormElement::isArrayCell() const
{
    return false;
}

bool FormElement::isInValueContainer() const
{
    if (tag() != aui::tag::Value)
        return false;
    const Node *parent = parentNode().get();
    if (!parent)
        return false;
    // The sample that measures the cells of an empty list hangs under the
    // container itself and must measure as a listed cell does.
    if (const auto *owner = dynamic_cast<const ValueContainerNode *>(parent))
        return owner->templateValue().get() == this;
    return parent->tag() == aui::tag::ValueList &&
           dynamic_cast<const ValueContainerNode *>(parent->parentNode().get());
}

QString FormElement::placeholder() const
{
    return m_decoration ? m_decoration->getPlaceholder() : QString();
}

bool FormElement::isSetPlaceholder() const
{
    return m_decoration && m_decoration->isSetPlaceholder();
}

bool FormElement::hasPlaceholder() const
{
    return m_decoration && m_decoration->hasPlaceholder();
}

void FormElement::notifyValue() {}

const QString &FormElement::getInclude() const
{
    return emptyString();
}

const QString &FormElement::getColName() const
{
    return emptyString();
}

bool FormElement::isSetColName() const
{
    return false;
}

bool FormElement::hasColName() const
{
    return false;
}

void FormElement::removing()
{
    // The controller holds this node: deleting it releases that reference.
    delete m_controller.data();
    m_controller.clear();
    m_decoration = nullptr;
    Node::removing();
}

QList<QObject *> FormElement::widgets() const
{
    return m_controller ? m_controller->widgetList() : QList<QObject *>();
}

bool FormElement::handleKey(QKeyEvent *event)
{
    return m_controller && m_controller->handleNavigationKey(event);
}

int FormElement::getPosX() const
{
    return m_decoration ? m_decoration->getPosX() : 0;
}

int FormElement::getPosY() const
{
    return m_decoration ? m_decoration->getPosY() : 0;
}

int FormElement::getGridWidth() const
{
    if (m_decoration && m_decoration->isSetGridWidth())
        return std::max(1, m_decoration->getGridWidth());
    return 1;
}

bool FormElement::isSetGridWidth() const
{
    return m_decoration && m_decoration->isSetGridWidth();
}

bool FormElement::hasGridWidth() const
{
    return m_decoration && m_decoration->hasGridWidth();
}

int FormElement::getGridHeight() const
{
    if (m_decoration && m_decoration->isSetGridHeight())
        return std::max(1, m_decoration->getGridHeight());
    return 1;
}

bool FormElement::isSetGridHeight() const
{
    return m_decoration && m_decoration->isSetGridHeight();
}

bool FormElement::hasGridHeight() const
{
    return m_decoration && m_decoration->hasGridHeight();
}

const QString &FormElement::getFontPitch() const
{
    return m_decoration ? m_decoration->getFontPitch() : emptyString();
}

bool FormElement::isSetFontPitch() const
{
    return m_decoration && m_decoration->isSetFontPitch();
}

bool FormElement::hasFontPitch() const
{
    return m_decoration && m_decoration->hasFontPitch();
}

bool FormElement::getBold() const
{
    return m_decoration && m_decoration->getBold();
}

bool FormElement::isSetBold() const
{
    return m_decoration && m_decoration->isSetBold();
}

bool FormElement::hasBold() const
{
    return m_decoration && m_decoration->hasBold();
}

bool FormElement::getUnderline() const
{
    return m_decoration && m_decoration->getUnderline();
}

bool FormElement::isSetUnderline() const
{
    return m_decoration && m_decoration->isSetUnderline();
}

bool FormElement::hasUnderline() const
{
    return m_decoration && m_decoration->hasUnderline();
}

bool FormElement::isFocusNode() const
{
    return m_focusRequested;
}

int FormElement::effectiveGridWidth() const
{
    return m_decoration ? m_decoration->effectiveGridWidth() : Node::effectiveGridWidth();
}

int FormElement::effectiveGridHeight() const
{
    return m_decoration ? m_decoration->effectiveGridHeight() : Node::effectiveGridHeight();
}

void FormElement::takeFocus()
{
    View *owner = view();
    if (!owner)
        return;
    if (!(m_focusRequested && (!m_controller || m_controller->hasFocus()))) {
        m_focusRequested = true;
        if (LocalActionManager *actions = owner->localActionManager())
            actions->setFocusNode(NodePointer(this));
        applyStyle(nullptr);
        if (m_controller)
            m_controller->setFocus();
    }
    owner->setFocusTaken(m_controller && m_controller->hasFocus());
}

bool FormElement::isEditable() const
{
    return m_controller && !m_controller->isReadOnly() && m_controller->activeState() == 1 &&
           (m_controller->lineEdit() ||
            (m_decoration && m_decoration->tag() == aui::tag::TextEdit));
}

void FormElement::setInsertMode(bool on)
{
    if (m_controller)
        m_controller->setInsertMode(on);
}

void FormElement::showWidget()
{
    Node::showWidget();
    const char *tag = m_decoration ? m_decoration->tag() : nullptr;
    if (tag == aui::tag::Image || tag == aui::tag::TextEdit)
        m_decoration->showWidget();
}

void FormElement::hideWidget()
{
    Node::hideWidget();
    const char *tag = m_decoration ? m_decoration->tag() : nullptr;
    if (tag == aui::tag::Image || tag == aui::tag::TextEdit)
        m_decoration->hideWidget();
}

void FormElement::afterUpdate()
{
    m_focusRequested = false;
    // The runtime's value again: text typed and not sent is dropped.
    attributeChanged(aui::attr::value, getValue());
    if ((widget() && !isHidden()) || isArrayCell())
        applyStyle(nullptr);
    if (m_controller)
        m_controller->resetInputState();
}

void FormElement::applyFontToWidget(QWidget *target, int state)
{
    if (target && m_decoration)
        target->setFont(computeFont(m_decoration->decorationFont(), state));
}

void FormElement::afterChildrenBuilt()
{
    if (m_controller)
        m_controller->updateAlignment();
}

bool FormElement::keepsInputForIdleAction() const
{
    return m_controller && m_controller->isCompleterPopupVisible();
}

bool FormElement::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                            Node::pixmapType type)
{
    if (apply || !m_controller)
        return Node::setPixmap(pixmap, name, apply, type);
    m_controller->setPixmap(pixmap, name, false, type);
    return true;
}

void FormElement::setSVG(const QByteArray &data, const QString &name, bool apply,
                         Node::pixmapType type)
{
    if (apply || !m_controller)
        Node::setSVG(data, name, apply, type);
    else
        m_controller->setSVG(data, name, false, type);
}

void FormElement::setSVGByFile(const QString &file, const QString &name, bool apply,
                               Node::pixmapType type)
{
    if (apply || !m_controller)
        Node::setSVGByFile(file, name, apply, type);
    else
        m_controller->setSVGByFile(file, name, false, type);
}

void FormElement::setMovie(const QByteArray &data, const QString &name, bool apply,
                           Node::pixmapType type)
{
    if (apply || !m_controller)
        Node::setMovie(data, name, apply, type);
    else
        m_controller->setMovie(data, name, false, type);
}

FWidget *FormElement::controller() const
{
    return m_controller.data();
}

#include "view/nlabel.h"

#include "common/widgetutils.h"
#include "view/auivocabulary.h"
#include "view/flabel.h"
#include "view/gridspandefaults.h"
#include "view/widget/wlabel.h"

NLabel::NLabel(View *view, const NodePointer &parent, int id)
    : AuiLabel(view, parent, id)
    , m_standalone(!parentIsField())
{
    if (m_standalone)
        setAttributeWithoutCheck(aui::attr::hidden, QStringLiteral("0"), false);
    else
        announceToParent();
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
}

NLabel::~NLabel()
{
    delete m_controller.data();
}

void NLabel::setDefaultAttributes()
{
    if (m_standalone)
        setDefaultGridSpans(this);
}

void NLabel::removing()
{
    delete m_controller.data();
    m_controller.clear();
    AuiLabel::removing();
}

void NLabel::attributeChanged(const char *name, const QString &value)
{
    if (!m_standalone) {
        AuiLabel::attributeChanged(name, value);
        return;
    }
    if (name == aui::attr::hidden)
        Node::attributeChanged(name, value);
    else if (m_controller)
        m_controller->updateAttribute(name, value);
}

void NLabel::afterUpdateDone()
{
    if (!m_standalone) {
        AuiLabel::afterUpdateDone();
        return;
    }
    if (m_controller)
        m_controller->afterUpdateDone();
}

void NLabel::createView()
{
    if (!m_standalone)
        return;
    delete m_controller.data();
    QWidget *parentWidget = nullptr;
    for (Node *node = parentNode().get(); node && !parentWidget; node = node->parentNode().get())
        parentWidget = node->widget();
    m_controller =
        new FLabel(view(), Shared<FormElement>(), Shared<Decoration>(this), parentWidget);
    setWidget(m_controller->widget());
    const auto flag = [](bool on) {
        return on ? QStringLiteral("1") : QStringLiteral("0");
    };
    if (isSetColor())
        attributeChanged(aui::attr::color, getColor());
    if (isSetBold())
        attributeChanged(aui::attr::bold, flag(getBold()));
    if (isSetUnderline())
        attributeChanged(aui::attr::underline, flag(getUnderline()));
    if (isSetJustify())
        attributeChanged(aui::attr::justify, getJustify());
    if (isSetText())
        attributeChanged(aui::attr::text, getText());
    if (isSetComment())
        attributeChanged(aui::attr::comment, getComment());
}

void NLabel::applyFont(int *state)
{
    if (!m_standalone) {
        AuiLabel::applyFont(state);
        return;
    }
    applyStyleFont(widget(), state ? *state : -1);
}

void NLabel::applyStyle(int *state)
{
    // A label of its own takes the node's style; a field's label defers to
    // the field.
    if (m_standalone)
        Node::applyStyle(state);
    else
        AuiLabel::applyStyle(state);
}

void NLabel::applyColors(const QColor &foreground, const QColor &background)
{
    if (!m_standalone) {
        AuiLabel::applyColors(foreground, background);
        return;
    }
    if (m_controller)
        m_controller->applyColorAttributes(foreground, background);
}

bool NLabel::transparentByDefault() const
{
    // A label cell of a table is painted opaque.
    const Node *parent = parentNode().get();
    return !parent || parent->tag() != aui::tag::TableColumn;
}

void NLabel::afterChildrenBuilt()
{
    afterUpdateDone();
}

bool NLabel::applyPixmap(const QPixmap &pixmap)
{
    if (m_standalone) {
        if (m_controller && m_controller->widget())
            setBackgroundPixmap(m_controller->widget(), pixmap);
        return m_controller != nullptr;
    }
    if (QWidget *w = widget())
        setBackgroundPixmap(w, pixmap);
    return widget() != nullptr;
}

FWidget *NLabel::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FLabel(view(), formElement, Shared<Decoration>(this), parent);
}

FLabel *NLabel::controller() const
{
    return m_controller.data();
}

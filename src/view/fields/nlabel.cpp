#include "view/fields/nlabel.h"

#include "common/widgetutils.h"
#include "view/core/auivocabulary.h"
#include "view/fields/flabel.h"
#include "view/fields/nimage.h"
#include "view/nodes/gridspandefaults.h"
#include "view/tables/nscrollgrid.h"
#include "view/widget/wlabel.h"

NLabel::NLabel(View *view, const NodePointer &parent, int id)
    : AuiLabel(view, parent, id)
{
    setStandalone(!parentIsField());
    if (isStandalone())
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
    if (isStandalone())
        setDefaultGridSpans(this);
}

void NLabel::removing()
{
    delete m_controller.data();
    m_controller.clear();
    AuiLabel::removing();
}

void NLabel::createView()
{
    if (!isStandalone())
        return;
    delete m_controller.data();
    QWidget *parentWidget = nullptr;
    if (const auto *scrollGrid = dynamic_cast<const NScrollGrid *>(parentNode().get()))
        parentWidget = scrollGrid->widgetParentFor(*this);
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

bool NLabel::transparentByDefault() const
{
    // A label cell of a table view is painted opaque.
    return !parentDrawsCells();
}

void NLabel::afterChildrenBuilt()
{
    afterUpdateDone();
}

bool NLabel::applyPixmap(const QPixmap &pixmap)
{
    if (isStandalone()) {
        if (m_controller)
            m_controller->setBackgroundPixmap(pixmap, false);
        return m_controller != nullptr;
    }
    if (QWidget *w = widget())
        setBackgroundPixmap(w, pixmap);
    return widget() != nullptr;
}

QString NLabel::displayText(const QString &value) const
{
    return NImage::itemTextOf(this, value);
}

FWidget *NLabel::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FLabel(view(), formElement, Shared<Decoration>(this), parent);
}

FLabel *NLabel::controller() const
{
    return m_controller.data();
}

FWidget *NLabel::standaloneController() const
{
    return m_controller.data();
}

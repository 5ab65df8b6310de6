#include "view/fields/fripbmp.h"

#include "common/pixmaputils.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fripcommon.h"
#include "view/styles/pixmapfactory.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wtablemodel.h"

#include <QSvgRenderer>

void applyRipCellColors(FWidget *field, WTableItem *item, const QColor &foreground,
                        const QColor &background)
{
    if (!field || !item)
        return;
    item->setColors(foreground, background);
    FormElement *element = field->formElement();
    Decoration *decoration = field->decoration();
    if (!element || !decoration)
        return;
    const QFont font = element->computeFont(decoration->decorationFont(), -1);
    if (font != item->font) {
        item->font = font;
        item->setFlag(WTableItem::changed, true);
    }
}

FRipBMP::FRipBMP(View *view, const Shared<FormElement> &formElement,
                 const Shared<Decoration> &decoration, QWidget *parent, int column,
                 TablePrivate *table)
    : FWidget(view, formElement, decoration, nullptr, QString())
    , m_column(column)
{
    if (column != -1) {
        setTableStrategy(table);
        attachToContainer(formElement);
        return;
    }
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *button =
        new WPushButton(parent, name, view, NodePointer(decoration.get()), false, Qt::AlignJustify);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    setWidgets(button, nullptr);
    installEventFilterOn(button);
    if (formElement && formElement->tag() == aui::tag::Value) {
        attachToContainer(formElement);
        if (WTableItem *item = getTableItem()) {
            if (item->testFlag(WTableItem::hasPixmap) && !item->pixmap.isNull())
                button->setIcon(QIcon(item->pixmap));
            else if (item->testFlag(WTableItem::hasSvg) && item->svgRenderer)
                button->setIcon(QIcon(svgForButton(item->svgRenderer)));
        }
    }
    connect(button, &QPushButton::clicked, this, &FRipBMP::clicked);
}

FRipBMP::~FRipBMP() = default;

WPushButton *FRipBMP::button() const
{
    return qobject_cast<WPushButton *>(widget());
}

WTableItem *FRipBMP::getTableItem()
{
    return tableItem(tableStrategy(), m_column, false);
}

void FRipBMP::updateAttribute(const char *name, const QString &value)
{
    WPushButton *own = button();
    FormElement *element = formElement();
    PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    if (name == aui::attr::config) {
        // In an array the value names the picture.
        if (element && element->isArrayCell() && !element->getValue().isEmpty())
            return;
        const QString image = ripConfigWord(value, 1);
        if (factory && element)
            factory->requestPixmap(NodePointer(element), image, true, false);
        if (own)
            own->setImageName(image, Node::PIXMAPTYPEFOUND);
        return;
    }
    if (name == aui::attr::active && own) {
        own->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::value) {
        if (own && ripApplyEnableValue(value, own))
            return;
        if (element && element->isArrayCell()) {
            element->setAttributeWithoutCheck(aui::attr::value, value, true);
            setWTableItemValue(nullptr, value);
            return;
        }
        if (own)
            own->setEnabled(true);
        if (value.isNull())
            return;
        if (factory && element)
            factory->requestPixmap(NodePointer(element), value, true, false);
        if (own)
            own->setImageName(View::qaImageName(value, true), Node::PIXMAPTYPEFOUND);
        return;
    }
    FWidget::updateAttribute(name, value);
}

void FRipBMP::setWTableItemValue(WTableItem *item, const QString &value)
{
    if (item)
        item->lastValue = value;
    if (value.isEmpty())
        return;
    if (PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
        factory && formElement())
        factory->requestPixmap(NodePointer(formElement()), value, false, false);
}

void FRipBMP::setPixmap(const QPixmap &pixmap, const QString &name, bool, Node::pixmapType)
{
    if (formElement() && formElement()->isArrayCell()) {
        if (WTableItem *item = getTableItem()) {
            item->setPixmap(pixmap, name);
            item->commit();
        }
    }
    if (WPushButton *own = button())
        own->setIcon(QIcon(pixmap));
}

void FRipBMP::setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found)
{
    setPixmap(pixmap, name, false, found ? Node::PIXMAPTYPEFOUND : Node::PIXMAPTYPENOTFOUND);
}

QPixmap FRipBMP::svgForButton(QSvgRenderer *renderer) const
{
    const WPushButton *own = button();
    const QSize size = own ? own->size() : QSize(16, 16);
    return svgToPixmap(renderer, size.width(), size.height(), false, true);
}

void FRipBMP::setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    setPixmap(renderer.isValid() ? svgForButton(&renderer) : QPixmap(), name, false, type);
}

void FRipBMP::setButtonSVGByFile(const QString &file, const QString &name, Node::pixmapType type)
{
    QSvgRenderer renderer(file);
    setPixmap(renderer.isValid() ? svgForButton(&renderer) : QPixmap(), name, false, type);
}

void FRipBMP::setSVG(const QByteArray &data, const QString &name, bool, Node::pixmapType type)
{
    setButtonSVG(data, name, type);
}

void FRipBMP::setSVGByFile(const QString &file, const QString &name, bool, Node::pixmapType type)
{
    setButtonSVGByFile(file, name, type);
}

void FRipBMP::doApplyColor(const QColor &foreground, const QColor &background) const
{
    if (widget())
        FWidget::doApplyColor(foreground, background);
    auto *self = const_cast<FRipBMP *>(this);
    applyRipCellColors(self, self->getTableItem(), foreground, background);
}

void FRipBMP::clicked()
{
    if (!ripWindowIsCurrent(this))
        return;
    FormElement *element = formElement();
    if (element && element->tag() == aui::tag::Value)
        element->requestFocus(-1);
    const QString action = ripConfigWord(ripConfig(decoration()), 2);
    if (!action.isEmpty())
        ripPerformAction(this, action.toLower(), false);
}

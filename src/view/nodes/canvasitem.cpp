/*
 * Gives a canvas element its look and ends its graphics item. A shape makes m_item first and then
 * runs createView, which replays the attributes and afterwards applies the styles, so that a style
 * comes on top. The helpers test or cast m_item before they touch it, so a call without an item,
 * or a brush or pen for an item that is no filled shape, does nothing. The removing step drops
 * item and animation and leaves both pointers null.
 */
#include "view/nodes/canvasitem.h"

#include "common/textutils.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/ncanvas.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wcanvasview.h"

#include <QAbstractGraphicsShapeItem>
#include <QBrush>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsItem>
#include <QPen>
#include <QPropertyAnimation>

namespace {

const QString quote = QStringLiteral("\"");
constexpr int AnimationMilliseconds = 750;

} // namespace

CanvasItem::CanvasItem(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

CanvasItem::~CanvasItem()
{
    // After removing() this is null and the delete does nothing; otherwise it frees the animation,
    // which was made without a QObject parent.
    delete m_animation;
}

NCanvas *CanvasItem::canvas() const
{
    return dynamic_cast<NCanvas *>(parentNode().get());
}

QString CanvasItem::escapedLiteral(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('"'))
            escaped += QLatin1String("\\\"");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("\\n");
        else
            escaped += c;
    }
    return escaped;
}

QString CanvasItem::exportSource() const
{
    QString text = QLatin1String("LET s = c.createChild(") + quote + QLatin1String(tag()) + quote +
                   QLatin1String(")\n");
    const int count = attributeCount();
    for (int index = 0; index < count; ++index) {
        const char *name = attributeName(index);
        if (!name || !isAttributeSet(name))
            continue;
        QString value;
        getAttribute(value, name);
        text += QLatin1String("CALL s.setAttribute( ") + quote + QLatin1String(name) + quote +
                QLatin1String(", ") + quote + escapedLiteral(value) + quote + QLatin1String(")\n");
    }
    return text;
}

void CanvasItem::adjustToViewSize(int, int) {}

void CanvasItem::createShadow()
{
    if (m_item)
        m_item->setGraphicsEffect(new QGraphicsDropShadowEffect());
}

void CanvasItem::setOpacity(double opacity)
{
    if (m_item)
        m_item->setOpacity(opacity);
}

void CanvasItem::invalidateIfGradient()
{
    const NCanvas *owner = canvas();
    // All layers of the whole scene rectangle, so that a cached background is drawn anew as well.
    if (owner && owner->hasGradientBackground() && owner->scene())
        owner->scene()->invalidate(owner->scene()->sceneRect(), QGraphicsScene::AllLayers);
}

void CanvasItem::setupAnimation()
{
    QString value;
    styleAttribute(value, StyleAttribute::animation, nullptr);
    if (isTrueString(value))
        createAnimation();
}

void CanvasItem::startAnimation(const QRectF &target)
{
    // Without an animation nothing happens, not even a jump to the target.
    if (!m_animation)
        return;
    // Starting a running animation has no effect in Qt, so it must be stopped to begin again at
    // time zero.
    m_animation->stop();
    // From what is shown now: a shape moved again mid-way glides on.
    m_animation->setStartValue(m_animation->targetObject()->property("rect"));
    setAnimationTarget(target);
    m_animation->start();
}

// Only the filled shapes have an outline: a text item drawn with a pen
// would get a black edge around every glyph.
void CanvasItem::applyPen(int) {}

void CanvasItem::applyOutlinePen(int state)
{
    auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(m_item);
    if (!shape)
        return;
    QString border;
    int wanted = state;
    styleAttribute(border, StyleAttribute::border, &wanted);
    // Without a border the pen takes the fill colour instead of being dropped, so the shape keeps
    // its extent.
    QPen pen(isFalseString(border) ? fillColorValue() : QColor(Qt::black));
    pen.setWidth(1);
    shape->setPen(pen);
}

void CanvasItem::createAnimation() {}

void CanvasItem::fillWith(const QColor &background)
{
    // An invalid colour means the style has no background; the shape then replays its own fill
    // colour.
    if (!background.isValid()) {
        notifyFillColor();
        return;
    }
    if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(m_item))
        shape->setBrush(background);
}

void CanvasItem::fillWithGradient(const QGradient &gradient)
{
    if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(m_item))
        shape->setBrush(QBrush(gradient));
}

void CanvasItem::takeFillColor(const char *name, const QString &value)
{
    if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(m_item))
        shape->setBrush(QBrush(colorFromName(value)));
    // Stored before the pen is applied: without a border, applyOutlinePen reads the colour back
    // from the attribute and would otherwise use the old one.
    storeAttribute(name, value);
    applyPen(0);
}

void CanvasItem::createRectAnimation()
{
    // The cast succeeds only for items that are QObjects too; other items stay without an
    // animation.
    auto *target = dynamic_cast<QObject *>(m_item);
    if (!target || m_animation)
        return;
    m_animation = new QPropertyAnimation(target, "rect");
    m_animation->setDuration(AnimationMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::InOutExpo);
}

void CanvasItem::setAnimationTarget(const QRectF &target)
{
    if (m_animation)
        m_animation->setEndValue(target);
}

QColor CanvasItem::fillColorValue() const
{
    QString name;
    getAttribute(name, aui::attr::fillColor);
    return colorFromName(name);
}

void CanvasItem::removing()
{
    const NCanvas *owner = canvas();
    // A canvas that goes takes its scene and the items in it along.
    if (owner && !owner->flags().removed && !owner->flags().beingRemoved)
        delete m_item;
    // Cleared in either case, because a canvas that ends deletes the item itself.
    m_item = nullptr;
    delete m_animation;
    m_animation = nullptr;
    Node::removing();
}

void CanvasItem::attributeChanged(const char *name, const QString &value)
{
    // Names are compared as pointers, so name must be the vocabulary's own constant and not just
    // an equal text.
    if (name == aui::attr::comment && m_item)
        m_item->setToolTip(value);
}

void CanvasItem::createView()
{
    if (!m_item)
        return;
    const NodePointer self(this);
    if (const NodePointer &parent = parentNode())
        parent->insertChildWidget(self);
    notifyFillColor();
    notifyComment();
    // Key 0 carries the node's id, which leads from a graphics item back to its node.
    m_item->setData(0, id());
    QString value;
    styleAttribute(value, StyleAttribute::shadow, nullptr);
    if (isTrueString(value))
        createShadow();
    styleAttribute(value, StyleAttribute::opacity, nullptr);
    // Empty means that no style sets an opacity, and the item keeps its own.
    if (!value.isEmpty())
        setOpacity(value.toDouble());
    setupAnimation();
    applyStyle(nullptr);
    applyPen(0);
}

void CanvasItem::styleAttribute(QString &value, int attribute, int *state)
{
    value = QString();
    const StyleRegistry *registry = view() ? view()->styleRegistry() : nullptr;
    if (!registry || !registry->isAttributeUsed(attribute))
        return;
    int wanted = state ? *state : 0;
    // Both a null state and -1 ask for state 0.
    if (wanted == -1)
        wanted = 0;
    int matched = -1;
    value = registry->lookup(attribute, tag(), styleName(), wanted, &matched);
    // An exact match of the element's own style cannot be beaten, so the "*" lookup is spared.
    if (matched == wanted)
        return;
    int universalMatched = -1;
    const QString universal = registry->lookupUniversal(attribute, wanted, &universalMatched);
    // Strictly greater, so a tie stays with the element. With state 2 wanted and the element
    // matching 0, a "*" match of 2 wins, while a "*" match of 0 loses.
    if (universalMatched > matched)
        value = universal;
}

/*
 * Keeps the style properties, names and parent links of the nodes in an SVG tree, and puts a
 * node's style on a painter and takes it off again. Drawing code calls applyStyles, paints, then
 * calls revertStyles; both hand over to the node's style record, whose properties remember the
 * painter state they replaced. Inherited styles, named styles, links and the owning document are
 * found by climbing from the node through its parents, so the nearest match wins.
 */
#include "qtsvgnode.h"

#include "qtsvgtinydocument.h"

#include <QPainter>
#include <QtDebug>

// The order matters because later properties build on the painter state left by earlier ones: a
// solid or animated colour recolours the brush or pen that fill and stroke set, and a gradient can
// take its current colour from the fill brush. The clip comes after the transform, so its path is
// read in the node's own coordinates.
void QtSvgStyle::apply(QPainter *painter, const QRectF &bounds, QtSvgNode *node)
{
    if (fill)
        fill->apply(painter, bounds, node);
    if (font)
        font->apply(painter, bounds, node);
    if (stroke)
        stroke->apply(painter, bounds, node);
    if (solidColor)
        solidColor->apply(painter, bounds, node);
    if (gradient)
        gradient->apply(painter, bounds, node);
    if (transform)
        transform->apply(painter, bounds, node);
    if (clip)
        clip->apply(painter, bounds, node);
    if (animateColor)
        animateColor->apply(painter, bounds, node);
    for (const auto &animation : std::as_const(animateTransforms))
        animation->apply(painter, bounds, node);
    if (opacity)
        opacity->apply(painter, bounds, node);
}

// With a fill and a gradient, fill saves the parent's brush P and sets F, then gradient saves F.
// Reverting the gradient gives F and then the fill gives P; the other way round, F would stay on
// the painter.
void QtSvgStyle::revert(QPainter *painter)
{
    // The reverse of apply: several kinds save the same brush, pen or world
    // transform, and only the one applied first holds what the parent had.
    if (opacity)
        opacity->revert(painter);
    // The first animated transform saved the world transform from before all
    // of them; the clip is then restored in the node's own coordinates.
    if (!animateTransforms.isEmpty())
        animateTransforms.first()->revert(painter);
    if (animateColor)
        animateColor->revert(painter);
    if (clip)
        clip->revert(painter);
    if (transform)
        transform->revert(painter);
    if (gradient)
        gradient->revert(painter);
    if (solidColor)
        solidColor->revert(painter);
    if (stroke)
        stroke->revert(painter);
    if (font)
        font->revert(painter);
    if (fill)
        fill->revert(painter);
}

QtSvgStyleProperty *QtSvgStyle::property(StyleKind kind) const
{
    switch (kind) {
    case StyleKind::Fill:
        return fill.get();
    case StyleKind::Font:
        return font.get();
    case StyleKind::Stroke:
        return stroke.get();
    case StyleKind::SolidColor:
        return solidColor.get();
    case StyleKind::Gradient:
        return gradient.get();
    case StyleKind::Transform:
        return transform.get();
    case StyleKind::AnimateColor:
        return animateColor.get();
    case StyleKind::AnimateTransform:
        // The first animated transform stands for the whole list; first() must not be called on an
        // empty one.
        return animateTransforms.isEmpty() ? nullptr : animateTransforms.first().get();
    case StyleKind::Opacity:
        return opacity.get();
    case StyleKind::Clip:
        return clip.get();
    }
    return nullptr;
}

QtSvgNode::QtSvgNode(QtSvgNode *parent)
    : m_parent(parent)
{}

QtSvgNode::~QtSvgNode() = default;

QRectF QtSvgNode::localBounds()
{
    return QRectF(0, 0, 0, 0);
}

QTransform QtSvgNode::ownTransformThen(const QTransform &t) const
{
    // In a QTransform product the left factor acts first. With an own scale of 2 and t moving by
    // 10, x = 3 becomes 6 and then 16.
    return m_style.transform ? m_style.transform->qtransform() * t : t;
}

QRectF QtSvgNode::mappedBounds(const QTransform &t)
{
    return ownTransformThen(t).mapRect(localBounds());
}

bool QtSvgNode::containsPoint(const QPointF &point)
{
    return localBounds().contains(point);
}

QString QtSvgNode::linkAt(const QTransform &t, const QPointF &point)
{
    bool invertible = false;
    // The point lies in the space that the combined transform maps into, so the inverse brings it
    // back to local coordinates. A transform that cannot be inverted, such as a scale by 0, gives
    // no hit.
    const QTransform inverse = ownTransformThen(t).inverted(&invertible);
    if (!invertible || !containsPoint(inverse.map(point)))
        return QString();
    for (const QtSvgNode *node = this; node; node = node->parent()) {
        if (node->nodeKind() == NodeKind::Anchor)
            return static_cast<const QtSvgAnchor *>(node)->href();
    }
    return QString();
}

void QtSvgNode::addStyleProperty(QtSvgStyleProperty *property, const QString &id, bool linkOnly)
{
    if (!property)
        return;
    // Holds a reference for the whole call, so the same property can go into the style record, the
    // name table or both.
    QSvgRefPtr<QtSvgStyleProperty> hold(property);
    if (!linkOnly) {
        // The kind alone selects the cast, so styleKind() must agree with the property's real
        // class. A second property of a kind replaces the first, except that animated transforms
        // add up.
        switch (property->styleKind()) {
        case StyleKind::Fill:
            m_style.fill = static_cast<QtSvgFillStyle *>(property);
            break;
        case StyleKind::Font:
            m_style.font = static_cast<QtSvgFontStyle *>(property);
            break;
        case StyleKind::Stroke:
            m_style.stroke = static_cast<QtSvgStrokeStyle *>(property);
            break;
        case StyleKind::SolidColor:
            m_style.solidColor = static_cast<QtSvgSolidColorStyle *>(property);
            break;
        case StyleKind::Gradient:
            m_style.gradient = static_cast<QtSvgGradientStyle *>(property);
            break;
        case StyleKind::Transform:
            m_style.transform = static_cast<QtSvgTransformStyle *>(property);
            break;
        case StyleKind::AnimateColor:
            m_style.animateColor = static_cast<QtSvgAnimateColor *>(property);
            break;
        case StyleKind::AnimateTransform:
            m_style.animateTransforms.append(static_cast<QtSvgAnimateTransform *>(property));
            break;
        case StyleKind::Opacity:
            m_style.opacity = static_cast<QtSvgOpacityStyle *>(property);
            break;
        case StyleKind::Clip:
            m_style.clip = static_cast<QtSvgClipStyle *>(property);
            break;
        default:
            qDebug("QtSvgNode: Trying to append unknown property!");
            break;
        }
    }
    // With linkOnly set, this entry is the only effect: others can find the property by name, but
    // this node does not draw with it. A repeated id replaces the earlier entry.
    if (!id.isEmpty())
        m_namedStyles.insert(id, hold);
}

void QtSvgNode::applyStyles(QPainter *painter)
{
    // Only a gradient brush is fitted to the bounds; measuring text walks
    // every glyph again.
    m_style.apply(painter, m_style.gradient ? localBounds() : QRectF(), this);
}

void QtSvgNode::revertStyles(QPainter *painter)
{
    m_style.revert(painter);
}

QtSvgStyleProperty *QtSvgNode::inheritedStyle(StyleKind kind) const
{
    for (const QtSvgNode *node = this; node; node = node->parent()) {
        if (QtSvgStyleProperty *property = node->m_style.property(kind))
            return property;
    }
    return nullptr;
}

QtSvgStyleProperty *QtSvgNode::namedStyle(const QString &id) const
{
    // One leading '#' is dropped, so "#a" and "a" find the same entry; names are stored without
    // this step.
    const QString key = id.startsWith(QLatin1Char('#')) ? id.mid(1) : id;
    for (const QtSvgNode *node = this; node; node = node->parent()) {
        if (auto it = node->m_namedStyles.constFind(key); it != node->m_namedStyles.cend())
            return it->get();
    }
    return nullptr;
}

QtSvgTinyDocument *QtSvgNode::ownerDocument() const
{
    // The climb starts at the node itself, so a document finds itself. A node whose parents do not
    // lead to a document gets null, which callers must check.
    for (const QtSvgNode *node = this; node; node = node->parent()) {
        if (node->nodeKind() == NodeKind::Document)
            return static_cast<QtSvgTinyDocument *>(const_cast<QtSvgNode *>(node));
    }
    return nullptr;
}

void QtSvgNode::setVisible(bool visible)
{
    // Hiding changes just this node's flag. Its descendants keep theirs and vanish because a
    // hidden child's draw is not called by its parent.
    if (visible) {
        for (QtSvgNode *node = m_parent; node && !node->m_visible; node = node->m_parent)
            node->m_visible = true;
    }
    m_visible = visible;
}

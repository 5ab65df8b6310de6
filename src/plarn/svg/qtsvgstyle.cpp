/*
 * Puts single SVG style properties on a painter and restores what they replaced. The saved state
 * lives in the property object, so an apply must be followed by its revert before the same object
 * is applied again. Gradients take linked stops from other gradients when first applied. The
 * animated properties ask the owning document for the elapsed time, turn it into a phase and a
 * fraction through the shared timing class, and blend their stored values with it.
 */
#include "qtsvgstyle.h"

#include "qtsvgfont.h"
#include "qtsvgstructurenode.h"
#include "qtsvgtinydocument.h"

#include <QGradient>
#include <QPainter>

#include <cmath>

namespace {

// Without a node or an owning document the time stays 0, so an animation there does not progress.
qint64 documentTime(QtSvgNode *node)
{
    QtSvgTinyDocument *document = node ? node->ownerDocument() : nullptr;
    return document ? document->animationElapsed() : 0;
}

} // namespace

QtSvgFillStyle::QtSvgFillStyle(const QBrush &brush)
    : m_brush(brush)
{}

void QtSvgFillStyle::apply(QPainter *painter, const QRectF &, QtSvgNode *)
{
    m_oldBrush = painter->brush();
    painter->setBrush(m_brush);
}

void QtSvgFillStyle::revert(QPainter *painter)
{
    painter->setBrush(m_oldBrush);
}

QtSvgFontStyle::QtSvgFontStyle(const QFont &font, QtSvgTinyDocument *document)
    : m_document(document)
    , m_qfont(font)
{}

QtSvgFontStyle::QtSvgFontStyle(QtSvgFont *font, QtSvgTinyDocument *document)
    : m_svgFont(font)
    , m_document(document)
{}

QtSvgFontStyle::~QtSvgFontStyle() = default;

PLAbstractFontProvider *QtSvgFontStyle::fontProvider() const
{
    // Null for a style made without a document.
    return m_document ? m_document->fontProvider() : nullptr;
}

void QtSvgFontStyle::apply(QPainter *painter, const QRectF &, QtSvgNode *)
{
    // Text drawn with an SVG font draws its glyphs itself.
    if (m_svgFont)
        return;
    m_oldFont = painter->font();
    painter->setFont(m_qfont);
}

void QtSvgFontStyle::revert(QPainter *painter)
{
    // Must test the same condition as apply: with an SVG font nothing was saved, and the painter's
    // font would be overwritten.
    if (!m_svgFont)
        painter->setFont(m_oldFont);
}

QtSvgStrokeStyle::QtSvgStrokeStyle(const QPen &pen)
    : m_pen(pen)
{}

void QtSvgStrokeStyle::apply(QPainter *painter, const QRectF &, QtSvgNode *)
{
    m_oldPen = painter->pen();
    painter->setPen(m_pen);
}

void QtSvgStrokeStyle::revert(QPainter *painter)
{
    painter->setPen(m_oldPen);
}

QtSvgSolidColorStyle::QtSvgSolidColorStyle(const QColor &color)
    : m_color(color)
{}

void QtSvgSolidColorStyle::apply(QPainter *painter, const QRectF &, QtSvgNode *)
{
    m_oldBrush = painter->brush();
    m_oldPen = painter->pen();
    // Works on copies of the current brush and pen so that just the colour changes. Pattern, width
    // and dashes stay, and a brush or pen that paints nothing still paints nothing.
    QBrush brush = m_oldBrush;
    brush.setColor(m_color);
    QPen pen = m_oldPen;
    pen.setColor(m_color);
    painter->setBrush(brush);
    painter->setPen(pen);
}

void QtSvgSolidColorStyle::revert(QPainter *painter)
{
    painter->setBrush(m_oldBrush);
    painter->setPen(m_oldPen);
}

QtSvgGradientStyle::QtSvgGradientStyle(QGradient *gradient, bool boundingBoxUnits)
    : m_gradient(gradient)
    , m_boundingBoxUnits(boundingBoxUnits)
{}

QtSvgGradientStyle::~QtSvgGradientStyle()
{
    // The style owns the gradient passed to its constructor.
    delete m_gradient;
}

// Just records the link. The search waits until the gradient is applied, so the linked gradient
// may be added to the document later than this one.
void QtSvgGradientStyle::setStopLink(const QString &id, QtSvgTinyDocument *document)
{
    m_stopLink = id;
    m_document = document;
}

void QtSvgGradientStyle::resolveStops()
{
    // A chain of links that comes back here takes the stops this gradient
    // has at that moment, so the walk ends.
    if (m_stopLink.isEmpty() || m_resolving)
        return;
    // If A links to B and B links to A, A marks itself and asks B, B asks A and returns at once, B
    // copies A's present stops, and A then copies them back.
    m_resolving = true;
    QtSvgStyleProperty *linked = m_document ? m_document->scopedStyle(m_stopLink) : nullptr;
    // A missing target, a link to itself or a property of another kind leaves this gradient's own
    // stops in place.
    if (linked && linked != this && linked->styleKind() == StyleKind::Gradient) {
        auto *other = static_cast<QtSvgGradientStyle *>(linked);
        other->resolveStops();
        m_gradient->setStops(other->m_gradient->stops());
    }
    // Cleared even when nothing was found, so the search happens once and later draws skip it.
    m_stopLink.clear();
    m_resolving = false;
}

// The stored gradient is read but not changed, so one gradient can serve nodes with different
// bounds.
QBrush QtSvgGradientStyle::brushFor(const QRectF &bounds) const
{
    QBrush brush;
    if (!m_boundingBoxUnits) {
        brush = QBrush(*m_gradient);
    } else if (m_gradient->type() == QGradient::LinearGradient) {
        const auto *stored = static_cast<const QLinearGradient *>(m_gradient);
        QLinearGradient gradient(bounds.x(), bounds.y(),
                                 (bounds.x() + bounds.width()) * stored->finalStop().x(),
                                 (bounds.y() + bounds.height()) * stored->finalStop().y());
        gradient.setStops(stored->stops());
        gradient.setSpread(stored->spread());
        brush = QBrush(gradient);
    } else if (m_gradient->type() == QGradient::RadialGradient) {
        const auto *stored = static_cast<const QRadialGradient *>(m_gradient);
        const double w = bounds.width();
        const double h = bounds.height();
        QRadialGradient gradient(
            QPointF(stored->center().x() * w, stored->center().y() * h), stored->radius() * w,
            QPointF(stored->focalPoint().x() * w, stored->focalPoint().y() * h));
        gradient.setStops(stored->stops());
        gradient.setSpread(stored->spread());
        brush = QBrush(gradient);
    } else {
        brush = QBrush(*m_gradient);
    }
    // Has to come after the branches, since each of them assigns a new brush and would drop the
    // matrix.
    if (!m_matrix.isIdentity())
        brush.setTransform(m_matrix);
    return brush;
}

void QtSvgGradientStyle::apply(QPainter *painter, const QRectF &bounds, QtSvgNode *)
{
    // Stops are resolved before the current colour is filled in, because setStops replaces the
    // whole list and would wipe out those colours.
    if (!m_stopLink.isEmpty())
        resolveStops();
    m_oldBrush = painter->brush();
    if (!m_currentColorStops.isEmpty()) {
        // The brush at this moment is the one left by the node's fill or inherited from its
        // parent; the pen colour serves when that brush has no valid colour.
        QColor color = m_oldBrush.color();
        if (!color.isValid())
            color = painter->pen().color();
        for (double offset : std::as_const(m_currentColorStops))
            m_gradient->setColorAt(offset, color);
    }
    painter->setBrush(brushFor(bounds));
}

void QtSvgGradientStyle::revert(QPainter *painter)
{
    painter->setBrush(m_oldBrush);
}

QtSvgTransformStyle::QtSvgTransformStyle(const QTransform &transform)
    : m_transform(transform)
{}

void QtSvgTransformStyle::apply(QPainter *painter, const QRectF &, QtSvgNode *)
{
    m_oldWorldTransform = painter->worldTransform();
    // The true argument combines the matrix with the present one, so the node's transform acts
    // inside its parent's.
    painter->setWorldTransform(m_transform, true);
}

void QtSvgTransformStyle::revert(QPainter *painter)
{
    // Puts back the saved matrix instead of undoing the change with an inverse, which also works
    // for a matrix that has none.
    painter->setWorldTransform(m_oldWorldTransform);
}

QtSvgOpacityStyle::QtSvgOpacityStyle(double opacity)
    : m_opacity(opacity)
{}

void QtSvgOpacityStyle::apply(QPainter *painter, const QRectF &, QtSvgNode *)
{
    m_oldOpacity = painter->opacity();
    painter->setOpacity(m_opacity);
}

void QtSvgOpacityStyle::revert(QPainter *painter)
{
    painter->setOpacity(m_oldOpacity);
}

void QtSvgClipStyle::addPath(const QPainterPath &path)
{
    // Added paths form a union: a point is kept if it lies in at least one of them.
    m_path = m_path.united(path);
}

void QtSvgClipStyle::apply(QPainter *painter, const QRectF &, QtSvgNode *)
{
    m_hadClipping = painter->hasClipping();
    // The painter gives this path in its current logical coordinates, so revert must run under the
    // same world transform as apply.
    m_oldPath = m_hadClipping ? painter->clipPath() : QPainterPath();
    // Intersecting keeps a clip set further up in force, so a node can narrow the visible area but
    // not widen it.
    painter->setClipPath(m_path, m_hadClipping ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtSvgClipStyle::revert(QPainter *painter)
{
    if (m_hadClipping)
        painter->setClipPath(m_oldPath);
    else
        painter->setClipping(false);
}

QtSvgAnimationTiming::QtSvgAnimationTiming(double begin, double end)
    : m_begin(begin)
    , m_end(end)
    , m_duration(end - begin)
{}

QtSvgAnimationTiming::Phase QtSvgAnimationTiming::advance(qint64 t, double &fraction)
{
    // A count of zero plays one cycle. A negative count repeats without end and is handled apart
    // below.
    const double cycles = m_repeatCount > 0 ? m_repeatCount : 1;
    // The last point of the active time: the end of a whole cycle, or the
    // part of the last one that a fractional count plays.
    const auto lastPoint = [&] {
        // A count of 2.5 ends at 0.5 of a cycle, while a count of 2 has no remainder and ends at
        // 1.
        const double last = cycles - std::floor(cycles);
        return last == 0 ? 1 : last;
    };
    // The end is remembered: from here on t is no longer looked at, and JustFinished is reported a
    // single time.
    if (m_finished) {
        fraction = lastPoint();
        return Finished;
    }
    if (t < m_begin)
        return Before;
    const double elapsed = double(t) - m_begin;
    if (m_repeatCount >= 0) {
        // A duration of zero or less ends at once, which also keeps the division below from
        // meeting a zero.
        if (m_duration <= 0 || elapsed >= cycles * m_duration) {
            m_finished = true;
            fraction = lastPoint();
            return JustFinished;
        }
    } else if (m_duration <= 0) {
        fraction = 1;
        return Running;
    }
    fraction = elapsed / m_duration;
    // Drops the completed cycles, so 1.75 becomes 0.75.
    if (fraction > 1)
        fraction -= std::floor(fraction);
    return Running;
}

QtSvgAnimateColor::QtSvgAnimateColor(double begin, double end)
    : m_timing(begin, end)
{}

void QtSvgAnimateColor::setArgs(bool fill, const QList<QColor> &colors)
{
    m_fill = fill;
    m_colors = colors;
}

void QtSvgAnimateColor::apply(QPainter *painter, const QRectF &, QtSvgNode *node)
{
    m_applied = false;
    double f = 0;
    const QtSvgAnimationTiming::Phase phase = m_timing.advance(documentTime(node), f);
    // Frozen, the colour of the last point stays once the active time ended.
    const bool acts = phase == QtSvgAnimationTiming::Running ||
                      (m_freeze && phase != QtSvgAnimationTiming::Before);
    // Leaving here keeps m_applied false, so the revert that follows does not touch the painter.
    if (!acts || m_colors.isEmpty())
        return;
    // Spreads the colours evenly over the cycle. With three colours and f = 0.75, q is 1.5, so the
    // result lies halfway between entries 1 and 2. As f stays within 0 and 1, both indexes stay in
    // the list.
    const double q = (m_colors.size() - 1) * f;
    const QColor a = m_colors.at(qsizetype(std::floor(q)));
    const QColor b = m_colors.at(qsizetype(std::ceil(q)));
    // At q = 1 both neighbours are the same entry, so the weight makes no difference.
    const double m = q > 1 ? q - std::floor(q) : q;
    const QColor color(
        int(a.red() + (b.red() - a.red()) * m), int(a.green() + (b.green() - a.green()) * m),
        int(a.blue() + (b.blue() - a.blue()) * m), int(a.alpha() + (b.alpha() - a.alpha()) * m));
    if (m_fill) {
        m_oldBrush = painter->brush();
        QBrush brush = m_oldBrush;
        brush.setColor(color);
        painter->setBrush(brush);
    } else {
        m_oldPen = painter->pen();
        QPen pen = m_oldPen;
        pen.setColor(color);
        painter->setPen(pen);
    }
    m_applied = true;
}

void QtSvgAnimateColor::revert(QPainter *painter)
{
    // Restoring a brush or pen saved at an earlier frame would leak this
    // node's paint to the nodes drawn after it.
    if (!m_applied)
        return;
    if (m_fill)
        painter->setBrush(m_oldBrush);
    else
        painter->setPen(m_oldPen);
    m_applied = false;
}

QtSvgAnimateTransform::QtSvgAnimateTransform(double begin, double end)
    : m_timing(begin, end)
{}

void QtSvgAnimateTransform::setArgs(int type, const QList<double> &numbers)
{
    m_type = type;
    m_numbers = numbers;
    // The numbers come in groups of three, whatever the type; an incomplete group at the end is
    // ignored, so seven numbers count as two groups.
    m_count = int(numbers.size() / 3);
}

void QtSvgAnimateTransform::setFraction(double f)
{
    // Without a full group the index computed below would point outside the list.
    if (m_count == 0)
        return;
    const double q = (m_count - 1) * f;
    // Finds the groups on either side of the position. With three groups and f = 0.75, q is 1.5,
    // so i is 3 and j is 6, the starts of the second and third group.
    const qsizetype i = qsizetype(std::floor(q)) * 3;
    const qsizetype j = qsizetype(std::ceil(q)) * 3;
    auto value = [&](int member) {
        const double from = m_numbers.at(i + member);
        const double to = m_numbers.at(j + member);
        return from + (to - from) * f;
    };
    QTransform transform;
    switch (m_type) {
    case Translate:
        transform.translate(value(0), value(1));
        break;
    case Scale: {
        const double sx = value(0);
        double sy = value(1);
        // A zero second factor means equal scaling on both axes.
        if (sy == 0)
            sy = sx;
        transform.scale(sx, sy);
        break;
    }
    case Rotate: {
        const double cx = value(1);
        const double cy = value(2);
        // The call made last acts on points first: the centre moves to the origin, the rotation
        // happens there, and the centre moves back, so (cx, cy) stays where it is.
        transform.translate(cx, cy);
        transform.rotate(value(0));
        transform.translate(-cx, -cy);
        break;
    }
    case SkewX:
        // The angle is in degrees but shear takes a factor, hence the tangent: 45 degrees give 1.
        transform.shear(std::tan(value(0) * M_PI / 180), 0);
        break;
    case SkewY:
        transform.shear(0, std::tan(value(0) * M_PI / 180));
        break;
    default:
        // An unknown type keeps the matrix computed before.
        return;
    }
    m_transform = transform;
}

void QtSvgAnimateTransform::recompute(qint64 t)
{
    double f = 0;
    switch (m_timing.advance(t, f)) {
    case QtSvgAnimationTiming::Running:
    case QtSvgAnimationTiming::JustFinished:
        setFraction(f);
        break;
    case QtSvgAnimationTiming::Before:
    // Nothing to compute: once finished, the matrix from the JustFinished call remains and is
    // reused.
    case QtSvgAnimationTiming::Finished:
        break;
    }
}

void QtSvgAnimateTransform::apply(QPainter *painter, const QRectF &, QtSvgNode *node)
{
    // Saved even if the animation does not act, because revert restores it without asking.
    m_oldWorldTransform = painter->worldTransform();
    recompute(documentTime(node));
    if (acts())
        painter->setWorldTransform(m_transform, true);
}

void QtSvgAnimateTransform::revert(QPainter *painter)
{
    // Restores the world transform from before every animated transform of
    // the node (only the first one is reverted).
    painter->setWorldTransform(m_oldWorldTransform);
}

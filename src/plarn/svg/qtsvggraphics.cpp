/*
 * Draws and measures the nodes of a document: shapes, images, text and references to other nodes.
 * Apart from the animation node, draw() paints between applyStyles() and revertStyles(), so a way
 * out after the first call has to reach the second. Text goes to an SVG font, to a fixed width or
 * to a QTextLayout, in that order of preference. A use node folds its offset into its transform
 * once, then forwards to its target behind a flag that stops cycles.
 */
#include "qtsvggraphics.h"

#include "qtsvgfont.h"
#include "qtsvgtinydocument.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// Pixels a resampled image may have along one side when the painter has no
// device to bound it.
constexpr int MaxResampledSide = 8192;

// Clamps the product to 1..limit: side 200 at scale 2 gives 400, or 300 when the limit is 300. NaN
// ends as 1, and comparing before the cast keeps a huge product from overflowing int.
int resampledSide(double side, double scale, int limit)
{
    const double pixels = side * scale;
    if (!(pixels >= 1))
        return 1;
    return pixels >= limit ? limit : int(pixels);
}

} // namespace

QtSvgCircle::QtSvgCircle(QtSvgNode *parent, const QRectF &bounds)
    : QtSvgNode(parent)
    , m_bounds(bounds)
{}

void QtSvgCircle::draw(QPainter *painter)
{
    applyStyles(painter);
    painter->drawEllipse(m_bounds);
    revertStyles(painter);
}

bool QtSvgCircle::containsPoint(const QPointF &point)
{
    QPainterPath ellipse;
    // The ellipse itself is tested, not its box: for a box of 10 by 10 at the origin, (1, 1) is
    // outside.
    ellipse.addEllipse(m_bounds);
    return ellipse.contains(point);
}

QtSvgImage::QtSvgImage(QtSvgNode *parent, const QImage &image, const QRect &target)
    : QtSvgNode(parent)
    , m_image(image)
    , m_target(target)
{}

void QtSvgImage::draw(QPainter *painter)
{
    applyStyles(painter);
    const QTransform world = painter->worldTransform();
    // A mirrored image has a negative factor, hence abs(). A quarter turn leaves 0 on the
    // diagonal, and 1 stands in for it.
    const double sx = world.m11() == 0 ? 1 : std::abs(world.m11());
    const double sy = world.m22() == 0 ? 1 : std::abs(world.m22());
    // The resampled image never has more pixels than the device can show,
    // however large the page claims the image to be.
    int limit = MaxResampledSide;
    if (const QPaintDevice *device = painter->device())
        limit = std::clamp(std::max(device->width(), device->height()), 1, MaxResampledSide);
    if (m_target.width() > 0 && m_target.height() > 0) {
        const QImage resampled = m_image.scaled(resampledSide(m_target.width(), sx, limit),
                                                resampledSide(m_target.height(), sy, limit),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The target rectangle is the same whatever the limit did, so capping costs detail, not
        // size.
        painter->drawImage(QRectF(m_target), resampled);
    }
    revertStyles(painter);
}

QtSvgLine::QtSvgLine(QtSvgNode *parent, const QLineF &line)
    : QtSvgNode(parent)
    , m_line(line)
{}

void QtSvgLine::draw(QPainter *painter)
{
    applyStyles(painter);
    painter->drawLine(m_line);
    revertStyles(painter);
}

QRectF QtSvgLine::localBounds()
{
    // A line from (10, 5) to (0, 0) would give a negative width and height; normalized() turns it
    // into 10 by 5 at the origin.
    return QRectF(m_line.p1(), m_line.p2()).normalized();
}

QtSvgPath::QtSvgPath(QtSvgNode *parent, const QPainterPath &path)
    : QtSvgNode(parent)
    , m_path(path)
    , m_bounds(path.boundingRect())
{}

void QtSvgPath::draw(QPainter *painter)
{
    applyStyles(painter);
    painter->drawPath(m_path);
    revertStyles(painter);
}

QtSvgPolygon::QtSvgPolygon(QtSvgNode *parent, const QPolygonF &points)
    : QtSvgNode(parent)
    , m_points(points)
{}

void QtSvgPolygon::draw(QPainter *painter)
{
    applyStyles(painter);
    painter->drawPolygon(m_points, Qt::OddEvenFill);
    revertStyles(painter);
}

QtSvgPolyline::QtSvgPolyline(QtSvgNode *parent, const QPolygonF &points)
    : QtSvgNode(parent)
    , m_points(points)
{}

void QtSvgPolyline::draw(QPainter *painter)
{
    applyStyles(painter);
    // The fill closes the shape from the last point to the first. The pen is off meanwhile, so
    // that this closing edge is not stroked, and must be back before drawPolyline().
    if (painter->brush().style() != Qt::NoBrush) {
        const QPen pen = painter->pen();
        painter->setPen(Qt::NoPen);
        painter->drawPolygon(m_points, Qt::OddEvenFill);
        painter->setPen(pen);
    }
    painter->drawPolyline(m_points);
    revertStyles(painter);
}

QtSvgRect::QtSvgRect(QtSvgNode *parent, const QRectF &rect, int rx, int ry)
    : QtSvgNode(parent)
    , m_rect(rect)
    , m_rx(rx)
    , m_ry(ry)
{}

void QtSvgRect::draw(QPainter *painter)
{
    applyStyles(painter);
    // The radii are percentages: for 200 by 100, rx and ry of 50 give corners 50 wide and 25 high.
    if (m_rx || m_ry)
        painter->drawRoundedRect(m_rect, m_rx, m_ry, Qt::RelativeSize);
    else
        painter->drawRect(m_rect);
    revertStyles(painter);
}

QtSvgText::QtSvgText(QtSvgNode *parent, const QPointF &position)
    : QtSvgNode(parent)
    , m_position(position)
{}

void QtSvgText::insertFormat(const QTextCharFormat &format)
{
    QTextCharFormat merged = format;
    // Each entry holds the full merged format, so the last one is enough for new text. Italic
    // pushed on bold gives bold italic, and popping it gives bold again.
    if (!m_formats.isEmpty()) {
        merged = m_formats.constLast();
        merged.merge(format);
    }
    m_formats.append(merged);
}

void QtSvgText::popFormat()
{
    // The first format stays as the base, even when pops outnumber pushes.
    if (m_formats.size() >= 2)
        m_formats.removeLast();
}

QTextCharFormat QtSvgText::topFormat() const
{
    return m_formats.isEmpty() ? QTextCharFormat() : m_formats.constLast();
}

void QtSvgText::insertText(const QString &chunk)
{
    if (!m_formats.isEmpty()) {
        QTextLayout::FormatRange range;
        // Must be read before the chunk is appended: it is the index where the chunk begins.
        range.start = int(m_text.size());
        range.length = int(chunk.size());
        range.format = m_formats.constLast();
        m_formatRanges.append(range);
    }
    if (m_whitespaceMode == 1) {
        // Tabs and newlines become one space each, so runs of whitespace keep their length; the
        // other mode turns "a   b" into "a b".
        QString preserved = chunk;
        preserved.replace(QLatin1Char('\t'), QLatin1Char(' '));
        preserved.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_text += preserved;
    } else {
        m_text += chunk.simplified();
    }
}

// Used by both draw() and localBounds(), so that they agree on the font.
QtSvgFontStyle *QtSvgText::svgFontStyle() const
{
    auto *style = static_cast<QtSvgFontStyle *>(inheritedStyle(StyleKind::Font));
    return style && style->svgFont() ? style : nullptr;
}

void QtSvgText::draw(QPainter *painter)
{
    applyStyles(painter);
    if (QtSvgFontStyle *style = svgFontStyle()) {
        style->svgFont()->draw(painter, m_position, m_text, style->pointSize(),
                               style->fontProvider(), style->qfont());
    } else if (m_textLength > 0) {
        drawFixedWidth(painter);
    } else {
        drawLayout(painter);
    }
    revertStyles(painter);
}

void QtSvgText::drawFixedWidth(QPainter *painter)
{
    const QFontMetricsF metrics(painter->font(), painter->device());
    const double natural = metrics.horizontalAdvance(m_text);
    if (!m_formatRanges.isEmpty())
        painter->setPen(QPen(m_formatRanges.constFirst().format.foreground().color()));
    if (m_spacingAndGlyphs) {
        if (natural <= 0)
            return;
        const double scale = m_textLength / natural;
        painter->save();
        painter->scale(scale, 1);
        // The painter's scale also moves the start, so x is divided first: natural 80 and length
        // 100 give 1.25, and x 50 becomes 40, drawn at 50.
        painter->drawText(QPointF(m_position.x() / scale, m_position.y()), m_text);
        painter->restore();
        return;
    }
    const qsizetype n = m_text.size();
    if (n == 0)
        return;
    // For 5 characters, length 100 and natural 80, the gap is 5. Text that is too wide gets a
    // negative gap, and a single character gets none.
    const double gap = n > 1 ? (m_textLength - natural) / double(n - 1) : 0;
    for (qsizetype k = 0; k < n; ++k) {
        const double x = m_position.x() + metrics.horizontalAdvance(m_text.left(k)) + k * gap;
        painter->drawText(QPointF(x, m_position.y()), QString(m_text.at(k)));
    }
}

void QtSvgText::drawLayout(QPainter *painter)
{
    QTextLayout layout(m_text, painter->font(), painter->device());
    layout.setFormats(m_formatRanges);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    double y = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // Puts the first baseline at 0, so m_position.y() is a baseline. With ascent 12 and height
        // 15, the first top is at -12 and the second at 3.
        line.setPosition(QPointF(0, y - line.ascent()));
        y += line.height();
    }
    if (layout.lineCount() == 0)
        return;
    const double width = layout.lineAt(0).naturalTextWidth();
    double x = m_position.x();
    // For a width of 60 at x 100, centred text starts at 70 and right-aligned text at 40. The
    // first line's width decides for the whole block.
    if (m_alignment == Centred)
        x -= width / 2;
    else if (m_alignment == Right)
        x -= width;
    layout.draw(painter, QPointF(x, m_position.y()));
}

QRectF QtSvgText::localBounds()
{
    if (QtSvgFontStyle *style = svgFontStyle())
        return style->svgFont()->boundingRect(m_position, m_text, style->pointSize(),
                                              style->fontProvider());
    return QtSvgNode::localBounds();
}

QtSvgUse::QtSvgUse(QtSvgNode *parent, QtSvgNode *target, const QPointF &offset)
    : QtSvgNode(parent)
    , m_target(target)
    , m_offset(offset)
{}

void QtSvgUse::resolve()
{
    // Folding waits for the first use, so a transform given to the node after construction is
    // extended, not missed.
    if (m_resolved)
        return;
    m_resolved = true;
    if (m_offset.isNull())
        return;
    QtSvgStyle &style = styleRecord();
    if (!style.transform)
        addStyleProperty(new QtSvgTransformStyle(QTransform()), QString());
    style.transform->translate(m_offset.x(), m_offset.y());
    m_offset = QPointF();
}

void QtSvgUse::draw(QPainter *painter)
{
    resolve();
    // Tested before applyStyles(), so this return leaves nothing to revert.
    if (m_busy)
        return;
    applyStyles(painter);
    if (m_target) {
        m_busy = true;
        m_target->draw(painter);
        m_busy = false;
    }
    revertStyles(painter);
}

QRectF QtSvgUse::localBounds()
{
    resolve();
    // An empty result is not remembered and is measured again next time. Re-entry gets the
    // rectangle as it stands, without recursion.
    if (m_target && m_cachedBounds.isEmpty() && !m_busy) {
        m_busy = true;
        m_cachedBounds = m_target->localBounds();
        m_busy = false;
    }
    return m_cachedBounds;
}

QRectF QtSvgUse::mappedBounds(const QTransform &t)
{
    resolve();
    if (!m_target || m_busy)
        return QRectF();
    m_busy = true;
    // Not cached, since the result depends on t.
    const QRectF bounds = m_target->mappedBounds(ownTransformThen(t));
    m_busy = false;
    return bounds;
}

QString QtSvgUse::linkAt(const QTransform &t, const QPointF &point)
{
    // The offset joins the transform first, drawn or not.
    resolve();
    return QtSvgNode::linkAt(t, point);
}

// Only logs, and leaves the painter untouched.
void QtSvgAnimation::draw(QPainter *)
{
    qWarning("<animation> no implemented");
}

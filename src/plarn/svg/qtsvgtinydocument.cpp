/*
 * Loads an SVG page into a tree of nodes, refuses one that would draw too much, and draws the
 * whole page or a single element. Both loaders end in parse, which returns a document that the
 * caller owns, or null. Drawing first fits a source rectangle to the target, then sets the
 * painter's defaults, then applies styles, draws and reverts, all between save and restore. Fonts
 * are found in a table shared by the documents of one font provider, or in the document's own
 * table when it has none. Frames are worked out from the animation clock, which the first drawInto
 * starts, plus a stored offset.
 */
#include "qtsvgtinydocument.h"

#include "plabstractfont.h"
#include "plabstractfontprovider.h"
#include "qtsvgfont.h"
#include "qtsvggraphics.h"
#include "qtsvghandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QtDebug>

#include <cmath>

namespace {

using FontTable = QHash<QString, QSvgRefPtr<QtSvgFont>>;

// Never destroyed: a font provider that outlives the static objects at exit
// still removes its entry from here.
QHash<const PLAbstractFontProvider *, FontTable> &providerFonts()
{
    static auto *fonts = new QHash<const PLAbstractFontProvider *, FontTable>;
    return *fonts;
}

// The tolerance is relative: 1000 and 1000.0000000005 are equal, as 5e-10 is below 1e-9. Against
// zero a relative tolerance would shrink to nothing and demand exact equality, so that case uses
// an absolute one.
bool nearlyEqual(double a, double b)
{
    if (a == 0 || b == 0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) <= 1e-12 * std::min(std::abs(a), std::abs(b));
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    return nearlyEqual(a.x(), b.x()) && nearlyEqual(a.y(), b.y()) &&
           nearlyEqual(a.width(), b.width()) && nearlyEqual(a.height(), b.height());
}

// NaN fails the comparisons with 0 and infinities fail isfinite, so a rectangle that passes can be
// divided by and mapped.
bool hasArea(const QRectF &r)
{
    return r.width() > 0 && r.height() > 0 && std::isfinite(r.width()) &&
           std::isfinite(r.height()) && std::isfinite(r.x()) && std::isfinite(r.y());
}

} // namespace

// A size of -1 by -1 means none was given; it counts as empty, so fitSourceToTarget falls back to
// 100 by 100.
QtSvgTinyDocument::QtSvgTinyDocument(QtSvgNode *parent)
    : QtSvgStructureNode(parent)
    , m_size(-1, -1)
{}

QtSvgTinyDocument::~QtSvgTinyDocument()
{
    // The document owns what m_adopted lists, so nothing else may delete those objects.
    qDeleteAll(m_adopted);
}

namespace {

QtSvgTinyDocument *parse(QXmlInputSource &source, PLAbstractFontProvider *provider,
                         QtSvgTinyDocument::LoadFailure *failure)
{
    QtSvgHandler handler;
    handler.setFontProvider(provider);
    QXmlSimpleReader reader;
    reader.setContentHandler(&handler);
    reader.setErrorHandler(&handler);
    const bool parsed = reader.parse(&source, false);
    // A failed parse can leave a partly built document behind, so both refusals below delete it;
    // it may also be null, which delete accepts.
    QtSvgTinyDocument *document = handler.document();
    // Past the drawing bounds already while read, or once read whole.
    if (handler.pastDrawingBounds() || (parsed && document && !document->withinDrawingBounds())) {
        // Handled ahead of the general parse failure, so that a page that broke off for its size
        // is reported with this reason and not as unreadable.
        const QString text = QtSvgTinyDocument::drawingBoundsText();
        qWarning("QtSvgTinyDocument: %s The document is refused.", qPrintable(text));
        if (failure) {
            failure->reason = text;
            failure->sizeInPoints = document ? document->sizeInPoints() : QSizeF();
        }
        delete document;
        return nullptr;
    }
    if (!parsed || !document) {
        if (failure) {
            failure->reason =
                handler.refusal().isEmpty()
                    ? QCoreApplication::translate("QtSvgTinyDocument",
                                                  "The page is not a readable SVG document.")
                    : handler.refusal();
            // A page refused for its size shows why at the size it asked for.
            if (document && !handler.refusal().isEmpty())
                failure->sizeInPoints = document->sizeInPoints();
        }
        delete document;
        return nullptr;
    }
    document->setAnimationDuration(handler.animationEnd());
    return document;
}

// Walks what drawing or measuring the node walks: the children of every
// container, and the target of every use that is not already on the way
// down (a use does not draw itself inside itself). False once past a bound.
bool withinBounds(const QtSvgNode *node, int depth, qint64 &nodes,
                  QSet<const QtSvgNode *> &usesOnTheWay)
{
    // Counts visits, not distinct nodes: a group of 10 shapes reached through 3 uses adds 3 * (1 +
    // 1 + 10) = 36. Uses of groups that hold further uses can multiply a short page enormously, so
    // the walk itself has to stop at the limit. Exactly MaxDrawnNodes visits, or a depth of
    // exactly MaxDepth, still pass.
    if (++nodes > QtSvgTinyDocument::MaxDrawnNodes || depth > QtSvgHandler::MaxDepth)
        return false;
    switch (node->nodeKind()) {
    case NodeKind::Document:
    case NodeKind::Group:
    case NodeKind::Definitions:
    case NodeKind::Anchor:
    case NodeKind::Switch:
        for (const QtSvgNode *child : static_cast<const QtSvgStructureNode *>(node)->children())
            if (!withinBounds(child, depth + 1, nodes, usesOnTheWay))
                return false;
        return true;
    case NodeKind::Use: {
        const QtSvgNode *target = static_cast<const QtSvgUse *>(node)->target();
        // A use without a target adds only itself; one already on the way down ends the cycle
        // here.
        if (!target || usesOnTheWay.contains(node))
            return true;
        usesOnTheWay.insert(node);
        const bool within = withinBounds(target, depth + 1, nodes, usesOnTheWay);
        // Taken out again on the way up, because the same use may be reached by another branch,
        // where it draws and counts once more.
        usesOnTheWay.remove(node);
        return within;
    }
    default:
        return true;
    }
}

} // namespace

QString QtSvgTinyDocument::drawingBoundsText()
{
    return QCoreApplication::translate("QtSvgTinyDocument",
                                       "The page draws more than %1 elements, or nests them "
                                       "deeper than %2 through its uses.")
        .arg(MaxDrawnNodes)
        .arg(QtSvgHandler::MaxDepth);
}

bool QtSvgTinyDocument::withinDrawingBounds() const
{
    qint64 nodes = 0;
    QSet<const QtSvgNode *> usesOnTheWay;
    return withinBounds(this, 0, nodes, usesOnTheWay);
}

QtSvgTinyDocument *QtSvgTinyDocument::loadFromData(const QByteArray &contents,
                                                   PLAbstractFontProvider *provider,
                                                   LoadFailure *failure)
{
    QBuffer buffer;
    buffer.setData(contents);
    // QBuffer ignores setData while it is open, so the data has to go in first.
    buffer.open(QIODevice::ReadOnly);
    QXmlInputSource source(&buffer);
    return parse(source, provider, failure);
}

QtSvgTinyDocument *QtSvgTinyDocument::loadFromFile(const QString &fileName,
                                                   PLAbstractFontProvider *provider,
                                                   LoadFailure *failure)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("Cannot open file '%s', because: %s", qPrintable(fileName),
                 qPrintable(file.errorString()));
        if (failure)
            failure->reason = file.errorString();
        return nullptr;
    }
    QXmlInputSource source(&file);
    return parse(source, provider, failure);
}

void QtSvgTinyDocument::setWidth(double width, bool)
{
    m_size.setWidth(width);
}

void QtSvgTinyDocument::setHeight(double height, bool)
{
    m_size.setHeight(height);
}

// Changes the painter so that source fills target, stretching each axis by its own factor. False
// means that one of the rectangles has no usable area or there is no device; the painter is then
// untouched and the callers draw nothing.
bool QtSvgTinyDocument::fitSourceToTarget(QPainter *painter, const QRectF &target,
                                          const QRectF &source) const
{
    QRectF from = source;
    // isNull asks for width and height both 0. A source with only one of them 0 gets no substitute
    // and is turned down by hasArea.
    if (from.isNull()) {
        from = m_size.isEmpty() ? QRectF(0, 0, 100, 100)
                                : QRectF(0, 0, m_size.width(), m_size.height());
    }
    QRectF to = target;
    if (to.isNull()) {
        const QPaintDevice *device = painter->device();
        if (!device)
            return false;
        to = QRectF(0, 0, device->width(), device->height());
    }
    if (!hasArea(from) || !hasArea(to))
        return false;
    if (sameRect(from, to))
        return true;
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    // Takes the scaled source's corner into account: from (10, 20, 100, 50) to (0, 0, 200, 200)
    // the factors are 2 and 4, c starts at (20, 80), and the shift is (-20, -80), so the corner
    // (10, 20) lands on (0, 0). The shift is in target units and so must come before the scale.
    const QRectF c = QTransform::fromScale(sx, sy).mapRect(from);
    painter->translate(to.x() - c.x(), to.y() - c.y());
    painter->scale(sx, sy);
    return true;
}

void QtSvgTinyDocument::setPainterDefaults(QPainter *painter) const
{
    // SVG's initial state is a black fill and no stroke. It has to be set before any styles are
    // applied, as a shape without a fill of its own draws with what is here.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

void QtSvgTinyDocument::drawInto(QPainter *painter, const QRectF &target)
{
    // Started by the first drawing, so the time between loading and showing does not count as
    // animation time.
    if (!m_time.isValid())
        m_time.start();
    // A missing view box is measured once and kept, so later frames are fitted to the same area.
    // If the bounds are null too, the fit falls back to the page size.
    if (m_viewBox.isNull())
        m_viewBox = mappedBounds(QTransform());
    painter->save();
    if (fitSourceToTarget(painter, target, m_viewBox)) {
        setPainterDefaults(painter);
        applyStyles(painter);
        drawChildren(painter);
        revertStyles(painter);
    }
    painter->restore();
}

QList<QtSvgNode *> QtSvgTinyDocument::ancestorsOf(const QtSvgNode *node) const
{
    // From the document down to the node's parent, so that each ancestor's
    // state is set inside its own parent's, as when the whole page is drawn.
    QList<QtSvgNode *> ancestors;
    for (QtSvgNode *parent = node->parent(); parent; parent = parent->parent())
        ancestors.prepend(parent);
    return ancestors;
}

void QtSvgTinyDocument::drawElement(QPainter *painter, const QString &id, const QRectF &target)
{
    QtSvgNode *node = findById(id);
    if (!node) {
        qDebug("Couldn't find node %s. Skipping rendering.", qPrintable(id));
        return;
    }
    painter->save();
    // The bounds include the element's own transform but not those of its ancestors, which is why
    // the drawing below leaves the ancestors' transforms out.
    if (fitSourceToTarget(painter, target, node->mappedBounds(QTransform()))) {
        // The fit alone. Under an ancestor that translates by 50, w1 is shifted by 50 against
        // this, while the element still draws in its place within the target.
        const QTransform w0 = painter->worldTransform();
        setPainterDefaults(painter);
        const QList<QtSvgNode *> ancestors = ancestorsOf(node);
        for (QtSvgNode *ancestor : ancestors)
            ancestor->applyStyles(painter);
        const QTransform w1 = painter->worldTransform();
        // The ancestors' transforms do not move the element.
        painter->setWorldTransform(w0);
        node->draw(painter);
        // Each revert must find the painter as its apply left it, so the ancestors' transform
        // returns before they are undone, innermost first.
        painter->setWorldTransform(w1);
        for (qsizetype i = ancestors.size() - 1; i >= 0; --i)
            ancestors.at(i)->revertStyles(painter);
    }
    painter->restore();
}

QRectF QtSvgTinyDocument::boundsOnElement(const QString &id)
{
    QtSvgNode *node = findById(id);
    // An unknown id gives the bounds of the whole page, not an empty rectangle.
    return node ? node->mappedBounds(QTransform()) : mappedBounds(QTransform());
}

QTransform QtSvgTinyDocument::transformForElement(const QString &id)
{
    QtSvgNode *node = findById(id);
    if (!node) {
        qDebug("Couldn't find node %s. Skipping rendering.", qPrintable(id));
        return QTransform();
    }
    // The ancestors' transforms from the document down: boundsOnElement
    // already holds the element's own, so mapping those bounds by this places
    // the element where the whole page draws it.
    QImage scratch(2, 2, QImage::Format_ARGB32_Premultiplied);
    // Nothing is drawn; styles need a painter to act on, and its world transform starts as the
    // identity. Declared after the image, it is also destroyed before it, as a painter must not
    // outlive its device.
    QPainter painter(&scratch);
    const QList<QtSvgNode *> chain = ancestorsOf(node);
    for (QtSvgNode *each : chain)
        each->applyStyles(&painter);
    const QTransform transform = painter.worldTransform();
    for (qsizetype i = chain.size() - 1; i >= 0; --i)
        chain.at(i)->revertStyles(&painter);
    return transform;
}

QtSvgFont *QtSvgTinyDocument::findSvgFont(const QString &family) const
{
    // With a provider, only its shared table is searched and the local fonts are not. The cast
    // changes nothing in m_localFonts, because without a provider the method returns before the
    // insert.
    FontTable &table =
        m_fontProvider ? providerFonts()[m_fontProvider] : const_cast<FontTable &>(m_localFonts);
    if (auto it = table.constFind(family); it != table.cend())
        return it->get();
    if (!m_fontProvider)
        return nullptr;
    PLAbstractFont *reportFont = m_fontProvider->getFont(family);
    if (!reportFont)
        return nullptr;
    auto *font = new QtSvgFont(reportFont->getHorizAdvX(), reportFont);
    // A report font without font-face family goes by the name it was found
    // under, so that its glyphs can be fetched by that name.
    if (font->familyName().isEmpty())
        font->setFamilyName(family);
    // The table's counted pointer holds the new font; the plain pointer returned is borrowed.
    table.insert(font->familyName(), font);
    return font;
}

void QtSvgTinyDocument::registerSvgFont(QtSvgFont *font)
{
    if (!font)
        return;
    FontTable &table = m_fontProvider ? providerFonts()[m_fontProvider] : m_localFonts;
    // A font of the same family name is replaced in the table.
    table.insert(font->familyName(), font);
}

void QtSvgTinyDocument::releaseFontProvider(const PLAbstractFontProvider *provider)
{
    // The table is keyed by address, so the entry has to go when the provider does; otherwise a
    // new provider at the same address would find the old one's fonts. A font still counted by a
    // style lives on.
    providerFonts().remove(provider);
}

qint64 QtSvgTinyDocument::animationElapsed() const
{
    // A clock that was set takes precedence over the timer. Without one, the time is 0 until the
    // first drawInto.
    if (m_clock)
        return m_clock();
    return m_time.isValid() ? m_time.elapsed() : 0;
}

int QtSvgTinyDocument::frameWithoutOffset() const
{
    // Keeps a page without animation from dividing by zero.
    if (m_animationDuration <= 0)
        return 0;
    // With a duration of 2000, 500 elapsed gives 0.25 and 5000 gives 1, so the count stays at its
    // end once the animation is over.
    const double running = std::min(double(animationElapsed()) / m_animationDuration, 1.0);
    return int(running * m_animationDuration * m_fps);
}

int QtSvgTinyDocument::currentFrame() const
{
    return frameWithoutOffset() + m_frameOffset;
}

void QtSvgTinyDocument::setCurrentFrame(int frame)
{
    // The clock is left alone and only the difference is stored: asking for frame 30 when the
    // clock is at 12 stores 18, and when the clock reaches 15 the current frame is 33.
    m_frameOffset = frame - frameWithoutOffset();
}

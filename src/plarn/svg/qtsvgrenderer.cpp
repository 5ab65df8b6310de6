/*
 * Holds one SVG document for a QObject client and passes drawing, geometry and link requests on to
 * it, with empty or zero answers while there is none. A load drops the old document, reads the new
 * one with the current font provider and then sets up the repaint timer for animated content. The
 * timer draws nothing itself: it emits repaintNeeded, and the client answers by calling render.
 */
#include "qtsvgrenderer.h"

#include "qtsvghandler.h"
#include "qtsvgtinydocument.h"

#include <QPainter>
#include <QTimer>

class QtSvgRendererPrivate
{
public:
    std::unique_ptr<QtSvgTinyDocument> document;
    // Created at the first animated load and reused after that; the renderer is its QObject parent
    // and deletes it.
    QTimer *timer = nullptr;
    int fps = 30;
    QtSvgTinyDocument::LoadFailure failure;
};

QtSvgRenderer::QtSvgRenderer(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<QtSvgRendererPrivate>())
{}

// Defined here because unique_ptr needs the complete private class to delete it.
QtSvgRenderer::~QtSvgRenderer() = default;

bool QtSvgRenderer::isValid() const
{
    return d->document != nullptr;
}

QString QtSvgRenderer::errorString() const
{
    return d->failure.reason;
}

QSizeF QtSvgRenderer::refusedSizeInPoints() const
{
    return d->failure.sizeInPoints;
}

QtSvgTinyDocument *QtSvgRenderer::document() const
{
    // The renderer keeps ownership; the pointer ends with the next load, installDocument or the
    // renderer itself.
    return d->document.get();
}

QSizeF QtSvgRenderer::documentSize() const
{
    return d->document ? d->document->size() : QSizeF();
}

QSizeF QtSvgRenderer::documentSizeInPoints() const
{
    return d->document ? d->document->sizeInPoints() : QSizeF();
}

QRectF QtSvgRenderer::boundsOnElement(const QString &id) const
{
    return d->document ? d->document->boundsOnElement(id) : QRectF();
}

QTransform QtSvgRenderer::transformForElement(const QString &id) const
{
    return d->document ? d->document->transformForElement(id) : QTransform();
}

QString QtSvgRenderer::linkAt(const QPointF &point) const
{
    return d->document ? d->document->linkAt(QTransform(), point) : QString();
}

// Takes ownership and deletes the previous document. Unlike load, it neither touches the timer or
// the stored failure nor emits repaintNeeded.
void QtSvgRenderer::installDocument(QtSvgTinyDocument *document)
{
    d->document.reset(document);
}

QRectF QtSvgRenderer::viewBox() const
{
    return d->document ? d->document->viewBox() : QRectF();
}

void QtSvgRenderer::setViewBox(const QRectF &viewBox)
{
    if (d->document)
        d->document->setViewBox(viewBox);
}

int QtSvgRenderer::framesPerSecond() const
{
    return d->fps;
}

// Only stores the rate, which afterLoad reads at the next load. Zero is accepted and means that no
// timer is started.
void QtSvgRenderer::setFramesPerSecond(int fps)
{
    if (fps < 0) {
        qWarning("QtSvgRenderer::setFramesPerSecond: Cannot set negative value %d", fps);
        return;
    }
    d->fps = fps;
}

int QtSvgRenderer::currentFrame() const
{
    return d->document ? d->document->currentFrame() : 0;
}

void QtSvgRenderer::setCurrentFrame(int frame)
{
    if (d->document)
        d->document->setCurrentFrame(frame);
}

void QtSvgRenderer::afterLoad()
{
    if (d->document && d->document->isAnimated() && d->fps > 0) {
        if (!d->timer) {
            d->timer = new QTimer(this);
            connect(d->timer, &QTimer::timeout, this, &QtSvgRenderer::repaintNeeded);
        } else {
            d->timer->stop();
        }
        // Whole milliseconds: 30 frames per second give 1000 / 30 = 33. The check for fps > 0
        // above also prevents a division by zero.
        d->timer->start(1000 / d->fps);
    } else if (d->timer) {
        d->timer->stop();
    }
    // Sent after a failed load too, so that a view can stop showing the old document.
    emit repaintNeeded();
}

bool QtSvgRenderer::load(const QString &filename)
{
    // The old document goes first, so a failed load leaves the renderer invalid and not with stale
    // content. The failure is cleared as well, so that an earlier reason does not outlive a good
    // load.
    d->document.reset();
    d->failure = {};
    d->document.reset(QtSvgTinyDocument::loadFromFile(filename, m_fontProvider, &d->failure));
    afterLoad();
    return isValid();
}

bool QtSvgRenderer::load(const QByteArray &contents)
{
    d->document.reset();
    d->failure = {};
    d->document.reset(QtSvgTinyDocument::loadFromData(contents, m_fontProvider, &d->failure));
    afterLoad();
    return isValid();
}

QXmlDefaultHandler *QtSvgRenderer::createHandler()
{
    // Each call makes a new handler, and the renderer keeps no pointer to it.
    return new QtSvgHandler(this);
}

void QtSvgRenderer::render(QPainter *p)
{
    if (d->document)
        d->document->drawInto(p, QRectF());
}

void QtSvgRenderer::render(QPainter *p, const QRectF &bounds)
{
    if (d->document)
        d->document->drawInto(p, bounds);
}

void QtSvgRenderer::render(QPainter *p, const QString &elementId, const QRectF &bounds)
{
    if (d->document)
        d->document->drawElement(p, elementId, bounds);
}

void QtSvgRenderer::setFontProvider(PLAbstractFontProvider *fontProvider)
{
    // Not owned. It is handed over during load, so set it before loading.
    m_fontProvider = fontProvider;
}

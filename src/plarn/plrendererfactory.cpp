#include "plrendererfactory.h"

#include "svg/qtsvgrenderer.h"

#include <QIODevice>

namespace {
// A page that gives no size is taken as A4 portrait.
const QSizeF defaultPageSize(595, 842);
} // namespace

PLRendererFactory *PLRendererFactory::m_instance = nullptr;

PLQtRendererAdapter::PLQtRendererAdapter()
    : m_renderer(std::make_unique<QtSvgRenderer>())
{}

PLQtRendererAdapter::~PLQtRendererAdapter() = default;

QSizeF PLQtRendererAdapter::documentSize()
{
    // A page that failed keeps a page's size: its error is shown there.
    if (!m_renderer->isValid() && m_renderer->errorString().isEmpty())
        return QSizeF();
    const QSizeF size = m_renderer->isValid() ? m_renderer->documentSizeInPoints()
                                              : m_renderer->refusedSizeInPoints();
    return size.isValid() && !size.isEmpty() ? size : defaultPageSize;
}

bool PLQtRendererAdapter::isValid()
{
    return m_renderer->isValid();
}

bool PLQtRendererAdapter::load(QIODevice *device)
{
    if (!device)
        return false;
    return m_renderer->load(device->readAll());
}

QString PLQtRendererAdapter::errorString()
{
    return m_renderer->errorString();
}

void PLQtRendererAdapter::render(QPainter *painter)
{
    m_renderer->render(painter);
}

QRectF PLQtRendererAdapter::boundsOnElement(const QString &id)
{
    return m_renderer->transformForElement(id).mapRect(m_renderer->boundsOnElement(id));
}

QString PLQtRendererAdapter::linkAt(const QPointF &point)
{
    return m_renderer->linkAt(point);
}

void PLQtRendererAdapter::setFontProvider(PLAbstractFontProvider *provider)
{
    m_renderer->setFontProvider(provider);
}

PLRendererFactory *PLRendererFactory::getInstance()
{
    if (!m_instance)
        m_instance = new PLRendererFactory;
    return m_instance;
}

PLAbstractSvgRenderer *PLRendererFactory::createRenderer()
{
    return new PLQtRendererAdapter;
}

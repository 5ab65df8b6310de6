#pragma once

#include "plabstractsvgrenderer.h"

#include <memory>

class QtSvgRenderer;

// The page renderer over the library's own SVG renderer.
class PLARN_EXPORT PLQtRendererAdapter : public PLAbstractSvgRenderer
{
public:
    PLQtRendererAdapter();
    ~PLQtRendererAdapter() override;
    Q_DISABLE_COPY(PLQtRendererAdapter)

    QSizeF documentSize() override;
    bool isValid() override;
    bool load(QIODevice *device) override;
    QString errorString() override;
    void render(QPainter *painter) override;
    QRectF boundsOnElement(const QString &id) override;
    QString linkAt(const QPointF &point) override;
    bool usesFontProvider() override { return true; }
    void setFontProvider(PLAbstractFontProvider *provider) override;

private:
    std::unique_ptr<QtSvgRenderer> m_renderer;
};

class PLARN_EXPORT PLRendererFactory
{
public:
    static PLRendererFactory *getInstance();
    // The caller owns the renderer.
    PLAbstractSvgRenderer *createRenderer();
    // There is one renderer only; the flag is kept for callers that set it.
    void setUseAlternative(bool useAlternative) { m_useAlternative = useAlternative; }
    bool useAlternative() const { return m_useAlternative; }

private:
    PLRendererFactory() = default;
    static PLRendererFactory *m_instance;
    bool m_useAlternative = false;
};

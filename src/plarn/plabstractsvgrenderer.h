#pragma once

#include "plarn_global.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class PLAbstractFontProvider;
class QIODevice;
class QPainter;

// Holds one page document at a time and draws it.
class PLARN_EXPORT PLAbstractSvgRenderer
{
public:
    virtual ~PLAbstractSvgRenderer() = default;

    // In points; empty when no page is loaded. A page whose load failed
    // with a reason has a size too, so that the reason can show on it.
    virtual QSizeF documentSize() = 0;
    virtual bool isValid() = 0;
    virtual bool load(QIODevice *device) = 0;
    // Why the last load gave no page; empty when it did or nobody says.
    virtual QString errorString() { return QString(); }
    virtual void render(QPainter *painter) = 0;
    virtual QRectF boundsOnElement(const QString &id) = 0;
    virtual QString linkAt(const QPointF &point) = 0;
    virtual bool usesFontProvider() = 0;
    virtual void setFontProvider(PLAbstractFontProvider *provider) = 0;
};

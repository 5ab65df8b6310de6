#pragma once

#include "plarn_global.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <memory>

class PLAbstractFontProvider;
class QPainter;
class QXmlDefaultHandler;
class QtSvgRendererPrivate;
class QtSvgTinyDocument;

// Loads one SVG document at a time, draws it or one of its elements and
// answers questions about it.
class PLARN_INTERNAL_EXPORT QtSvgRenderer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRectF viewBox READ viewBox WRITE setViewBox)
    Q_PROPERTY(int framesPerSecond READ framesPerSecond WRITE setFramesPerSecond)
    Q_PROPERTY(int currentFrame READ currentFrame WRITE setCurrentFrame)

public:
    explicit QtSvgRenderer(QObject *parent = nullptr);
    ~QtSvgRenderer() override;

    bool isValid() const;
    // Why the last load gave no document; empty after a load that did.
    QString errorString() const;
    // The size in points of a page that the last load refused for the
    // drawing it asked for; invalid otherwise.
    QSizeF refusedSizeInPoints() const;
    QSizeF documentSize() const;
    // The page size in points (72 per inch), for printing and export;
    // invalid without a document or when the page gives no size.
    QSizeF documentSizeInPoints() const;
    QRectF boundsOnElement(const QString &id) const;
    QTransform transformForElement(const QString &id) const;
    QString linkAt(const QPointF &point) const;
    void installDocument(QtSvgTinyDocument *document);
    QtSvgTinyDocument *document() const;

    QRectF viewBox() const;
    void setViewBox(const QRectF &viewBox);
    int framesPerSecond() const;
    void setFramesPerSecond(int fps);
    int currentFrame() const;
    void setCurrentFrame(int frame);

signals:
    void repaintNeeded();

public slots:
    bool load(const QString &filename);
    bool load(const QByteArray &contents);
    QXmlDefaultHandler *createHandler();
    void render(QPainter *p);
    void render(QPainter *p, const QRectF &bounds);
    void render(QPainter *p, const QString &elementId, const QRectF &bounds = QRectF());
    void setFontProvider(PLAbstractFontProvider *fontProvider);

private:
    void afterLoad();

    std::unique_ptr<QtSvgRendererPrivate> d;
    PLAbstractFontProvider *m_fontProvider = nullptr;
};

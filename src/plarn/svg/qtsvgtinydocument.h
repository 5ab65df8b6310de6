#pragma once

#include "qtsvgstructurenode.h"

#include <QElapsedTimer>
#include <QSizeF>

#include <functional>

class PLAbstractFontProvider;
class QtSvgFont;

// The root of a parsed SVG document: draws itself or one element fitted
// into a target rectangle, and finds the SVG fonts its text names.
//
// SVG fonts are kept per font provider, that is per report: a font defined
// inline by one page document or fetched from the report's page map serves
// every later page of that report, and goes when the provider goes. A
// document without provider keeps its inline fonts to itself.
class PLARN_INTERNAL_EXPORT QtSvgTinyDocument : public QtSvgStructureNode
{
public:
    // A nested document has the node it stands in as parent.
    explicit QtSvgTinyDocument(QtSvgNode *parent = nullptr);
    ~QtSvgTinyDocument() override;

    // Drawing a page draws at most this many nodes, each use counting what
    // it draws again: uses of uses multiply a drawing without end otherwise.
    static constexpr qint64 MaxDrawnNodes = 100000;

    // Why a load gave no document; for a page refused by the bounds also the
    // size in points it asked for, so that its error can show at that size.
    struct LoadFailure
    {
        QString reason;
        QSizeF sizeInPoints;
    };

    // Null when the bytes or the file give no document, or a page that asks
    // for more drawing than the bounds allow; the failure then says why.
    static QtSvgTinyDocument *loadFromData(const QByteArray &contents,
                                           PLAbstractFontProvider *provider,
                                           LoadFailure *failure = nullptr);
    static QtSvgTinyDocument *loadFromFile(const QString &fileName,
                                           PLAbstractFontProvider *provider,
                                           LoadFailure *failure = nullptr);
    // Whether drawing or measuring the whole document stays within
    // MaxDrawnNodes nodes, and within the handler's nesting limit counting
    // each use as one more level.
    bool withinDrawingBounds() const;
    // Why a page past those bounds is refused.
    static QString drawingBoundsText();

    // Keeps a node that has no place in the tree (made under a node that
    // holds no children): ids inside it are in the id table.
    void adoptNode(QtSvgNode *node) { m_adopted.append(node); }

    void draw(QPainter *painter) override { drawInto(painter, QRectF()); }
    NodeKind nodeKind() const override { return NodeKind::Document; }

    // A null target is the painter device's rectangle.
    void drawInto(QPainter *painter, const QRectF &target);
    void drawElement(QPainter *painter, const QString &id, const QRectF &target);
    // Maps source onto target with independent scales; false (and nothing
    // changed) when either has no area, so nothing is drawn.
    bool fitSourceToTarget(QPainter *painter, const QRectF &target, const QRectF &source) const;
    QRectF boundsOnElement(const QString &id);
    QTransform transformForElement(const QString &id);

    QtSvgFont *findSvgFont(const QString &family) const;
    void registerSvgFont(QtSvgFont *font);
    // Forgets the fonts kept for a provider that goes away.
    static void releaseFontProvider(const PLAbstractFontProvider *provider);

    void setFontProvider(PLAbstractFontProvider *provider) { m_fontProvider = provider; }
    PLAbstractFontProvider *fontProvider() const { return m_fontProvider; }
    void setWidth(double width, bool percent);
    void setHeight(double height, bool percent);
    QSizeF size() const { return m_size; }
    // The page size in points (72 per inch); invalid when neither the root
    // nor its view box gives one.
    void setSizeInPoints(const QSizeF &size) { m_sizeInPoints = size; }
    QSizeF sizeInPoints() const { return m_sizeInPoints; }
    void setViewBox(const QRectF &viewBox) { m_viewBox = viewBox; }
    QRectF viewBox() const { return m_viewBox; }

    void setAnimated(bool animated) { m_animated = animated; }
    bool isAnimated() const { return m_animated; }
    void setAnimationDuration(int milliseconds) { m_animationDuration = milliseconds; }
    int animationDuration() const { return m_animationDuration; }
    void setFramesPerSecond(int fps) { m_fps = fps; }
    int currentFrame() const;
    void setCurrentFrame(int frame);

    // Milliseconds of the animation clock, which the first whole-document
    // draw starts; 0 before that. Tests replace the clock.
    qint64 animationElapsed() const;
    void setAnimationClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

private:
    int frameWithoutOffset() const;
    void setPainterDefaults(QPainter *painter) const;
    QList<QtSvgNode *> ancestorsOf(const QtSvgNode *node) const;

    PLAbstractFontProvider *m_fontProvider = nullptr;
    QSizeF m_size;
    QSizeF m_sizeInPoints;
    QList<QtSvgNode *> m_adopted;
    QRectF m_viewBox;
    QElapsedTimer m_time;
    bool m_animated = false;
    int m_animationDuration = 0;
    int m_fps = 30;
    int m_frameOffset = 0;
    std::function<qint64()> m_clock;
    QHash<QString, QSvgRefPtr<QtSvgFont>> m_localFonts;
};

/*
 * Declares the painter state that an SVG node puts into effect around its drawing: fill, font,
 * stroke, colour, gradient, transform, opacity, clip and two animations. A property is applied,
 * the drawing happens, and revert then brings back what apply saved. An object has room for one
 * saved state, so it must be reverted before it is applied again, and nested properties are
 * reverted in the opposite order. The animations also hold a QtSvgAnimationTiming, which turns a
 * time into a phase and a fraction of the current cycle. Code that holds the base type tells the
 * properties apart by styleKind.
 */
#pragma once

#include "qsvgrefcounted.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>

class PLAbstractFontProvider;
class QGradient;
class QPainter;
class QtSvgFont;
class QtSvgNode;
class QtSvgTinyDocument;

// The kinds of style property; the values 0 and 2 are not used.
enum class StyleKind {
    Fill = 1,
    Font = 3,
    Stroke = 4,
    SolidColor = 5,
    Gradient = 6,
    Transform = 7,
    AnimateTransform = 8,
    AnimateColor = 9,
    Opacity = 10,
    Clip = 11,
};

// One piece of painter state that a node puts into effect while it draws;
// apply saves what it replaces for revert.
class PLARN_INTERNAL_EXPORT QtSvgStyleProperty : public QSvgRefCounted
{
public:
    // Among the overrides here, the gradient names bounds and the two animations name node; the
    // others leave both unnamed and work from the painter and their own fields.
    virtual void apply(QPainter *painter, const QRectF &bounds, QtSvgNode *node) = 0;
    virtual void revert(QPainter *painter) = 0;
    virtual StyleKind styleKind() const = 0;
};

class PLARN_INTERNAL_EXPORT QtSvgFillStyle : public QtSvgStyleProperty
{
public:
    explicit QtSvgFillStyle(const QBrush &brush);
    void apply(QPainter *painter, const QRectF &, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::Fill; }
    QBrush brush() const { return m_brush; }

private:
    QBrush m_brush;
    // Separate from m_brush, so that the property keeps its own value and can be applied again
    // after a revert.
    QBrush m_oldBrush;
};

class PLARN_INTERNAL_EXPORT QtSvgFontStyle : public QtSvgStyleProperty
{
public:
    QtSvgFontStyle(const QFont &font, QtSvgTinyDocument *document);
    QtSvgFontStyle(QtSvgFont *font, QtSvgTinyDocument *document);
    ~QtSvgFontStyle() override;

    void apply(QPainter *painter, const QRectF &, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::Font; }

    // The pointer is borrowed: the count stays with m_svgFont, so a caller that keeps the font
    // longer than this style needs a counted pointer of its own.
    QtSvgFont *svgFont() const { return m_svgFont.get(); }
    double pointSize() const { return m_pointSize; }
    void setPointSize(double size) { m_pointSize = size; }
    QtSvgTinyDocument *document() const { return m_document; }
    PLAbstractFontProvider *fontProvider() const;
    QString textAnchor() const { return m_textAnchor; }
    void setTextAnchor(const QString &anchor) { m_textAnchor = anchor; }
    QFont qfont() const { return m_qfont; }
    void setQFont(const QFont &font) { m_qfont = font; }

private:
    // Counted, so that the font outlives every style that names it.
    QSvgRefPtr<QtSvgFont> m_svgFont;
    // Independent of m_qfont: setQFont leaves this number alone and setPointSize leaves the font
    // alone, so a caller has to set both where they are to agree.
    double m_pointSize = 24;
    // Has no default, so both constructors have to set it. It is a plain pointer and does not keep
    // the document alive.
    QtSvgTinyDocument *m_document;
    QString m_textAnchor;
    QFont m_qfont;
    QFont m_oldFont;
};

class PLARN_INTERNAL_EXPORT QtSvgStrokeStyle : public QtSvgStyleProperty
{
public:
    explicit QtSvgStrokeStyle(const QPen &pen);
    void apply(QPainter *painter, const QRectF &, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::Stroke; }
    QPen pen() const { return m_pen; }

private:
    QPen m_pen;
    QPen m_oldPen;
};

class PLARN_INTERNAL_EXPORT QtSvgSolidColorStyle : public QtSvgStyleProperty
{
public:
    explicit QtSvgSolidColorStyle(const QColor &color);
    void apply(QPainter *painter, const QRectF &, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::SolidColor; }
    QColor color() const { return m_color; }

private:
    QColor m_color;
    // Brush and pen are both saved here, where the fill and stroke properties save one each.
    QBrush m_oldBrush;
    QPen m_oldPen;
};

class PLARN_INTERNAL_EXPORT QtSvgGradientStyle : public QtSvgStyleProperty
{
public:
    // Takes the gradient (linear or radial).
    explicit QtSvgGradientStyle(QGradient *gradient, bool boundingBoxUnits = true);
    ~QtSvgGradientStyle() override;

    void apply(QPainter *painter, const QRectF &bounds, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::Gradient; }

    QGradient *qgradient() const { return m_gradient; }
    bool boundingBoxUnits() const { return m_boundingBoxUnits; }
    // A stop whose colour is the painter's when the gradient is applied.
    void addCurrentColorStop(double offset) { m_currentColorStops.append(offset); }
    // The document comes along with the id because the constructor takes none; m_document starts
    // out null.
    void setStopLink(const QString &id, QtSvgTinyDocument *document);
    QString stopLink() const { return m_stopLink; }
    void setMatrix(const QTransform &matrix) { m_matrix = matrix; }
    QTransform matrix() const { return m_matrix; }
    // Takes the stops of the linked gradient, once.
    void resolveStops();

private:
    // The brush is made for given bounds and not stored, so one gradient can serve shapes of
    // different sizes.
    QBrush brushFor(const QRectF &bounds) const;

    QGradient *m_gradient;
    QList<double> m_currentColorStops;
    QBrush m_oldBrush;
    bool m_boundingBoxUnits;
    QTransform m_matrix;
    QtSvgTinyDocument *m_document = nullptr;
    QString m_stopLink;
    bool m_resolving = false;
};

class PLARN_INTERNAL_EXPORT QtSvgTransformStyle : public QtSvgStyleProperty
{
public:
    explicit QtSvgTransformStyle(const QTransform &transform);
    void apply(QPainter *painter, const QRectF &, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::Transform; }
    const QTransform &qtransform() const { return m_transform; }
    // QTransform puts the shift before what the matrix already does, so it is measured in the
    // inner coordinates: with a scale of 2 in place, translate(10, 0) moves the result by 20.
    void translate(double dx, double dy) { m_transform.translate(dx, dy); }

private:
    QTransform m_transform;
    // The whole former matrix is kept, since undoing by an inverse would fail for a transform that
    // has none, such as a scale of 0.
    QTransform m_oldWorldTransform;
};

class PLARN_INTERNAL_EXPORT QtSvgOpacityStyle : public QtSvgStyleProperty
{
public:
    explicit QtSvgOpacityStyle(double opacity);
    void apply(QPainter *painter, const QRectF &, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::Opacity; }
    double opacity() const { return m_opacity; }

private:
    double m_opacity;
    // 1 is also the opacity a new painter starts with.
    double m_oldOpacity = 1;
};

class PLARN_INTERNAL_EXPORT QtSvgClipStyle : public QtSvgStyleProperty
{
public:
    QtSvgClipStyle() = default;
    void apply(QPainter *painter, const QRectF &, QtSvgNode *) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::Clip; }
    void addPath(const QPainterPath &path);
    QPainterPath clipPath() const { return m_path; }

private:
    QPainterPath m_path;
    QPainterPath m_oldPath;
    // Needed beside m_oldPath, because an empty path alone could mean either no clip at all or a
    // clip that lets nothing through.
    bool m_hadClipping = false;
};

// Timing shared by the two animations. A negative repeat count runs for
// ever; otherwise the animation plays max(count, 1) cycles from its begin
// and then ends (a count of 0 is an element without repeatCount, which
// plays once).
class PLARN_INTERNAL_EXPORT QtSvgAnimationTiming
{
public:
    enum Phase {
        Before,       // t before begin: no effect yet
        Running,      // fraction is the point in the current cycle
        JustFinished, // the active time ended now; fraction is its last point
        Finished,     // fraction is the last point of the active time
    };

    QtSvgAnimationTiming(double begin, double end);
    // Gives two results: the phase as return value and the point in the cycle through fraction. It
    // is not const, so the const reference from an animation's timing() lets others read the
    // timing but not move it on.
    Phase advance(qint64 t, double &fraction);

    double begin() const { return m_begin; }
    double end() const { return m_end; }
    double duration() const { return m_duration; }
    // The count need not be whole. By the rule above, 2.5 ends halfway through the third cycle,
    // 0.5 still plays one full cycle because max(0.5, 1) is 1, and -1 never ends.
    void setRepeatCount(double count) { m_repeatCount = count; }
    double repeatCount() const { return m_repeatCount; }
    bool finished() const { return m_finished; }

private:
    double m_begin;
    double m_end;
    double m_duration;
    double m_repeatCount = 0;
    bool m_finished = false;
};

class PLARN_INTERNAL_EXPORT QtSvgAnimateColor : public QtSvgStyleProperty
{
public:
    // Begin and end in milliseconds of the document's animation clock.
    QtSvgAnimateColor(double begin, double end);
    void setArgs(bool fill, const QList<QColor> &colors);
    void setFreeze(bool freeze) { m_freeze = freeze; }
    void setRepeatCount(double count) { m_timing.setRepeatCount(count); }

    void apply(QPainter *painter, const QRectF &, QtSvgNode *node) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::AnimateColor; }
    const QtSvgAnimationTiming &timing() const { return m_timing; }

private:
    QtSvgAnimationTiming m_timing;
    QList<QColor> m_colors;
    QBrush m_oldBrush;
    QPen m_oldPen;
    bool m_fill = false;
    bool m_freeze = false;
    // Set when apply changed the painter, so revert restores only then.
    bool m_applied = false;
};

class PLARN_INTERNAL_EXPORT QtSvgAnimateTransform : public QtSvgStyleProperty
{
public:
    // setArgs and m_type carry these values as plain int, so the compiler does not check that a
    // type passed in is one of them.
    enum AnimateTransformType {
        Empty = 0,
        Translate = 1,
        Scale = 2,
        Rotate = 3,
        SkewX = 4,
        SkewY = 5,
    };

    QtSvgAnimateTransform(double begin, double end);
    // Three numbers per value.
    void setArgs(int type, const QList<double> &numbers);
    void setFreeze(bool freeze) { m_freeze = freeze; }
    void setRepeatCount(double count) { m_timing.setRepeatCount(count); }

    void apply(QPainter *painter, const QRectF &, QtSvgNode *node) override;
    void revert(QPainter *painter) override;
    StyleKind styleKind() const override { return StyleKind::AnimateTransform; }
    // Returns the matrix as last computed, without looking at the clock; a default QTransform is
    // the identity.
    QTransform currentTransform() const { return m_transform; }
    const QtSvgAnimationTiming &timing() const { return m_timing; }

private:
    void recompute(qint64 t);
    void setFraction(double fraction);
    // False only for an animation that has finished and is not frozen. It is also true before the
    // begin, as m_finished starts out false, so it does not tell whether the animation has
    // started.
    bool acts() const { return !m_timing.finished() || m_freeze; }

    QtSvgAnimationTiming m_timing;
    int m_type = Empty;
    // One flat list in which the values follow each other: six numbers are two values, the second
    // starting at index 3.
    QList<double> m_numbers;
    int m_count = 0;
    QTransform m_transform;
    QTransform m_oldWorldTransform;
    bool m_freeze = false;
};

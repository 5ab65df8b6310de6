/*
 * Declares the nodes that paint themselves through overrides of QtSvgNode. Shapes and images take
 * their geometry in the constructor and answer bounds from it. Text is built up step by step
 * instead, by calls that push formats and add chunks before it is drawn. A use node keeps a
 * pointer to another node and works through that node's own methods.
 */
#pragma once

#include "qtsvgnode.h"

#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextCharFormat>
#include <QTextLayout>

// The drawable nodes of a document.

class PLARN_INTERNAL_EXPORT QtSvgCircle : public QtSvgNode
{
public:
    QtSvgCircle(QtSvgNode *parent, const QRectF &bounds);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Circle; }
    QRectF localBounds() override { return m_bounds; }
    bool containsPoint(const QPointF &point) override;

protected:
    // The box the ellipse fills: a circle of radius 5 around (5, 5) has 10 by 10 at the origin.
    QRectF m_bounds;
};

// Drawn, measured and hit-tested by the base class; only the kind differs.
class PLARN_INTERNAL_EXPORT QtSvgEllipse : public QtSvgCircle
{
public:
    using QtSvgCircle::QtSvgCircle;
    NodeKind nodeKind() const override { return NodeKind::Ellipse; }
};

class PLARN_INTERNAL_EXPORT QtSvgImage : public QtSvgNode
{
public:
    QtSvgImage(QtSvgNode *parent, const QImage &image, const QRect &target);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Image; }
    QRectF localBounds() override { return m_target; }
    QImage image() const { return m_image; }

private:
    QImage m_image;
    // Where the image lands in the node's coordinates; the pixel size of m_image has no say in it.
    QRect m_target;
};

class PLARN_INTERNAL_EXPORT QtSvgLine : public QtSvgNode
{
public:
    QtSvgLine(QtSvgNode *parent, const QLineF &line);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Line; }
    QRectF localBounds() override;
    // A line encloses no area, so no point is inside it.
    bool containsPoint(const QPointF &) override { return false; }

private:
    QLineF m_line;
};

class PLARN_INTERNAL_EXPORT QtSvgPath : public QtSvgNode
{
public:
    QtSvgPath(QtSvgNode *parent, const QPainterPath &path);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Path; }
    QRectF localBounds() override { return m_bounds; }
    // Follows the path's own fill rule, unlike QtSvgPolygon, which is fixed to odd-even.
    bool containsPoint(const QPointF &point) override { return m_path.contains(point); }
    const QPainterPath &path() const { return m_path; }

private:
    QPainterPath m_path;
    // Computed once in the constructor; m_path must not change afterwards, or the two would
    // disagree.
    QRectF m_bounds;
};

class PLARN_INTERNAL_EXPORT QtSvgPolygon : public QtSvgNode
{
public:
    QtSvgPolygon(QtSvgNode *parent, const QPolygonF &points);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Polygon; }
    QRectF localBounds() override { return m_points.boundingRect(); }
    bool containsPoint(const QPointF &point) override
    {
        // The same rule as draw() uses, so the middle of a five-pointed star drawn in one stroke
        // is outside.
        return m_points.containsPoint(point, Qt::OddEvenFill);
    }

private:
    QPolygonF m_points;
};

class PLARN_INTERNAL_EXPORT QtSvgPolyline : public QtSvgNode
{
public:
    QtSvgPolyline(QtSvgNode *parent, const QPolygonF &points);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Polyline; }
    QRectF localBounds() override { return m_points.boundingRect(); }
    bool containsPoint(const QPointF &) override { return false; }

private:
    QPolygonF m_points;
};

class PLARN_INTERNAL_EXPORT QtSvgRect : public QtSvgNode
{
public:
    // Radii in percent of half the width and half the height.
    QtSvgRect(QtSvgNode *parent, const QRectF &rect, int rx = 0, int ry = 0);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Rect; }
    QRectF localBounds() override { return m_rect; }
    int rx() const { return m_rx; }
    int ry() const { return m_ry; }

private:
    QRectF m_rect;
    // draw() rounds the corners as soon as one of the two radii is not 0.
    int m_rx;
    int m_ry;
};

class PLARN_INTERNAL_EXPORT QtSvgText : public QtSvgNode
{
public:
    // Compared as whole values, not as flags: anything but Right and Centred is drawn as Left.
    enum Alignment { Left = 1, Right = 2, Centred = 4 };

    QtSvgText(QtSvgNode *parent, const QPointF &position);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Text; }
    QRectF localBounds() override;

    // To be called before the insertText() it applies to; text added with no format pushed gets no
    // range.
    void insertFormat(const QTextCharFormat &format);
    void popFormat();
    QTextCharFormat topFormat() const;
    void setTextAlignment(int alignment) { m_alignment = alignment; }
    int textAlignment() const { return m_alignment; }
    void insertText(const QString &chunk);
    QString text() const { return m_text; }
    QPointF position() const { return m_position; }
    const QList<QTextLayout::FormatRange> &formatRanges() const { return m_formatRanges; }
    // Takes effect on later insertText() calls only; text already stored is not converted again.
    void setWhitespaceMode(int mode) { m_whitespaceMode = mode; }
    void setTextLength(double length) { m_textLength = length; }
    double textLength() const { return m_textLength; }
    // Matters only with a text length above 0 and no SVG font: the glyphs are stretched instead of
    // the gaps.
    void setSpacingAndGlyphs(bool on) { m_spacingAndGlyphs = on; }
    bool spacingAndGlyphs() const { return m_spacingAndGlyphs; }

private:
    QtSvgFontStyle *svgFontStyle() const;
    void drawFixedWidth(QPainter *painter);
    void drawLayout(QPainter *painter);

    QPointF m_position;
    QString m_text;
    QList<QTextCharFormat> m_formats;
    int m_alignment = Left;
    QList<QTextLayout::FormatRange> m_formatRanges;
    int m_whitespaceMode = 0;
    double m_textLength = -1;
    bool m_spacingAndGlyphs = false;
};

// Shows another node again under its own styles and transform. The constructor's offset takes part
// only after resolve(), so drawing, measuring and link lookup all call that first.
class PLARN_INTERNAL_EXPORT QtSvgUse : public QtSvgNode
{
public:
    QtSvgUse(QtSvgNode *parent, QtSvgNode *target, const QPointF &offset);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Use; }
    QRectF localBounds() override;
    QRectF mappedBounds(const QTransform &t) override;
    QString linkAt(const QTransform &t, const QPointF &point) override;
    QtSvgNode *target() const { return m_target; }

private:
    void resolve();

    // May be null; then nothing is drawn and the bounds are empty. This class does not delete it.
    QtSvgNode *m_target;
    // Reset to zero once it is part of the transform.
    QPointF m_offset;
    // The target's bounds without the offset, which lives in the transform.
    QRectF m_cachedBounds;
    bool m_resolved = false;
    // Set while the target draws or measures, so that a chain of uses that
    // leads back here stops instead of recursing for ever.
    bool m_busy = false;
};

// Never made for an element: carries the id and class of a stop while the
// style sheets are matched against it.
class PLARN_INTERNAL_EXPORT QtSvgAnimation : public QtSvgNode
{
public:
    using QtSvgNode::QtSvgNode;
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Animation; }
};

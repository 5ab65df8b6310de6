#pragma once

#include "plarn_global.h"

#include <QColor>
#include <QList>
#include <QStringView>

class QPainterPath;
class QPolygonF;
class QRectF;
class QTransform;
class QXmlAttributes;

// Readers of SVG attribute values. They keep no state: the parser hands in
// its colour stack and default length unit where a reader needs them.
namespace QtSvgValues {

enum LengthUnit { Percent, Px, Pc, Pt, Mm, Cm, In };

// Reads one number at the cursor and moves the cursor past it.
PLARN_INTERNAL_EXPORT double toDouble(const QChar *&cursor, const QChar *end);
PLARN_INTERNAL_EXPORT double toDouble(QStringView text);

PLARN_INTERNAL_EXPORT double readLength(QStringView text, LengthUnit &unit,
                                        LengthUnit defaultUnit = Px);
PLARN_INTERNAL_EXPORT double lengthToPixels(double value, LengthUnit unit);

PLARN_INTERNAL_EXPORT QList<double> readNumberList(const QChar *&cursor, const QChar *end);
PLARN_INTERNAL_EXPORT QList<double> readPercentList(const QChar *&cursor, const QChar *end);
PLARN_INTERNAL_EXPORT QPolygonF readPoints(const QXmlAttributes &attributes);

PLARN_INTERNAL_EXPORT bool readColor(QStringView text, QColor &color,
                                     const QList<QColor> &colorStack = {});
PLARN_INTERNAL_EXPORT bool readColorWithOpacity(QStringView colorText, QStringView opacityText,
                                                QColor &color,
                                                const QList<QColor> &colorStack = {});

// The id of "url(#id)", given the text after "url".
PLARN_INTERNAL_EXPORT QString referenceId(QStringView text);

PLARN_INTERNAL_EXPORT QTransform readTransformList(QStringView text);

PLARN_INTERNAL_EXPORT bool readPathData(QStringView text, QPainterPath &path);
PLARN_INTERNAL_EXPORT void appendArc(QPainterPath &path, double rx, double ry, double xAxisRotation,
                                     bool largeArc, bool sweep, double endX, double endY,
                                     double currentX, double currentY);
PLARN_INTERNAL_EXPORT QPainterPath pathFromAttributes(const QXmlAttributes &attributes);

PLARN_INTERNAL_EXPORT QRectF circleBounds(const QXmlAttributes &attributes);
PLARN_INTERNAL_EXPORT QRectF ellipseBounds(const QXmlAttributes &attributes);
// The rectangle, with its corner radii as percentages of half its width and
// height.
PLARN_INTERNAL_EXPORT QRectF rectGeometry(const QXmlAttributes &attributes, double &rx, double &ry,
                                          LengthUnit defaultUnit = Px);

} // namespace QtSvgValues

#pragma once

// Scaling, padding and SVG rendering of images for the screen's device pixel ratio: that of
// the active window, or of the application when no window is active. Sizes are logical
// pixels unless said otherwise.

#include <QPixmap>

#include <memory>

class QByteArray;
class QColor;
class QString;
class QSvgRenderer;

qreal currentDevicePixelRatio();

// Centres the pixmap in a transparent one of width x height device pixels when that is larger
// than the pixmap times the ratio; otherwise, or when pad is off, returns it unchanged.
QPixmap padPixmap(const QPixmap &pixmap, int width, int height, bool pad);
QPixmap scalePixmapToHeight(const QPixmap &pixmap, int height, bool pad);
QPixmap scalePixmapToSize(const QPixmap &pixmap, int width, int height, bool pad, bool enlarge);

// width or height -1: the document's own. fit scales the document up as well as down.
QPixmap renderSvgScaled(QSvgRenderer *renderer, int width, int height, bool pad, bool fit,
                        qreal ratio);
// A null pixmap for a zero width or height; draws the glyph of an image-font renderer.
QPixmap svgToPixmap(QSvgRenderer *renderer, int width, int height, bool pad, bool fit);

// An SVG document with the glyph centred in a square that just holds it.
QByteArray generateGlyphSvg(const QString &glyph, const QString &family, const QString &style,
                            const QColor &color);
// Gives a renderer of the glyph's document, generated once per key and kept for the process.
// The pixmap is always null: the caller renders through the renderer.
QPixmap imageFontPixmap(const QString &key, const QString &glyph, const QString &family,
                        const QString &style, const QColor &color,
                        std::unique_ptr<QSvgRenderer> &renderer);

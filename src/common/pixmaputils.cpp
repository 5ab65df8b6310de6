/*
 * Fits raster images and SVG drawings to a requested size at the screen's pixel ratio. The scaling
 * functions work in device pixels, resizing first and then padding to the target. SVG rendering
 * sizes a transparent pixmap, draws into it and tags it with the ratio last. Image-font renderers
 * take a detour: their key is split into font, character and colour, the glyph is written as an
 * SVG document cached by that key, and that document is rendered like other drawings.
 */
#include "pixmaputils.h"

#include "common/wttfsvgrenderer.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QWidget>

namespace {

// Discards what the measuring generator writes.
class NullDevice : public QIODevice
{
public:
    NullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override { return length; }
};

// The device is declared before the generator that writes to it, so it is destroyed after it.
struct GlyphMeasure
{
    GlyphMeasure() { generator.setOutputDevice(&device); }
    NullDevice device;
    QSvgGenerator generator;
};

constexpr int kGlyphPointSize = 20;

QFont glyphFont(const QString &family, const QString &style)
{
    QFont font(family, kGlyphPointSize, QFont::Normal, false);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (!style.isEmpty())
        font.setStyleName(style);
    return font;
}

// The painter ends on return, which completes an SVG written to the device. Text may spill over
// the box, and bounds receives the rectangle it really needs.
void drawGlyph(QPaintDevice *device, const QRectF &box, const QString &glyph, const QFont &font,
               const QColor &color, QRectF *bounds = nullptr)
{
    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, glyph, bounds);
}

} // namespace

qreal currentDevicePixelRatio()
{
    if (const QWidget *active = QApplication::activeWindow())
        return active->devicePixelRatioF();
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QPixmap padPixmap(const QPixmap &pixmap, int width, int height, bool pad)
{
    const qreal ratio = currentDevicePixelRatio();
    if (!pad || (width <= pixmap.width() * ratio && height <= pixmap.height() * ratio))
        return pixmap;
    QPixmap padded(width, height);
    padded.fill(Qt::transparent);
    {
        // Centred in device pixels, whatever ratio the source carries.
        QPainter painter(&padded);
        painter.drawPixmap(QRect((width - pixmap.width()) / 2, (height - pixmap.height()) / 2,
                                 pixmap.width(), pixmap.height()),
                           pixmap);
    }
    // Set once painting is over; a ratio set earlier would make the painter read the offsets as
    // logical pixels.
    padded.setDevicePixelRatio(ratio);
    return padded;
}

QPixmap scalePixmapToHeight(const QPixmap &pixmap, int height, bool pad)
{
    const int side = int(height * currentDevicePixelRatio());
    QPixmap result = pixmap;
    if (result.height() > side)
        result = result.scaledToHeight(side, Qt::SmoothTransformation);
    return padPixmap(result, side, side, pad);
}

QPixmap scalePixmapToSize(const QPixmap &pixmap, int width, int height, bool pad, bool enlarge)
{
    const qreal ratio = currentDevicePixelRatio();
    const int targetWidth = int(width * ratio);
    const int targetHeight = int(height * ratio);
    const bool larger = pixmap.width() > targetWidth || pixmap.height() > targetHeight;
    const bool smaller = pixmap.width() < targetWidth || pixmap.height() < targetHeight;
    QPixmap result = pixmap;
    // At ratio 1, a 100 x 50 pixmap for a 32 x 32 target becomes 32 x 16; padding then places it 8
    // pixels down in a 32 x 32 one.
    if (larger || (enlarge && smaller))
        result =
            result.scaled(targetWidth, targetHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return padPixmap(result, targetWidth, targetHeight, pad);
}

QPixmap renderSvgScaled(QSvgRenderer *renderer, int width, int height, bool pad, bool fit,
                        qreal ratio)
{
    if (!renderer)
        return QPixmap();
    QSize defaultSize = renderer->defaultSize();
    if (defaultSize.isEmpty())
        defaultSize = QSize(16, 16);
    const QSize scaledDefault(qRound(defaultSize.width() * ratio),
                              qRound(defaultSize.height() * ratio));
    // Explicit sizes are cut down to whole pixels, the document's own are rounded: at ratio 1.25 a
    // requested width of 15 gives 18, a default width of 15 gives 19.
    const QSize target(width == -1 ? scaledDefault.width() : int(width * ratio),
                       height == -1 ? scaledDefault.height() : int(height * ratio));

    QSize result = scaledDefault;
    if (fit || result.width() > target.width() || result.height() > target.height())
        result = result.scaled(target, Qt::KeepAspectRatio);
    if (pad && (result.width() < target.width() || result.height() < target.height()))
        result = target;
    if (result.isEmpty())
        return QPixmap();

    QPixmap pixmap(result);
    pixmap.fill(Qt::transparent);
    QRectF area(QPointF(0, 0), QSizeF(result));
    // Rendering into given bounds stretches the drawing to them, so the area is reduced to the
    // view box's proportions and centred: a 24 x 12 view box in a 32 x 32 pixmap is drawn 32 x 16,
    // 8 pixels down.
    const QSizeF viewBox = renderer->viewBoxF().size();
    if (!viewBox.isEmpty()) {
        const QSizeF drawn = viewBox.scaled(area.size(), Qt::KeepAspectRatio);
        area = QRectF(
            QPointF((result.width() - drawn.width()) / 2, (result.height() - drawn.height()) / 2),
            drawn);
    }
    {
        QPainter painter(&pixmap);
        renderer->render(&painter, area);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap svgToPixmap(QSvgRenderer *renderer, int width, int height, bool pad, bool fit)
{
    if (!renderer || width == 0 || height == 0)
        return QPixmap();
    const auto *glyphRenderer = qobject_cast<const WTTFSvgRenderer *>(renderer);
    if (!glyphRenderer)
        return renderSvgScaled(renderer, width, height, pad, fit, currentDevicePixelRatio());

    // The key reads family:code:colour:style with the code in hexadecimal: "Sans:41:red:Bold" is a
    // red bold A. A missing code fails the conversion, and a missing style leaves the font's style
    // name unset.
    const QString &key = glyphRenderer->key();
    const QStringList parts = key.split(u':');
    bool ok = false;
    const char32_t code = parts.value(1).toUInt(&ok, 16);
    if (!ok || code > 0x10FFFF)
        return QPixmap();
    std::unique_ptr<QSvgRenderer> glyph;
    imageFontPixmap(key, QString::fromUcs4(&code, 1), parts.value(0), parts.value(3),
                    QColor::fromString(parts.value(2)), glyph);
    // Glyphs are fitted and padded whatever the arguments say.
    return renderSvgScaled(glyph.get(), width, height, true, true, currentDevicePixelRatio());
}

QByteArray generateGlyphSvg(const QString &glyph, const QString &family, const QString &style,
                            const QColor &color)
{
    static GlyphMeasure measure;
    const QFont font = glyphFont(family, style);
    QRectF bounds;
    // A first drawing, whose output is thrown away, measures the glyph as the SVG generator lays
    // it out; the second then gets a square of the longer side, 23 for bounds of 14 x 23.
    drawGlyph(&measure.generator, QRectF(0, 0, kGlyphPointSize, kGlyphPointSize), glyph, font,
              color, &bounds);

    const qreal side = qMax(bounds.width(), bounds.height());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(qRound(side), qRound(side)));
    generator.setViewBox(QRectF(0, 0, side, side));
    drawGlyph(&generator, QRectF(0, 0, side, side), glyph, font, color);
    return buffer.data();
}

QPixmap imageFontPixmap(const QString &key, const QString &glyph, const QString &family,
                        const QString &style, const QColor &color,
                        std::unique_ptr<QSvgRenderer> &renderer)
{
    static QHash<QString, QByteArray> documents;
    // The key alone decides on reuse, so it must tell glyph, family, style and colour apart; on a
    // repeated key these arguments are not looked at.
    auto it = documents.find(key);
    if (it == documents.end())
        it = documents.insert(key, generateGlyphSvg(glyph, family, style, color));
    renderer = std::make_unique<QSvgRenderer>(it.value());
    return QPixmap();
}

// The "qa" calls that judge what is painted: highlighted rows, a widget's
// main and mean colour, palette colours and row images, over a few image
// routines.
#include "controller/qa.h"

#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "regularfile.h"
#include "view/core/auivocabulary.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace {

bool near(QRgb pixel, const QColor &colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

qint64 countNear(const QImage &image, const QColor &colour, int tolerance)
{
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (near(line[x], colour, tolerance))
                ++count;
        }
    }
    return count;
}

QImage grabWhole(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The active flag's parameter: 0 picks the inactive colours.
bool inactiveFlag(const QString &text, bool present)
{
    return present && text.toInt() == 0;
}

} // namespace

QImage QA::grabCellImage(TablePrivate *strategy, int row, int column)
{
    Q_UNUSED(column);
    auto *items = strategy ? qobject_cast<QAbstractItemView *>(strategy->widget()) : nullptr;
    QAbstractItemModel *model = items ? items->model() : nullptr;
    if (!model)
        return QImage();
    QHeaderView *header = strategy->headerView();
    int first = -1;
    int last = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (strategy->isColumnHidden(c))
            continue;
        if (first < 0)
            first = c;
        last = c;
    }
    if (first < 0 || row < 0 || row >= model->rowCount())
        return QImage();
    if (header) {
        // Visual order decides which cells stand first and last.
        int firstVisual = header->visualIndex(first);
        int lastVisual = header->visualIndex(last);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (strategy->isColumnHidden(c))
                continue;
            const int visual = header->visualIndex(c);
            if (visual < firstVisual) {
                firstVisual = visual;
                first = c;
            }
            if (visual > lastVisual) {
                lastVisual = visual;
                last = c;
            }
        }
    }
    const QRect left = strategy->visualRect(model->index(row, first));
    const QRect right = strategy->visualRect(model->index(row, last));
    QRect rect(left.topLeft(), right.bottomRight());
    if (header && !header->stretchLastSection())
        rect.setRight(items->viewport()->width() - 1);
    if (strategy->showGrid())
        rect.adjust(0, 0, 1, 1);
    if (header && header->isVisible()) {
        int height = header->geometry().height();
        if (height <= 0)
            height = header->sizeHint().height();
        rect.translate(0, height);
    }
    const int frame = strategy->frameWidth();
    rect.translate(frame, frame);

    const QPixmap pixmap = items->grab();
    const qreal ratio = pixmap.devicePixelRatio();
    const QRectF scaled(rect.left() * ratio, rect.top() * ratio, rect.width() * ratio,
                        rect.height() * ratio);
    const QRect whole = scaled.toAlignedRect().intersected(pixmap.rect());
    if (whole.isEmpty())
        return QImage();
    return pixmap.copy(whole).toImage().convertToFormat(QImage::Format_RGB32);
}

bool QA::isMostlyColor(const QImage &image, QWidget *widget, bool inactive)
{
    // Nothing painted is nothing highlighted.
    if (image.isNull() || image.width() * image.height() == 0 || !widget)
        return false;
    const QColor reference = widget->palette().color(
        inactive ? QPalette::Inactive : QPalette::Active, QPalette::Highlight);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const qint64 pixels = qint64(rgb.width()) * rgb.height();
    return countNear(rgb, reference, 3) >= pixels / 3;
}

QString QA::averageColorName(const QImage &image)
{
    const qint64 pixels = qint64(image.width()) * image.height();
    if (image.isNull() || pixels == 0)
        return QString();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    return QColor(int(red / pixels), int(green / pixels), int(blue / pixels)).name();
}

QImage QA::cropToContent(const QImage &source)
{
    if (source.isNull())
        return QImage();
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const QRgb corners[] = {image.pixel(0, 0), image.pixel(width - 1, 0),
                            image.pixel(0, height - 1), image.pixel(width - 1, height - 1)};
    QRgb background = qRgb(255, 255, 255);
    if (qRgb(qRed(corners[0]), qGreen(corners[0]), qBlue(corners[0])) ==
            qRgb(qRed(corners[1]), qGreen(corners[1]), qBlue(corners[1])) &&
        (corners[0] & 0xffffff) == (corners[2] & 0xffffff) &&
        (corners[0] & 0xffffff) == (corners[3] & 0xffffff))
        background = corners[0];
    const auto isContent = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(background)) > 15 ||
               std::abs(qGreen(pixel) - qGreen(background)) > 15 ||
               std::abs(qBlue(pixel) - qBlue(background)) > 15;
    };
    int top = height;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (!isContent(line[x]))
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0)
        return QImage();
    // Content on an edge row or column stays in the result.
    return image.copy(left, top, right - left + 1, bottom - top + 1);
}

void QA::checkTableIsHighlighted()
{
    if (wrongCount(count() != 3 && count() != 4))
        return;
    if (connection && connection->isOmnivue()) {
        dispatcher->sendStatus(FCStatus::Failed, QStringLiteral("connection is not native"));
        return;
    }
    const NodePointer node = findTable(paramValue(0), intParam(1));
    if (!node)
        return;
    const bool inactive = inactiveFlag(paramValue(3), count() == 4);
    auto *table = static_cast<NTable *>(node.get());
    TablePrivate *strategy = table->strategy();
    if (!strategy || !strategy->isItemView()) {
        returnErrorString(QStringLiteral("table is not an itemview"));
        return;
    }
    const QImage image = grabCellImage(strategy, intParam(2) + table->getOffset(), -1);
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, isMostlyColor(image, strategy->widget(), inactive) ? 1 : 0);
    sendResult();
}

void QA::checkMatrixIsHighlighted()
{
    if (wrongCount(count() != 2 && count() != 3))
        return;
    const NodePointer node = findMatrix(intParam(0));
    if (!node) {
        raiseError(QStringLiteral("no matrix found"));
        return;
    }
    const bool inactive = inactiveFlag(paramValue(2), count() == 3);
    auto *matrix = static_cast<NMatrix *>(node.get());
    TablePrivate *strategy = matrix->strategy();
    if (!strategy || !strategy->isItemView()) {
        raiseError(QStringLiteral("matrix is not an itemview"));
        returnErrorString(QStringLiteral("matrix is not an itemview"));
        return;
    }
    const QImage image = grabCellImage(strategy, intParam(1) + matrix->getOffset(), -1);
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, isMostlyColor(image, strategy->widget(), inactive) ? 1 : 0);
    sendResult();
}

void QA::grabTableCell()
{
    if (wrongCount(count() != 3))
        return;
    const NodePointer node = nodeOf(intParam(0));
    const int row = intParam(1);
    const QString file = paramValue(2);
    TablePrivate *strategy = nullptr;
    int modelRow = 0;
    int column = 0;
    if (node && node->tag() == aui::tag::Matrix) {
        auto *matrix = static_cast<NMatrix *>(node.get());
        strategy = matrix->strategy();
        modelRow = row + matrix->getOffset();
    } else if (node && node->tag() == aui::tag::TableColumn) {
        auto *tableColumn = static_cast<NTableColumn *>(node.get());
        NTable *table = tableColumn->table();
        strategy = table ? table->strategy() : nullptr;
        modelRow = row + (table ? table->getOffset() : 0);
        column = tableColumn->columnIndex();
    } else {
        returnErrorString(QStringLiteral("first param is neither Matrix nor TableColumn"));
        return;
    }
    if (!strategy || !strategy->isItemView()) {
        returnErrorString(QStringLiteral("TablePrivate is not an ItemView"));
        return;
    }
    const QImage image = grabCellImage(strategy, modelRow, column);
    // A file that could not be written is no success; only a regular file
    // or a new one is written, as a pipe nobody reads would wait for good.
    QFile output;
    if (image.isNull() || !openRegularFileForWriting(output, file) ||
        !image.save(&output, "PNG", 100)) {
        returnErrorString(QStringLiteral("cannot write %1").arg(file));
        return;
    }
    returnStatus(FCStatus::Ok);
}

void QA::checkWidgetBackground()
{
    if (wrongCount(count() != 2))
        return;
    QWidget *widget = findWidget(paramValue(0));
    if (wrongCount(!widget))
        return;
    const QColor colour(paramValue(1));
    const QImage image = grabWhole(widget);
    const QByteArray className = widget->metaObject()->className();
    const int tolerance = className == "WComboBox" || className == "QComboBoxListView" ? 10 : 3;
    const qint64 pixels = qint64(image.width()) * image.height();
    const bool mostly = pixels > 0 && countNear(image, colour, tolerance) >= pixels / 2;
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, mostly ? 1 : 0);
    sendResult();
}

void QA::getWidgetBackground()
{
    if (wrongCount(count() != 1))
        return;
    QWidget *widget = findWidget(paramValue(0));
    if (wrongCount(!widget))
        return;
    returnString(averageColorName(grabWhole(widget)));
}

void QA::getSystemColor()
{
    if (wrongCount(count() < 3))
        return;
    QWidget *widget = findWidget(paramValue(0));
    const bool background = paramValue(1) == QLatin1String("background");
    QString text;
    if (widget) {
        const QPalette palette = QApplication::palette(widget->metaObject()->className());
        const QPalette::ColorGroup group = intParam(2) == 1 ? QPalette::Active : QPalette::Disabled;
        const QPalette::ColorRole role =
            background ? QPalette::ColorRole(realBackgroundRole(widget)) : widget->foregroundRole();
        text = palette.color(group, role).name();
        const QImage texture = palette.brush(group, role).textureImage();
        if (background && !texture.isNull())
            text = averageColorName(texture);
    }
    beginResult(FCStatus::Ok);
    addIntReturn(2, false, widget ? 1 : 0);
    addStringReturn(1, false, text);
    sendResult();
}

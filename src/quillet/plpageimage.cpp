#include "plpageimage.h"

#include "plreport.h"

#include <QPainter>

bool PLPageImage::fits(double width, double height)
{
    return width <= MaxSide && height <= MaxSide && width * height <= double(MaxPixels);
}

QImage PLPageImage::draw(PLReport *report, int index, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    report->render(&painter, index);
    painter.end();
    return image;
}

/*
 * Draws a small square arrow button whose four end kinds carry an extra bar. setArrowTypeExt()
 * maps a kind to one of Qt's arrows and repaints; paintEvent() lets QToolButton draw first and
 * then lays the bar over it.
 */
#include "view/widget/wtoolbuttonarrow.h"

#include "common/widgetutils.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <qdrawutil.h>

WToolButtonArrow::WToolButtonArrow(QWidget *parent, ArrowTypeExt kind)
    : QToolButton(parent)
    , m_kind(kind)
{
    // The style is set before the extent is asked for, so the button's size comes from the style
    // that draws it.
    if (QStyle *windows = styleByName(QStringLiteral("windows")))
        setStyle(windows);
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setFixedSize(extent, extent);
}

WToolButtonArrow::~WToolButtonArrow() = default;

void WToolButtonArrow::setArrowTypeExt(ArrowTypeExt kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Indexed by the kind: 5 to 8 reuse the arrows of 1 to 4, so UpArrowEnd also points up.
    static const Qt::ArrowType arrows[] = {Qt::NoArrow,   Qt::UpArrow,    Qt::DownArrow,
                                           Qt::LeftArrow, Qt::RightArrow, Qt::UpArrow,
                                           Qt::DownArrow, Qt::LeftArrow,  Qt::RightArrow};
    if (int(kind) >= 0 && int(kind) <= 8)
        setArrowType(arrows[int(kind)]);
    update();
}

void WToolButtonArrow::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (m_kind < UpArrowEnd || m_kind > RightArrowEnd)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const int margin = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QRect inner = option.rect.adjusted(margin, margin, -margin, -margin);
    const int side = qMin(inner.width(), inner.height());
    // With a 16 by 16 button and margin 1, side is 14, quarter 2 and end 14. The UpArrowEnd bar
    // then starts at (3, 3), 9 wide and 2 high; the DownArrowEnd bar starts at (3, 12).
    const int quarter = side / 5;
    const int end = 2 * (side / 2);
    const int width = option.rect.width();
    const int height = option.rect.height();
    QRect bar;
    switch (m_kind) {
    case UpArrowEnd:
        bar = QRect(quarter + 1, quarter + 1, width - 2 * quarter - 3, 2);
        break;
    case DownArrowEnd:
        bar = QRect(quarter + 1, end - quarter, width - 2 * quarter - 3, 2);
        break;
    case LeftArrowEnd:
        bar = QRect(quarter + 1, quarter + 1, 2, height - 2 * quarter - 3);
        break;
    default:
        bar = QRect(end - quarter, quarter + 1, 2, height - 2 * quarter - 3);
        break;
    }
    // The bar moves along with a pressed button.
    if (option.state & QStyle::State_Sunken)
        bar.translate(2, 2);
    qDrawPlainRect(&painter, bar, Qt::black, 1, nullptr);
}

#include "view/nodes/nripgraphic.h"

#include "view/widget/compatwgrid.h"

#include <QFontMetrics>
#include <QFrame>

QPoint NRipGraphic::boxPosition(const QString &type, int w, int h)
{
    // e is 1 for an even size: the box's far edge then lands on the centre
    // column or row, as the near edge does for the other corners.
    const int ew = w % 2 == 0 ? 1 : 0;
    const int eh = h % 2 == 0 ? 1 : 0;
    const int right = ew - 2 * w - w / 2;
    const int bottom = eh - 2 * h - h / 2;
    if (type == QLatin1String("ul"))
        return QPoint(w / 2, h / 2);
    if (type == QLatin1String("ur"))
        return QPoint(right, h / 2);
    if (type == QLatin1String("bl"))
        return QPoint(w / 2, bottom);
    if (type == QLatin1String("br"))
        return QPoint(right, bottom);
    if (type == QLatin1String("ho"))
        return QPoint(-w, h / 2);
    if (type == QLatin1String("ve"))
        return QPoint(w / 2, -h);
    return QPoint(0, 0);
}

void NRipGraphic::createView()
{
    const NodePointer &parent = parentNode();
    QWidget *host = parent ? parent->widget() : nullptr;
    if (!host)
        return;
    int w = 0;
    int h = 0;
    if (const auto *cells = qobject_cast<CompatWGrid *>(host)) {
        w = int(cells->cellWidth());
        h = int(cells->cellHeight());
    } else {
        const QFontMetrics metrics(host->font());
        w = textWidth(metrics, 1);
        h = heightOfLines(metrics, 1);
    }
    auto *frame = new QFrame(host);
    frame->setObjectName(qaObjectName());
    setWidget(frame);
    auto *box = new QFrame(frame);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    m_box = box;
    frame->setFixedSize(w, h);
    box->setFixedSize(3 * w, 3 * h);
    box->move(boxPosition(getType(), w, h));
}

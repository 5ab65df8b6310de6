#include "view/compat/ngridprivatecompat.h"

#include "common/widgetutils.h"
#include "view/ngrid.h"
#include "view/widget/wbasegrid.h"

#include <QColor>

NGridPrivateCompat::NGridPrivateCompat(NGrid *grid)
    : NGridPrivate(grid)
{}

void NGridPrivateCompat::applyColors(const QColor &foreground, const QColor &)
{
    QWidget *widget = grid()->gridWidget();
    if (!widget)
        return;
    setForegroundColor(widget, foreground);
    widget->setAutoFillBackground(true);
}

WBaseGrid *NGridPrivateCompat::createGridWidget(QWidget *parent, const QString &name,
                                                const QString &layoutName)
{
    return grid()->GriddedNode::createGridWidget(parent, name, layoutName);
}

void NGridPrivateCompat::placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                                          WBaseGrid *gridWidget)
{
    grid()->GriddedNode::placeChildWidget(child, widget, add, gridWidget);
}

bool NGridPrivateCompat::childSpanContains(const NodePointer &child,
                                           const QPoint &globalPoint) const
{
    return grid()->GriddedNode::childSpanContains(child, globalPoint);
}

#include "view/compat/ngridprivatemodern.h"

#include "view/nodes/ngrid.h"

#include <QColor>

NGridPrivateModern::NGridPrivateModern(NGrid *grid)
    : NGridPrivate(grid)
{}

void NGridPrivateModern::applyColors(const QColor &foreground, const QColor &background)
{
    grid()->Node::applyColors(foreground, background);
}

WBaseGrid *NGridPrivateModern::createGridWidget(QWidget *parent, const QString &name,
                                                const QString &layoutName)
{
    return grid()->GriddedNode::createGridWidget(parent, name, layoutName);
}

void NGridPrivateModern::placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                                          WBaseGrid *gridWidget)
{
    grid()->GriddedNode::placeChildWidget(child, widget, add, gridWidget);
}

bool NGridPrivateModern::childSpanContains(const NodePointer &child,
                                           const QPoint &globalPoint) const
{
    return grid()->GriddedNode::childSpanContains(child, globalPoint);
}

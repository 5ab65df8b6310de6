#include "view/widget/wbasegrid.h"

#include <QSpacerItem>

WBaseGrid::WBaseGrid(QWidget *parent, const QString &name, const QString &)
    : QFrame(parent)
{
    setObjectName(name);
}

void WBaseGrid::addSpacerItem(QSpacerItem *spacer, int, int)
{
    delete spacer;
}

void WBaseGrid::removeSpacerItem() {}

int WBaseGrid::lastUsedRow() const
{
    return -1;
}

int WBaseGrid::lastUsedColumn() const
{
    return -1;
}

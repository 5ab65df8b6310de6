#include "view/widget/wgridlayout.h"

WGridLayout::WGridLayout(QWidget *parent, const QString &name)
    : QGridLayout(parent)
{
    setObjectName(name);
}

bool WGridLayout::find(QWidget *widget, int &row, int &column) const
{
    const int index = widget ? indexOf(widget) : -1;
    if (index < 0)
        return false;
    int rowSpan = 0;
    int columnSpan = 0;
    getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return true;
}

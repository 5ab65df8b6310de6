#include "terminal/configlistwidget.h"

ConfigListWidget::ConfigListWidget(QWidget *parent)
    : QListWidget(parent)
{}

void ConfigListWidget::rowsMoved(const QModelIndex &sourceParent, int sourceStart, int sourceEnd,
                                 const QModelIndex &destinationParent, int destinationRow)
{
    emit configRowsMoved(sourceParent, sourceStart, sourceEnd, destinationParent, destinationRow);
}

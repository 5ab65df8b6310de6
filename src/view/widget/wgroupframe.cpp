#include "view/widget/wgroupframe.h"

#include <QGroupBox>

WGroupFrame::WGroupFrame(QWidget *parent, const QString &name, const QString &layoutName)
    : WGrid(parent, name, layoutName)
{}

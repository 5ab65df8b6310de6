#include "view/widget/wmdisubwindow.h"

WMdiSubWindow::WMdiSubWindow(QWidget *parent)
    : QMdiSubWindow(parent)
{}

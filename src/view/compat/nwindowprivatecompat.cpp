#include "view/compat/nwindowprivatecompat.h"

#include "view/nwindow.h"

#include <QWidget>

NWindowPrivateCompat::NWindowPrivateCompat(NWindow *window)
    : NWindowPrivate(window)
{}

QWidget *NWindowPrivateCompat::createWidget()
{
    auto *widget = new QWidget;
    widget->setObjectName(window()->qaObjectName());
    return widget;
}

void NWindowPrivateCompat::showStatusLine(const QString &) {}

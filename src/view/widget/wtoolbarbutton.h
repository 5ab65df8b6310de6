// The button of a ToolBarItem in one tool bar: never lower than a push button
// with the same contents.
#pragma once

#include "view/widget/wtoolbutton.h"

class WToolBarButton : public WToolButton
{
    Q_OBJECT

public:
    WToolBarButton(QWidget *parent, const QString &name);

    QSize sizeHint() const override;
};

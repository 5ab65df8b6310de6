// The user types into a window that is on screen and active, its show
// passes over and the focus on the current field: before that, keys wait
// for the field the runtime made current.
#pragma once

#include "../common/waituntil.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"

#include <QApplication>
#include <QWidget>

inline bool viewReadyForKeys(View *view)
{
    if (!view)
        return false;
    const auto idle = [view] { return !view->showScheduler()->isBusy(); };
    if (!waitUntil(idle))
        return false;
    QWidget *target = view->currentFocusWidget();
    if (!target || !waitUntil([target] { return target->isVisible(); }))
        return false;
    QApplication::setActiveWindow(target->window());
    return waitUntil([view, idle] { return idle() && view->focusPlaced(); });
}

// The same for the application that owns the widget.
inline bool readyForKeys(QWidget *widget)
{
    return viewReadyForKeys(View::ofWidget(widget));
}

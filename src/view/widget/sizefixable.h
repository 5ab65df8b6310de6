// Mix-in of widgets whose preferred size is measured once, in the first show
// pass after they were shown, and frozen from then on so that later text or
// image changes do not make forms jump.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

class View;

class SizeFixable
{
public:
    // adjustFirst: the pass resizes the widget to its own preferred size
    // before it reads the size (push buttons and image views).
    SizeFixable(QWidget *widget, bool adjustFirst);
    virtual ~SizeFixable();
    SizeFixable(const SizeFixable &) = delete;
    SizeFixable &operator=(const SizeFixable &) = delete;

    // Invalid while either part is negative.
    QSize fixedSize{-1, -1};
    QPointer<QWidget> widget;
    // The View whose show scheduler lists this widget; guarded, since the
    // widget may outlive it.
    QPointer<View> view;
    bool adjustFirst = false;
};

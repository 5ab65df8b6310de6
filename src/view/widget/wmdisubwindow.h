// The sub-window that holds an MDI child application's main window.
#pragma once

#include <QMdiSubWindow>

class WMdiSubWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit WMdiSubWindow(QWidget *parent = nullptr);
};

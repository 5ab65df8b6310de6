// The main window of an application window: its largest size on the screen
// and the state asked for before it is first shown.
#pragma once

#include <QMainWindow>

class WMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit WMainWindow(QWidget *parent = nullptr);

    // Largest size the window may take on the available screen.
    int getMaxWidth() const;
    int getMaxHeight() const;

    // The state applied when the window is first shown.
    bool requestedMaximized = false;
    bool requestedMinimized = false;
    bool requestedFullScreen = false;
    bool hasStatusBar = false;
};

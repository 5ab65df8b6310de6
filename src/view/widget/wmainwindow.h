// The main window of an application window: its largest size on the screen
// and the state asked for before it is first shown.
#pragma once

#include <QMainWindow>

class View;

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

    // Used by the window nodes; the window widget's own pieces fill them in.
    static WMainWindow *createWMainWindow(QWidget *parent, const QString &name, View *view,
                                          Qt::WindowFlags flags, bool tabbedContainer);
    void setMaximized(bool on);
    void setMinimized(bool on);
    void setFullScreen(bool on);
    bool mustMaximize() const { return requestedMaximized; }
    bool mustMinimize() const { return requestedMinimized; }
    bool mustSetFullScreen() const { return requestedFullScreen; }
    void setHasStatusBar(bool on) { hasStatusBar = on; }
    Qt::WindowStates kmvWindowState() const { return m_kmvWindowState; }
    void setKmvWindowState(Qt::WindowStates state) { m_kmvWindowState = state; }
    void saveRestoredSize() { m_restoredSize = isMaximized() ? normalGeometry().size() : size(); }
    void resetRestoredSize() { m_restoredSize.setWidth(-1); }
    QSize restoredSize() const { return m_restoredSize; }
    int getResizeState() const { return 0; }
    void loadWindowSettings(const QString &prefix) { Q_UNUSED(prefix) }
    void saveWindowSettings(const QString &prefix) { Q_UNUSED(prefix) }

private:
    Qt::WindowStates m_kmvWindowState;
    QSize m_restoredSize{-1, -1};
};

// The main window of an application window: its largest size on the screen
// and the state asked for before it is first shown.
#pragma once

#include <QMainWindow>
#include <QPointer>

class View;

class WMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit WMainWindow(QWidget *parent = nullptr);
    WMainWindow(const QString &name, QWidget *parent, View *view, Qt::WindowFlags flags,
                bool tabbedContainer);

    View *getView() const { return m_view.data(); }
    bool isTabbedContainer() const { return m_tabbedContainer; }
    // The state the show pass applies; setting one clears the others.
    void setMaximized(bool on)
    {
        requestedMaximized = on;
        if (on)
            requestedMinimized = requestedFullScreen = false;
    }
    void setMinimized(bool on)
    {
        requestedMinimized = on;
        if (on)
            requestedMaximized = requestedFullScreen = false;
    }
    void setFullScreen(bool on)
    {
        requestedFullScreen = on;
        if (on)
            requestedMaximized = requestedMinimized = false;
    }
    bool mustMaximize() const { return requestedMaximized; }
    bool mustMinimize() const { return requestedMinimized; }
    bool mustSetFullScreen() const { return requestedFullScreen; }
    void setHasStatusBar(bool on) { hasStatusBar = on; }
    // The name of the window's image, for test automation.
    const QString &imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }

    // Largest size the window may take on the available screen.
    int getMaxWidth() const;
    int getMaxHeight() const;

    // The state applied when the window is first shown.
    bool requestedMaximized = false;
    bool requestedMinimized = false;
    bool requestedFullScreen = false;
    bool hasStatusBar = false;

private:
    QPointer<View> m_view;
    QString m_imageName;
    bool m_tabbedContainer = false;
};

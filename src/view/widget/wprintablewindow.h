// A main window that can print a hard copy of itself: the entry of its system
// menu and the native message that carries the entry's command.
#pragma once

#include <QMainWindow>

class WPrintableWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Command id of the hard-copy entry of the system menus.
    static constexpr int HardCopyCommand = 333;

    explicit WPrintableWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Queues a screenshot of the window, caption and MDI frame included, for
    // printing; fitToPage scales a copy too large for the page down.
    virtual void print(bool fitToPage);

    // Appends a separator and the hard-copy entry to the window's native
    // system menu; a window without one is left alone.
    static void addHardCopyToSystemMenu(QWidget *window);
    // The entry's text with its shortcut, in the local 8-bit code page.
    static const QByteArray &hardCopyMenuText();

    // An application command chosen in the system menu; true when it was the
    // hard copy, which is then printed fitted to the page.
    bool systemCommand(int command);

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
};

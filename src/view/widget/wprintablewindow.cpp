#include "view/widget/wprintablewindow.h"

#include "platform/nativewindow.h"
#include "view/widget/hardcopier.h"

WPrintableWindow::WPrintableWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{}

void WPrintableWindow::print(bool fitToPage)
{
    HardCopier::instance()->enqueue(grabWindowPixmap(this), fitToPage);
}

const QByteArray &WPrintableWindow::hardCopyMenuText()
{
    static const QByteArray text =
        QStringLiteral("%1\tCtrl+Alt+P").arg(tr("&HardCopy")).toLocal8Bit();
    return text;
}

void WPrintableWindow::addHardCopyToSystemMenu(QWidget *window)
{
    if (window)
        NativeWindow::appendSystemMenuEntry(window, HardCopyCommand, hardCopyMenuText());
}

bool WPrintableWindow::systemCommand(int command)
{
    if (command != HardCopyCommand)
        return false;
    print(true);
    return true;
}

bool WPrintableWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *)
{
    // System commands, power broadcasts and the rest take their default course.
    const int command = NativeWindow::applicationCommand(eventType, message);
    return command >= 0 && systemCommand(command);
}

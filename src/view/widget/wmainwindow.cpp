#include "view/widget/wmainwindow.h"

#include <QGuiApplication>
#include <QScreen>

WMainWindow::WMainWindow(QWidget *parent)
    : QMainWindow(parent)
{}

namespace {

QRect availableArea(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

int WMainWindow::getMaxWidth() const
{
    return availableArea(this).width();
}

int WMainWindow::getMaxHeight() const
{
    return availableArea(this).height();
}

WMainWindow *WMainWindow::createWMainWindow(QWidget *parent, const QString &name, View *,
                                            Qt::WindowFlags flags, bool)
{
    auto *window = new WMainWindow(parent);
    window->setWindowFlags(flags);
    window->setObjectName(name);
    return window;
}

void WMainWindow::setMaximized(bool on)
{
    requestedMaximized = on;
    if (on)
        requestedMinimized = requestedFullScreen = false;
}

void WMainWindow::setMinimized(bool on)
{
    requestedMinimized = on;
    if (on)
        requestedMaximized = requestedFullScreen = false;
}

void WMainWindow::setFullScreen(bool on)
{
    requestedFullScreen = on;
    if (on)
        requestedMaximized = requestedMinimized = false;
}

#include "view/widget/wmainwindow.h"

#include "view/view.h"

#include <QGuiApplication>
#include <QScreen>

WMainWindow::WMainWindow(QWidget *parent)
    : QMainWindow(parent)
{}

WMainWindow::WMainWindow(const QString &name, QWidget *parent, View *view, Qt::WindowFlags flags,
                         bool tabbedContainer)
    : QMainWindow(parent, flags)
    , m_view(view)
    , m_tabbedContainer(tabbedContainer)
{
    setFocusPolicy(Qt::NoFocus);
    setObjectName(name);
}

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

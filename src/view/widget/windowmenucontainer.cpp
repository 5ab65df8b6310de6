/*
 * Builds a container's Window menu and keeps it in step with the container's windows. The
 * container decides which arranging commands appear and carries them out; the menu only forwards
 * clicks to it. A hash from window to action ties the two together: icon and title changes look up
 * the action by window, and a click looks up the window by action.
 */
#include "view/widget/windowmenucontainer.h"

#include "view/widget/wmainwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

// The two small pictures of the menu, drawn once.
QPixmap windowsPicture(bool tiled)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkBlue);
    painter.setBrush(Qt::white);
    if (tiled) {
        // The one-pixel outline adds to the size, so a rectangle given as 7 by 15 covers 8 by 16
        // pixels and two of them fill the picture exactly.
        painter.drawRect(0, 0, 7, 15);
        painter.drawRect(8, 0, 7, 15);
    } else {
        painter.drawRect(0, 0, 10, 10);
        painter.drawRect(5, 5, 10, 10);
    }
    painter.end();
    return pixmap.scaled(12, 12, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace

WindowMenuContainer::~WindowMenuContainer()
{
    delete m_windowMenu;
}

void WindowMenuContainer::createWindowMenu()
{
    // The WindowMenu constructor calls the container's pure virtual functions, so this must not
    // run before the derived container is constructed. A second call keeps the existing menu.
    if (!m_windowMenu)
        m_windowMenu = new WindowMenu(this);
}

void WindowMenuContainer::setWindowIcon(const NodePointer &window, const QPixmap &pixmap)
{
    QAction *entry = m_windowMenu && window ? m_windowMenu->entry(window->widget()) : nullptr;
    if (entry)
        entry->setIcon(QIcon(pixmap));
}

void WindowMenuContainer::setWindowTitle(const NodePointer &window, const QString &title)
{
    QAction *entry = m_windowMenu && window ? m_windowMenu->entry(window->widget()) : nullptr;
    if (entry)
        entry->setText(title);
}

WindowMenu::WindowMenu(WindowMenuContainer *container)
    : m_container(container)
{
    WMainWindow *main = container->mainWindow();
    QMenuBar *bar = main ? main->menuBar() : nullptr;
    auto *menu = new QMenu(tr("&Window"), bar);
    menu->setObjectName(QStringLiteral("WindowMenu"));
    m_menu = menu;
    bool any = false;
    if (container->canCascade()) {
        menu->addAction(QIcon(windowsPicture(false)), tr("&Cascade"), this,
                        &WindowMenu::cascadeSubWindows);
        any = true;
    }
    if (container->canTile()) {
        menu->addAction(QIcon(windowsPicture(true)), tr("&Tile"), this,
                        &WindowMenu::tileSubWindows);
        any = true;
    }
    if (any)
        menu->addSeparator();
    for (QWidget *window : container->windows())
        addWindow(window);
    if (bar) {
        bar->addMenu(menu);
        bar->show();
    }
}

WindowMenu::~WindowMenu()
{
    delete m_menu.data();
}

void WindowMenu::addWindow(QWidget *window)
{
    // A window already listed is skipped, so it never gets two actions or two destroyed
    // connections.
    if (!window || !m_menu || m_entries.contains(window))
        return;
    QIcon icon = window->windowIcon();
    if (icon.isNull())
        icon = m_container->defaultIcon();
    QAction *entry = m_menu->addAction(icon, window->windowTitle());
    connect(entry, &QAction::triggered, this, &WindowMenu::showWindow);
    m_entries.insert(window, entry);
    // An entry whose window is gone must never reach showWindow.
    connect(window, &QObject::destroyed, this, [this, window] { removeWindow(window); });
}

void WindowMenu::removeWindow(QWidget *window)
{
    // Only the pointer's value serves as key here, since the window may already be in its
    // destructor. A window that is not listed yields null and nothing happens.
    QAction *entry = m_entries.take(window);
    if (!entry)
        return;
    disconnect(window, &QObject::destroyed, this, nullptr);
    if (m_menu)
        m_menu->removeAction(entry);
    delete entry;
}

void WindowMenu::cascadeSubWindows()
{
    m_container->cascade();
}

void WindowMenu::tileSubWindows()
{
    m_container->tile();
}

void WindowMenu::showWindow()
{
    // Without a sending action the lookup yields null, which the container's showWindow ignores.
    QWidget *window = m_entries.key(qobject_cast<QAction *>(sender()), nullptr);
    m_container->showWindow(window);
}

// The tray icon's menu of shortcuts and the showing and hiding of the
// connection-manager windows.
#include "exe-monitor/monitor.h"

#include "config/shortcut.h"
#include "exe-monitor/mox.h"

#include <QMenu>
#include <QTimer>

namespace {

QMenu *makeSubMenu(QMenu *parent, const QString &title, const char *objectName,
                   const char *accessibleName)
{
    auto *menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(objectName));
    menu->setAccessibleName(QLatin1String(accessibleName));
    menu->setAccessibleDescription(QLatin1String(accessibleName));
    menu->setEnabled(false);
    return menu;
}

} // namespace

void Monitor::buildTrayMenu()
{
    m_SystemTrayMenu = new QMenu;
    m_SystemTrayMenu->setObjectName(QStringLiteral("System_Tray_Menu"));
    m_SystemTrayMenu->setAccessibleName(QStringLiteral("System tray menu"));
    m_SystemTrayMenu->setAccessibleDescription(QStringLiteral("System tray menu"));
    connect(m_SystemTrayMenu, &QMenu::triggered, this, &Monitor::on_m_SystemTrayMenu_triggered);

    m_DirectSubMenu = makeSubMenu(m_SystemTrayMenu, tr("Direct"), "System_Tray_Direct_SubMenu",
                                  "System Tray Direct SubMenu");
    m_HttpSubMenu = makeSubMenu(m_SystemTrayMenu, tr("HTTP"), "System_Tray_HTTP_SubMenu",
                                "System Tray HTTP SubMenu");
    m_LocalSubMenu = makeSubMenu(m_SystemTrayMenu, tr("Local"), "System_Tray_Local_SubMenu",
                                 "System Tray Local SubMenu");
    m_SystemTrayMenu->addMenu(m_DirectSubMenu);
    m_SystemTrayMenu->addMenu(m_HttpSubMenu);
    m_SystemTrayMenu->addMenu(m_LocalSubMenu);
    m_SystemTrayMenu->addSeparator();
    m_SystemTrayMenu->addAction(QIcon(QStringLiteral(":/MOX/hide.svg")), tr("Hide/Show"), this,
                                &Monitor::hideOrShowRegisteredMOX);
    m_SystemTrayMenu->addSeparator();
    m_SystemTrayMenu->addAction(QIcon(QStringLiteral(":/MOX/quit.svg")), tr("Quit"), this,
                                &Monitor::checkBeforeEnd);

    for (auto signal : {&QAbstractItemModel::dataChanged})
        connect(&m_Shortcuts, signal, this, &Monitor::updateTrayMenu);
    connect(&m_Shortcuts, &QAbstractItemModel::rowsInserted, this, &Monitor::updateTrayMenu);
    connect(&m_Shortcuts, &QAbstractItemModel::modelReset, this, &Monitor::updateTrayMenu);
    // The entries outlive their shortcuts until the menu is refilled on the
    // next turn of the event loop; meanwhile they start nothing.
    const auto forgetShortcuts = [this] {
        m_TrayActions.clear();
    };
    connect(&m_Shortcuts, &QAbstractItemModel::modelAboutToBeReset, this, forgetShortcuts);
    connect(&m_Shortcuts, &QAbstractItemModel::rowsAboutToBeRemoved, this, forgetShortcuts);
    // A shortcut replaced in its row is deleted just before the model tells.
    connect(&m_Shortcuts, &QAbstractItemModel::dataChanged, this, forgetShortcuts);
}

void Monitor::updateTrayMenu()
{
    QTimer::singleShot(0, this, &Monitor::realUpdateTrayMenu);
}

void Monitor::realUpdateTrayMenu()
{
    if (!m_SystemTrayIcon || !m_SystemTrayMenu)
        return;
    QMenu *const menus[] = {m_DirectSubMenu, m_HttpSubMenu, m_LocalSubMenu};
    for (QMenu *menu : menus)
        menu->clear();
    m_TrayActions.clear();

    QList<Shortcut *> list = m_Shortcuts.shortcuts();
    std::stable_sort(list.begin(), list.end(), [](const Shortcut *a, const Shortcut *b) {
        if (a->type() != b->type())
            return a->type() < b->type();
        return a->name() < b->name();
    });
    for (Shortcut *shortcut : std::as_const(list)) {
        if (shortcut->type() < Shortcut::Direct || shortcut->type() > Shortcut::Local)
            continue;
        QIcon icon;
        if (!shortcut->iconFilePath().isEmpty())
            icon = QIcon(shortcut->iconFilePath());
        if (icon.isNull())
            icon = m_Icon;
        QAction *action = menus[shortcut->type()]->addAction(icon, shortcut->name());
        m_TrayActions.insert(action, shortcut);
    }
    for (QMenu *menu : menus)
        menu->setEnabled(!menu->actions().isEmpty());
}

void Monitor::on_m_SystemTrayMenu_triggered(QAction *action)
{
    Shortcut *shortcut = m_TrayActions.value(action);
    if (!shortcut)
        return;
    // The listed shortcut stays as it is: a clone is started and handed back.
    Shortcut *started = shortcut->clone();
    started->run();
    started->release();
}

void Monitor::on_m_SystemTrayIcon_activated(QSystemTrayIcon::ActivationReason activationReason)
{
    switch (activationReason) {
    case QSystemTrayIcon::Unknown:
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::MiddleClick:
        showRegisteredMOX();
        break;
    case QSystemTrayIcon::Context:
        break;
    }
}

void Monitor::showRegisteredMOX()
{
    if (m_Windows.isEmpty()) {
        auto *window = new MOX;
        window->showNormal();
        window->raise();
        window->activateWindow();
        return;
    }
    for (qsizetype i = m_Windows.size() - 1; i >= 0; --i) {
        QWidget *window = m_Windows.at(i);
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

void Monitor::hideRegisteredMOX()
{
    for (qsizetype i = m_Windows.size() - 1; i >= 0; --i)
        m_Windows.at(i)->hide();
}

void Monitor::hideOrShowRegisteredMOX()
{
    bool anyVisible = false;
    bool anyMinimized = false;
    for (QWidget *window : std::as_const(m_Windows)) {
        anyVisible = anyVisible || window->isVisible();
        anyMinimized = anyMinimized || window->isMinimized();
    }
    if (!anyVisible || anyMinimized)
        showRegisteredMOX();
    else
        hideRegisteredMOX();
}

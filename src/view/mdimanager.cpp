#include "view/mdimanager.h"

#include "connection/connectionhost.h"
#include "view/view.h"

#include <QCoreApplication>

MDIManager &MDIManager::instance()
{
    static MDIManager manager;
    return manager;
}

View *MDIManager::container(const QString &name) const
{
    return m_containers.value(name).data();
}

void MDIManager::addContainer(const QString &name, View *view)
{
    m_containers.insert(name, view);
}

void MDIManager::removeContainer(const QString &name)
{
    m_containers.remove(name);
}

void MDIManager::showError(const QString &text, View *, QWidget *parent)
{
    ConnectionHost::instance()->queueMessageBox(
        QCoreApplication::translate("MDIManager", "MDI Error"), text, parent, QMessageBox::Critical,
        QMessageBox::Ok, QMessageBox::NoButton, nullptr);
}

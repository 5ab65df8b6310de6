/*
 * Maps container names to guarded View pointers and answers lookups, counts and teardown from that
 * map. A name can outlast its View: hasContainer then still says true while containerView returns
 * null, until the name is dropped or registered again. Children are not stored here but asked from
 * the container View on each call.
 */
#include "view/nodes/mdimanager.h"

#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"

#include <QCoreApplication>

MDIManager &MDIManager::instance()
{
    static MDIManager manager;
    return manager;
}

bool MDIManager::hasContainer(const QString &name) const
{
    return m_containers.contains(name);
}

View *MDIManager::containerView(const QString &name) const
{
    return m_containers.value(name).data();
}

void MDIManager::registerContainer(const QString &name, View *view)
{
    // Registering a name again replaces its earlier View.
    m_containers.insert(name, view);
}

void MDIManager::dropContainer(const QString &name)
{
    m_containers.remove(name);
}

QStringList MDIManager::registeredNames(const View *view) const
{
    // A null view would match the entries whose View is gone, hence the early return.
    QStringList names;
    if (!view)
        return names;
    for (auto it = m_containers.constBegin(); it != m_containers.constEnd(); ++it) {
        if (it.value().data() == view)
            names.append(it.key());
    }
    return names;
}

int MDIManager::childCount(const QString &name) const
{
    const View *container = containerView(name);
    if (!container)
        return 0;
    int count = 0;
    // The list may still hold guarded pointers of children that have ended; these are not counted.
    for (const QPointer<View> &child : container->mdiChildViews())
        count += child ? 1 : 0;
    return count;
}

int MDIManager::childInstanceCount(const QString &containerName, const QString &name) const
{
    const View *container = containerView(containerName);
    if (!container)
        return 0;
    int count = 0;
    for (const QPointer<View> &child : container->mdiChildViews()) {
        // A child without a root node has no name yet and is passed over, though childCount
        // includes it.
        const NodePointer root = child ? child->userInterfaceNode() : NodePointer();
        if (!root)
            continue;
        QString childName;
        root->getAttribute(childName, aui::attr::name);
        count += childName == name ? 1 : 0;
    }
    return count;
}

namespace {

void removeRoot(View *view)
{
    if (!view)
        return;
    // The removed flag makes a second call for the same root do nothing.
    if (const NodePointer root = view->userInterfaceNode(); root && !root->flags().removed) {
        root->invalidateWindowLayout();
        root->removeFromTree();
    }
}

} // namespace

void MDIManager::destroyContainer(const QString &name)
{
    const auto it = m_containers.constFind(name);
    if (it == m_containers.constEnd())
        return;
    // A copy: the list changes while the children end.
    QList<QPointer<View>> children;
    if (View *container = it.value().data())
        children = container->mdiChildViews();
    const QString text = QStringLiteral("The container '%1' was destroyed").arg(name);
    for (const QPointer<View> &child : std::as_const(children)) {
        if (!child)
            continue;
        // Set before the root goes, so that code run by the removal can already see the reason.
        child->setContainerDestroyed(true);
        removeRoot(child);
        // Tested again, because removing the root may have ended the View.
        if (child && child->controllerUI())
            child->controllerUI()->sendDestroyEvent(-101, text);
        // Catches a root that is present after the event; a null or already cleared child is
        // skipped.
        removeRoot(child);
    }
    // Removed by name and not through the iterator, which changes to the map during the loop could
    // have invalidated.
    m_containers.remove(name);
}

void MDIManager::showError(const QString &text, View *view, QWidget *parent)
{
    // A replayed log has nobody to answer the box: it must not hold the replay.
    const AUIConnection *connection = view ? view->connection() : nullptr;
    // Without a view or a connection it counts as no replay.
    const int autoCloseMsec = connection && connection->isLogReplay() ? 2000 : -1;
    ConnectionHost::instance()->queueMessageBox(
        QCoreApplication::translate("MDIManager", "MDI Error"), text, parent, QMessageBox::Critical,
        QMessageBox::Ok, QMessageBox::NoButton, this, autoCloseMsec);
}

// The box offers only Ok, so its answer decides nothing.
void MDIManager::on_MessageBoxManager_executed(int, QMessageBox::StandardButton) {}

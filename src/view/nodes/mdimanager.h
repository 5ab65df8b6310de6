// The registry of MDI containers: container applications by name, so that
// child applications find theirs. Views are held guarded: a container whose
// connection drops leaves it through its root's removal, a child may end at
// any time.
#pragma once

#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
class View;

class MDIManager : public QObject
{
    Q_OBJECT

public:
    static MDIManager &instance();

    bool hasContainer(const QString &name) const;
    View *containerView(const QString &name) const;
    void registerContainer(const QString &name, View *view);
    // Forgets a name whose View is gone, without ending anything.
    void dropContainer(const QString &name);
    // The names under which the View is registered.
    QStringList registeredNames(const View *view) const;
    // Child Views of the container; 0 when the name is not registered.
    int childCount(const QString &name) const;
    // Child Views of the container whose application is named name (exact).
    int childInstanceCount(const QString &containerName, const QString &name) const;
    // Ends every child application of the container ("The container '%1'
    // was destroyed", status -101), in the order they attached, then frees
    // the name.
    void destroyContainer(const QString &name);
    // A queued "MDI Error" box with the text, parented to the widget.
    void showError(const QString &text, View *view, QWidget *parent);

public slots:
    void on_MessageBoxManager_executed(int id, QMessageBox::StandardButton button);

private:
    MDIManager() = default;

    QHash<QString, QPointer<View>> m_containers;
};

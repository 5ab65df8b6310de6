// The registry of MDI containers: container applications by name, so that
// child applications find theirs.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
class View;

class MDIManager
{
public:
    static MDIManager &instance();

    View *container(const QString &name) const;
    void addContainer(const QString &name, View *view);
    void removeContainer(const QString &name);
    // The names under which the View is registered.
    QStringList registeredNames(const View *view) const;
    // Ends every child application of the container ("The container '%1'
    // was destroyed", status -101), in the order they attached, then frees
    // the name.
    void destroyContainer(const QString &name);
    // An "MDI Error" box with the text, parented to the widget.
    void showError(const QString &text, View *view, QWidget *parent);

private:
    QHash<QString, QPointer<View>> m_containers;
};

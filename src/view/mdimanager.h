// The registry of MDI containers: container applications by name, so that
// child applications find theirs.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

class QWidget;
class View;

class MDIManager
{
public:
    static MDIManager &instance();

    View *container(const QString &name) const;
    void addContainer(const QString &name, View *view);
    void removeContainer(const QString &name);
    // An "MDI Error" box with the text, parented to the widget.
    void showError(const QString &text, View *view, QWidget *parent);

private:
    QHash<QString, QPointer<View>> m_containers;
};

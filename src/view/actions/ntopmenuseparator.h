// View class of the "TopMenuSeparator" element: a separator line in each
// window's menu of its group.
#pragma once

#include "view/aui/auitopmenuseparator.h"

#include <QHash>
#include <QPointer>

class QAction;

class NTopMenuSeparator : public AuiTopMenuSeparator
{
public:
    NTopMenuSeparator(View *view, const NodePointer &parent, int id)
        : AuiTopMenuSeparator(view, parent, id)
    {}

    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;

    void createAction(const NodePointer &window, QAction *parentAction);
    void releaseWindow(const NodePointer &window);

private:
    QHash<NodePointer, QPointer<QAction>> m_ActionByWindow;
};

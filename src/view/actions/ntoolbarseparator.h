// View class of the "ToolBarSeparator" element: a separator in each tool bar
// of its ToolBar.
#pragma once

#include "view/aui/auitoolbarseparator.h"

#include <QHash>
#include <QPointer>

class QAction;
class QToolBar;

class NToolBarSeparator : public AuiToolBarSeparator
{
public:
    NToolBarSeparator(View *view, const NodePointer &parent, int id)
        : AuiToolBarSeparator(view, parent, id)
    {}

    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;

    void addTo(QToolBar *toolBar);
    void forgetToolBar(QToolBar *toolBar) { m_ActionByToolBar.remove(toolBar); }
    QAction *actionOf(QToolBar *toolBar) const;

private:
    QHash<QToolBar *, QPointer<QAction>> m_ActionByToolBar;
};

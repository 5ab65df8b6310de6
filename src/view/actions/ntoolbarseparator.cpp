#include "view/actions/ntoolbarseparator.h"

#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"

#include <QAction>
#include <QToolBar>

QAction *NToolBarSeparator::actionOf(QToolBar *toolBar) const
{
    return m_ActionByToolBar.value(toolBar);
}

void NToolBarSeparator::setDefaultAttributes()
{
    AuiToolBarSeparator::setDefaultAttributes();
    if (const NodePointer &up = parentNode())
        up->insertChildWidget(NodePointer(this));
}

void NToolBarSeparator::addTo(QToolBar *toolBar)
{
    if (!toolBar || m_ActionByToolBar.contains(toolBar))
        return;
    QAction *action = toolBar->addSeparator();
    m_ActionByToolBar.insert(toolBar, action);
    action->setVisible(!(isSetHidden() && getHidden() == 1));
}

void NToolBarSeparator::attributeChanged(const char *name, const QString &value)
{
    if (name != aui::attr::hidden)
        return;
    for (QAction *action : std::as_const(m_ActionByToolBar))
        if (action)
            action->setVisible(value != QLatin1String("1"));
}

void NToolBarSeparator::removing()
{
    View *own = view();
    const NodePointer &root = own ? own->userInterfaceNode() : NodePointer();
    const NodePointer &up = parentNode();
    const bool goingAnyway = !own || own->isEnded() || !root || root->flags().beingRemoved ||
                             (up && up->flags().beingRemoved);
    if (!goingAnyway) {
        for (auto it = m_ActionByToolBar.cbegin(); it != m_ActionByToolBar.cend(); ++it) {
            if (it.key() && it.value())
                it.key()->removeAction(it.value());
            delete it.value();
        }
    }
    m_ActionByToolBar.clear();
    AuiToolBarSeparator::removing();
}

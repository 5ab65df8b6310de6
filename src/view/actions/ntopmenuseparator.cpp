#include "view/actions/ntopmenuseparator.h"

#include "view/core/auivocabulary.h"

#include <QAction>
#include <QMenu>

void NTopMenuSeparator::setDefaultAttributes()
{
    AuiTopMenuSeparator::setDefaultAttributes();
    if (const NodePointer &up = parentNode())
        up->insertChildWidget(NodePointer(this));
}

void NTopMenuSeparator::createAction(const NodePointer &window, QAction *parentAction)
{
    QMenu *menu = parentAction ? parentAction->menu() : nullptr;
    if (!window || !menu || m_ActionByWindow.contains(window))
        return;
    QAction *separator = menu->addSeparator();
    separator->setObjectName(qaObjectName());
    m_ActionByWindow.insert(window, separator);
    if (isSetHidden())
        attributeChanged(aui::attr::hidden, QString::number(getHidden()));
}

void NTopMenuSeparator::releaseWindow(const NodePointer &window)
{
    if (QAction *action = m_ActionByWindow.take(window))
        delete action;
}

void NTopMenuSeparator::attributeChanged(const char *name, const QString &value)
{
    if (name != aui::attr::hidden)
        return;
    const NodePointer &up = parentNode();
    updateHidden(up ? up->isHidden() : false, true);
    for (QAction *action : std::as_const(m_ActionByWindow))
        if (action)
            action->setVisible(value == QLatin1String("0"));
}

void NTopMenuSeparator::removing()
{
    const NodePointer &up = parentNode();
    if (!(up && up->flags().beingRemoved)) {
        for (QAction *action : std::as_const(m_ActionByWindow))
            delete action;
    }
    m_ActionByWindow.clear();
    AuiTopMenuSeparator::removing();
}

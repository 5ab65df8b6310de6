#include "view/nuserinterface.h"

#include "common/defaultvalues.h"
#include "common/monotonicclock.h"
#include "view/auivocabulary.h"

NUserInterface::NUserInterface(View *view, const NodePointer &parent, int id)
    : AuiUserInterface(view, parent, id)
    , m_creationTime(MonotonicClock::nowMsecs())
{}

void NUserInterface::setDefaultAttributes()
{
    setAttributeWithoutCheck(aui::attr::image, emptyString(), false);
    setAttributeWithoutCheck(aui::attr::runtimeStatus, aui::val::interactive, false);
    notifyDecimalSeparator();
    notifyName();
}

NodePointer NUserInterface::currentWindow() const
{
    return m_windows.isEmpty() ? NodePointer() : m_windows.first();
}

void NUserInterface::addWindow(const NodePointer &window)
{
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

void NUserInterface::removeWindow(const NodePointer &window)
{
    m_windows.removeAll(window);
}

void NUserInterface::makeCurrentWindow(const NodePointer &window)
{
    if (!window)
        return;
    m_windows.removeAll(window);
    m_windows.prepend(window);
}

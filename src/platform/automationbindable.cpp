#include "platform/automationbindable.h"

AutomationClient::~AutomationClient() = default;

AutomationBindable::~AutomationBindable() = default;

bool AutomationBindable::requestPropertyChange(const char *name)
{
    return !m_client || m_client->requestPropertyChange(name);
}

void AutomationBindable::propertyChanged(const char *name)
{
    if (m_client)
        m_client->propertyChanged(name);
}

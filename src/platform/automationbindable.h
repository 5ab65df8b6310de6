// The link between an automation object and the client that holds it: the
// client may refuse a property change before it happens and is told of it
// afterwards. On Windows the COM framework plays the client; elsewhere
// nothing connects one and every change goes ahead.
#pragma once

class AutomationClient
{
public:
    virtual ~AutomationClient();
    // False refuses the change of the named property.
    virtual bool requestPropertyChange(const char *name) = 0;
    virtual void propertyChanged(const char *name) = 0;
};

class AutomationBindable
{
public:
    virtual ~AutomationBindable();

    // The connected client (not owned), null when none.
    void setAutomationClient(AutomationClient *client) { m_client = client; }
    AutomationClient *automationClient() const { return m_client; }

protected:
    // True without a client.
    bool requestPropertyChange(const char *name);
    void propertyChanged(const char *name);

private:
    AutomationClient *m_client = nullptr;
};

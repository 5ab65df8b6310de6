// The automation server's process entry. On Windows the COM framework
// handles the registration switches (register, unregister, per user, IDL
// output) and the starts of the COM runtime (automation, embedding, ActiveX)
// before the program's main runs. Elsewhere there is no COM: registration
// requests and COM starts are refused with a message and exit code 1.
#pragma once

#include <QString>
#include <QStringList>

class AutomationFrontEnd
{
public:
    enum class Request {
        None,
        Register,
        Unregister,
        RegisterPerUser,
        UnregisterPerUser,
        DumpIdl,
        Serve, // started by the COM runtime to serve a client
    };

    virtual ~AutomationFrontEnd() = default;

    // The first automation switch among the arguments after the program
    // name ("/x" or "-x", any case).
    static Request requestFor(const QStringList &arguments);
    static QString switchName(Request request);

    // Carries out a registration request; the process exit code.
    virtual int handleRegistration(Request request, const QStringList &arguments) = 0;
    // Registers the class objects for a COM client; false when that cannot be.
    virtual bool startServer() = 0;
    // True once class objects were registered for a COM client.
    virtual bool isServer() const = 0;

    // The front end of this platform.
    static AutomationFrontEnd &platform();
};

// The process entry: handles the automation switches, then calls programMain
// with the arguments, or returns the switch's exit code.
int automationEntry(int argc, char **argv, int (*programMain)(int, char **));

// Whether this process serves a COM client (start-up then skips the command
// line and the single-instance check).
bool startedAsAutomationServer();

#include "platform/automationfrontend.h"

#include <cstdio>

namespace {

struct SwitchName
{
    const char *name;
    AutomationFrontEnd::Request request;
};

const SwitchName switchNames[] = {
    {"regserver", AutomationFrontEnd::Request::Register},
    {"unregserver", AutomationFrontEnd::Request::Unregister},
    {"regserverperuser", AutomationFrontEnd::Request::RegisterPerUser},
    {"unregserverperuser", AutomationFrontEnd::Request::UnregisterPerUser},
    {"dumpidl", AutomationFrontEnd::Request::DumpIdl},
    {"automation", AutomationFrontEnd::Request::Serve},
    {"embedding", AutomationFrontEnd::Request::Serve},
    {"activex", AutomationFrontEnd::Request::Serve},
};

// Systems without COM: nothing can be registered and no COM client can
// start the program.
class NoComFrontEnd : public AutomationFrontEnd
{
public:
    int handleRegistration(Request request, const QStringList &) override
    {
        std::fprintf(stderr, "mox: %s is not available: this system has no COM automation.\n",
                     qPrintable(switchName(request)));
        return 1;
    }
    bool startServer() override { return false; }
    bool isServer() const override { return false; }
};

} // namespace

AutomationFrontEnd::Request AutomationFrontEnd::requestFor(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.size() < 2 ||
            (argument.at(0) != QLatin1Char('/') && argument.at(0) != QLatin1Char('-')))
            continue;
        const QString name = argument.mid(1);
        for (const SwitchName &candidate : switchNames) {
            if (name.compare(QLatin1String(candidate.name), Qt::CaseInsensitive) == 0)
                return candidate.request;
        }
    }
    return Request::None;
}

QString AutomationFrontEnd::switchName(Request request)
{
    switch (request) {
    case Request::Register:
        return QStringLiteral("Registration of the automation server");
    case Request::Unregister:
        return QStringLiteral("Unregistration of the automation server");
    case Request::RegisterPerUser:
        return QStringLiteral("Per-user registration of the automation server");
    case Request::UnregisterPerUser:
        return QStringLiteral("Per-user unregistration of the automation server");
    case Request::DumpIdl:
        return QStringLiteral("Writing the interface definition");
    case Request::Serve:
        return QStringLiteral("Serving an automation client");
    case Request::None:
        break;
    }
    return QString();
}

AutomationFrontEnd &AutomationFrontEnd::platform()
{
    static NoComFrontEnd frontEnd;
    return frontEnd;
}

int automationEntry(int argc, char **argv, int (*programMain)(int, char **))
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const AutomationFrontEnd::Request request = AutomationFrontEnd::requestFor(arguments);
    AutomationFrontEnd &frontEnd = AutomationFrontEnd::platform();
    if (request == AutomationFrontEnd::Request::Serve) {
        if (!frontEnd.startServer())
            return frontEnd.handleRegistration(request, arguments);
    } else if (request != AutomationFrontEnd::Request::None) {
        return frontEnd.handleRegistration(request, arguments);
    }
    return programMain(argc, argv);
}

bool startedAsAutomationServer()
{
    return AutomationFrontEnd::platform().isServer();
}

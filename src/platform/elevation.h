// Starting a program with administrator rights. On Windows the shell runs it
// with the verb "runas" (the user confirms); elsewhere pkexec asks, when it
// is installed. The parameters are one command line, quoted as Windows
// programs read theirs.
#pragma once

#include <QString>
#include <QStringList>

class ElevationService
{
public:
    virtual ~ElevationService();

    // The installed service, else the platform's.
    static ElevationService *instance();
    // Installs a service (not owned); null goes back to the platform's.
    static void install(ElevationService *service);

    // True when the start was accepted; false with a warning when it cannot
    // be made.
    virtual bool startElevated(const QString &program, const QString &parameters);
};

// Double quotes around every argument that holds a space and neither begins
// nor ends with a double quote already.
QString quotedArgument(const QString &argument);
// The arguments joined with single spaces, as the shell takes parameters.
QString joinedParameters(const QStringList &arguments);

#include "platform/elevation.h"

#ifdef Q_OS_WIN
#include "platform/shell/shellexecute.h"
#endif

#include <QProcess>
#include <QStandardPaths>

namespace {

ElevationService *&installedService()
{
    static ElevationService *service = nullptr;
    return service;
}

} // namespace

ElevationService::~ElevationService() = default;

ElevationService *ElevationService::instance()
{
    static ElevationService platform;
    ElevationService *service = installedService();
    return service ? service : &platform;
}

void ElevationService::install(ElevationService *service)
{
    installedService() = service;
}

bool ElevationService::startElevated(const QString &program, const QString &parameters)
{
#ifdef Q_OS_WIN
    return ShellService::instance()->shellExecute(QStringLiteral("runas"), program, parameters) >
           32;
#else
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        qWarning("Cannot start %s with administrator rights: pkexec is not installed",
                 qPrintable(program));
        return false;
    }
    // pkexec takes an argument list; the quoting of the command line is read
    // back as a Windows program reads it.
    QStringList arguments{program};
    arguments += QProcess::splitCommand(parameters);
    if (QProcess::startDetached(pkexec, arguments))
        return true;
    qWarning("Cannot start %s with administrator rights through %s", qPrintable(program),
             qPrintable(pkexec));
    return false;
#endif
}

QString quotedArgument(const QString &argument)
{
    const QLatin1Char quote('"');
    if (!argument.contains(QLatin1Char(' ')) || argument.startsWith(quote) ||
        argument.endsWith(quote))
        return argument;
    return quote + argument + quote;
}

QString joinedParameters(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

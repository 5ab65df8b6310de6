#include "standincommandline.h"

#include <QCoreApplication>
#include <cstdio>

StandInCommandLine::StandInCommandLine(const QString &program, const QString &description)
    : script(QStringLiteral("script"), QString(), QStringLiteral("file"))
    , noEncapsulation(QStringLiteral("no-encapsulation"))
    , noCompression(QStringLiteral("no-compression"))
    , m_program(program)
{
    QCoreApplication::setApplicationName(program);
    parser.setApplicationDescription(description);
    parser.addHelpOption();
}

void StandInCommandLine::addOptions(const QString &scriptHelp, const QString &noEncapsulationHelp,
                                    const QString &noCompressionHelp,
                                    const QList<QCommandLineOption> &own)
{
    QCommandLineOption scriptOption = script;
    scriptOption.setDescription(scriptHelp);
    QCommandLineOption encapsulationOption = noEncapsulation;
    encapsulationOption.setDescription(noEncapsulationHelp);
    QCommandLineOption compressionOption = noCompression;
    compressionOption.setDescription(noCompressionHelp);
    parser.addOption(scriptOption);
    parser.addOptions(own);
    parser.addOption(encapsulationOption);
    parser.addOption(compressionOption);
}

bool StandInCommandLine::loadScript(QList<RuntimeStep> *steps) const
{
    if (!parser.isSet(script))
        return true;
    QString error;
    if (loadRuntimeScript(parser.value(script), steps, &error))
        return true;
    fail(error);
    return false;
}

void StandInCommandLine::applyFraming(RuntimePeer::Options &options) const
{
    options.encapsulation = !parser.isSet(noEncapsulation);
    options.compression = !parser.isSet(noCompression);
}

int StandInCommandLine::fail(const QString &reason) const
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_program), qPrintable(reason));
    return 2;
}

// The command line that the runtime stand-in and the application-server
// stand-in share: the script of orders, the runtime's framing offers, and
// failures written as "program: reason" with exit code 2.
#pragma once

#include "runtimepeer.h"
#include "runtimescript.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

class StandInCommandLine
{
public:
    // Names the program and adds the help option.
    StandInCommandLine(const QString &program, const QString &description);

    QCommandLineParser parser;
    const QCommandLineOption script;
    const QCommandLineOption noEncapsulation;
    const QCommandLineOption noCompression;

    // The shared options with the program's own words for them, then the
    // program's own options.
    void addOptions(const QString &scriptHelp, const QString &noEncapsulationHelp,
                    const QString &noCompressionHelp, const QList<QCommandLineOption> &own);
    // The steps of the script option, when it is set; false once the failure
    // is written.
    bool loadScript(QList<RuntimeStep> *steps) const;
    void applyFraming(RuntimePeer::Options &options) const;
    // Writes "program: reason" to standard error; answers the exit code 2.
    int fail(const QString &reason) const;

private:
    QString m_program;
};

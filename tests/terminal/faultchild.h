// Cases that must end the program run in a child: this test program again,
// told by a variable which case to run, and the parent reads its stderr.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace FaultChild {

// In initTestCase: runs the asked case and ends, so the child never reaches
// the test functions.
inline void runIfAsked(const char *variable, void (*runCase)(const QByteArray &))
{
    const QByteArray fault = qgetenv(variable);
    if (fault.isEmpty())
        return;
    runCase(fault);
    std::fputs("the case returned\n", stderr);
    std::fflush(stderr);
    std::_Exit(0);
}

// The child's own temporary home lands in a folder removed here; it ends
// without cleaning up and holds memory by design.
inline void expectFatal(const char *variable, const QByteArray &faultCase,
                        const QByteArray &message)
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QString::fromLatin1(faultCase));
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // Built into a program of several tests, this one is picked by name.
    const QString program = QCoreApplication::applicationFilePath();
    const QString self = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    QStringList arguments;
    if (self != QFileInfo(program).fileName())
        arguments << self;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.readAllStandardError(), "FATAL ERROR: " + message + '\n');
    QCOMPARE(child.exitCode(), 1);
}

} // namespace FaultChild

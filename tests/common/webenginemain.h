// The entry of a test program that runs the browser engine: an isolated
// home, the file-transfer scheme registered before any engine object, and the
// application the tests run in.
#pragma once

#include "exe-monitor/startup.h"
#include "isolatedhome.h"

#include <QApplication>
#include <QTest>

template<typename Tests>
int runWebEngineTests(int argc, char *argv[])
{
    IsolatedHome home;
    registerFileTransferScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    Tests tests;
    return QTest::qExec(&tests, argc, argv);
}

// mox-runtime: a stand-in for the language runtime that connects to the
// client's listener, plays a script of orders and records what it receives.
#include "runtimepeer.h"
#include "standincommandline.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    StandInCommandLine commandLine(
        QStringLiteral("mox-runtime"),
        QStringLiteral("Connects to the client like the language runtime, sends the orders of a "
                       "script and records every message the client sends."));
    QCommandLineParser &parser = commandLine.parser;
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Client host."),
                                        QStringLiteral("host"));
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Client listening port."), QStringLiteral("port"));
    const QCommandLineOption recordOption(
        QStringLiteral("record"),
        QStringLiteral(
            "File that receives every message of the client (default: standard output)."),
        QStringLiteral("file"));
    const QCommandLineOption feIdOption(QStringLiteral("frontend-id"),
                                        QStringLiteral("Key to send as frontEndID."),
                                        QStringLiteral("id"));
    const QCommandLineOption versionOption(QStringLiteral("runtime-version"),
                                           QStringLiteral("runtimeVersion to announce."),
                                           QStringLiteral("version"));
    const QCommandLineOption renderingOption(QStringLiteral("rendering"),
                                             QStringLiteral("rendering to ask for."),
                                             QStringLiteral("mode"));
    const QCommandLineOption procIdOption(
        QStringLiteral("proc-id"), QStringLiteral("procId to announce."), QStringLiteral("id"));
    const QCommandLineOption filesOption(
        QStringLiteral("files"),
        QStringLiteral("Offer file transfer and answer the client's file asks from this folder."),
        QStringLiteral("dir"));
    const QCommandLineOption wpkOption(
        QStringLiteral("wpk"),
        QStringLiteral("Answer the client's asks for the web client's files (\"wpk://\" names) "
                       "from this folder; offers file transfer."),
        QStringLiteral("dir"));
    commandLine.addOptions(QStringLiteral("Script of orders to send."),
                           QStringLiteral("Do not offer framing."),
                           QStringLiteral("Do not offer zlib compression."),
                           {hostOption, portOption, recordOption, feIdOption, versionOption,
                            renderingOption, procIdOption, filesOption, wpkOption});
    parser.process(app);

    RuntimePeer::Options options = RuntimePeer::Options::fromEnvironment();
    if (parser.isSet(hostOption))
        options.host = parser.value(hostOption);
    if (parser.isSet(portOption)) {
        bool ok = false;
        const uint port = parser.value(portOption).toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return commandLine.fail(QStringLiteral("invalid port ") + parser.value(portOption));
        options.port = quint16(port);
    }
    commandLine.applyFraming(options);
    if (parser.isSet(feIdOption))
        options.frontEndId = parser.value(feIdOption);
    if (parser.isSet(versionOption))
        options.runtimeVersion = parser.value(versionOption);
    if (parser.isSet(renderingOption))
        options.rendering = parser.value(renderingOption);
    if (parser.isSet(procIdOption))
        options.procId = parser.value(procIdOption);
    if (parser.isSet(filesOption)) {
        options.fileTransfer = true;
        options.filesDir = parser.value(filesOption);
    }

    if (parser.isSet(wpkOption)) {
        options.fileTransfer = true;
        options.wpkDir = parser.value(wpkOption);
    }

    RuntimePeer peer(options);
    QList<RuntimeStep> steps;
    if (!commandLine.loadScript(&steps))
        return 2;
    if (parser.isSet(commandLine.script))
        peer.setScript(steps);

    QFile record;
    if (parser.isSet(recordOption)) {
        record.setFileName(parser.value(recordOption));
        if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return commandLine.fail(
                QStringLiteral("cannot write %1: %2").arg(record.fileName(), record.errorString()));
    } else {
        record.open(stdout, QIODevice::WriteOnly);
    }
    QObject::connect(&peer, &RuntimePeer::messageReceived, &app,
                     [&record](int type, const QByteArray &data) {
                         record.write(RuntimePeer::recordLine(type, data));
                         record.flush();
                     });
    QObject::connect(&peer, &RuntimePeer::finished, &app, [&peer, &app] {
        if (!peer.errorText().isEmpty())
            std::fprintf(stderr, "mox-runtime: %s\n", qPrintable(peer.errorText()));
        app.exit(peer.errorText().isEmpty() ? 0 : 1);
    });
    peer.start();
    return app.exec();
}

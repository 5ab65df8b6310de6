// mox-runtime: a stand-in for the language runtime that connects to the
// client's listener, plays a script of orders and records what it receives.
#include "runtimepeer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mox-runtime"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Connects to the client like the language runtime, sends the orders of a script and "
        "records every message the client sends."));
    parser.addHelpOption();
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Client host."),
                                        QStringLiteral("host"));
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Client listening port."), QStringLiteral("port"));
    const QCommandLineOption scriptOption(QStringLiteral("script"),
                                          QStringLiteral("Script of orders to send."),
                                          QStringLiteral("file"));
    const QCommandLineOption recordOption(
        QStringLiteral("record"),
        QStringLiteral(
            "File that receives every message of the client (default: standard output)."),
        QStringLiteral("file"));
    const QCommandLineOption noEncapsulation(QStringLiteral("no-encapsulation"),
                                             QStringLiteral("Do not offer framing."));
    const QCommandLineOption noCompression(QStringLiteral("no-compression"),
                                           QStringLiteral("Do not offer zlib compression."));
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
    parser.addOptions({hostOption, portOption, scriptOption, recordOption, noEncapsulation,
                       noCompression, feIdOption, versionOption, renderingOption, procIdOption,
                       filesOption});
    parser.process(app);

    RuntimePeer::Options options = RuntimePeer::Options::fromEnvironment();
    if (parser.isSet(hostOption))
        options.host = parser.value(hostOption);
    if (parser.isSet(portOption)) {
        bool ok = false;
        const uint port = parser.value(portOption).toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            std::fprintf(stderr, "mox-runtime: invalid port %s\n",
                         qPrintable(parser.value(portOption)));
            return 2;
        }
        options.port = quint16(port);
    }
    options.encapsulation = !parser.isSet(noEncapsulation);
    options.compression = !parser.isSet(noCompression);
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

    RuntimePeer peer(options);
    if (parser.isSet(scriptOption)) {
        QList<RuntimeStep> steps;
        QString error;
        if (!loadRuntimeScript(parser.value(scriptOption), &steps, &error)) {
            std::fprintf(stderr, "mox-runtime: %s\n", qPrintable(error));
            return 2;
        }
        peer.setScript(steps);
    }

    QFile record;
    if (parser.isSet(recordOption)) {
        record.setFileName(parser.value(recordOption));
        if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "mox-runtime: cannot write %s: %s\n",
                         qPrintable(record.fileName()), qPrintable(record.errorString()));
            return 2;
        }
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

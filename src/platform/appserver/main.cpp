// mox-appserver: a stand-in for the application server. Serves the "UA"
// conversation over HTTP (or HTTPS) and plays every started application with
// the runtime stand-in and a script of orders; prints every request.
#include "appserver.h"
#include "standincommandline.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    StandInCommandLine commandLine(
        QStringLiteral("mox-appserver"),
        QStringLiteral("Answers the client like an application server; each application is "
                       "played by the runtime stand-in with the script given."));
    QCommandLineParser &parser = commandLine.parser;
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"),
                                           QStringLiteral("X-Kelmar-Timeout value (seconds)."),
                                           QStringLiteral("seconds"));
    const QCommandLineOption staticOption(QStringLiteral("static"),
                                          QStringLiteral("Folder of static files to serve."),
                                          QStringLiteral("dir"));
    const QCommandLineOption certOption(QStringLiteral("cert"),
                                        QStringLiteral("PEM certificate: serve HTTPS."),
                                        QStringLiteral("file"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("PEM private key of the certificate."),
                                       QStringLiteral("file"));
    commandLine.addOptions(QStringLiteral("Script of orders to play."),
                           QStringLiteral("The runtime offers no framing."),
                           QStringLiteral("The runtime offers no compression."),
                           {timeoutOption, staticOption, certOption, keyOption});
    parser.process(app);

    AppServer server;
    AppServer::Options &options = server.options();
    if (!commandLine.loadScript(&options.script))
        return 2;
    if (parser.isSet(timeoutOption))
        options.timeout = parser.value(timeoutOption).toLatin1();
    if (parser.isSet(staticOption))
        options.staticRoot = parser.value(staticOption);
    commandLine.applyFraming(options.runtime);

    QSslConfiguration tls;
    if (parser.isSet(certOption)) {
        QFile certFile(parser.value(certOption));
        QFile keyFile(parser.value(keyOption));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            return commandLine.fail(QStringLiteral("cannot read the certificate or its key"));
        }
        tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
    }
    if (!server.listen(tls)) {
        std::fprintf(stderr, "mox-appserver: cannot listen\n");
        return 1;
    }
    std::printf("mox-appserver listening on %s://127.0.0.1:%u/\n", qPrintable(server.scheme()),
                unsigned(server.port()));
    std::fflush(stdout);
    QObject::connect(&server, &AppServer::requestLogged, &server, [&server](int index) {
        std::fputs(AppServer::logText(server.requests().at(index)).constData(), stdout);
        std::fflush(stdout);
    });
    return app.exec();
}

// quillet: the report viewer. Shows the reports that the main program relays
// to its port, turns a report file into page images, or runs the console
// command interpreter, as its command line says.

#include "plcommandinterpreter.h"
#include "plconsolecommandinterpreteriodevice.h"
#include "plprintdialogprocess.h"
#include "plprintingseam.h"
#include "plquillet.h"
#include "plreportarguments.h"
#include "plreportimagewriter.h"
#include "plreportmanager.h"
#include "plreportprinter.h"
#include "plversion.h"
#include "terminationsignal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
void writeTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool loadCatalogue(QTranslator *translator, const QString &language)
{
    return translator->load(QStringLiteral("plv_") + language,
                            QCoreApplication::applicationDirPath() + QStringLiteral("/../etc"));
}

QString webkitWarning()
{
    return QStringLiteral("Warning: -w/--webkit option is no longer available. Ignoring option");
}

bool readPort(const QString &text, int &port)
{
    bool ok = false;
    port = text.toInt(&ok, 10);
    return ok;
}

QTranslator *installCatalogue(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    loadCatalogue(translator, QLocale::system().name());
    QCoreApplication::installTranslator(translator);
    return translator;
}

// Usage and version, or -1 when the command line asks for neither.
int answerAlone(const PLReportArguments &options, const QString &programPath)
{
    switch (options.status()) {
    case PLReportArguments::ShowUsage:
        writeTo(stdout, quilletUsageText(programPath));
        return 0;
    case PLReportArguments::UsageError:
        writeTo(stdout, quilletUsageText(programPath));
        return 2;
    case PLReportArguments::ShowVersion: {
        QString name = QFileInfo(programPath).fileName();
        if (name.endsWith(QLatin1String(".exe")))
            name.chop(4);
        writeTo(stdout, versionText(name, PLVersion::productName()) + QLatin1Char('\n'));
        return 0;
    }
    default:
        return -1;
    }
}

int run(QApplication &app)
{
    QTranslator *translator = installCatalogue(app);
    const QStringList arguments = QCoreApplication::arguments();
    const PLReportArguments options(arguments);
    if (const int status = answerAlone(options, arguments.value(0)); status >= 0)
        return status;

    if (options.contains(PLReportArguments::ImagesFromFile)) {
        const QString file = options.value(PLReportArguments::ImagesFromFile);
        QString error;
        bool ok = false;
        {
            PLReportImageWriter writer;
            ok = writer.process(file, error);
        }
        if (ok)
            return 0;
        writeTo(stderr, QStringLiteral("Error processing file \"%1\": %2").arg(file, error));
        return 3;
    }

    // From here on an event loop runs. The end of the session, the main
    // program's end or Ctrl+C end it as the last window or the quit command
    // do, and the reports close their sources and go before the program.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::requested, &app,
                     [] { QCoreApplication::exit(0); });

    if (options.contains(PLReportArguments::Language))
        loadCatalogue(translator, options.value(PLReportArguments::Language));
    // The print dialog asks the printing system without a bound: a program
    // of its own shows it, and this one goes on serving.
    PLReportPrinter::setDialogProgram(QCoreApplication::applicationFilePath());

    const bool allowRemote = options.contains(PLReportArguments::AllowRemoteConnections);
    std::unique_ptr<PLCommandInterpreter> interpreter;
    if (options.contains(PLReportArguments::CommandInterpreter) ||
        options.contains(PLReportArguments::CommandInterpreterNG))
        interpreter = std::make_unique<PLCommandInterpreter>(
            new PLConsoleCommandInterpreterIODevice, allowRemote);

    int port = 0;
    const bool listening = options.contains(PLReportArguments::Listen) &&
                           readPort(options.value(PLReportArguments::Listen), port);
    if (options.contains(PLReportArguments::CommandInterpreterNG)) {
        if (listening && !PLReportManager::getInstance()->listenAt(port, allowRemote))
            return 5;
        // Without a window nothing else would ever end the program.
        QObject::connect(interpreter.get(), &PLCommandInterpreter::inputClosed, &app,
                         [] { QCoreApplication::exit(0); });
        return QCoreApplication::exec();
    }

    const bool silent = options.contains(PLReportArguments::Silent);
    const bool webkit = options.contains(PLReportArguments::Webkit);
    std::unique_ptr<PLQuillet> window;
    // Started to listen only, as the main program starts it: nothing but a
    // report on the port can reach the window, and the event loop reads one
    // only after the window is made, just after the listening line.
    if (listening && !interpreter && !options.contains(PLReportArguments::File)) {
        if (webkit)
            writeTo(stderr, webkitWarning());
        if (!PLQuillet::listenBeforeWindow(port, allowRemote, silent, window))
            return 5;
        return QCoreApplication::exec();
    }

    window = std::make_unique<PLQuillet>();
    // A file that is not there is passed over without a word.
    if (options.contains(PLReportArguments::File)) {
        const QString file = options.value(PLReportArguments::File);
        if (QFileInfo::exists(file))
            window->openFile(file);
    }
    if (silent)
        window->setSilent(true);
    if (webkit)
        writeTo(stderr, webkitWarning());
    if (listening) {
        if (!window->listen(port, allowRemote))
            return 5;
    } else {
        window->display();
    }
    return QCoreApplication::exec();
}
} // namespace

int main(int argc, char **argv)
{
    // Started by itself to show the print dialog.
    if (argc >= 2 && qstrcmp(argv[1], PLPrintDialogProcess::option) == 0) {
        QApplication app(argc, argv);
        installCatalogue(app);
        return PLPrintDialogProcess::run(QCoreApplication::arguments().mid(2));
    }
    // Help and version need no display: the main program asks for the
    // version in sessions whose display may be gone, or never was.
    {
        QStringList words;
        for (int i = 0; i < argc; ++i)
            words << QString::fromLocal8Bit(argv[i]);
        const PLReportArguments options(words);
        if (options.status() == PLReportArguments::ShowUsage ||
            options.status() == PLReportArguments::ShowVersion) {
            QCoreApplication app(argc, argv);
            installCatalogue(app);
            return answerAlone(options, words.value(0));
        }
    }
    QApplication app(argc, argv);
    const int status = run(app);
    // Reports and their sockets go before the application object.
    PLReportManager::deleteInstance();
    // A printing-system question that still waits does so in the toolkit's
    // printer support, which the application object takes down as it goes:
    // the program ends without that, its own things gone in order.
    if (PLPrinterSource::questionsUnderWay()) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}

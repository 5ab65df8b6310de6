// crondle: lists the machine's printers as the report library sees them,
// with their paper sizes, paper sources and copies.

#include "plcrondlearguments.h"
#include "plprinterlist.h"
#include "printsystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {
void writeOut(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void installCatalogue(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    // Without a catalogue the texts stay as written.
    static_cast<void>(
        translator->load(QStringLiteral("plv_") + QLocale::system().name(),
                         QCoreApplication::applicationDirPath() + QStringLiteral("/../etc")));
    QCoreApplication::installTranslator(translator);
}
} // namespace

int main(int argc, char **argv)
{
    // The usage and version texts need no display.
    {
        QCoreApplication app(argc, argv);
        installCatalogue(app);
        const QStringList arguments = QCoreApplication::arguments();
        const PLCrondleArguments options(arguments);
        switch (options.status()) {
        case PLCrondleArguments::ShowUsage:
            writeOut(crondleUsageText(arguments.value(0)));
            return 0;
        case PLCrondleArguments::UsageError:
            writeOut(crondleUsageText(arguments.value(0)));
            return 2;
        case PLCrondleArguments::ShowVersion:
            writeOut(crondleVersionText(arguments.value(0)));
            return 0;
        default:
            break;
        }
    }
    // The printing toolkit needs the widget application, which needs a
    // platform; the list shows no window, so it needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installCatalogue(app);
    // The toolkit waits on a printing system that does not answer without
    // end; it is asked first, with a bound.
    if (PrintSystem::ask() == PrintSystem::Answer::Silent) {
        const QByteArray text =
            QCoreApplication::translate("PLCrondle", "The printing system does not answer.")
                .toLocal8Bit() +
            '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        return 1;
    }
    PLSystemPrinterList printers;
    writePrinterList(printers, [](const QString &line) { writeOut(line + QLatin1Char('\n')); });
    return 0;
}

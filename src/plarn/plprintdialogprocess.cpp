#include "plprintdialogprocess.h"

#include "foreground.h"

#include <QApplication>
#include <QMainWindow>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QTimer>

#include <cstdio>

namespace PLPrintDialogProcess {

const char option[] = "--print-dialog";
const char shownLine[] = "shown";
const char aliveLine[] = "alive";

namespace {
// The toolkit's CUPS support keeps the dialog's options of the queue there,
// name and value in turn (its private header).
const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
// Test runs answer the dialog at once: "cancel", "accept" or "accept NAME"
// (NAME the printer chosen).
const char answerVariable[] = "QUILLET_PRINT_DIALOG_ANSWER";

QByteArray encoded(const QString &text)
{
    // Never empty, so that a line always splits in the same number of words.
    return '=' + text.toUtf8().toPercentEncoding();
}

QString decoded(const QByteArray &word)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(word.mid(1)));
}

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QPageSize pageSize(const QByteArray &id, const QByteArray &width, const QByteArray &height)
{
    const auto size = QPageSize::PageSizeId(id.toInt());
    if (size != QPageSize::Custom && size >= 0 && size <= QPageSize::LastPageSize)
        return QPageSize(size);
    return QPageSize(QSizeF(width.toDouble(), height.toDouble()), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

QList<QByteArray> pageSizeWords(const QPageSize &size)
{
    const QSizeF points = size.definitionUnits() == QPageSize::Point ? size.definitionSize()
                                                                     : QSizeF(size.sizePoints());
    return {QByteArray::number(int(size.id())), QByteArray::number(points.width()),
            QByteArray::number(points.height())};
}

QByteArray settings(QPrinter &printer)
{
    QByteArray text;
    const auto line = [&text](const QByteArray &key, const QList<QByteArray> &words) {
        text += key;
        for (const QByteArray &word : words)
            text += ' ' + word;
        text += '\n';
    };
    const auto number = [](int value) {
        return QByteArray::number(value);
    };
    line("format", {number(int(printer.outputFormat()))});
    line("file", {encoded(printer.outputFileName())});
    line("printer", {encoded(printer.printerName())});
    line("copies", {number(printer.copyCount())});
    line("collate", {number(printer.collateCopies() ? 1 : 0)});
    line("range", {number(int(printer.printRange()))});
    line("pages", {number(printer.fromPage()), number(printer.toPage())});
    line("orientation", {number(int(printer.pageLayout().orientation()))});
    line("paper", pageSizeWords(printer.pageLayout().pageSize()));
    line("duplex", {number(int(printer.duplex()))});
    line("color", {number(int(printer.colorMode()))});
    const QStringList options = printer.printEngine()->property(cupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        line("option", {encoded(options.at(i)), encoded(options.at(i + 1))});
    return text;
}
} // namespace

QStringList arguments(const QPrinter &printer, int lastPage)
{
    QStringList words{printer.printerName(),
                      QString::number(int(printer.pageLayout().orientation())),
                      QString::number(lastPage)};
    for (const QByteArray &word : pageSizeWords(printer.pageLayout().pageSize()))
        words << QString::fromLatin1(word);
    return words;
}

int run(const QStringList &arguments)
{
    if (arguments.size() != 6)
        return 2;
    QPrinter printer(QPrinter::HighResolution);
    if (!arguments.at(0).isEmpty())
        printer.setPrinterName(arguments.at(0));
    printer.setPageOrientation(arguments.at(1).toInt() == int(QPageLayout::Landscape)
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    printer.setPageSize(pageSize(arguments.at(3).toLatin1(), arguments.at(4).toLatin1(),
                                 arguments.at(5).toLatin1()));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    // Without a window of its own the dialog would open behind others.
    QMainWindow focusWindow;
    focusWindow.setWindowTitle(QStringLiteral("Print Report"));
    focusWindow.setFixedSize(1, 1);
    focusWindow.show();
    Foreground::bringToFront(&focusWindow);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QPrintDialog dialog(&printer, &focusWindow);
    dialog.setMinMax(1, qMax(1, arguments.at(2).toInt()));
    const QList<QByteArray> answer = qgetenv(answerVariable).split(' ');
    // Posted now, so told once the dialog's loop runs.
    // A box of the dialog's own (a file to overwrite) keeps the loop
    // running; a question to the printing system holds it.
    QTimer alive;
    alive.setInterval(1000);
    QObject::connect(&alive, &QTimer::timeout, [] { say(aliveLine); });
    QTimer::singleShot(0, &dialog, [&dialog, &answer, &alive] {
        say(shownLine);
        alive.start();
        if (answer.first() == "accept")
            dialog.accept();
        else if (answer.first() == "cancel")
            dialog.reject();
    });
    const int result = dialog.exec();
    alive.stop();
    if (result != QDialog::Accepted) {
        say("rejected");
        return 0;
    }
    if (answer.first() == "accept" && answer.size() > 1)
        printer.setPrinterName(QString::fromUtf8(answer.at(1)));
    std::fputs(settings(printer).constData(), stdout);
    say("accepted");
    return 0;
}

bool accepted(const QByteArray &output)
{
    return output.startsWith(QByteArray(shownLine) + '\n') && output.endsWith("\naccepted\n");
}

bool apply(const QByteArray &output, QPrinter *printer, QString *missingPrinter)
{
    QStringList options;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        const QByteArray &key = words.first();
        const auto number = [&words](int index) {
            return words.value(index).toInt();
        };
        if (key == "format") {
            printer->setOutputFormat(QPrinter::OutputFormat(number(1)));
        } else if (key == "file" && printer->outputFormat() == QPrinter::PdfFormat) {
            printer->setOutputFileName(decoded(words.value(1)));
        } else if (key == "printer" && printer->outputFormat() == QPrinter::NativeFormat) {
            const QString name = decoded(words.value(1));
            // The toolkit keeps the printer it had when there is no such one.
            printer->setPrinterName(name);
            if (printer->printerName() != name) {
                *missingPrinter = name;
                return false;
            }
        } else if (key == "copies") {
            printer->setCopyCount(qMax(1, number(1)));
        } else if (key == "collate") {
            printer->setCollateCopies(number(1) != 0);
        } else if (key == "range") {
            printer->setPrintRange(QPrinter::PrintRange(number(1)));
        } else if (key == "pages" && number(1) >= 0 && number(1) <= number(2)) {
            printer->setFromTo(number(1), number(2));
        } else if (key == "orientation") {
            printer->setPageOrientation(number(1) == int(QPageLayout::Landscape)
                                            ? QPageLayout::Landscape
                                            : QPageLayout::Portrait);
        } else if (key == "paper" && words.size() == 4) {
            printer->setPageSize(pageSize(words.at(1), words.at(2), words.at(3)));
        } else if (key == "duplex") {
            printer->setDuplex(QPrinter::DuplexMode(number(1)));
        } else if (key == "color") {
            printer->setColorMode(QPrinter::ColorMode(number(1)));
        } else if (key == "option" && words.size() == 3) {
            options << decoded(words.at(1)) << decoded(words.at(2));
        }
    }
    // Last: choosing the printer resets them.
    if (printer->outputFormat() == QPrinter::NativeFormat)
        printer->printEngine()->setProperty(cupsOptions, options);
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return true;
}

} // namespace PLPrintDialogProcess

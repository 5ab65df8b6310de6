#include "plprintingseam.h"

#include "printsystem.h"

#include <QDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
PLPrinterSource *printerSource = nullptr;
PLDialogRunner *dialogRunner = nullptr;
} // namespace

PLPrinterSource::~PLPrinterSource() = default;

QPrinter *PLPrinterSource::createPrinter()
{
    return new QPrinter(QPrinter::HighResolution);
}

bool PLPrinterSource::hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void PLPrinterSource::whenAnswering(QObject *context, std::function<void(bool)> then)
{
    PrintSystem::askLater(context, [then = std::move(then)](PrintSystem::Answer answer) {
        then(answer != PrintSystem::Answer::Silent);
    });
}

PLPrinterSource *PLPrinterSource::instance()
{
    static PLPrinterSource standard;
    return printerSource ? printerSource : &standard;
}

void PLPrinterSource::setInstance(PLPrinterSource *source)
{
    printerSource = source;
}

PLDialogRunner::~PLDialogRunner() = default;

int PLDialogRunner::exec(QDialog *dialog)
{
    return dialog->exec();
}

int PLDialogRunner::exec(QMessageBox *box)
{
    return box->exec();
}

PLDialogRunner *PLDialogRunner::instance()
{
    static PLDialogRunner standard;
    return dialogRunner ? dialogRunner : &standard;
}

void PLDialogRunner::setInstance(PLDialogRunner *runner)
{
    dialogRunner = runner;
}

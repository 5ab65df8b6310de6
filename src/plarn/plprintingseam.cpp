#include "plprintingseam.h"

#include "printsystem.h"

#include <QDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <qpa/qplatformprintplugin.h>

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

void PLPrinterSource::whenAnswering(QObject *context, std::function<void()> question,
                                    std::function<void(bool)> then)
{
    // The toolkit's printer support is loaded on first use, without a lock:
    // here, before any question thread can ask for it. Loading it asks the
    // printing system nothing.
    QPlatformPrinterSupportPlugin::get();
    PrintSystem::askBounded(context, std::move(question), std::move(then));
}

bool PLPrinterSource::questionsUnderWay()
{
    return PrintSystem::questionsUnderWay() > 0;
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

// Plain-text report printing of the module "standard": the font and the
// printer are settled once per report (asking the user when told to) and kept
// for every connection until the module of one of them goes; each page's text
// is wrapped at words.
#include "controller/standard.h"

#include "common/dialogrunner.h"
#include "common/printertexts.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "controller/frontcallnames.h"
#include "view/core/view.h"

#include <QCoreApplication>
#include <QList>
#include <QPainter>
#include <QPrinter>

namespace {

enum Behaviour { Description = -1, AskOnce = 0, AskAlways = 1, UseDefault = 2, UserDefined = 3 };

QFont *sharedReportFont = nullptr;
QPrinter *sharedReportPrinter = nullptr;
QPrinter *defaultReportPrinter = nullptr;
// Replaced printers that another connection's open report still paints on.
QList<QPrinter *> retiredPrinters;

void retirePrinter(QPrinter *printer)
{
    if (!printer || printer == defaultReportPrinter)
        return;
    if (printer->paintingActive())
        retiredPrinters.append(printer);
    else
        delete printer;
}

// At the end of the program run, with the application still there.
void releaseReportObjects()
{
    qDeleteAll(std::exchange(retiredPrinters, {}));
    if (sharedReportPrinter != defaultReportPrinter)
        delete sharedReportPrinter;
    delete defaultReportPrinter;
    delete sharedReportFont;
    sharedReportPrinter = defaultReportPrinter = nullptr;
    sharedReportFont = nullptr;
}

void registerRelease()
{
    static const bool registered = [] {
        qAddPostRoutine(releaseReportObjects);
        return true;
    }();
    Q_UNUSED(registered)
}

// The keyword a setting holds, in the order they are tested; the host's
// behaviour for an empty setting; Description for any other text.
int behaviourOf(const QString &setting, int hostBehaviour)
{
    if (setting.contains(fcnames::askOnce, Qt::CaseInsensitive))
        return AskOnce;
    if (setting.contains(fcnames::askAlways, Qt::CaseInsensitive))
        return AskAlways;
    if (setting.contains(fcnames::userDefined, Qt::CaseInsensitive))
        return UserDefined;
    if (setting.contains(fcnames::useDefault, Qt::CaseInsensitive))
        return UseDefault;
    return setting.isEmpty() ? hostBehaviour : Description;
}

void replaceFont(const QFont &font)
{
    delete sharedReportFont;
    sharedReportFont = new QFont(font);
}

void newSharedPrinter()
{
    retirePrinter(sharedReportPrinter);
    sharedReportPrinter = new QPrinter(QPrinter::ScreenResolution);
}

} // namespace

void Standard::setReportFont()
{
    if (!acceptCount(1, 1))
        return;
    reportFontSetting = paramValue(0);
    answerInt(0, 1);
}

void Standard::setReportPrinter()
{
    if (!acceptCount(1, 1))
        return;
    reportPrinterSetting = paramValue(0);
    answerInt(0, 1);
}

bool Standard::chooseReportFont()
{
    const FrontCallHost *host = FrontCallHost::instance();
    const QString &setting = reportFontSetting;
    bool ask = false;
    switch (behaviourOf(setting, host->reportFontBehavior())) {
    case AskOnce:
        ask = !sharedReportFont;
        break;
    case AskAlways:
        delete std::exchange(sharedReportFont, nullptr);
        ask = true;
        break;
    case UserDefined: {
        const QFont user = host->reportFont();
        if (!sharedReportFont || sharedReportFont->toString() != user.toString())
            replaceFont(user);
        break;
    }
    case UseDefault:
        replaceFont(fcnames::defaultReportFont());
        break;
    case Description:
        if (setting.isEmpty())
            break; // the host's behaviour says describe, with nothing to read
        replaceFont(fontFromDescription(setting));
        break;
    default:
        break;
    }
    if (ask) {
        View *owner = view();
        const NodePointer root = owner ? owner->userInterfaceNode() : NodePointer();
        QFont chosen = fcnames::defaultReportFont();
        setNativeDialogActive(true);
        const QPointer<Standard> self(this);
        const bool accepted = DialogRunner::runFontDialog(&chosen, root ? root->widget() : nullptr);
        if (!self)
            return false;
        setNativeDialogActive(false);
        if (!accepted) {
            answerInt(1, 0);
            return false;
        }
        replaceFont(chosen);
    }
    return true;
}

bool Standard::chooseReportPrinter()
{
    const FrontCallHost *host = FrontCallHost::instance();
    const QString &setting = reportPrinterSetting;
    const bool ownPrinter = sharedReportPrinter && sharedReportPrinter != defaultReportPrinter;
    bool ask = false;
    switch (behaviourOf(setting, host->reportPrinterBehavior())) {
    case AskOnce:
        if (!ownPrinter) {
            newSharedPrinter();
            ask = true;
        }
        break;
    case AskAlways:
        if (!ownPrinter)
            newSharedPrinter();
        ask = true;
        break;
    case UserDefined: {
        if (!ownPrinter)
            newSharedPrinter();
        const QString user = host->reportPrinter();
        if (!user.isEmpty())
            applyPrinterSettingsString(user, sharedReportPrinter);
        break;
    }
    case UseDefault:
        if (!defaultReportPrinter)
            defaultReportPrinter = new QPrinter(QPrinter::ScreenResolution);
        if (ownPrinter)
            retirePrinter(sharedReportPrinter);
        sharedReportPrinter = defaultReportPrinter;
        break;
    case Description:
        if (setting.isEmpty())
            break;
        if (!ownPrinter)
            newSharedPrinter();
        configurePrinterFromString(setting, sharedReportPrinter);
        break;
    default:
        break;
    }
    if (ask) {
        const QPointer<Standard> self(this);
        const bool accepted = DialogRunner::runPrintDialog(sharedReportPrinter, nullptr);
        if (!self)
            return false;
        if (!accepted) {
            retirePrinter(sharedReportPrinter);
            sharedReportPrinter = nullptr;
            answerInt(1, 0);
            return false;
        }
    }
    return true;
}

void Standard::reportStart()
{
    if (!acceptCount(0, 0))
        return;
    registerRelease();
    if (!chooseReportFont() || !chooseReportPrinter())
        return;
    delete std::exchange(reportPainter, nullptr);
    reportPageCount = 0;
    if (!sharedReportPrinter) {
        // No way was set that makes a printer: the default one serves.
        if (!defaultReportPrinter)
            defaultReportPrinter = new QPrinter(QPrinter::ScreenResolution);
        sharedReportPrinter = defaultReportPrinter;
    }
    auto *painter = new QPainter;
    if (!painter->begin(sharedReportPrinter)) {
        delete painter;
        dispatcher->sendStatus(FCStatus::Failed,
                               QStringLiteral("The report cannot start on the printer."));
        return;
    }
    painter->setFont(sharedReportFont ? *sharedReportFont : fcnames::defaultReportFont());
    reportPainter = painter;
    answerInt(1, 1);
}

void Standard::releaseReport()
{
    delete std::exchange(sharedReportFont, nullptr);
    delete std::exchange(reportPainter, nullptr);
    // Another connection's open report may still paint on the printer: it
    // is let go, not deleted under that report.
    retirePrinter(std::exchange(sharedReportPrinter, nullptr));
}

void Standard::reportPrintPage()
{
    if (!acceptCount(1, 1))
        return;
    if (!reportPainter) {
        // The page is ignored: a bare status 1, no return value.
        dispatcher->sendStatus(1, QString());
        return;
    }
    auto *printer = static_cast<QPrinter *>(reportPainter->device());
    if (reportPageCount > 0)
        printer->newPage();
    ++reportPageCount;
    const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
    reportPainter->drawText(page, Qt::TextWordWrap, paramValue(0));
    answerInt(1, 1);
}

void Standard::reportFinish()
{
    if (!acceptCount(0, 0))
        return;
    if (reportPainter) {
        reportPainter->end();
        delete std::exchange(reportPainter, nullptr);
    }
    answerInt(1, 1);
}

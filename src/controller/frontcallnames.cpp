#include "controller/frontcallnames.h"

namespace fcnames {

const QString standardModule = QStringLiteral("standard");
const QString monitorModule = QStringLiteral("monitor");
const QString debuggerModule = QStringLiteral("debugger");
const QString qaModule = QStringLiteral("qa");
const QString internalModule = QStringLiteral("wci");
const QString webComponentModule = QStringLiteral("webcomponent");
const QString localStorageModule = QStringLiteral("localStorage");

const QString standardFunctions[standardFunctionCount] = {
    QStringLiteral("cbadd"),
    QStringLiteral("cbclear"),
    QStringLiteral("cbget"),
    QStringLiteral("cbpaste"),
    QStringLiteral("cbset"),
    QStringLiteral("execute"),
    QStringLiteral("feinfo"),
    QStringLiteral("getenv"),
    QStringLiteral("setenv"),
    QStringLiteral("mdclose"),
    QStringLiteral("opendir"),
    QStringLiteral("openfile"),
    QStringLiteral("openfiles"),
    QStringLiteral("playsound"),
    QStringLiteral("savefile"),
    QStringLiteral("shellexec"),
    QStringLiteral("launchurl"),
    QStringLiteral("getwindowid"),
    QStringLiteral("clearimagecache"),
    QStringLiteral("clearfilecache"),
    QStringLiteral("hardcopy"),
    QStringLiteral("setreportfont"),
    QStringLiteral("setreportprinter"),
    QStringLiteral("storesize"),
    QStringLiteral("restoresize"),
    QStringLiteral("setwebcomponentpath"),
    QStringLiteral("isrunning"),
    QStringLiteral("trl_putfile"),
    QStringLiteral("trl_getfile"),
    QStringLiteral("activeconnectionscount"),
    QStringLiteral("trl_report_start"),
    QStringLiteral("trl_report_printpage"),
    QStringLiteral("trl_report_finish"),
};
const QString &execute = standardFunctions[5];
const QString &shellExec = standardFunctions[15];

const QString monitorUpdate = QStringLiteral("update");
const QString webComponentFunctions[4] = {
    QStringLiteral("frontcallapiversion"),
    QStringLiteral("getvariable"),
    QStringLiteral("call"),
    QStringLiteral("gettitle"),
};
const QString internalFunctions[3] = {
    QStringLiteral("childcount"),
    QStringLiteral("childinstances"),
    QStringLiteral("containerexists"),
};

const QString askOnce = QStringLiteral("<ASK_ONCE>");
const QString askAlways = QStringLiteral("<ASK_ALWAYS>");
const QString userDefined = QStringLiteral("<USER_DEFINED>");
const QString useDefault = QStringLiteral("<USE_DEFAULT>");
const char needToWaitProperty[] = "NeedToWait";
const QFont &defaultReportFont()
{
    static const QFont font;
    return font;
}

const QByteArray utf8CodecName = QByteArrayLiteral("UTF-8");
const QString replacementMark = QStringLiteral("?");
const QString fileTransferLine = QStringLiteral("filetransfer\n");
const QString passwordsDisabledKey = QStringLiteral("passwordsDisabled");
// Filled in by the Omnivue rendering mode.
const QUrlQuery omnivuePageQuery;

} // namespace fcnames

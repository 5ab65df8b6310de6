// Names of the front-call modules and their functions, and the few texts the
// front end compares against. Built once before main and only read after.
#pragma once

#include <QFont>
#include <QString>
#include <QUrlQuery>

namespace fcnames {

// Modules, matched against a FunctionCall node's module name.
extern const QString standardModule;
extern const QString monitorModule;
extern const QString debuggerModule;
extern const QString qaModule;
extern const QString internalModule; // reachable by system calls only
extern const QString webComponentModule;
extern const QString localStorageModule;

// The standard module's functions, in the order of its function table.
constexpr int standardFunctionCount = 33;
extern const QString standardFunctions[standardFunctionCount];
extern const QString &execute;
extern const QString &shellExec;

extern const QString monitorUpdate;
extern const QString webComponentFunctions[4];
extern const QString internalFunctions[3];

// Markers of the report-font function's argument.
extern const QString askOnce;
extern const QString askAlways;
extern const QString userDefined;
extern const QString useDefault;
// Property of the sound player: the playsound call waits for the end.
extern const char needToWaitProperty[];
// The font the report-font function starts from (made on first use: a font
// needs the application).
const QFont &defaultReportFont();

// Texts of the front end and the connection facade.
extern const QByteArray utf8CodecName;
extern const QString replacementMark;
extern const QString fileTransferLine;
extern const QString passwordsDisabledKey;
// The query of the page that renders a whole application in the web client.
extern const QUrlQuery omnivuePageQuery;

} // namespace fcnames

// The program's own entry: prepares the process, reads the command line,
// hands it to a running instance or starts the Monitor and its event loop.
#pragma once

#include <QtGlobal>

class QAccessibleInterface;
class QObject;
class QString;

int moxMain(int argc, char **argv);

// The process-wide handler of the toolkit's diagnostics.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

// The accessible interfaces of the client's own widgets, by the class name
// the toolkit passes; none for other classes and for objects that are not
// widgets.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object);
void installAccessibleFactory();

// "ostrand-ft", registered with the browser engine before any engine object.
void registerFileTransferScheme();

// "Ostrand Desktop Client 5.01.01".
QString singleInstanceIdentifier();

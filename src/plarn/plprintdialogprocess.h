// The print dialog in a program of its own. The toolkit's dialog asks the
// printing system on the thread that shows it, without a bound: the program
// that prints starts itself in this mode, stays free to serve and to end,
// and takes over the settings the child prints on its standard output.
#pragma once

#include "plarn_global.h"

#include <QByteArray>
#include <QStringList>

class QPrinter;

namespace PLPrintDialogProcess {

// First on the command line of a program started in this mode.
PLARN_EXPORT extern const char option[];
// The first line of the child, once its dialog is shown.
PLARN_EXPORT extern const char shownLine[];
// Written every second while the dialog's loop runs: a child that falls
// silent waits on the printing system.
PLARN_EXPORT extern const char aliveLine[];

// What follows the option for a dialog on printer's settings, pages 1 to
// lastPage.
PLARN_EXPORT QStringList arguments(const QPrinter &printer, int lastPage);

// Shows the dialog as the arguments after the option say and prints the
// settings chosen; the program's status.
PLARN_EXPORT int run(const QStringList &arguments);

// Whether the child's output is settings the user accepted.
PLARN_EXPORT bool accepted(const QByteArray &output);

// Puts accepted settings on printer, which may ask the printing system;
// false, with its name, when the printer chosen is not there.
PLARN_EXPORT bool apply(const QByteArray &output, QPrinter *printer, QString *missingPrinter);

} // namespace PLPrintDialogProcess

#pragma once

#include "plarn_global.h"

#include <functional>

class QDialog;
class QObject;
class QMessageBox;
class QPrinter;

// Where printing gets its printer from. Programs keep the default; tests put
// in one that prints to files.
class PLARN_EXPORT PLPrinterSource
{
public:
    virtual ~PLPrinterSource();
    // A printer in high-resolution mode; the caller owns it.
    virtual QPrinter *createPrinter();
    virtual bool hasDefaultPrinter();
    // Calls then on context's thread: true once the printing system has
    // answered, false when it did not within its bound. The system's own
    // asks off the calling thread; stand-ins may answer at once.
    virtual void whenAnswering(QObject *context, std::function<void(bool answered)> then);

    static PLPrinterSource *instance();
    // Does not take the source; null restores the default.
    static void setInstance(PLPrinterSource *source);
};

// How the report library runs its dialogs and message boxes. Programs keep
// the default (a modal loop); tests answer them directly.
class PLARN_EXPORT PLDialogRunner
{
public:
    virtual ~PLDialogRunner();
    // The dialog's result code.
    virtual int exec(QDialog *dialog);
    // The button clicked, as QMessageBox::exec answers.
    virtual int exec(QMessageBox *box);

    static PLDialogRunner *instance();
    // Does not take the runner; null restores the default.
    static void setInstance(PLDialogRunner *runner);
};

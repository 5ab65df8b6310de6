#pragma once

#include "plarn_global.h"

class QDialog;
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

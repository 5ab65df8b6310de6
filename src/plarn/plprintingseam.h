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
    // A printer in high-resolution mode; the caller owns it. Like every
    // printer call of the toolkit it may wait on the printing system: it is
    // called from a question of whenAnswering.
    virtual QPrinter *createPrinter();
    virtual bool hasDefaultPrinter();
    // Runs question, which may ask the printing system and wait on it, then
    // calls then on context's thread: true once question has ended, false
    // when the system did not answer within its bound (question may still
    // run then, and what it makes is not used). The system's own asks off
    // the calling thread; stand-ins may run question and answer at once.
    virtual void whenAnswering(QObject *context, std::function<void()> question,
                               std::function<void(bool answered)> then);

    static PLPrinterSource *instance();
    // Does not take the source; null restores the default.
    static void setInstance(PLPrinterSource *source);

    // Whether a question of the system's own whenAnswering still runs, in
    // the toolkit's printer support, however long ago it was given up on.
    static bool questionsUnderWay();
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

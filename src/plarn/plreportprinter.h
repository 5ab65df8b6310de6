#pragma once

#include "plarn_global.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

class PLReport;
class PLReportPrintJob;
class QPrinter;
class QProcess;
class QWidget;
class QXmlAttributes;

// Prints a report as it asks or as the user chooses: printer settings from
// its printing attributes or the print dialog, a print job, and a progress
// dialog. It deletes itself when printing ends or cannot start.
class PLARN_EXPORT PLReportPrinter : public QObject
{
    Q_OBJECT

public:
    PLReportPrinter(PLReport *report, QWidget *parent);
    ~PLReportPrinter() override;

    void start(bool showDialog, const QXmlAttributes *attributes);
    PLReportPrintJob *getJob() const { return m_job; }
    QProgressDialog *getProgressDialog() const { return m_progress; }

    // The program (this one, started in the print dialog's mode) that shows
    // the print dialog apart; none, the default, shows it here.
    static void setDialogProgram(const QString &program);

private slots:
    void onJobPrintedPage(int index);
    void onJobCompletedPrintingOrCanceled();

private:
    struct Setup;
    void startPrinting(std::unique_ptr<QPrinter> printer, bool showDialog);
    void showDialogApart(std::unique_ptr<QPrinter> printer);
    void enableWindows();
    // Shows why printing cannot start, and goes.
    void fail(const QString &text);

    int m_fromIndex = 0;
    int m_toIndex = 0;
    int m_pagesDone = 0;
    QPointer<QProgressDialog> m_progress;
    QPointer<PLReport> m_report;
    QPointer<PLReportPrintJob> m_job;
    QPointer<QWidget> m_parent;
    // While the dialog apart is shown, as its modal loop here would.
    QList<QPointer<QWidget>> m_disabledWindows;
    QPointer<QProcess> m_dialog;
};

#pragma once

#include "plarn_global.h"

#include <QMap>
#include <QObject>
#include <QPainter>

class PLReport;
class QPrinter;
class QXmlAttributes;

// Prints the pages of one report onto one printer while the report loads:
// each printable page once, in index order, and ends when the report has.
class PLARN_EXPORT PLReportPrintJob : public QObject
{
    Q_OBJECT

public:
    static constexpr int ToEnd = 2147483647;

    // Takes the printer and begins painting on it.
    PLReportPrintJob(PLReport *report, QPrinter *printer, int fromIndex, int toIndex);
    ~PLReportPrintJob() override;

    void startPrinting();
    PLReport *getReport() const { return m_report; }
    QPrinter *getPrinter() const { return m_printer; }

    Q_INVOKABLE virtual void newPrintablePage(const QString &systemId, int index,
                                              bool containsUpdates);
    Q_INVOKABLE virtual void reportCompleted(const QString &systemId);
    virtual void reportHasErrors(const QString &systemId, const QString &message);
    void cancel();

    static void applyRenderHints(QPainter &painter, const QXmlAttributes &attributes);

signals:
    void printedPage(int index);
    void completedPrinting();
    void canceledPrinting();
    void abortedPrinting(QString errorString);

private:
    void printWaitingPages();
    bool printPage(int index, bool containsUpdates);
    void abort(const QString &errorString);
    void finish();

    PLReport *m_report;
    QPrinter *m_printer;
    int m_fromIndex;
    int m_toIndex;
    QPainter m_painter;
    // Pages announced but not yet printed, waiting for those before them.
    QMap<int, bool> m_waiting;
    int m_nextIndex = 0;
    bool m_sheetStarted = false;
    bool m_ended = false;
};

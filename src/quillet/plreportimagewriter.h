#pragma once

// The image-export mode: a report file becomes one JPEG per page, named
// after the file, in the working folder.

#include <QObject>
#include <QString>

class PLRemoteException;
class PLReport;

class PLReportImageWriter : public QObject
{
    Q_OBJECT

public:
    PLReportImageWriter();

    // True when every page was written; otherwise error says why.
    bool process(const QString &file, QString &error);

    // "<base name><page number, 4 digits at least>.jpg".
    static QString imageFileName(const QString &reportFile, int index);

private slots:
    void onManagerLoadedPrintablePage(PLReport *report, int index, bool containsUpdates);
    void onManagerAbortedLoading(PLReport *report, QString msg, PLRemoteException *exception);

private:
    bool m_aborted = false;
    QString m_errorMessage;
    QString m_fileName;
    // The first image that could not be written, with the reason.
    QString m_writeError;
};

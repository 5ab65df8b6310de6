#pragma once

#include "plarn_global.h"

#include <QString>

// Progress of reading one report stream. The page map makes the first six
// calls, the stream spooler the last two; every call names the report by its
// system id.
class PLARN_EXPORT PLIAbstractReportProgressListener
{
public:
    virtual void processingInstruction(const QString &systemId, const QString &target,
                                       const QString &data) = 0;
    virtual void newReport(const QString &systemId) = 0;
    virtual void setReportTitle(const QString &systemId, const QString &title) = 0;
    virtual void newPage(const QString &systemId, int pageIndex) = 0;
    // containsUpdates is true when the page became printable only after its
    // end, once a page number it waited for was defined.
    virtual void newPrintablePage(const QString &systemId, int pageIndex, bool containsUpdates) = 0;
    virtual void reportCompleted(const QString &systemId) = 0;
    virtual void unexpectedEOF(const QString &systemId) = 0;
    virtual void reportHasErrors(const QString &systemId, const QString &message) = 0;

protected:
    ~PLIAbstractReportProgressListener() = default;
};

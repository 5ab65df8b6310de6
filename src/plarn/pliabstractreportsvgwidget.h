#pragma once

#include "plpageview.h"

class PLReport;

// What a report window asks of a report widget.
class PLARN_EXPORT PLIAbstractReportSvgWidget
{
public:
    virtual void displayReport(PLReport *report) = 0;
    virtual void closeReport() = 0;
    virtual void closeAllReports() = 0;
    virtual void firstPage() = 0;
    virtual void lastPage() = 0;
    virtual void visualAlignmentAid(bool on) = 0;
    virtual void nextPage() = 0;
    virtual void previousPage() = 0;
    virtual void pageDown() = 0;
    virtual void pageUp() = 0;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void setSelectionMode(PLPageView::SelectionMode selectionMode) = 0;
    virtual bool isZoomAtMax() = 0;
    virtual bool isZoomAtMin() = 0;
    virtual int getPageCount() = 0;
    virtual PLReport *getCurrentReport() = 0;
    virtual int getCurrentPageIndex() = 0;
    virtual void setCurrentPageIndex(int index) = 0;

protected:
    ~PLIAbstractReportSvgWidget() = default;
};

#pragma once

#include "pliabstractreportsvgwidget.h"

#include <QTabWidget>

class PLPlainReportSvgWidget;

// Any number of reports, one tab each; every operation goes to the current
// tab.
class PLARN_EXPORT PLTabbedReportSvgWidget : public QTabWidget, public PLIAbstractReportSvgWidget
{
    Q_OBJECT

public:
    explicit PLTabbedReportSvgWidget(QWidget *parent);

    void displayReport(PLReport *report) override;

public slots:
    void closeReport() override;
    void closeAllReports() override;
    void firstPage() override;
    void lastPage() override;
    void visualAlignmentAid(bool on) override;
    void nextPage() override;
    void previousPage() override;
    void pageDown() override;
    void pageUp() override;
    void zoomIn() override;
    void zoomOut() override;
    void setSelectionMode(PLPageView::SelectionMode selectionMode) override;
    bool isZoomAtMax() override;
    bool isZoomAtMin() override;
    int getPageCount() override;
    PLReport *getCurrentReport() override;
    int getCurrentPageIndex() override;
    void setCurrentPageIndex(int index) override;

    virtual void closeCurrentTab();
    virtual void closeTab(int tabIndex);

signals:
    void changedPage(int index);
    void changedReport(PLReport *report, int pageCount, int pageIndex);
    void changedZoom(bool maxReached, bool minReached);

private slots:
    void currentTabChanged();
    void onPlainWidgetChangedPage(int index);
    void onPlainWidgetChangedZoom(bool maxReached, bool minReached);

private:
    int createNewReportTab(PLReport *report);
    PLIAbstractReportSvgWidget *getCurrentReportSvgWidget();
    PLPlainReportSvgWidget *plainWidget(int tabIndex) const;
    void closeTabAt(int tabIndex, bool ask);

    bool m_visualAlignmentAid = false;
};

#pragma once

#include "pliabstractreportsvgwidget.h"

#include <QPointer>
#include <QScrollArea>

// One report in a scroll area: zoom, page steps that scroll within a page
// before they turn it, panning with the mouse and links.
class PLARN_EXPORT PLPlainReportSvgWidget : public QScrollArea, public PLIAbstractReportSvgWidget
{
    Q_OBJECT

public:
    static constexpr double MaxZoom = 10.0;
    static constexpr double MinZoom = 0.1;

    PLPlainReportSvgWidget(QWidget *parent, PLReport *report, bool visualAlignmentAid);
    ~PLPlainReportSvgWidget() override;

    void displayReport(PLReport *report) override;
    PLPageView *getPageView() const { return m_pageView; }
    double getZoomFactor() const { return m_zoomFactor; }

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

signals:
    void changedPage(int index);
    void changedZoom(bool maxReached, bool minReached);

protected:
    void zoomBy(double factor);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void makePageView(PLReport *report, bool visualAlignmentAid);
    void followLink(const QString &link);

    double m_zoomFactor = 1.0;
    QPoint m_dragPosition;
    PLPageView::SelectionMode m_selectionMode = PLPageView::Panning;
    QPointer<PLPageView> m_pageView;
    QPointer<PLReport> m_report;
};

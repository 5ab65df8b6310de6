#include "plplainreportsvgwidget.h"

#include "plreport.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

PLPlainReportSvgWidget::PLPlainReportSvgWidget(QWidget *parent, PLReport *report,
                                               bool visualAlignmentAid)
    : QScrollArea(parent)
{
    makePageView(report, visualAlignmentAid);
}

PLPlainReportSvgWidget::~PLPlainReportSvgWidget()
{
    // The page view goes first, while this widget is still whole.
    delete m_pageView.data();
}

void PLPlainReportSvgWidget::makePageView(PLReport *report, bool visualAlignmentAid)
{
    m_report = report;
    m_pageView = new PLPageView(this, report, visualAlignmentAid);
    m_pageView->setBackgroundRole(QPalette::Dark);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setWidget(m_pageView);
    // A report destroyed while shown leaves an empty area.
    connect(report, &PLReport::deleting, this, [this] {
        delete takeWidget();
        m_report = nullptr;
    });
}

void PLPlainReportSvgWidget::displayReport(PLReport *report)
{
    closeReport();
    makePageView(report, false);
}

void PLPlainReportSvgWidget::closeReport()
{
    if (m_report)
        disconnect(m_report, &PLReport::deleting, this, nullptr);
    delete takeWidget();
    m_report = nullptr;
}

void PLPlainReportSvgWidget::closeAllReports()
{
    closeReport();
}

void PLPlainReportSvgWidget::firstPage()
{
    if (!m_pageView)
        return;
    verticalScrollBar()->setValue(0);
    m_pageView->firstPage();
    emit changedPage(m_pageView->getCurrentPageIndex());
}

void PLPlainReportSvgWidget::lastPage()
{
    if (!m_pageView)
        return;
    verticalScrollBar()->setValue(0);
    m_pageView->lastPage();
    emit changedPage(m_pageView->getCurrentPageIndex());
}

void PLPlainReportSvgWidget::visualAlignmentAid(bool on)
{
    if (m_pageView)
        m_pageView->visualAlignmentAid(on);
}

void PLPlainReportSvgWidget::nextPage()
{
    if (m_pageView && m_pageView->nextPage()) {
        verticalScrollBar()->setValue(0);
        emit changedPage(m_pageView->getCurrentPageIndex());
    }
}

void PLPlainReportSvgWidget::previousPage()
{
    if (m_pageView && m_pageView->previousPage()) {
        verticalScrollBar()->setValue(0);
        emit changedPage(m_pageView->getCurrentPageIndex());
    }
}

void PLPlainReportSvgWidget::pageDown()
{
    if (!m_pageView)
        return;
    QScrollBar *bar = verticalScrollBar();
    if (bar->value() < bar->maximum()) {
        bar->setSliderPosition(bar->value() + bar->pageStep());
    } else if (m_pageView->nextPage()) {
        bar->setSliderPosition(0);
        emit changedPage(m_pageView->getCurrentPageIndex());
    }
}

void PLPlainReportSvgWidget::pageUp()
{
    if (!m_pageView)
        return;
    QScrollBar *bar = verticalScrollBar();
    if (bar->value() > bar->minimum()) {
        bar->setSliderPosition(bar->value() - bar->pageStep());
    } else if (m_pageView->previousPage()) {
        bar->setSliderPosition(bar->maximum());
        emit changedPage(m_pageView->getCurrentPageIndex());
    }
}

void PLPlainReportSvgWidget::zoomIn()
{
    zoomBy(1.25);
}

void PLPlainReportSvgWidget::zoomOut()
{
    zoomBy(0.8);
}

void PLPlainReportSvgWidget::zoomBy(double factor)
{
    m_zoomFactor *= factor;
    if (!(m_zoomFactor < MaxZoom))
        m_zoomFactor = MaxZoom;
    if (m_zoomFactor < MinZoom)
        m_zoomFactor = MinZoom;
    if (m_pageView)
        m_pageView->scale(m_zoomFactor);
    emit changedZoom(m_zoomFactor == MaxZoom, m_zoomFactor == MinZoom);
}

void PLPlainReportSvgWidget::setSelectionMode(PLPageView::SelectionMode selectionMode)
{
    m_selectionMode = selectionMode;
    viewport()->setCursor(Qt::OpenHandCursor);
}

bool PLPlainReportSvgWidget::isZoomAtMax()
{
    return m_zoomFactor == MaxZoom;
}

bool PLPlainReportSvgWidget::isZoomAtMin()
{
    return m_zoomFactor == MinZoom;
}

int PLPlainReportSvgWidget::getPageCount()
{
    return m_report ? m_report->getCurrentNumberOfPages() : 0;
}

PLReport *PLPlainReportSvgWidget::getCurrentReport()
{
    return m_report;
}

int PLPlainReportSvgWidget::getCurrentPageIndex()
{
    return m_pageView ? m_pageView->getCurrentPageIndex() : 0;
}

void PLPlainReportSvgWidget::setCurrentPageIndex(int index)
{
    if (!m_pageView)
        return;
    m_pageView->setCurrentPageIndex(index);
    emit changedPage(m_pageView->getCurrentPageIndex());
}

void PLPlainReportSvgWidget::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() == Qt::ControlModifier) {
        zoomBy(std::pow(2.0, event->angleDelta().y() / 480.0));
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void PLPlainReportSvgWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_selectionMode == PLPageView::Panning) {
        m_dragPosition = event->globalPosition().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void PLPlainReportSvgWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selectionMode != PLPageView::Panning) {
        QScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint position = event->globalPosition().toPoint();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_dragPosition.x() -
                                    position.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + m_dragPosition.y() - position.y());
    m_dragPosition = position;
}

void PLPlainReportSvgWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_selectionMode == PLPageView::Panning) {
        m_dragPosition = QPoint(0, 0);
        viewport()->setCursor(Qt::OpenHandCursor);
    }
    if (m_pageView)
        followLink(m_pageView->hyperlinkAtLocation(
            m_pageView->mapFromGlobal(event->globalPosition().toPoint())));
    QScrollArea::mouseReleaseEvent(event);
}

void PLPlainReportSvgWidget::followLink(const QString &link)
{
    if (link.startsWith(QLatin1Char('#'))) {
        const QString id = link.mid(1);
        setCurrentPageIndex(m_pageView->indexOfPageContainingId(id));
        const QRectF rect = m_pageView->screenBoundingRect(id);
        ensureVisible(int(rect.x()), int(rect.y()), int(rect.width() + 50),
                      int(rect.height() + 50));
        return;
    }
    const QUrl url(link, QUrl::TolerantMode);
    // A report comes from the network: only web and mail links leave it.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

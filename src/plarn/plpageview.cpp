#include "plpageview.h"

#include "plreport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

PLPageView::PLPageView(QWidget *parent, PLReport *report, bool visualAlignmentAid)
    : QWidget(parent)
    , m_report(report)
    , m_visualAlignmentAid(visualAlignmentAid)
{
    report->setDisplayed(true);
    connect(report, &PLReport::loadedPrintablePage, this, &PLPageView::onReportLoadedPrintablePage);
    // A report destroyed while shown takes its pages with it.
    connect(report, &PLReport::deleting, this, [this] {
        m_report = nullptr;
        update();
    });
    setMouseTracking(true);
}

PLPageView::~PLPageView()
{
    if (m_report)
        m_report->setDisplayed(false);
}

int PLPageView::loadedPages() const
{
    return m_report ? m_report->getCurrentNumberOfPages() : 0;
}

double PLPageView::screenToPage() const
{
    if (!m_report || width() <= 0)
        return 0;
    return m_report->getSize().width() / width();
}

void PLPageView::setCurrentPageIndex(int index)
{
    if (index < 0 || index >= loadedPages()) {
        QApplication::beep();
        return;
    }
    m_currentPageIndex = index;
    update();
}

void PLPageView::firstPage()
{
    m_currentPageIndex = 0;
    update();
}

void PLPageView::lastPage()
{
    m_currentPageIndex = qMax(loadedPages() - 1, 0);
    update();
}

bool PLPageView::nextPage()
{
    if (m_currentPageIndex + 1 >= loadedPages()) {
        QApplication::beep();
        return false;
    }
    ++m_currentPageIndex;
    update();
    return true;
}

bool PLPageView::previousPage()
{
    if (m_currentPageIndex - 1 < 0) {
        QApplication::beep();
        return false;
    }
    --m_currentPageIndex;
    update();
    return true;
}

void PLPageView::scale(double factor)
{
    if (!m_report)
        return;
    const QSizeF size = m_report->getSize();
    resize(int(size.width() * factor), int(size.height() * factor));
    update();
}

QSize PLPageView::sizeHint() const
{
    return m_report ? m_report->getSize().toSize() : QSize();
}

QString PLPageView::hyperlinkAtLocation(const QPointF &point)
{
    const double ratio = screenToPage();
    if (ratio <= 0)
        return QString();
    return m_report->hyperlinkAtLocation(point * ratio);
}

QRectF PLPageView::screenBoundingRect(const QString &id)
{
    const double ratio = screenToPage();
    if (ratio <= 0)
        return QRectF();
    const QRectF r = m_report->screenBoundingRect(id);
    return QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio);
}

int PLPageView::indexOfPageContainingId(const QString &id)
{
    return m_report ? m_report->indexOfPageContainingId(id) : -1;
}

void PLPageView::visualAlignmentAid(bool on)
{
    m_visualAlignmentAid = on;
    update();
}

void PLPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (loadedPages() == 0)
        return;
    const QString link = hyperlinkAtLocation(event->position());
    if (link.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    if (m_visualAlignmentAid) {
        m_mousePosition = event->position().toPoint();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void PLPageView::leaveEvent(QEvent *event)
{
    m_mousePosition = QPoint(-1, -1);
    update();
    QWidget::leaveEvent(event);
}

void PLPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), height(), Qt::white);
    if (m_report)
        m_report->render(&painter, m_currentPageIndex);
    if (m_visualAlignmentAid && m_mousePosition.x() >= 0) {
        QPen pen(Qt::black);
        pen.setDashPattern({3, 3});
        pen.setWidth(1);
        painter.setPen(pen);
        painter.drawLine(0, m_mousePosition.y(), width(), m_mousePosition.y());
        painter.drawLine(m_mousePosition.x(), 0, m_mousePosition.x(), height());
    }
}

void PLPageView::onReportLoadedPrintablePage(int index, bool containsUpdates)
{
    if (m_reloadPending || !containsUpdates || index != m_currentPageIndex)
        return;
    m_reloadPending = true;
    QMetaObject::invokeMethod(this, "reloadCurrentPage", Qt::QueuedConnection);
}

void PLPageView::reloadCurrentPage()
{
    if (m_report)
        m_report->reload(m_currentPageIndex);
    update();
    m_reloadPending = false;
}

#pragma once

#include "plarn_global.h"

#include <QPointer>
#include <QWidget>

class PLReport;

// Shows one page of one report at the widget's size, with an optional
// cross-hair through the mouse position.
class PLARN_EXPORT PLPageView : public QWidget
{
    Q_OBJECT

public:
    enum SelectionMode {
        Panning = 0,
    };

    PLPageView(QWidget *parent, PLReport *report, bool visualAlignmentAid);
    ~PLPageView() override;

    PLReport *getReport() const { return m_report; }
    int getCurrentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(int index);
    virtual void firstPage();
    virtual void lastPage();
    virtual void visualAlignmentAid(bool on);
    bool nextPage();
    bool previousPage();
    void scale(double factor);
    QSize sizeHint() const override;
    QString hyperlinkAtLocation(const QPointF &point);
    QRectF screenBoundingRect(const QString &id);
    int indexOfPageContainingId(const QString &id);
    bool isReloadPending() const { return m_reloadPending; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onReportLoadedPrintablePage(int index, bool containsUpdates);
    void reloadCurrentPage();

private:
    int loadedPages() const;
    // Page width over widget width; 0 when either is unknown.
    double screenToPage() const;

    QPointer<PLReport> m_report;
    int m_currentPageIndex = 0;
    bool m_reloadPending = false;
    bool m_visualAlignmentAid;
    QPoint m_mousePosition{-1, -1};
};

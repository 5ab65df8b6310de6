#include "pltabbedreportsvgwidget.h"

#include "plplainreportsvgwidget.h"
#include "plprintingseam.h"
#include "plreport.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

PLTabbedReportSvgWidget::PLTabbedReportSvgWidget(QWidget *parent)
    : QTabWidget(parent)
{
    auto *closeButton = new QToolButton(this);
    closeButton->setIcon(QIcon(QStringLiteral(":/S1/resources/images/S1/close.png")));
    closeButton->setAutoRaise(true);
    setCornerWidget(closeButton, Qt::TopRightCorner);
    tabBar()->setForegroundRole(QPalette::WindowText);
    connect(closeButton, &QToolButton::clicked, this, [this](bool) { closeCurrentTab(); });
    connect(this, &QTabWidget::currentChanged, this, &PLTabbedReportSvgWidget::currentTabChanged);
}

PLPlainReportSvgWidget *PLTabbedReportSvgWidget::plainWidget(int tabIndex) const
{
    return qobject_cast<PLPlainReportSvgWidget *>(widget(tabIndex));
}

PLIAbstractReportSvgWidget *PLTabbedReportSvgWidget::getCurrentReportSvgWidget()
{
    return plainWidget(currentIndex());
}

void PLTabbedReportSvgWidget::displayReport(PLReport *report)
{
    createNewReportTab(report);
}

int PLTabbedReportSvgWidget::createNewReportTab(PLReport *report)
{
    if (count() == 0) {
        if (parentWidget())
            parentWidget()->setAutoFillBackground(false);
        show();
    }
    auto *plain = new PLPlainReportSvgWidget(this, report, m_visualAlignmentAid);
    connect(plain, &PLPlainReportSvgWidget::changedPage, this,
            &PLTabbedReportSvgWidget::onPlainWidgetChangedPage);
    connect(plain, &PLPlainReportSvgWidget::changedZoom, this,
            &PLTabbedReportSvgWidget::onPlainWidgetChangedZoom);
    // A report destroyed while shown takes its tab with it, without asking.
    connect(report, &PLReport::deleting, this, [this, plain] {
        const int index = indexOf(plain);
        if (index >= 0)
            closeTabAt(index, false);
    });
    // The tab bar reads "&" as a mnemonic mark; doubled, it shows as itself.
    QString label = report->getTitle();
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    const int index = addTab(plain, label);
    setTabToolTip(index, report->getSystemIdOrTitle());
    setCurrentIndex(index);
    return index;
}

void PLTabbedReportSvgWidget::closeReport()
{
    closeCurrentTab();
}

void PLTabbedReportSvgWidget::closeAllReports()
{
    while (count() > 0) {
        QWidget *page = currentWidget() ? currentWidget() : widget(0);
        delete page;
    }
}

void PLTabbedReportSvgWidget::closeCurrentTab()
{
    if (count() == 0)
        return;
    closeTabAt(currentIndex(), true);
}

void PLTabbedReportSvgWidget::closeTab(int tabIndex)
{
    // Every tab closes the same way, so that its report can close.
    if (tabIndex < 0 || tabIndex >= count())
        return;
    closeTabAt(tabIndex, true);
}

void PLTabbedReportSvgWidget::closeTabAt(int tabIndex, bool ask)
{
    PLPlainReportSvgWidget *plain = plainWidget(tabIndex);
    if (!plain)
        return;
    PLReport *report = plain->getCurrentReport();
    if (ask && report && !report->getRunningPrintJobs().isEmpty()) {
        QMessageBox box(QMessageBox::Question, tr("Report Viewer"),
                        tr("Report is still printing:\nWhat do you want to do?"),
                        QMessageBox::NoButton, nullptr,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        QPushButton *abort = box.addButton(tr("Abort Printing"), QMessageBox::AcceptRole);
        box.addButton(tr("Finish Printing"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        QPointer<PLPlainReportSvgWidget> guard(plain);
        PLDialogRunner::instance()->exec(&box);
        QAbstractButton *clicked = box.clickedButton();
        if (!clicked || clicked == cancel || !guard)
            return;
        if (clicked == abort && plain->getCurrentReport())
            plain->getCurrentReport()->cancel();
        tabIndex = indexOf(plain);
        if (tabIndex < 0)
            return;
    }
    if (count() == 1) {
        if (parentWidget())
            parentWidget()->setAutoFillBackground(true);
        hide();
    }
    delete plain;
    currentTabChanged();
}

void PLTabbedReportSvgWidget::currentTabChanged()
{
    PLIAbstractReportSvgWidget *current = getCurrentReportSvgWidget();
    if (current)
        emit changedReport(current->getCurrentReport(), current->getPageCount(),
                           current->getCurrentPageIndex());
    else
        emit changedReport(nullptr, 0, 0);
}

void PLTabbedReportSvgWidget::onPlainWidgetChangedPage(int index)
{
    emit changedPage(index);
}

void PLTabbedReportSvgWidget::onPlainWidgetChangedZoom(bool maxReached, bool minReached)
{
    emit changedZoom(maxReached, minReached);
}

#define FORWARD(call)                                                                              \
    if (PLIAbstractReportSvgWidget *current = getCurrentReportSvgWidget())                         \
        current->call;

void PLTabbedReportSvgWidget::firstPage()
{
    FORWARD(firstPage())
}

void PLTabbedReportSvgWidget::lastPage()
{
    FORWARD(lastPage())
}

void PLTabbedReportSvgWidget::visualAlignmentAid(bool on)
{
    m_visualAlignmentAid = on;
    for (int i = 0; i < count(); ++i)
        if (PLPlainReportSvgWidget *plain = plainWidget(i))
            plain->visualAlignmentAid(on);
}

void PLTabbedReportSvgWidget::nextPage()
{
    FORWARD(nextPage())
}

void PLTabbedReportSvgWidget::previousPage()
{
    FORWARD(previousPage())
}

void PLTabbedReportSvgWidget::pageDown()
{
    FORWARD(pageDown())
}

void PLTabbedReportSvgWidget::pageUp()
{
    FORWARD(pageUp())
}

void PLTabbedReportSvgWidget::zoomIn()
{
    FORWARD(zoomIn())
}

void PLTabbedReportSvgWidget::zoomOut()
{
    FORWARD(zoomOut())
}

void PLTabbedReportSvgWidget::setSelectionMode(PLPageView::SelectionMode selectionMode)
{
    FORWARD(setSelectionMode(selectionMode))
}

void PLTabbedReportSvgWidget::setCurrentPageIndex(int index)
{
    FORWARD(setCurrentPageIndex(index))
}

#undef FORWARD

bool PLTabbedReportSvgWidget::isZoomAtMax()
{
    PLIAbstractReportSvgWidget *current = getCurrentReportSvgWidget();
    return current ? current->isZoomAtMax() : true;
}

bool PLTabbedReportSvgWidget::isZoomAtMin()
{
    PLIAbstractReportSvgWidget *current = getCurrentReportSvgWidget();
    return current ? current->isZoomAtMin() : true;
}

int PLTabbedReportSvgWidget::getPageCount()
{
    PLIAbstractReportSvgWidget *current = getCurrentReportSvgWidget();
    return current ? current->getPageCount() : 0;
}

PLReport *PLTabbedReportSvgWidget::getCurrentReport()
{
    PLIAbstractReportSvgWidget *current = getCurrentReportSvgWidget();
    return current ? current->getCurrentReport() : nullptr;
}

int PLTabbedReportSvgWidget::getCurrentPageIndex()
{
    PLIAbstractReportSvgWidget *current = getCurrentReportSvgWidget();
    return current ? current->getCurrentPageIndex() : 0;
}

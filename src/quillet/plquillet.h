#pragma once

// quillet's main window: one tab per report that the report manager loads,
// print runs for reports that ask to be printed, the listener's status, and
// the closing question while reports still load or print.

#include <QMainWindow>

#include <memory>

namespace Ui {
class UIQuillet;
}

class PLGoToWidget;
class PLIAbstractReportSvgWidget;
class PLRemoteException;
class PLReport;
class PLReportPrintJob;
class PLTabbedReportSvgWidget;
class QLabel;

class PLQuillet : public QMainWindow
{
    Q_OBJECT

public:
    PLQuillet();
    ~PLQuillet() override;

    void setSilent(bool silent) { m_silent = silent; }
    // Starts the report manager's listener and says so on standard output.
    bool listen(int port, bool allowRemote);
    // As a window's listen, for a viewer that only listens: the listening
    // line comes first and the window is made into window just after it, in
    // the same turn of the event loop, so nothing can reach the viewer in
    // between. A port that cannot be taken makes the window at once to say
    // so; false then. window must outlive the event loop.
    static bool listenBeforeWindow(int port, bool allowRemote, bool silent,
                                   std::unique_ptr<PLQuillet> &window);
    // The window's own objects, for whoever drives it from outside.
    Ui::UIQuillet *form() const { return ui.get(); }
    PLTabbedReportSvgWidget *tabbedWidget() const { return m_tabbedWidget; }
    PLGoToWidget *goToWidget() const { return m_goToWidget; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QLabel *listenLabel() const { return m_listenLabel; }
    int iconSet() const { return m_iconSet; }

public slots:
    void display();
    void onWidgetChangedPage(int index);
    void onWidgetChangedReport(PLReport *report, int pageCount, int currentPageIndex);
    void onWidgetChangedZoom(bool maxReached, bool minReached);
    void openFile(QString path);
    void openFile();
    void openProcess(QString cmd);
    void openProcess();
    void openURL(QString url);
    void openURL();
    void navigateToPage(int index);
    void closeReport();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    bool canClose();
    void about();
    void print();
    void onManagerLoadedPage(PLReport *report, int index);
    void onManagerAbortedLoading(PLReport *report, QString msg, PLRemoteException *exception);
    void onManagerAbortedPrinting(PLReportPrintJob *printJob, QString errorString);
    void displayMessage(QString message) const;

private:
    void updatePageLabel();
    void applyIconSet(int set);
    void showListening(int port);
    void reportListenFailure(int port);

    std::unique_ptr<Ui::UIQuillet> ui;
    PLIAbstractReportSvgWidget *m_reportWidget = nullptr;
    QString m_lastFile;
    QString m_lastCommand;
    QLabel *m_pageLabel = nullptr;
    PLGoToWidget *m_goToWidget = nullptr;
    int m_currentPage = 0;
    int m_pageCount = 0;
    QLabel *m_listenLabel = nullptr;
    bool m_blockingLoad = false;
    bool m_silent = false;
    int m_referenceDensity = 96;
    bool m_maximised = false;
    PLTabbedReportSvgWidget *m_tabbedWidget = nullptr;
    int m_iconSet = 1;
};

/*
 * Drives the report viewer's widgets and checks paging, zoom, scrolling, links, tabs, and what
 * happens when a report is closed or deleted during printing. Reports come whole from a file
 * through loadFile(), or in part over a loopback connection through startOverSocket(), which keeps
 * the unsent remainder in m_rest so that a test can let the other pages arrive later. Before each
 * test a PDF printer source and a scripted question box are installed; afterwards the report
 * manager is deleted first and then these two are withdrawn. What is painted is judged by grabbing
 * a widget and counting dark pixels.
 */
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "plplainreportsvgwidget.h"
#include "plprintingseam.h"
#include "plreportprinter.h"
#include "pltabbedreportsvgwidget.h"
#include "reportsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

// Lets print jobs run without a real printer: the output goes to a PDF file in a temporary
// directory that disappears with this object.
class PdfPrinters : public PLPrinterSource
{
public:
    // Nothing here keeps the printer, so deleting it is up to the caller. Each call names the same
    // out.pdf, so a later job writes over an earlier one.
    QPrinter *createPrinter() override
    {
        auto *printer = new QPrinter(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        return printer;
    }
    bool hasDefaultPrinter() override { return true; }
    // Asks and answers yes before it returns, so a test need not run the event loop to get past
    // the question.
    void whenAnswering(QObject *, std::function<void()> question,
                       std::function<void(bool)> then) override
    {
        question();
        then(true);
    }
    QTemporaryDir dir;
};

// Clicks the button of a question box that carries the chosen text.
class BoxAnswer : public PLDialogRunner
{
public:
    // The box is not shown. Title and text are noted as "title|text", then the button whose text
    // equals the choice is clicked. The result is 0 in every case, so the caller learns the choice
    // from the clicked button; with no match, no button is clicked.
    int exec(QMessageBox *box) override
    {
        questions << box->windowTitle() + QLatin1Char('|') + box->text();
        QStringList texts;
        for (QAbstractButton *button : box->buttons())
            texts << button->text();
        // Replaced for each box, while the questions add up until init() clears them.
        buttons = texts;
        for (QAbstractButton *button : box->buttons())
            if (button->text() == choice)
                button->click();
        return 0;
    }
    // Has to equal the button's text exactly. Set it before the action that opens the box.
    QString choice;
    QStringList questions;
    QStringList buttons;
};

// Links that reach the desktop.
class LinkSink : public QObject
{
    Q_OBJECT
public slots:
    // Called by its name, "open", which links() passes to QDesktopServices::setUrlHandler();
    // renaming it would compile and break the link test.
    void open(const QUrl &url) { opened << url.toString(); }

public:
    QStringList opened;
};

// Pages 0 to 2; page 0 holds links over bands of its width, page 2 the
// link target near its bottom.
QByteArray linkedReport()
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"595\" height=\"842\">\n"
                     "<pageSet>\n<page><g id=\"p0\">";
    // The position in this list is the band number used by links_data(), so new links belong at
    // the end.
    const char *links[] = {"#target",
                           "#nowhere",
                           "http://example.com/a",
                           "mailto:a@example.com",
                           "file:///etc/passwd",
                           "javascript:alert(1)"};
    // Band n covers y from 100 + 100 * n over a height of 50, with a gap of 50 below it. Band 3,
    // for example, runs from 400 to 450, and links() clicks it at 425.
    int y = 100;
    for (const char *link : links) {
        out += "<a xlink:href=\"" + QByteArray(link) + "\"><rect x=\"0\" y=\"" +
               QByteArray::number(y) + "\" width=\"595\" height=\"50\"/></a>";
        y += 100;
    }
    out += "</g></page>\n<page><g id=\"p1\"><rect width=\"5\" height=\"5\"/></g></page>\n"
           "<page><g id=\"p2\"><rect id=\"target\" x=\"100\" y=\"700\" width=\"50\" "
           "height=\"40\"/></g></page>\n</pageSet>\n</svg>\n";
    return out;
}

// Counts pixels with a grey value below 128 from fromX up to, but not including, toX. The row and
// the range must lie inside the grabbed image. grab() paints the widget anew, so the count
// reflects its present state.
int darkOnRow(QWidget *widget, int y, int fromX, int toX)
{
    const QImage image = widget->grab().toImage();
    int dark = 0;
    for (int x = fromX; x < toX; ++x)
        if (qGray(image.pixel(x, y)) < 128)
            ++dark;
    return dark;
}

// Dark pixels in the rows from fromY up to toY.
int darkInBand(QWidget *widget, int fromY, int toY)
{
    const QImage image = widget->grab().toImage();
    int dark = 0;
    // Rows below the image are skipped, so toY may be larger than the widget's height.
    for (int y = fromY; y < toY && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// Two pages from a socket: the first makes ten groups of ten uses of the
// group before (10^10 drawings), the second is an ordinary page.
QByteArray explodingReport()
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"595\" height=\"842\">\n"
                     "<pageSet>\n<page><g id=\"p0\"><defs><g id=\"l0\">";
    for (int i = 0; i < 10; ++i)
        out += "<rect x=\"" + QByteArray::number(i) + "\" width=\"1\" height=\"1\"/>";
    out += "</g>";
    // Each level multiplies by ten: l0 holds 10 rectangles, l1 stands for 100, and l9 for 10^10.
    // The text itself stays at a few thousand bytes, so the size of the input gives no hint of the
    // drawing work.
    for (int level = 1; level < 10; ++level) {
        out += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int i = 0; i < 10; ++i)
            out += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        out += "</g>";
    }
    out += "</defs>";
    for (int i = 0; i < 10; ++i)
        out += "<use xlink:href=\"#l9\"/>";
    // The second page has a black bar over the full width in rows 0 to 19 and nothing below it,
    // which the test uses to see that this page is really painted.
    out += "</g></page>\n<page><g id=\"p1\"><rect width=\"595\" height=\"20\" fill=\"black\"/>"
           "</g></page>\n</pageSet>\n</svg>\n";
    return out;
}

} // namespace

class tst_PLReportWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageSteps();
    void pageStepsOverADroppedPageGroup();
    void scaleAndMapping();
    void crossHair();
    void oneQueuedReload();
    void zoomSteps_data();
    void zoomSteps();
    void wheel_data();
    void wheel();
    void pageDownAndUp();
    void panning();
    void links_data();
    void links();
    void tabs();
    void closeQuestion_data();
    void closeQuestion();
    void closeTabThatIsNotCurrent();
    void reportDestroyedWhileShown();
    void explodingPageShowsItsError();

private:
    PLReport *loadFile(const QByteArray &data) { return loadReportFile(m_dir.path(), data); }
    // A socket report of which the first pages have arrived.
    PLReport *startOverSocket(LoopbackPeer &peer, const QByteArray &data, int pages)
    {
        // Returns nullptr on failure instead of using QVERIFY, which can only be used in a
        // function without a return value. Callers therefore have to check the result.
        auto *manager = PLReportManager::getInstance();
        // The manager is asked to listen only if it is not doing so yet. Port 0 leaves the choice
        // to the system, and getListenPort() then gives the port to connect to.
        if (!manager->isListening() && !manager->listenAt(0, false))
            return nullptr;
        if (!peer.connectTo(quint16(manager->getListenPort())))
            return nullptr;
        // Finds the end of the last page to send; 7 is the length of "</page>". The data must hold
        // at least that many pages, because a failed search gives -1 and the cut would then fall
        // near the start.
        qsizetype end = 0;
        for (int i = 0; i < pages; ++i)
            end = data.indexOf("</page>", end) + 7;
        peer.send(data.left(end), 4096);
        const int before = manager->getReports().size();
        Q_UNUSED(before);
        // Takes the newest report in the manager's list and waits for exactly the wanted number of
        // pages, so a test starts from a known state and not in the middle of loading.
        if (!waitUntil([&] {
                return !manager->getReports().isEmpty() &&
                       manager->getReports().last()->getCurrentNumberOfPages() == pages;
            }))
            return nullptr;
        m_rest = data.mid(end);
        return manager->getReports().last();
    }

    QTemporaryDir m_dir;
    // Set anew by each startOverSocket(), so it belongs to the latest connection. Sending it
    // completes that report.
    QByteArray m_rest;
    PdfPrinters m_printers;
    BoxAnswer m_answer;
};

// The two replacements are members and so outlive every test. One test object serves all the
// tests, so the noted questions have to be cleared here.
void tst_PLReportWidgets::init()
{
    PLPrinterSource::setInstance(&m_printers);
    PLDialogRunner::setInstance(&m_answer);
    m_answer.questions.clear();
}

// The manager goes first, while the replacements are still installed, because deleting it also
// ends its reports and deleting a report ends its print jobs.
void tst_PLReportWidgets::cleanup()
{
    PLReportManager::deleteInstance();
    PLPrinterSource::setInstance(nullptr);
    PLDialogRunner::setInstance(nullptr);
}

void tst_PLReportWidgets::pageSteps()
{
    LoopbackPeer peer;
    PLReport *report = startOverSocket(peer, generatedReport(3), 2);
    QVERIFY(report);
    // The view lives on the stack and is gone before cleanup() deletes the manager and with it the
    // report.
    PLPageView view(nullptr, report, false);
    QVERIFY(report->isDisplayed());
    QVERIFY(view.nextPage());
    QVERIFY(!view.nextPage()); // beeps: page 2 has not come yet
    QCOMPARE(view.getCurrentPageIndex(), 1);
    // Two pages are here, so the valid indexes are 0 and 1. Both calls are ignored instead of
    // being moved to the nearest page; 2 becomes valid once the third page has arrived.
    view.setCurrentPageIndex(-1);
    view.setCurrentPageIndex(2);
    QCOMPARE(view.getCurrentPageIndex(), 1);
    peer.send(m_rest, 4096);
    QTRY_COMPARE(report->getCurrentNumberOfPages(), 3);
    QVERIFY(view.nextPage());
    view.lastPage();
    QCOMPARE(view.getCurrentPageIndex(), 2);
    view.firstPage();
    QVERIFY(!view.previousPage());
    QCOMPARE(view.getCurrentPageIndex(), 0);
}

void tst_PLReportWidgets::pageStepsOverADroppedPageGroup()
{
    // The group without id keeps index 1: the last page is still index 3
    // and can be reached.
    QByteArray data = generatedReport(4);
    // Only the id is removed, so the page itself remains. If it were left out of the numbering, p3
    // would move from index 3 to 2 and the last page would be out of reach.
    data.replace("<g id=\"p1\">", "<g>");
    PLReport *report = loadFile(data);
    QVERIFY(report);
    PLPageView view(nullptr, report, false);
    view.lastPage();
    QCOMPARE(view.getCurrentPageIndex(), 3);
    QCOMPARE(report->indexOfPageContainingId(QStringLiteral("p3")), 3);
    QVERIFY(view.previousPage());
    QCOMPARE(view.getCurrentPageIndex(), 2);
}

void tst_PLReportWidgets::scaleAndMapping()
{
    PLReport *report = loadFile(linkedReport());
    PLPageView view(nullptr, report, false);
    QCOMPARE(view.sizeHint(), QSize(595, 842));
    view.scale(1.25);
    // The size is cut to whole pixels: 595 * 1.25 is 743.75 and 842 * 1.25 is 1052.5. The real
    // scale is therefore 743 / 595, and the points below use it instead of 1.25.
    QCOMPARE(view.size(), QSize(743, 1052));
    // Band 0 runs from y 100 to 150 in page units.
    QCOMPARE(view.hyperlinkAtLocation(QPointF(742, 125 * 743.0 / 595)), QStringLiteral("#target"));
    // Page height 90 is about 112 in the view. Mapped back it lies ten units above band 0; used
    // without mapping it would fall inside the band and wrongly find the link.
    QCOMPARE(view.hyperlinkAtLocation(QPointF(10, 90 * 743.0 / 595)), QString());
    QCOMPARE(view.indexOfPageContainingId(QStringLiteral("target")), 2);
    // The target is on page 2 while the view still shows page 0, so the lookup must not depend on
    // the current page. Expected are about 124.9 for x and 62.4 for the width, within one pixel.
    const QRectF target = view.screenBoundingRect(QStringLiteral("target"));
    QVERIFY2(qAbs(target.x() - 100 * 743.0 / 595) < 1 &&
                 qAbs(target.width() - 50 * 743.0 / 595) < 1,
             qPrintable(QStringLiteral("%1 %2").arg(target.x()).arg(target.width())));
}

void tst_PLReportWidgets::crossHair()
{
    PLReport *report = loadFile(generatedReport(1));
    PLPageView view(nullptr, report, true);
    view.resize(view.sizeHint());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(darkOnRow(&view, 400, 0, view.width()), 0);
    QTest::mouseMove(&view, QPoint(300, 400));
    // Three dark and three light pixels in turn make about half of the 595 columns dark, near 297.
    // More than 200 proves there is a line, and fewer than two thirds, 396, that it is not solid.
    QTRY_VERIFY(darkOnRow(&view, 400, 0, view.width()) > 200);
    // Dashed: three on, three off.
    QVERIFY(darkOnRow(&view, 400, 0, view.width()) < view.width() * 2 / 3);
    // Sent by hand, because a real leave event depends on where the pointer is and on the window
    // system.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    QTRY_COMPARE(darkOnRow(&view, 400, 0, view.width()), 0);
    // With the aid switched off, a mouse move must not bring the line back. A different row is
    // used, so nothing left over from row 400 can matter.
    view.visualAlignmentAid(false);
    QTest::mouseMove(&view, QPoint(300, 420));
    QCOMPARE(darkOnRow(&view, 420, 0, view.width()), 0);
}

void tst_PLReportWidgets::oneQueuedReload()
{
    PLReport *report = loadFile(generatedReport(2));
    PLPageView view(nullptr, report, false);
    view.setCurrentPageIndex(1);
    // Notices as the report sends them; only one reload is queued.
    QMetaObject::invokeMethod(report, "loadedPrintablePage", Q_ARG(int, 1), Q_ARG(bool, true));
    // The notice concerns the page on show, so a reload is queued and not done at once. It runs
    // when control returns to the event loop, and the flag falls then.
    QVERIFY(view.isReloadPending());
    // A notice for another page, and then a second one for the current page while a reload is
    // already waiting.
    QMetaObject::invokeMethod(report, "loadedPrintablePage", Q_ARG(int, 0), Q_ARG(bool, true));
    QMetaObject::invokeMethod(report, "loadedPrintablePage", Q_ARG(int, 1), Q_ARG(bool, true));
    QTRY_VERIFY(!view.isReloadPending());
    // With false as the second argument, even a notice for the current page queues nothing.
    QMetaObject::invokeMethod(report, "loadedPrintablePage", Q_ARG(int, 1), Q_ARG(bool, false));
    QVERIFY(!view.isReloadPending());
}

// A step in multiplies by 1.25, a step out by 0.8, and the result is held between 0.1 and 10. Ten
// steps in give about 9.31 and stay below the limit; the eleventh would give 11.64 and is held at
// 10. Ten steps out give about 0.107, and the eleventh, 0.086, is held at 0.1.
void tst_PLReportWidgets::zoomSteps_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("atMax");
    QTest::addColumn<bool>("atMin");
    QTest::newRow("ten in") << QString(10, QLatin1Char('+')) << std::pow(1.25, 10) << false
                            << false;
    QTest::newRow("eleven in") << QString(11, QLatin1Char('+')) << 10.0 << true << false;
    QTest::newRow("twelve in") << QString(12, QLatin1Char('+')) << 10.0 << true << false;
    // The step out starts from the limited value: 10 * 0.8 is 8. A count of steps kept behind the
    // limit would give 9.31 instead.
    QTest::newRow("back from max")
        << QString(11, QLatin1Char('+')) + QLatin1Char('-') << 8.0 << false << false;
    QTest::newRow("ten out") << QString(10, QLatin1Char('-')) << std::pow(0.8, 10) << false
                             << false;
    QTest::newRow("eleven out") << QString(11, QLatin1Char('-')) << 0.1 << false << true;
}

void tst_PLReportWidgets::zoomSteps()
{
    QFETCH(QString, steps);
    QFETCH(double, factor);
    QFETCH(bool, atMax);
    QFETCH(bool, atMin);
    PLPlainReportSvgWidget widget(nullptr, loadFile(generatedReport(1)), false);
    QSignalSpy zoom(&widget, &PLPlainReportSvgWidget::changedZoom);
    for (QChar step : steps)
        step == QLatin1Char('+') ? widget.zoomIn() : widget.zoomOut();
    // Repeated multiplication and pow() may differ in the last digits, so a small tolerance is
    // needed.
    QVERIFY(qAbs(widget.getZoomFactor() - factor) < 1e-9);
    // Each step is announced, even when the factor is already at its limit: twelve steps in give
    // twelve signals.
    QCOMPARE(zoom.size(), steps.size());
    QCOMPARE(zoom.last().at(0).toBool(), atMax);
    QCOMPARE(zoom.last().at(1).toBool(), atMin);
    QCOMPARE(widget.isZoomAtMax(), atMax);
    QCOMPARE(widget.isZoomAtMin(), atMin);
    // The width is cut, not rounded: at factor 0.1 the product is 59.5 and the page is 59 wide.
    QCOMPARE(widget.getPageView()->width(), int(595 * widget.getZoomFactor()));
}

// One notch is 120 units, and the factor is 2 to the power of delta / 480, so four notches double
// the size. Only Ctrl by itself zooms; with Shift added the wheel scrolls as it does without
// modifiers. The scrolling rows use a negative delta because the bars start at 0 and could not
// move the other way.
void tst_PLReportWidgets::wheel_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("ctrl, one notch")
        << int(Qt::ControlModifier) << 120 << std::pow(2.0, 0.25) << false;
    QTest::newRow("ctrl, four notches") << int(Qt::ControlModifier) << 480 << 2.0 << false;
    QTest::newRow("ctrl, one back")
        << int(Qt::ControlModifier) << -120 << std::pow(2.0, -0.25) << false;
    QTest::newRow("ctrl+shift scrolls")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << -120 << 1.0 << true;
    QTest::newRow("plain scrolls") << 0 << -120 << 1.0 << true;
}

void tst_PLReportWidgets::wheel()
{
    QFETCH(int, modifiers);
    QFETCH(int, delta);
    QFETCH(double, factor);
    QFETCH(bool, scrolled);
    PLPlainReportSvgWidget widget(nullptr, loadFile(generatedReport(1)), false);
    // Smaller than the 595 by 842 page, so there is something to scroll.
    widget.resize(400, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QPoint at(100, 100);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.viewport(), &event);
    QVERIFY(qAbs(widget.getZoomFactor() - factor) < 1e-9);
    // Either bar will do, since modifiers can change the direction of scrolling. For the zoom rows
    // both must still be at 0.
    QCOMPARE(widget.verticalScrollBar()->value() > 0 || widget.horizontalScrollBar()->value() > 0,
             scrolled);
}

void tst_PLReportWidgets::pageDownAndUp()
{
    PLPlainReportSvgWidget widget(nullptr, loadFile(generatedReport(3)), false);
    widget.resize(700, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QScrollBar *bar = widget.verticalScrollBar();
    // Makes sure that the first step down is a full one; with a shorter range it would stop at the
    // bottom and the next check would fail.
    QVERIFY(bar->maximum() > bar->pageStep());
    QSignalSpy pages(&widget, &PLPlainReportSvgWidget::changedPage);
    widget.pageDown();
    QCOMPARE(bar->value(), bar->pageStep());
    QCOMPARE(pages.size(), 0);
    // Ends because a step that reaches past the bottom stops at the maximum and does not turn the
    // page yet; turning takes one more call.
    while (bar->value() < bar->maximum())
        widget.pageDown();
    widget.pageDown(); // at the bottom: the top of the next page
    QCOMPARE(widget.getCurrentPageIndex(), 1);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.last().at(0).toInt(), 1);
    widget.pageUp(); // at the top: the bottom of the page before
    QCOMPARE(widget.getCurrentPageIndex(), 0);
    QCOMPARE(bar->value(), bar->maximum());
    widget.lastPage();
    // Going to the last page need not leave the bar at the bottom, so it is put there to test the
    // very end of the report.
    bar->setValue(bar->maximum());
    const int before = pages.size();
    widget.pageDown(); // the last page's bottom stays
    QCOMPARE(widget.getCurrentPageIndex(), 2);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(pages.size(), before);
    widget.firstPage();
    QCOMPARE(pages.last().at(0).toInt(), 0);
    widget.firstPage(); // told again, though nothing changed
    // lastPage() was the last signal counted in "before". The two firstPage() calls each add one,
    // although the second changes nothing.
    QCOMPARE(pages.size(), before + 2);
}

void tst_PLReportWidgets::panning()
{
    PLPlainReportSvgWidget widget(nullptr, loadFile(generatedReport(1)), false);
    widget.resize(300, 300);
    widget.setSelectionMode(PLPageView::Panning);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.viewport()->cursor().shape(), Qt::OpenHandCursor);
    QWidget *view = widget.getPageView();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QCOMPARE(widget.viewport()->cursor().shape(), Qt::ClosedHandCursor);
    // Built by hand so that it carries the left button as held. Going from (200, 200) to (150,
    // 170) drags the page 50 to the left and 30 up, so the bars move forward by just these
    // amounts.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 170), view->mapToGlobal(QPointF(150, 170)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QCOMPARE(widget.horizontalScrollBar()->value(), 50);
    QCOMPARE(widget.verticalScrollBar()->value(), 30);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 140));
    QCOMPARE(widget.viewport()->cursor().shape(), Qt::OpenHandCursor);
}

// The page column is the index shown after the click: only a target that exists changes it. Of the
// outside links only http and mailto may reach the desktop.
void tst_PLReportWidgets::links_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("#id on a later page") << 0 << 2 << QStringList();
    QTest::newRow("#id nowhere") << 1 << 0 << QStringList();
    QTest::newRow("http") << 2 << 0 << QStringList({"http://example.com/a"});
    QTest::newRow("mailto") << 3 << 0 << QStringList({"mailto:a@example.com"});
    QTest::newRow("file stays") << 4 << 0 << QStringList();
    QTest::newRow("script stays") << 5 << 0 << QStringList();
}

void tst_PLReportWidgets::links()
{
    QFETCH(int, band);
    QFETCH(int, page);
    QFETCH(QStringList, opened);
    LinkSink sink;
    // file and javascript get a handler too. If the widget did pass such a link on, it would end
    // up in the sink and fail the comparison instead of opening something on the machine.
    for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "open");
    PLPlainReportSvgWidget widget(nullptr, loadFile(linkedReport()), false);
    widget.resize(400, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QWidget *view = widget.getPageView();
    // Scrolls the band into the small viewport before the click, since the lower bands start out
    // of sight.
    widget.ensureVisible(10, 100 + band * 100, 10, 100);
    QCoreApplication::processEvents();
    const QPoint at(10, 125 + band * 100);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(widget.getCurrentPageIndex(), page);
    QCOMPARE(sink.opened, opened);
    // The target covers y 700 to 740 and the viewport is at most 300 high, so its lower edge can
    // be seen only when the bar is at 440 or more.
    if (band == 0) // the target, near the bottom of page 2, is in view
        QVERIFY(widget.verticalScrollBar()->value() > 400);
    if (band == 1)
        QCOMPARE(widget.verticalScrollBar()->value(), 0);
    // The handlers apply to the whole process, so they are taken out again before the next row.
    for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void tst_PLReportWidgets::tabs()
{
    QWidget parent;
    PLTabbedReportSvgWidget tabs(&parent);
    // Hidden on purpose, so that the check after displayReport() shows that the call itself made
    // the tabs visible.
    tabs.hide();
    QSignalSpy reports(&tabs, &PLTabbedReportSvgWidget::changedReport);
    QCOMPARE(tabs.getPageCount(), 0);
    // Without a report there is nothing to enlarge, so the limit counts as reached.
    QVERIFY(tabs.isZoomAtMax());
    QCOMPARE(tabs.getCurrentReport(), nullptr);
    tabs.nextPage(); // nothing to do

    PLReport *first = loadFile(generatedReport(2));
    tabs.displayReport(first);
    QVERIFY(!tabs.isHidden());
    // The parent fills its own background only while no report is shown; closing the last tab
    // switches this on again.
    QVERIFY(!parent.autoFillBackground());
    QCOMPARE(tabs.tabText(0), first->getTitle());
    QCOMPARE(tabs.tabToolTip(0), first->getSystemId());
    tabs.visualAlignmentAid(true);
    PLReport *second = loadFile(generatedReport(3));
    tabs.displayReport(second);
    QCOMPARE(tabs.currentIndex(), 1);
    QCOMPARE(tabs.getCurrentReport(), second);
    QCOMPARE(tabs.getPageCount(), 3);
    QCOMPARE(reports.last().at(0).value<PLReport *>(), second);
    QSignalSpy pages(&tabs, &PLTabbedReportSvgWidget::changedPage);
    QSignalSpy zooms(&tabs, &PLTabbedReportSvgWidget::changedZoom);
    tabs.lastPage();
    tabs.zoomIn();
    QCOMPARE(pages.last().at(0).toInt(), 2);
    QCOMPARE(zooms.size(), 1);
    QCOMPARE(tabs.getCurrentPageIndex(), 2);
    // Page and zoom belong to each tab: the second report is on page 2, yet the first is still on
    // page 0. The signal's second argument is 2, as many as the first report has pages.
    tabs.setCurrentIndex(0);
    QCOMPARE(tabs.getCurrentPageIndex(), 0);
    QCOMPARE(reports.last().at(1).toInt(), 2);

    // These become null when the reports are deleted. Deletion follows a little after a tab
    // closes, so the test waits for it and does not use the plain pointers from then on.
    QPointer<PLReport> firstGuard(first), secondGuard(second);
    tabs.closeCurrentTab();
    QTRY_VERIFY(firstGuard.isNull()); // nothing showed it any more
    QVERIFY(!tabs.isHidden());
    tabs.closeCurrentTab();
    QVERIFY(tabs.isHidden());
    QVERIFY(parent.autoFillBackground());
    QCOMPARE(reports.last().at(0).value<PLReport *>(), nullptr);
    QTRY_VERIFY(secondGuard.isNull());
    // No print job was running, so closing must not have asked anything.
    QVERIFY(m_answer.questions.isEmpty());
}

void tst_PLReportWidgets::closeQuestion_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("tabStays");
    QTest::addColumn<bool>("jobCanceled");
    QTest::newRow("cancel") << "Cancel" << true << false;
    QTest::newRow("finish") << "Finish Printing" << false << false;
    QTest::newRow("abort") << "Abort Printing" << false << true;
}

void tst_PLReportWidgets::closeQuestion()
{
    QFETCH(QString, choice);
    QFETCH(bool, tabStays);
    QFETCH(bool, jobCanceled);
    LoopbackPeer peer;
    // Only one of three pages has arrived, so the print job cannot come to its end and is sure to
    // be running when the tab is closed.
    QPointer<PLReport> report = startOverSocket(peer, generatedReport(3), 1);
    QVERIFY(report);
    PLTabbedReportSvgWidget tabs(nullptr);
    tabs.displayReport(report);
    (new PLReportPrinter(report, nullptr))->start(false, nullptr);
    // value(0) gives a null pointer for an empty list, so a job that did not start shows up as a
    // failed check and not as a crash.
    QPointer<PLReportPrintJob> job = report->getRunningPrintJobs().value(0);
    QVERIFY(job);
    m_answer.choice = choice;
    tabs.closeCurrentTab();
    QCOMPARE(m_answer.questions,
             QStringList({"Report Viewer|Report is still printing:\nWhat do you want to do?"}));
    QCOMPARE(m_answer.buttons, QStringList({"Abort Printing", "Finish Printing", "Cancel"}));
    QCOMPARE(tabs.count(), tabStays ? 1 : 0);
    // Aborting ends the job, and with neither job nor tab left the report goes as well. Its peer
    // is then told with "CLOSE" that the remaining pages are not wanted.
    if (jobCanceled) {
        QTRY_VERIFY(job.isNull());
        QTRY_VERIFY(report.isNull());
        QTRY_COMPARE(peer.received, QByteArray("CLOSE\n"));
        return;
    }
    // After "Finish Printing" the tab is gone but the job still needs the report, which therefore
    // has to stay until the remaining pages have come and been printed.
    QVERIFY(job);
    QVERIFY(report);
    peer.send(m_rest, 4096);
    QTRY_VERIFY(job.isNull());
    // After "Cancel" the tab still shows the report when the job has ended, so it stays open and
    // the peer hears nothing.
    if (tabStays) {
        QVERIFY(report);
        QVERIFY(peer.received.isEmpty());
    } else {
        // The job ran to its end; then the report closed.
        QTRY_VERIFY(report.isNull());
        QTRY_COMPARE(peer.received, QByteArray("CLOSE\n"));
    }
}

void tst_PLReportWidgets::closeTabThatIsNotCurrent()
{
    LoopbackPeer peer;
    QPointer<PLReport> report = startOverSocket(peer, generatedReport(2), 2);
    QVERIFY(report);
    PLTabbedReportSvgWidget tabs(nullptr);
    tabs.displayReport(report);
    tabs.displayReport(loadFile(generatedReport(1)));
    QCOMPARE(tabs.currentIndex(), 1);
    // The tab at index 1 is the current one. The closing has to act on the report of the tab
    // named, which only the socket report can prove, since its peer receives "CLOSE".
    tabs.closeTab(0);
    QCOMPARE(tabs.count(), 1);
    QTRY_VERIFY(report.isNull());
    QTRY_COMPARE(peer.received, QByteArray("CLOSE\n"));
}

void tst_PLReportWidgets::reportDestroyedWhileShown()
{
    LoopbackPeer peer;
    QPointer<PLReport> report = startOverSocket(peer, generatedReport(3), 1);
    QVERIFY(report);
    PLTabbedReportSvgWidget tabs(nullptr);
    tabs.displayReport(report);
    tabs.displayReport(loadFile(generatedReport(1)));
    // The same report is now in a tab, in a second widget and in a print job, so that deleting it
    // must reach all three.
    PLPlainReportSvgWidget plain(nullptr, report, false);
    (new PLReportPrinter(report, nullptr))->start(false, nullptr);
    QPointer<PLReportPrintJob> job = report->getRunningPrintJobs().value(0);
    QSignalSpy canceled(PLReportManager::getInstance(), &PLReportManager::canceledPrinting);
    delete report.data();
    // Checked without waiting: the job, the tab and the widget's pointers have to be dealt with
    // before the delete returns, or something could still use the dead report.
    QVERIFY(job.isNull());
    QCOMPARE(canceled.size(), 1);
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(plain.getCurrentReport(), nullptr);
    QCOMPARE(plain.getPageView(), nullptr);
    // With no report left, paging must simply do nothing.
    plain.nextPage();
    QTRY_COMPARE(peer.received, QByteArray("CLOSE\n"));
    // The rest of the manager's reports go with it.
    PLReportManager::deleteInstance();
    // The file's report went with the manager and took its tab along. cleanup() calls
    // deleteInstance() again, so that call has to work with no manager present.
    QCOMPARE(tabs.count(), 0);
}

// A page that would draw without end is refused and says so on the page, at
// the page's size as the viewer shows any page; the viewer goes on with the
// other pages.
void tst_PLReportWidgets::explodingPageShowsItsError()
{
    // Read once: neither painting it again nor asking its size parses it anew.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("document is refused")));
    // ignoreMessage() accepts the warning once. A second one, from parsing the page again, meets
    // this rule and fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("document is refused")));
    LoopbackPeer peer;
    PLReport *report = startOverSocket(peer, explodingReport(), 2);
    QVERIFY(report);
    PLPlainReportSvgWidget widget(nullptr, report, false);
    // Larger than the page in both directions, so the view fits without scrolling.
    widget.resize(800, 1000);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    PLPageView *view = widget.getPageView();
    QCOMPARE(view->size(), QSize(595, 842));
    // The reason near the top, where the page opens; the rest of it blank.
    QVERIFY(darkInBand(view, 0, 80) > 0);
    QCOMPARE(darkInBand(view, 80, 842), 0);
    // Counting stops at a limit of 100000 elements, far below the 10^10 the page would need, which
    // is why the test ends quickly.
    QVERIFY2(report->pageError(0).contains(QStringLiteral("draws more than 100000 elements")),
             qPrintable(report->pageError(0)));
    // Painted again without another load.
    QVERIFY(darkInBand(view, 0, 80) > 0);
    QCOMPARE(report->getSize(), QSizeF(595, 842));

    widget.nextPage();
    QCOMPARE(view->getCurrentPageIndex(), 1);
    QCOMPARE(report->pageError(1), QString());
    QCOMPARE(view->size(), QSize(595, 842));
    // Row 10 lies within the black bar and is dark over all 595 columns. Row 421, halfway down, is
    // empty, so nothing of the first page's message has stayed behind.
    QCOMPARE(darkOnRow(view, 10, 0, 595), 595);
    QCOMPARE(darkOnRow(view, 421, 0, 595), 0);
}

MOX_TEST_MAIN(tst_PLReportWidgets)
#include "tst_plreportwidgets.moc"

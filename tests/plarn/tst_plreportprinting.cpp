/*
 * Prints generated SVG reports end to end and checks the PDF files that come out. A report is
 * loaded whole from a file or streamed in pieces through a loopback peer, a PLReportPrinter prints
 * it, and the result is read back with pdfinfo, pdftotext and pdfimages. PdfPrinters supplies the
 * printers and Answers replies to dialogs, so nothing waits for a user or a device. Both are
 * installed as global instances before each test and withdrawn after it, once the report manager
 * is gone. Streaming tests cut the document at chosen points to hold the report in its loading
 * state while a job runs.
 */
#include "../common/isolatedhome.h"
#include "plprintingseam.h"
#include "plreportprinter.h"
#include "reportsupport.h"

#include <QDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlAttributes>

#include <functional>

namespace {

// Printers that write PDF files into a folder.
class PdfPrinters : public PLPrinterSource
{
public:
    explicit PdfPrinters(const QString &folder)
        : m_folder(folder)
    {}
    // Keeps no pointer to the new printer, only its file name in lastFile.
    QPrinter *createPrinter() override
    {
        auto *printer = new QPrinter(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Static because the folder outlives each PdfPrinters: a member counter would restart at 1
        // in every test, and a leftover out-1.pdf could pass for the new output.
        static int count = 0;
        lastFile = m_folder + QStringLiteral("/out-%1.pdf").arg(++count);
        // The "missing" subfolder is not created here, so the file cannot be opened and printing
        // cannot begin. lastFile still gets the ordinary name.
        printer->setOutputFileName(unwritable ? m_folder + QStringLiteral("/missing/x.pdf")
                                              : lastFile);
        return printer;
    }
    bool hasDefaultPrinter() override { return defaultPrinter; }
    void whenAnswering(QObject *, std::function<void()> question,
                       std::function<void(bool)> then) override
    {
        // Question and continuation both run before the call returns, so a job never has to wait
        // for a printer's answer.
        question();
        then(true);
    }

    // Set when a printer is created, not when the file is written, so the file may not exist, as
    // after a rejected dialog.
    QString lastFile;
    bool defaultPrinter = true;
    bool unwritable = false;

private:
    QString m_folder;
};

// Answers dialogs and boxes at once and writes down what they showed.
class Answers : public PLDialogRunner
{
public:
    // Returns dialogResult without showing anything. Any dialog is logged by class name; the page
    // limits and parent title are taken from print dialogs only, before the hook can change the
    // printer.
    int exec(QDialog *dialog) override
    {
        dialogs << dialog->metaObject()->className();
        if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
            minPage = print->minPage();
            maxPage = print->maxPage();
            parentTitle =
                dialog->parentWidget() ? dialog->parentWidget()->windowTitle() : QString();
            if (onPrintDialog)
                onPrintDialog(print->printer());
        }
        return dialogResult;
    }
    int exec(QMessageBox *box) override
    {
        // Stored as "title|text", so one string comparison covers both.
        boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        return QMessageBox::Ok;
    }

    QStringList dialogs;
    QStringList boxes;
    int dialogResult = QDialog::Accepted;
    // Stays -1 until a print dialog is seen, which no real page number can match.
    int minPage = -1;
    int maxPage = -1;
    QString parentTitle;
    // Plays the user's part by changing the printer before exec() returns. It may be empty. Hooks
    // may capture a test's locals, and init() builds a new Answers, so no hook carries over into
    // the next test.
    std::function<void(QPrinter *)> onPrintDialog;
};

// Blocks for at most 30 seconds. A program that cannot start or does not end in time gives an
// empty string; exit code and error output are not looked at, so a missing tool shows up as empty
// output in the comparisons.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the number after "Pages:", which is six characters long. Without such a line the result is
// -1, so a missing file is never mistaken for a page count.
int pdfPages(const QString &file)
{
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Keeps all that follows the ten characters of "Page size:", for example "595 x 842 pts (A4)",
// including the paper name that pdfinfo adds.
QString pdfPageSize(const QString &file)
{
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Page size:")))
            return line.mid(10).trimmed();
    return QString();
}

// The words of each page.
QStringList pdfTexts(const QString &file)
{
    // pdftotext writes to standard output for "-" and ends each page with a form feed, so
    // splitting leaves one empty piece after the last page.
    QStringList pages =
        run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).split(QLatin1Char('\f'));
    // Removes one piece at most, so a blank last page still counts. Empty output splits into one
    // empty piece and ends up as an empty list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Words in sorted order: the extraction's order of words on a line is
    // its own.
    for (QString &page : pages) {
        // "Page0 of 3" becomes "3 Page0 of": digits sort before capitals, and capitals before
        // small letters. A blank page becomes an empty string.
        QStringList words = page.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        words.sort();
        page = words.join(QLatin1Char(' '));
    }
    return pages;
}

// Pages that say their own name: "Page0", "Page1", ...; page 0 shows the
// total page count, defined only after the page set.
QByteArray namedPages(int count, bool lateNumberOnFirst)
{
    // Tests search and cut this text literally: the size attributes, "<svg ", the group ids and
    // "</page>" must keep this exact form.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"595\" height=\"842\">\n"
                     "<pageSet>\n";
    for (int i = 0; i < count; ++i) {
        out += "<page><g id=\"g" + QByteArray::number(i) +
               "\"><text x=\"50\" y=\"100\" font-size=\"30\">Page" + QByteArray::number(i) +
               "</text>";
        // Page 0 refers to pageNoTotal while it still reads "?". The same id is defined again
        // after the page set with the real count, so a printed "3" proves that the job waited for
        // the later definition.
        if (i == 0 && lateNumberOnFirst)
            out += "<defs><text id=\"pageNoTotal\" x=\"0\" y=\"0\">?</text></defs>"
                   "<text x=\"50\" y=\"200\" font-size=\"30\">of</text>"
                   "<use xlink:href=\"#pageNoTotal\" x=\"100\" y=\"200\" font-size=\"30\"/>";
        // "</page>" and its newline are eight characters, which is why tests add 8 to cut right
        // behind a page.
        out += "</g></page>\n";
    }
    out += "</pageSet>\n";
    if (lateNumberOnFirst)
        out +=
            "<text id=\"pageNoTotal\" x=\"0\" y=\"0\">" + QByteArray::number(count) + "</text>\n";
    out += "</svg>\n";
    return out;
}

} // namespace

// Qt Test runs all tests on one object and calls init() and cleanup() around each test and each
// data row.
class tst_PLReportPrinting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lateFirstPagePrintsOnceInOrder();
    void droppedPageDoesNotStallPrinting();
    void silentAttributes_data();
    void silentAttributes();
    void bitmapMode();
    void noDefaultPrinter();
    void dialog_data();
    void dialog();
    void progressRange_data();
    void progressRange();
    void cancelWhileLoading();
    void printerThatCannotBegin();
    void streamFailureCancelsTheJob();
    void reportClosesWhenItsLastJobEnds();

private:
    PLReport *loadFile(const QByteArray &data) { return loadReportFile(m_dir.path(), data); }

    // Shared by all tests of the run and removed with this object.
    QTemporaryDir m_dir;
    // setInstance() receives plain pointers to this and m_answers, so both must stay alive until
    // cleanup() withdraws them.
    std::unique_ptr<PdfPrinters> m_printers;
    std::unique_ptr<Answers> m_answers;
};

void tst_PLReportPrinting::init()
{
    // New objects put every flag, hook and log back to its default, so a test may change them
    // without restoring them.
    m_printers = std::make_unique<PdfPrinters>(m_dir.path());
    m_answers = std::make_unique<Answers>();
    PLPrinterSource::setInstance(m_printers.get());
    PLDialogRunner::setInstance(m_answers.get());
}

void tst_PLReportPrinting::cleanup()
{
    // Goes first, while both instances are still installed: anything its teardown asks of them
    // still reaches this test's objects.
    PLReportManager::deleteInstance();
    PLPrinterSource::setInstance(nullptr);
    PLDialogRunner::setInstance(nullptr);
}

void tst_PLReportPrinting::lateFirstPagePrintsOnceInOrder()
{
    const QByteArray data = namedPages(3, true);
    // Cutting before this tag delivers all three pages but not the page count that page 0 needs.
    const qsizetype pageSetEnd = data.indexOf("</pageSet>");
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    LoopbackPeer peer;
    QVERIFY(manager->listenAt(0, false));
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    // Every page is there; page 0 still waits for its page number.
    peer.send(data.left(pageSetEnd), 64);
    // Once the last page is logged, only the number is outstanding.
    QTRY_COMPARE(log.lines.count(QStringLiteral("page 2")), 1);
    PLReport *report = manager->getReports().first();
    QVERIFY(report->isLoading());

    QList<int> printed;
    connect(manager, &PLReportManager::printedPage, this,
            [&](PLReportPrintJob *, int index) { printed << index; });
    QSignalSpy completed(manager, &PLReportManager::completedPrinting);
    auto *printer = new PLReportPrinter(report, nullptr);
    QXmlAttributes none;
    printer->start(false, &none);
    QCOMPARE(report->getRunningPrintJobs().size(), 1);
    // Gives the job a chance to print too early. Page 0 printed now and again later would appear
    // twice in the list compared below.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    peer.send(data.mid(pageSetEnd), 64);
    peer.finish();
    QTRY_COMPARE(completed.size(), 1);
    // The exact list catches a repeated page as well as one out of order.
    QCOMPARE(printed, QList<int>({0, 1, 2}));
    QCOMPARE(pdfPages(m_printers->lastFile), 3);
    QCOMPARE(pdfTexts(m_printers->lastFile), QStringList({"3 Page0 of", "Page1", "Page2"}));
}

void tst_PLReportPrinting::droppedPageDoesNotStallPrinting()
{
    // The second page group has no id: it is no page, but it keeps its
    // index, so the pages after it are 2 and 3.
    QByteArray data = namedPages(4, false);
    // Shortens the data by eight bytes, so every cut position has to be looked up after this line.
    data.replace("<g id=\"g1\">", "<g>");
    const qsizetype beforeLast = data.indexOf("<page><g id=\"g3\"");
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    LoopbackPeer peer;
    QVERIFY(manager->listenAt(0, false));
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    // Sends page 0 and the group without an id, and stops before g2.
    peer.send(data.left(data.indexOf("<page><g id=\"g2\"")), 64);
    QTRY_COMPARE(log.lines.count(QStringLiteral("page 0")), 1);
    PLReport *report = manager->getReports().first();

    QList<int> printed;
    connect(manager, &PLReportManager::printedPage, this,
            [&](PLReportPrintJob *, int index) { printed << index; });
    QSignalSpy completed(manager, &PLReportManager::completedPrinting);
    auto *printer = new PLReportPrinter(report, nullptr);
    QXmlAttributes none;
    printer->start(false, &none);
    QTRY_COMPARE(printed, QList<int>({0}));

    // Page 2 prints while the report still loads: nothing waits for index 1.
    peer.send(data.mid(0, beforeLast).mid(data.indexOf("<page><g id=\"g2\"")), 64);
    // Page 2 has to come out while the stream is still open; waiting for index 1 would run into
    // the timeout here.
    QTRY_COMPARE(printed, QList<int>({0, 2}));
    QVERIFY(report->isLoading());
    QCOMPARE(report->indexOfPageContainingId(QStringLiteral("g2")), 2);

    peer.send(data.mid(beforeLast), 64);
    peer.finish();
    QTRY_COMPARE(completed.size(), 1);
    QCOMPARE(printed, QList<int>({0, 2, 3}));
    // The dropped group counts as a page of the report, though the PDF holds only three.
    QCOMPARE(report->getCurrentNumberOfPages(), 4);
    QCOMPARE(pdfTexts(m_printers->lastFile), QStringList({"Page0", "Page2", "Page3"}));
}

void tst_PLReportPrinting::silentAttributes_data()
{
    QTest::addColumn<QByteArray>("configure");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("size");

    const QStringList all{"Page0", "Page1", "Page2"};
    QTest::newRow("A4 portrait") << QByteArray() << 595 << 842 << all << "595 x 842 pts (A4)";
    QTest::newRow("A4 landscape") << QByteArray() << 842 << 595 << all << "842 x 595 pts (A4)";
    // One point off A4 in each direction is snapped to 595 x 842; the "exact match" row keeps the
    // same 596 x 841. pdfinfo calls both A4, so the numbers tell them apart.
    QTest::newRow("near A4") << QByteArray() << 596 << 841 << all << "595 x 842 pts (A4)";
    // The requested orientation does not turn the page: a landscape report stays landscape.
    QTest::newRow("portrait asked") << QByteArray("orientationRequested=\"portrait\"") << 842 << 595
                                    << all << "842 x 595 pts (A4)";
    // fromPage and toPage count from 1 while page names count from 0, so 2 to 3 gives Page1 and
    // Page2.
    QTest::newRow("range 2 to 3") << QByteArray("fromPage=\"2\" toPage=\"3\"") << 595 << 842
                                  << QStringList({"Page1", "Page2"}) << "595 x 842 pts (A4)";
    QTest::newRow("exact match") << QByteArray("plvSizeMatchPolicy=\"ExactMatch\"") << 596 << 841
                                 << all << "596 x 841 pts (A4)";
    // "x" is no number, so the copy count is expected to stay 1.
    QTest::newRow("copies and sources are kept")
        << QByteArray("copies=\"x\" sheetCollate=\"collated\" paperSource=\"Tractor\" "
                      "plvAntialias=\"false\" plvSmoothPixmapTransform=\"true\"")
        << 595 << 842 << all << "595 x 842 pts (A4)";
}

void tst_PLReportPrinting::silentAttributes()
{
    QFETCH(QByteArray, configure);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QStringList, texts);
    QFETCH(QString, size);

    QByteArray data = namedPages(3, false);
    data.replace("width=\"595\" height=\"842\"", "width=\"" + QByteArray::number(width) +
                                                     "\" height=\"" + QByteArray::number(height) +
                                                     "\"");
    // Puts the instruction between the XML declaration and the root element. An empty configure
    // leaves an instruction without attributes.
    data.replace("<svg ", "<?Configure " + configure + "?>\n<svg ");
    PLReport *report = loadFile(data);
    QVERIFY(report);
    QList<int> printed;
    connect(PLReportManager::getInstance(), &PLReportManager::printedPage, this,
            [&](PLReportPrintJob *, int index) { printed << index; });
    QSignalSpy completed(PLReportManager::getInstance(), &PLReportManager::completedPrinting);
    auto *printer = new PLReportPrinter(report, nullptr);
    // The printer deletes itself after its job; the guard turns null when that happens.
    QPointer<PLReportPrinter> guard(printer);
    printer->start(false, report->getPrintingAttributes());
    // Job and printer settings are read before the event loop runs again, since the job does not
    // outlive its printing.
    QPointer<PLReportPrintJob> job = printer->getJob();
    QVERIFY(job);
    QCOMPARE(job->getPrinter()->docName(),
             QStringLiteral("Ostrand Scriptor - ") + report->getTitle());
    // Singles out the row that sets copies and collation.
    if (configure.contains("Tractor")) {
        QCOMPARE(job->getPrinter()->collateCopies(), true);
        QCOMPARE(job->getPrinter()->copyCount(), 1);
    }
    QTRY_COMPARE(completed.size(), 1);
    // Every page is counted, also those out of the range.
    QCOMPARE(printed, QList<int>({0, 1, 2}));
    QTRY_VERIFY(guard.isNull());
    // The printed signal covers all three pages, so only the PDF text shows which ones the range
    // let through.
    QCOMPARE(pdfTexts(m_printers->lastFile), texts);
    QCOMPARE(pdfPageSize(m_printers->lastFile), size);
}

void tst_PLReportPrinting::bitmapMode()
{
    QByteArray data = namedPages(1, false);
    data.replace("<svg ", "<?Configure plvRenderToBitmap=\"true\"?>\n<svg ");
    PLReport *report = loadFile(data);
    QVERIFY(report);
    QSignalSpy completed(PLReportManager::getInstance(), &PLReportManager::completedPrinting);
    (new PLReportPrinter(report, nullptr))->start(false, report->getPrintingAttributes());
    QTRY_COMPARE(completed.size(), 1);
    const QString images = run(QStringLiteral("pdfimages"), {"-list", m_printers->lastFile});
    // 595 x 842 points at 300 dots per inch: 595 * 300 / 72 is about 2479 and 842 * 300 / 72 about
    // 3508. The empty text checked next shows that the page went in as an image, without
    // extractable words.
    QVERIFY2(images.contains(QRegularExpression(QStringLiteral("\\b2479\\s+3508\\b"))),
             qPrintable(images));
    // The page is drawn on white, not on whatever the image held.
    QVERIFY(pdfTexts(m_printers->lastFile).join(QString()).isEmpty());
}

void tst_PLReportPrinting::noDefaultPrinter()
{
    PLReport *report = loadFile(namedPages(1, false));
    // Must be set before start(), which asks for the default printer.
    m_printers->defaultPrinter = false;
    QPointer<PLReportPrinter> printer = new PLReportPrinter(report, nullptr);
    QXmlAttributes none;
    printer->start(false, &none);
    QCOMPARE(m_answers->boxes,
             QStringList({"Printing Error|Cannot print to default printer: No default printer "
                          "found."}));
    QVERIFY(report->getRunningPrintJobs().isEmpty());
    // Even without a job the printer object has to delete itself.
    QTRY_VERIFY(printer.isNull());

    // A named printer needs no default one; the dialog offers a file.
    m_answers->boxes.clear();
    // A failed QVERIFY in here leaves only the lambda, but still marks the test as failed.
    m_answers->onPrintDialog = [](QPrinter *p) {
        QVERIFY(!p->outputFileName().isEmpty());
    };
    // defaultPrinter is still false, so printing through the dialog must work without it.
    printer = new PLReportPrinter(report, nullptr);
    printer->start(true, &none);
    QVERIFY(m_answers->boxes.isEmpty());
    QCOMPARE(m_answers->dialogs, QStringList({"QPrintDialog"}));
    QTRY_COMPARE(pdfPages(m_printers->lastFile), 1);
}

void tst_PLReportPrinting::dialog_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("texts");
    // Zero for from and to leaves the printer's range alone, which means all pages.
    QTest::newRow("rejected") << int(QDialog::Rejected) << 0 << 0 << QStringList();
    QTest::newRow("all pages") << int(QDialog::Accepted) << 0 << 0
                               << QStringList({"Page0", "Page1", "Page2"});
    QTest::newRow("page 2") << int(QDialog::Accepted) << 2 << 2 << QStringList({"Page1"});
}

void tst_PLReportPrinting::dialog()
{
    QFETCH(int, result);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, texts);
    // The range put into this data would print Page2 alone, which no row expects, so using it by
    // mistake would show.
    QByteArray data = namedPages(3, false);
    // The dialog ignores what only silent printing uses.
    data.replace("<svg ", "<?Configure fromPage=\"3\" toPage=\"3\" copies=\"4\"?>\n<svg ");
    PLReport *report = loadFile(data);
    m_answers->dialogResult = result;
    // Runs inside start(), while the captured locals are alive.
    m_answers->onPrintDialog = [&](QPrinter *p) {
        if (from)
            p->setFromTo(from, to);
    };
    QPointer<PLReportPrinter> printer = new PLReportPrinter(report, nullptr);
    printer->start(true, report->getPrintingAttributes());
    QCOMPARE(m_answers->minPage, 1);
    QCOMPARE(m_answers->maxPage, 3);
    // Without a visible window the dialog opens over a window of its own.
    QCOMPARE(m_answers->parentTitle, QStringLiteral("Print Report"));
    // Closing that extra window must not end the application, and the setting must be left on
    // afterwards.
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    QTRY_VERIFY(printer.isNull());
    // Rejected: there must be no job, and no file under the name the printer was given.
    if (texts.isEmpty()) {
        QVERIFY(report->getRunningPrintJobs().isEmpty());
        QVERIFY(!QFile::exists(m_printers->lastFile));
        return;
    }
    QCOMPARE(pdfTexts(m_printers->lastFile), texts);
}

void tst_PLReportPrinting::progressRange_data()
{
    QTest::addColumn<bool>("showDialog");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // Pages count from 1 and the bar from 0, so 2 to 4 becomes 1 to 3. Without a range, five pages
    // give 0 to 4.
    QTest::newRow("attributes 2 to 4") << false << 2 << 4 << 1 << 3;
    QTest::newRow("attributes 1 to 5") << false << 1 << 5 << 0 << 4;
    QTest::newRow("dialog 2 to 4") << true << 2 << 4 << 1 << 3;
    QTest::newRow("dialog 1 to 5") << true << 1 << 5 << 0 << 4;
    QTest::newRow("no range") << false << 0 << 0 << 0 << 4;
}

// A range ends the progress bar at its last page index.
void tst_PLReportPrinting::progressRange()
{
    QFETCH(bool, showDialog);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QByteArray data = namedPages(5, false);
    // The silent rows pass their range in the document; the dialog rows set it on the printer
    // through the hook below.
    if (!showDialog && from)
        data.replace("<svg ", "<?Configure fromPage=\"" + QByteArray::number(from) +
                                  "\" toPage=\"" + QByteArray::number(to) + "\"?>\n<svg ");
    PLReport *report = loadFile(data);
    QVERIFY(report);
    // Set for every row, but called only when a print dialog opens.
    m_answers->onPrintDialog = [&](QPrinter *p) {
        p->setFromTo(from, to);
    };
    QSignalSpy completed(PLReportManager::getInstance(), &PLReportManager::completedPrinting);
    auto *printer = new PLReportPrinter(report, nullptr);
    printer->start(showDialog, report->getPrintingAttributes());
    QVERIFY(printer->getJob());
    // Read right after start(), while the printer and its progress dialog still exist.
    QCOMPARE(printer->getProgressDialog()->minimum(), minimum);
    QCOMPARE(printer->getProgressDialog()->maximum(), maximum);
    // Lets the job finish, so that it does not run on into cleanup().
    QTRY_COMPARE(completed.size(), 1);
}

void tst_PLReportPrinting::cancelWhileLoading()
{
    const QByteArray data = namedPages(4, false);
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    LoopbackPeer peer;
    QVERIFY(manager->listenAt(0, false));
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    const qsizetype firstPageEnd = data.indexOf("</page>") + 8;
    peer.send(data.left(firstPageEnd), 64);
    // Page 0 can be printed, while three more pages are still to come.
    QTRY_COMPARE(log.lines.count(QStringLiteral("printable 0")), 1);
    PLReport *report = manager->getReports().first();
    // Shown, so that it outlives its canceled job.
    report->setDisplayed(true);
    QSignalSpy canceled(manager, &PLReportManager::canceledPrinting);
    QSignalSpy canceledLoading(manager, &PLReportManager::canceledLoading);
    QPointer<PLReportPrinter> printer = new PLReportPrinter(report, nullptr);
    QXmlAttributes none;
    printer->start(false, &none);
    QPointer<PLReportPrintJob> job = printer->getJob();
    QVERIFY(job);
    // Both signals must be sent before cancel() returns, as they are counted without running the
    // event loop. Job and printer may go later, hence the waiting checks.
    report->cancel();
    QCOMPARE(canceled.size(), 1);
    QCOMPARE(canceledLoading.size(), 1);
    QTRY_VERIFY(job.isNull());
    QTRY_VERIFY(printer.isNull());
    QVERIFY(report->getRunningPrintJobs().isEmpty());
    // Loading goes on.
    peer.send(data.mid(firstPageEnd), 64);
    // One single end, and it is "completed": canceling dropped the print job but did not break off
    // the stream.
    QTRY_COMPARE(log.ends(), 1);
    QCOMPARE(log.lines.last(), QStringLiteral("completed"));
}

void tst_PLReportPrinting::printerThatCannotBegin()
{
    QPointer<PLReport> report = loadFile(namedPages(2, false));
    // Has to come before start(), because the file name is chosen when the printer is created.
    m_printers->unwritable = true;
    QSignalSpy aborted(PLReportManager::getInstance(), &PLReportManager::abortedPrinting);
    QPointer<PLReportPrinter> printer = new PLReportPrinter(report, nullptr);
    // Null attributes are accepted in place of an empty set.
    printer->start(false, nullptr);
    QTRY_COMPARE(aborted.size(), 1);
    // The signal's second argument is the error text, which must say something.
    QVERIFY(!aborted.first().at(1).toString().isEmpty());
    QTRY_VERIFY(printer.isNull());
    // Nothing shows it and nothing prints it any more.
    QTRY_VERIFY(report.isNull());
}

void tst_PLReportPrinting::streamFailureCancelsTheJob()
{
    const QByteArray data = namedPages(3, false);
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    LoopbackPeer peer;
    QVERIFY(manager->listenAt(0, false));
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    // Stops after the first page, so the later finish() ends the stream inside the page set and
    // the document can no longer be completed.
    peer.send(data.left(data.indexOf("</page>") + 8), 64);
    QTRY_COMPARE(log.lines.count(QStringLiteral("printable 0")), 1);
    PLReport *report = manager->getReports().first();
    QSignalSpy canceled(manager, &PLReportManager::canceledPrinting);
    QPointer<PLReportPrinter> printer = new PLReportPrinter(report, nullptr);
    printer->start(false, nullptr);
    peer.finish();
    QTRY_COMPARE(log.ends(), 1);
    // Counted without waiting: the job must be canceled by the time the log records the end of
    // loading.
    QCOMPARE(canceled.size(), 1);
    QTRY_VERIFY(printer.isNull());
}

void tst_PLReportPrinting::reportClosesWhenItsLastJobEnds()
{
    const QByteArray data = namedPages(2, false);
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    LoopbackPeer peer;
    QVERIFY(manager->listenAt(0, false));
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    const qsizetype firstPageEnd = data.indexOf("</page>") + 8;
    peer.send(data.left(firstPageEnd), 64);
    QTRY_COMPARE(log.lines.count(QStringLiteral("page 0")), 1);
    // A QPointer, as the report is expected to delete itself during the test.
    QPointer<PLReport> report = manager->getReports().first();
    report->setDisplayed(true);
    (new PLReportPrinter(report, nullptr))->start(false, nullptr);
    // Not shown any more, but printing: the report stays.
    report->setDisplayed(false);
    // Would carry out a deletion already queued by hiding the report, so closing too early is
    // caught by the next check.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(report);
    // The peer must not be told to close while the job still needs the rest of the stream.
    QVERIFY(peer.received.isEmpty());
    // The remaining page lets the job finish, and only then may the report go.
    peer.send(data.mid(firstPageEnd), 64);
    QTRY_VERIFY(report.isNull());
    // The exact text also rules out a second CLOSE.
    QTRY_COMPARE(peer.received, QByteArray("CLOSE\n"));
    QCOMPARE(pdfPages(m_printers->lastFile), 2);
}

// The moc include below is needed because the Q_OBJECT class is declared in a source file, not in
// a header.
MOX_TEST_MAIN(tst_PLReportPrinting)
#include "tst_plreportprinting.moc"

/*
 * Loads whole reports through PLReportManager, from files, loopback sockets and a child process,
 * and checks the events, titles, pages, print settings and errors that result. In most tests a
 * ManagerLog is attached to the manager first, then a stream is loaded, and the log's lines are
 * compared with the expected course, which ends in one "completed" or "aborted" line. The log has
 * to exist before loading starts, because a blocking load reports everything before it returns.
 * The manager is a single shared instance, and cleanup() deletes it after each test so that no
 * listener or report carries over.
 */
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "plsignallingfile.h"
#include "reportsupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class tst_PLReport : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row as well as after each plain test, also when a check has failed.
    void cleanup();

    void blockingFile_data();
    void blockingFile();
    void loopbackStream_data();
    void loopbackStream();
    void localFilesOverSocket();
    void firstPacketOfThreeBytes();
    void brokenStreams_data();
    void brokenStreams();
    void spoolThatCannotBeMade();
    void boundedStreams_data();
    void boundedStreams();
    void boundedStreamOverSocket();
    void pagesOnRequest();
    void pageWithoutSizeIsA4();

    void attributeLists_data();
    void attributeLists();
    void processingInstructions();
    void firstAttributeWins();
    void printRequestOrder();
    void exceptionChainOnPrematureEnd();

    void listening();
    void consecutiveConnectionsAreTitledInTurn();
    void missingFile();
    void signallingFileChunks();
    void reportFromProcess();

private:
    // Returns the path, or an empty string if the file can't be written in full. The folder is
    // shared by the whole run, so a name used again overwrites the earlier file. The data is
    // flushed when the local QFile is destroyed, before the caller gets to use the path.
    QString writeFile(const QString &name, const QByteArray &data)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return QString();
        return path;
    }
    // Sends data in pieces to the manager's port and returns the report once it has ended, whether
    // completed or aborted, so callers still have to check the log. Null means that listening,
    // connecting or the wait failed. Pass a log that has seen no end yet, or the wait is over at
    // once. With close set to false the peer keeps its socket open after sending.
    PLReport *loadOverSocket(ManagerLog &log, LoopbackPeer &peer, const QByteArray &data,
                             int pieceSize, bool close = true)
    {
        auto *manager = PLReportManager::getInstance();
        // Port 0 lets the system choose a free port, which getListenPort() then tells; a fixed
        // number could collide with another program.
        if (!manager->isListening() && !manager->listenAt(0, false))
            return nullptr;
        if (!peer.connectTo(quint16(manager->getListenPort())))
            return nullptr;
        peer.send(data, pieceSize);
        if (close)
            peer.finish();
        if (!waitUntil([&] { return log.ends() > 0; }, 10000))
            return nullptr;
        return log.last;
    }

    QTemporaryDir m_dir;
};

void tst_PLReport::cleanup()
{
    PLReportManager::deleteInstance();
}

void tst_PLReport::blockingFile_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pages");
    // Without a title in the stream the file name up to its first dot is used: "my.report.xml"
    // gives "my".
    QTest::newRow("plain, titled by its name") << generatedReport(3) << "my" << 3;
    QTest::newRow("compressed") << deflated(generatedReport(3)) << "my" << 3;
    QTest::newRow("title in the stream")
        << fixture("three-pages.xml") << "Sales by region & quarter" << 3;
}

void tst_PLReport::blockingFile()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, title);
    QFETCH(int, pages);
    const QString path = writeFile(QStringLiteral("my.report.xml"), data);
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    QString error;
    // The last argument asks for a blocking load, which needs no event loop.
    QVERIFY(manager->loadReport(path, error, true));
    // Everything happened inside the call.
    QCOMPARE(log.lines.last(), QStringLiteral("completed"));
    PLReport *report = log.last;
    QCOMPARE(report->getTitle(), title);
    QCOMPARE(report->getSystemId(), path);
    QCOMPARE(report->getSystemIdOrTitle(), path);
    QCOMPARE(report->getCurrentNumberOfPages(), pages);
    QCOMPARE(report->getPrintablePageCount(), pages);
    QVERIFY(!report->isLoading());
    // The caller owns the returned device. Valid indexes run from 0 to pages - 1; the index just
    // past the end gives null, as checked below.
    std::unique_ptr<QIODevice> page(report->getPageSVG(pages - 1));
    QVERIFY(page);
    QVERIFY(page->readAll().contains("<svg"));
    QVERIFY(!report->getPageSVG(pages));
}

void tst_PLReport::loopbackStream_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("pieceSize");
    // Pieces of 1 and 7 bytes split tags and the zlib header across reads, while 4096 lets much
    // more arrive together. The result must be the same for each size.
    for (int piece : {1, 7, 4096}) {
        QTest::addRow("plain/%d", piece) << false << piece;
        QTest::addRow("zlib/%d", piece) << true << piece;
    }
}

void tst_PLReport::loopbackStream()
{
    QFETCH(bool, compressed);
    QFETCH(int, pieceSize);
    const QByteArray plain = generatedReport(3);
    ManagerLog log(PLReportManager::getInstance());
    LoopbackPeer peer;
    // A QPointer, because the report is deleted later in this test and the pointer has to turn
    // null then. The socket is left open, so "completed" must come from the end of the document
    // and not from the end of the connection.
    QPointer<PLReport> report =
        loadOverSocket(log, peer, compressed ? deflated(plain) : plain, pieceSize, false);
    QVERIFY(report);
    // A page is announced first and becomes printable after that, and the next page follows only
    // then.
    QCOMPARE(log.lines, QStringList({"page 0", "printable 0", "page 1", "printable 1", "page 2",
                                     "printable 2", "completed"}));
    QVERIFY(report->getTitle().startsWith(QLatin1String("Report ")));
    QVERIFY(report->getSystemId().isEmpty());

    // Each page draws its own bar: 595 points wide, 10 + index high.
    QVERIFY(qAbs(inkOf(report, 0) - 595 * 10) < 595);
    QVERIFY(qAbs(inkOf(report, 2) - 595 * 12) < 595);
    QCOMPARE(report->getSize(), QSizeF(595, 842));

    // The back channel: once, when nobody shows the report any more; an
    // inflated stream has no way back.
    report->setDisplayed(true);
    // Set twice on purpose: the state is a flag and not a count, so the single false below is
    // enough to end the display.
    report->setDisplayed(true);
    // Gives a "CLOSE" sent too early the chance to arrive before the check.
    QCoreApplication::processEvents();
    QVERIFY(peer.received.isEmpty());
    report->setDisplayed(false);
    QTRY_VERIFY(report.isNull());
    const QByteArray expected = compressed ? QByteArray() : QByteArray("CLOSE\n");
    QTRY_COMPARE(peer.received, expected);
    QCOMPARE(log.lines.count(QStringLiteral("deleting")), 1);
    QVERIFY(PLReportManager::getInstance()->getReports().isEmpty());
    QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
    // Checked again after the disconnect, when nothing more can come, to be sure that the message
    // was not sent twice.
    QCOMPARE(peer.received, expected);
}

// A report relayed over TCP is the runtime's own: the image files and the
// style sheet its pages name are read from this machine.
void tst_PLReport::localFilesOverSocket()
{
    QTemporaryDir dir;
    QImage dark(20, 20, QImage::Format_RGB32);
    dark.fill(Qt::black);
    const QString imagePath = dir.filePath(QStringLiteral("dark.png"));
    QVERIFY(dark.save(imagePath));
    const QString cssPath = dir.filePath(QStringLiteral("sheet.css"));
    QFile css(cssPath);
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("rect { fill: white }");
    // The style sheet has to be on disk before the report that names it is drawn.
    css.close();
    const QByteArray data =
        "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/css\" href=\"" + cssPath.toUtf8() +
        "\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"595\" height=\"842\">"
        "<pageSet><page><g id=\"a\"><image id=\"i1\" x=\"0\" y=\"0\" width=\"100\" height=\"100\" "
        "xlink:href=\"" +
        imagePath.toUtf8() +
        "\"/></g></page><page><g id=\"b\"><rect width=\"100\" height=\"100\"/></g></page>"
        "</pageSet></svg>";
    ManagerLog log(PLReportManager::getInstance());
    LoopbackPeer peer;
    QPointer<PLReport> report = loadOverSocket(log, peer, data, 4096);
    QVERIFY(report);
    QVERIFY2(log.lines.contains(QStringLiteral("completed")),
             qPrintable(log.lines.join(QLatin1Char('|'))));
    // The 20 by 20 picture is scaled to 100 by 100, which makes 10000 dark pixels; the tolerance
    // of 300 leaves room for blended edges.
    QVERIFY(qAbs(inkOf(report, 0) - 100 * 100) < 300);
    // Without the style sheet the rectangle would be black.
    QCOMPARE(inkOf(report, 1), 0);
}

void tst_PLReport::firstPacketOfThreeBytes()
{
    const QByteArray plain = generatedReport(1);
    auto *manager = PLReportManager::getInstance();
    QVERIFY(manager->listenAt(0, false));
    ManagerLog log(manager);
    LoopbackPeer peer;
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    // The report exists as soon as the connection is accepted, before a byte has come.
    QTRY_COMPARE(manager->getReports().size(), 1);
    // Three bytes, "<?x", arrive alone. The report must neither announce anything nor give up, but
    // stay loading until the rest comes.
    peer.send(plain.left(3), 3);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(log.lines.isEmpty());
    QVERIFY(manager->getReports().first()->isLoading());
    peer.send(plain.mid(3), 4096);
    peer.finish();
    QTRY_COMPARE(log.ends(), 1);
    QCOMPARE(log.lines.last(), QStringLiteral("completed"));
}

void tst_PLReport::brokenStreams_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("overSocket");
    QTest::addColumn<QString>("text"); // empty: any text but the premature end

    const QString premature = QStringLiteral("Premature end of file");
    // Each stream is tried over a socket and from a file, since the two learn of the end of the
    // data in different ways.
    for (bool socket : {false, true}) {
        const char *via = socket ? "socket" : "file";
        QTest::addRow("%s/empty", via) << QByteArray() << socket << premature;
        QTest::addRow("%s/1 byte", via) << QByteArray("<") << socket << premature;
        QTest::addRow("%s/4 bytes", via) << QByteArray("<?xm") << socket << premature;
        QTest::addRow("%s/4 zlib bytes", via)
            << deflated(generatedReport(1)).left(4) << socket << premature;
        // The first 300 bytes of five pages end inside a page, so the document stops with elements
        // still open.
        QTest::addRow("%s/cut in a page", via)
            << generatedReport(5).left(300) << socket << premature;
        // A socket no longer read from is a read failure of the inflater; a
        // file's end is only an end.
        QTest::addRow("%s/zlib cut off", via)
            << deflated(generatedReport(200)).left(700) << socket
            << (socket ? QStringLiteral("Error reading data from underlying device: The remote "
                                        "host closed the connection")
                       : premature);
        QTest::addRow("%s/neither xml nor zlib", via)
            << QByteArray("This is not a report, nor compressed.") << socket << QString();
        // The attribute value without quotes comes after the page set, so the pages have been read
        // by the time the parser fails.
        QByteArray broken = generatedReport(3);
        broken.replace("</pageSet>", "</pageSet><a b=c/>");
        QTest::addRow("%s/syntax error at the end", via) << broken << socket << QString();
    }
}

void tst_PLReport::brokenStreams()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, overSocket);
    QFETCH(QString, text);
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    LoopbackPeer peer;
    PLReport *report = nullptr;
    if (overSocket) {
        QVERIFY(manager->listenAt(0, false));
        QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
        peer.send(data, 64);
        peer.finish();
        QTRY_COMPARE(log.ends(), 1);
        QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
        report = log.last;
    } else {
        QString error;
        // True although the stream is broken: the return value tells only that the file could be
        // opened. Faults in the content are reported through the abort event.
        QVERIFY(manager->loadReport(writeFile(QStringLiteral("broken.xml"), data), error, true));
        report = manager->getReports().value(0);
    }
    // Lets events run on after the end, so that a second abort for the same report would show in
    // the count below.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(log.ends(), 1);
    QVERIFY(report);
    QVERIFY(!report->isLoading());
    // Listeners told of the abort still find the report loading; it stops being so only
    // afterwards, as the check above shows.
    QVERIFY(log.loadingDuringAbort);
    QVERIFY(report->getTitle().endsWith(QLatin1String("(Error)")));
    const QString line = log.lines.filter(QStringLiteral("aborted ")).value(0);
    // Drops the 8 characters of "aborted " and leaves the reason.
    const QString reason = line.mid(8);
    // For an empty expectation the wording is left to the parser or inflater. It must only exist
    // and not be the premature end, which would hide the real cause.
    if (text.isEmpty()) {
        QVERIFY2(!reason.isEmpty() && reason != QLatin1String("Premature end of file"),
                 qPrintable(line));
    } else {
        QCOMPARE(reason, text);
    }
}

void tst_PLReport::spoolThatCannotBeMade()
{
    const QByteArray saved = qgetenv("TMPDIR");
    // A file where the temporary folder should be.
    qputenv("TMPDIR", QFile::encodeName(writeFile(QStringLiteral("not-a-folder"), "x")));
    ManagerLog log(PLReportManager::getInstance());
    LoopbackPeer peer;
    PLReport *report = loadOverSocket(log, peer, generatedReport(2), 4096);
    // Put back before the first check, because a failing check leaves the function and later tests
    // need a usable temporary folder.
    qputenv("TMPDIR", saved);
    QVERIFY(report);
    QCOMPARE(log.ends(), 1);
    QVERIFY2(log.lines.last().startsWith(QLatin1String("aborted Cannot create the spool file")),
             qPrintable(log.lines.last()));
    QCOMPARE(report->getCurrentNumberOfPages(), 0);
}

namespace {

// Page p0 and its group are left open, so what a row appends lands inside the first page. A page
// that never ends is not counted, which is why rows that don't close it expect 0 pages.
const QByteArray boundedHead = "<?xml version=\"1.0\"?>\n<svg width=\"595\" height=\"842\">"
                               "<pageSet><page><g id=\"p0\">";

// Repeats unit with "%1" replaced by the number of the copy: two copies of <a id="x%1"/> give x0
// and x1. The ids have to differ for each to take room in the index. The reserved size is an
// estimate, since longer numbers take more than the two characters of "%1".
QByteArray times(const QByteArray &unit, int count)
{
    QByteArray out;
    out.reserve(unit.size() * count);
    for (int i = 0; i < count; ++i)
        out += QByteArray(unit).replace("%1", QByteArray::number(i));
    return out;
}

} // namespace

// Streams past the bounds of one report end it with the reason; what was
// read before stays.
void tst_PLReport::boundedStreams_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("zeros"); // a hole of zeros after the data, in the file
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("pages");

    const QString index = QStringLiteral(
        "The report defines more than the viewer keeps for one report: its pages, fonts, "
        "glyphs, images and ids take more than 128 MB.");
    // 100 << 20 is 104857600 zeros, well past the bound of 67108864. They follow the open group as
    // one endless text, and the page never ends.
    QTest::newRow("text of zeros") << boundedHead << qint64(100 << 20)
                                   << QStringLiteral("The report stream holds a text, value, "
                                                     "comment or tag longer than 67108864 bytes.")
                                   << 0;
    // 2 << 20 is 2097152 bytes, far below the bound for text but twice the one for values the
    // viewer has to read. The first page is closed before the long id comes, so it stays and the
    // count is 1.
    QTest::newRow("id read whole")
        << boundedHead + "</g></page><page><g id=\"" + QByteArray(2 << 20, 'i') + "\"/></page>"
        << qint64(0)
        << QStringLiteral("The report stream holds a value longer than 1048576 bytes that the "
                          "viewer has to read.")
        << 1;
    QTest::newRow("instruction read whole")
        << boundedHead + "<?Configure copies=\"" + QByteArray(2 << 20, '1') + "\"?>" << qint64(0)
        << QStringLiteral("The report stream holds a value longer than 1048576 bytes that the "
                          "viewer has to read.")
        << 0;
    // One page over the limit: the first 250000 are kept and the next ends the report.
    QTest::newRow("pages") << generatedReport(250001) << qint64(0)
                           << QStringLiteral("The report has more than 250000 pages.") << 250000;
    // 400 fonts with one glyph each pass 128 MB only if each weighs more than 300000 bytes. A
    // single glyph with a high code, here 65518, therefore costs far more than its short text
    // suggests.
    QTest::newRow("fonts of every code")
        << boundedHead + times("<font id=\"f%1\"><glyph unicode=\"&#xFFEE;\"/></font>", 400)
        << qint64(0) << index << 0;
    // Two million short ids reach the bound at about 67 bytes each, so what is counted is more
    // than the few characters of the id.
    QTest::newRow("ids") << boundedHead + times("<a id=\"x%1\"/>", 2000000) << qint64(0) << index
                         << 0;
    // The same attribute again and again: only the first value is used, but the later ones are
    // kept in the list too and count towards the bound.
    QTest::newRow("printing attributes")
        << boundedHead + times("<?Configure copies=\"%1\"?>", 2000000) << qint64(0) << index << 0;
}

void tst_PLReport::boundedStreams()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, zeros);
    QFETCH(QString, error);
    QFETCH(int, pages);
    const QString path = writeFile(QStringLiteral("bounded.xml"), data);
    QFile file(path);
    // With zeros at 0 the length stays as it is; otherwise the file grows to the new size, and the
    // added part reads as zero bytes.
    QVERIFY(file.resize(data.size() + zeros));

    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    QString text;
    QVERIFY(manager->loadReport(path, text, true));
    QCOMPARE(log.ends(), 1);
    QCOMPARE(log.lines.last(), QStringLiteral("aborted ") + error);
    PLReport *report = log.last;
    QVERIFY(report);
    QVERIFY(!report->isLoading());
    QCOMPARE(report->getCurrentNumberOfPages(), pages);
}

// Over a socket the report closes its stream: the sender hears "CLOSE\n",
// and nothing more of what it sends is kept.
void tst_PLReport::boundedStreamOverSocket()
{
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    QVERIFY(manager->listenAt(0, false));
    LoopbackPeer peer;
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    // 80 << 20 is 83886080 bytes in a single text, past the bound of 67108864, so the report ends
    // before the sender is through.
    peer.send(boundedHead + QByteArray(80 << 20, 'x'), 65536);
    QTRY_COMPARE(log.ends(), 1);
    QCOMPARE(log.lines.last(),
             QStringLiteral("aborted The report stream holds a text, value, comment or tag longer "
                            "than 67108864 bytes."));
    QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(peer.received, QByteArray("CLOSE\n"));
}

void tst_PLReport::pagesOnRequest()
{
    ManagerLog log(PLReportManager::getInstance());
    QString error;
    QVERIFY(PLReportManager::getInstance()->loadReport(
        writeFile(QStringLiteral("pages.xml"), generatedReport(3)), error, true));
    PLReport *report = log.last;
    // A valid page is drawn first, so that a picture left over from it would show up in the two
    // checks that follow.
    QVERIFY(inkOf(report, 1) > 0);
    // A page that does not exist draws nothing, not the page before it.
    QCOMPARE(inkOf(report, 7), 0);
    QCOMPARE(inkOf(report, -1), 0);
    // Asking for pages out of range must not spoil the report for later drawing.
    QVERIFY(inkOf(report, 1) > 0);

    QCOMPARE(report->indexOfPageContainingId(QStringLiteral("p2")), 2);
    QCOMPARE(report->indexOfPageContainingId(QStringLiteral("p0")), 0);
    QCOMPARE(report->indexOfPageContainingId(QStringLiteral("nowhere")), -1);
    // The bar of page 1 is 595 wide and 10 + 1 = 11 high; an element's box is found by its id,
    // whatever page it is on.
    const QRectF bounds = report->screenBoundingRect(QStringLiteral("p1"));
    QVERIFY2(qAbs(bounds.width() - 595) < 1 && qAbs(bounds.height() - 11) < 1,
             qPrintable(QStringLiteral("%1x%2").arg(bounds.width()).arg(bounds.height())));
    QVERIFY(report->screenBoundingRect(QStringLiteral("nowhere")).isEmpty());
}

void tst_PLReport::pageWithoutSizeIsA4()
{
    const QByteArray data = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\">"
                            "<pageSet><page><g id=\"a\"><rect width=\"10\" height=\"10\"/></g>"
                            "</page></pageSet></svg>";
    ManagerLog log(PLReportManager::getInstance());
    QString error;
    QVERIFY(PLReportManager::getInstance()->loadReport(
        writeFile(QStringLiteral("nosize.xml"), data), error, true));
    // 595 by 842 points is A4 upright, used when the svg element gives no width and height.
    QCOMPARE(log.last->getSize(), QSizeF(595, 842));
    QVERIFY(PLReportManager::getInstance()->loadReport(
        writeFile(QStringLiteral("landscape.xml"), generatedReport(1, {}, 842, 595)), error, true));
    // The log now points to the second report. Its own size is taken as given, even though it is
    // wider than it is high.
    QCOMPARE(log.last->getSize(), QSizeF(842, 595));
}

// The parsed column joins the pairs with "|", and an empty error means that the list is valid.
// Faulty lists still expect the pairs read before the fault.
void tst_PLReport::attributeLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("parsed");
    QTest::addColumn<QString>("error");

    QTest::newRow("two, quotes of both kinds") << R"(copies="2" printerName='Office Laser')"
                                               << "copies=2|printerName=Office Laser"
                                               << "";
    QTest::newRow("blanks around =") << "fromPage = \"1\"\t toPage\n=\n'2' "
                                     << "fromPage=1|toPage=2"
                                     << "";
    QTest::newRow("the other quote is text") << R"(a='say "hi"')"
                                             << R"(a=say "hi")"
                                             << "";
    QTest::newRow("references decoded") << R"(a="&lt;b&gt; &#65;&amp;")"
                                        << "a=<b> A&"
                                        << "";
    QTest::newRow("empty value") << "a=''"
                                 << "a="
                                 << "";
    QTest::newRow("empty list") << ""
                                << ""
                                << "";
    // Positions count from 0: copies= takes 0 to 6 and "2" takes 7 to 9, so the p stands at 10. A
    // blank is required between two attributes.
    QTest::newRow("no blank after a value")
        << R"(copies="2"printerName="x")"
        << "copies=2"
        << R"(Unexpected character 'p' at position 10 in attribute list 'copies="2"printerName="x"")";
    QTest::newRow("digit first")
        << R"(1a="x")"
        << ""
        << R"(Unexpected character '1' at position 0 in attribute list "1a="x"")";
    QTest::newRow("value without quotes")
        << "a=x"
        << ""
        << R"(Unexpected character 'x' at position 2 in attribute list "a=x")";
    // The number in brackets tells apart where the list broke off: 1 in a name, 3 after the equals
    // sign and 4 inside a value, as the next rows show.
    QTest::newRow("ends after =") << R"(a="1" copies=)"
                                  << "a=1"
                                  << R"(Unexpected end of attribute list 'a="1" copies=" (3))";
    QTest::newRow("ends in a name") << "cop"
                                    << ""
                                    << R"(Unexpected end of attribute list 'cop" (1))";
    QTest::newRow("ends in a value") << "a='x"
                                     << ""
                                     << R"(Unexpected end of attribute list 'a='x" (4))";
    // The list becomes part of the error text. A "%1" in it must come through as it is and not be
    // filled in as a placeholder.
    QTest::newRow("percent signs stay")
        << "a%1"
        << ""
        << R"(Unexpected character '%' at position 1 in attribute list "a%1")";
}

void tst_PLReport::attributeLists()
{
    QFETCH(QString, list);
    QFETCH(QString, parsed);
    QFETCH(QString, error);
    QXmlAttributes attributes;
    bool ok = false;
    QString text = QStringLiteral("untouched");
    PLReport::appendAttributes(attributes, list, ok, &text);
    QStringList pairs;
    for (int i = 0; i < attributes.count(); ++i) {
        // Attributes are added without a namespace, so the plain and the qualified name are the
        // same and the uri is empty.
        QCOMPARE(attributes.localName(i), attributes.qName(i));
        QVERIFY(attributes.uri(i).isEmpty());
        pairs << attributes.qName(i) + QLatin1Char('=') + attributes.value(i);
    }
    QCOMPARE(pairs.join(QLatin1Char('|')), parsed);
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        QCOMPARE(text, error);
    bool ok2 = false;
    // A null text pointer is allowed and must not change the result. The same list goes into the
    // same attributes again, so duplicates are no error.
    PLReport::appendAttributes(attributes, list, ok2, nullptr); // no text wanted
    QCOMPARE(ok2, ok);
}

void tst_PLReport::processingInstructions()
{
    ManagerLog log(PLReportManager::getInstance());
    QString error;
    QVERIFY(PLReportManager::getInstance()->loadReport(
        writeFile(QStringLiteral("instructions.xml"), fixture("instructions.xml")), error, true));
    PLReport *report = log.last;
    QCOMPARE(log.lines.last(), QStringLiteral("completed"));
    // The last print request decides.
    QVERIFY(report->shouldPrintSilently());
    QVERIFY(!report->shouldDisplayPrintDialog());
    // Belongs to the report and is not deleted here.
    const QXmlAttributes *attributes = report->getPrintingAttributes();
    QCOMPARE(attributes->value(QStringLiteral("printerName")), QStringLiteral("Office \"Laser\""));
    QCOMPARE(attributes->value(QStringLiteral("orientationRequested")),
             QStringLiteral("landscape"));
    QCOMPARE(attributes->value(QStringLiteral("fromPage")), QStringLiteral("1"));
    QCOMPARE(attributes->value(QStringLiteral("paperSource")), QStringLiteral("Cassette"));
    // PrintOnNamedPrinter appended its own printerName after the first one.
    QCOMPARE(attributes->count(), 8);
    // Lookup by name finds the first printerName, so the later one, "Archive", can be reached only
    // by its position.
    QCOMPARE(attributes->value(7), QStringLiteral("Archive"));
}

void tst_PLReport::firstAttributeWins()
{
    // The second copies value loses to the first, yet plvAntialias from the same instruction is
    // taken: the rule works for each attribute and not for each instruction.
    const QByteArray data = generatedReport(
        1, "<?Configure copies=\"2\"?>\n<?Configure copies=\"3\" plvAntialias=\"true\"?>\n"
           "<?Configure broken=\"1\"oops=\"2\"?>\n");
    ManagerLog log(PLReportManager::getInstance());
    QString error;
    QVERIFY(PLReportManager::getInstance()->loadReport(
        writeFile(QStringLiteral("configure.xml"), data), error, true));
    const QXmlAttributes *attributes = log.last->getPrintingAttributes();
    QCOMPARE(attributes->value(QStringLiteral("copies")), QStringLiteral("2"));
    QCOMPARE(attributes->value(QStringLiteral("plvAntialias")), QStringLiteral("true"));
    // What parsed before the fault stays.
    QCOMPARE(attributes->value(QStringLiteral("broken")), QStringLiteral("1"));
    QCOMPARE(attributes->index(QStringLiteral("oops")), -1);
    QVERIFY(!log.last->shouldPrintSilently());
}

// The two requests don't mirror each other. PrintOnDefaultPrinter takes back an earlier
// ShowPrintDialog, while ShowPrintDialog leaves an earlier silent request standing, so after the
// second order both flags are true.
void tst_PLReport::printRequestOrder()
{
    ManagerLog log(PLReportManager::getInstance());
    QString error;
    QVERIFY(PLReportManager::getInstance()->loadReport(
        writeFile(QStringLiteral("a.xml"),
                  generatedReport(1, "<?ShowPrintDialog?><?PrintOnDefaultPrinter?>")),
        error, true));
    QVERIFY(log.last->shouldPrintSilently());
    QVERIFY(!log.last->shouldDisplayPrintDialog());
    QVERIFY(PLReportManager::getInstance()->loadReport(
        writeFile(QStringLiteral("b.xml"),
                  generatedReport(1, "<?PrintOnDefaultPrinter?><?ShowPrintDialog?>")),
        error, true));
    QVERIFY(log.last->shouldPrintSilently());
    QVERIFY(log.last->shouldDisplayPrintDialog());
}

void tst_PLReport::exceptionChainOnPrematureEnd()
{
    // Without the closing tag the document is unfinished rather than malformed, so loading ends as
    // premature and the exceptions sent after the pages are handed over with it.
    QByteArray data = generatedReport(2).replace("</svg>\n", "");
    // A new Exception replaces the one before it, and each WrappedException goes to the end of the
    // chain. The one with no blank before message can't be parsed and is left out without breaking
    // the chain.
    data += "<?Exception className=\"Old\" message=\"replaced\" stackTrace=\"x\"?>\n"
            "<?Exception className=\"ReportError\" message=\"Division by zero\" "
            "stackTrace=\"at main&#10;at report\"?>\n"
            "<?WrappedException className=\"IOError\" message=\"Disk &lt;full&gt;\" "
            "stackTrace=\"at write\"?>\n"
            "<?WrappedException className=\"broken\"message=\"ignored\"?>\n"
            "<?WrappedException className=\"Errno\" message=\"28\" stackTrace=\"\"?>\n";
    ManagerLog log(PLReportManager::getInstance());
    LoopbackPeer peer;
    QVERIFY(loadOverSocket(log, peer, data, 100));
    QCOMPARE(log.lines.last(), QStringLiteral("aborted Premature end of file"));
    // Each link is written as class, colon, message, line break, stack trace, line break. The
    // empty trace of Errno therefore leaves two line breaks at the end, and the &#10; in the first
    // trace has become a real one.
    QCOMPARE(log.exception, QStringLiteral("ReportError:Division by zero\nat main\nat report\n"
                                           "IOError:Disk <full>\nat write\n"
                                           "Errno:28\n\n"));
    // A failed report keeps what it indexed.
    QCOMPARE(log.last->getCurrentNumberOfPages(), 2);

    PLRemoteException head(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("s1"));
    PLRemoteException middle(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("s2"));
    PLRemoteException last(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("s3"));
    // Both calls go to head, but the second exception is added behind the first: the chain becomes
    // head, middle, last.
    head.setWrappedException(&middle);
    head.setWrappedException(&last);
    QCOMPARE(head.getStackTrace(true), QStringLiteral("s1\ns2\ns3"));
    QCOMPARE(head.getStackTrace(false), QStringLiteral("s1"));
    QCOMPARE(middle.getWrappedException(), &last);
    head.setWrappedException(&head); // would loop
    QCOMPARE(last.getWrappedException(), nullptr);
}

void tst_PLReport::listening()
{
    QTcpServer holder;
    // Occupies a port, so that the manager's attempt to listen on the same one has to fail.
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    auto *manager = PLReportManager::getInstance();
    // The port number also tells the state: -1 when not listening, 0 after a failed attempt, and a
    // positive number while listening.
    QCOMPARE(manager->getListenPort(), -1);
    QVERIFY(!manager->listenAt(holder.serverPort(), true));
    QVERIFY(!manager->isListening());
    QCOMPARE(manager->getListenPort(), 0);

    QVERIFY(manager->listenAt(0, false));
    QVERIFY(manager->isListening());
    QVERIFY(manager->getListenPort() > 0);

    // Reports already open stay readable when the listener goes.
    ManagerLog log(manager);
    LoopbackPeer peer;
    QVERIFY(peer.connectTo(quint16(manager->getListenPort())));
    // 200 bytes are enough to announce page 0 but not to finish the report, so the listener is
    // stopped in the middle of loading. The rest is cut from a second call, which relies on
    // generatedReport giving the same bytes each time.
    peer.send(generatedReport(2).left(200), 4096);
    QTRY_COMPARE(log.lines.count(QStringLiteral("page 0")), 1);
    manager->stopListening();
    QCOMPARE(manager->getListenPort(), -1);
    peer.send(generatedReport(2).mid(200), 4096);
    QTRY_COMPARE(log.ends(), 1);
    QCOMPARE(log.lines.last(), QStringLiteral("completed"));
}

void tst_PLReport::consecutiveConnectionsAreTitledInTurn()
{
    auto *manager = PLReportManager::getInstance();
    QVERIFY(manager->listenAt(0, false));
    LoopbackPeer first, second;
    QVERIFY(first.connectTo(quint16(manager->getListenPort())));
    // Waits for the first report before the second connection is made; otherwise the order of the
    // two would not be certain.
    QTRY_COMPARE(manager->getReports().size(), 1);
    QVERIFY(second.connectTo(quint16(manager->getListenPort())));
    QTRY_COMPARE(manager->getReports().size(), 2);
    const QString a = manager->getReports().at(0)->getTitle();
    const QString b = manager->getReports().at(1)->getTitle();
    QVERIFY(a.startsWith(QLatin1String("Report ")));
    // mid(7) drops "Report " and leaves the number: after "Report 4" comes "Report 5". The first
    // number is read and not assumed, so tests run earlier don't matter.
    QCOMPARE(b, QStringLiteral("Report %1").arg(a.mid(7).toInt() + 1));
    QCOMPARE(manager->getLoadingReports().size(), 2);
}

void tst_PLReport::missingFile()
{
    auto *manager = PLReportManager::getInstance();
    QString error;
    // A file that can't be opened fails in the call itself, with false and a text. No report is
    // made, unlike for a broken stream, which leaves a failed report in the list.
    QVERIFY(!manager->loadReport(m_dir.filePath(QStringLiteral("none.xml")), error, false));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot open file \"%1\" for reading, error: ")
                                  .arg(m_dir.filePath(QStringLiteral("none.xml")))),
             qPrintable(error));
    QVERIFY(manager->getReports().isEmpty());
}

void tst_PLReport::signallingFileChunks()
{
    const QByteArray data = generatedReport(110000);
    // The data has to be longer than two chunks and at most three, or the count of chunks below
    // would not hold.
    QVERIFY(data.size() > 10 * 1000 * 1000);
    const QString path = writeFile(QStringLiteral("big.xml"), data);

    PLSignallingFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<qint64> chunks;
    bool finished = false;
    // Reads until nothing more is given, so each entry is what one signal made available. A device
    // that handed out the whole file at once would show as a single entry, and a signal without
    // data as an extra one.
    connect(&file, &QIODevice::readyRead, this, [&] {
        qint64 chunk = 0;
        char block[8192];
        for (qint64 n; (n = file.read(block, sizeof block)) > 0;)
            chunk += n;
        chunks << chunk;
    });
    connect(&file, &QIODevice::readChannelFinished, this, [&] { finished = true; });
    QTRY_VERIFY(finished);
    QCOMPARE(chunks.size(), 3);
    // The first two chunks are full and the third holds what is left; together they must make up
    // the file with nothing lost or read twice.
    QCOMPARE(chunks.at(0), PLSignallingFile::ChunkSize);
    QCOMPARE(chunks.at(1), PLSignallingFile::ChunkSize);
    QCOMPARE(chunks.at(0) + chunks.at(1) + chunks.at(2), qint64(data.size()));

    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    QString error;
    QVERIFY(manager->loadReport(path, error, false));
    // A load that doesn't block returns before it has announced anything; the events come once the
    // event loop runs.
    QVERIFY(log.lines.isEmpty());
    // Indexing 110000 pages can take longer than the usual wait of 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(log.ends(), 1, 30000);
    QCOMPARE(log.lines.last(), QStringLiteral("completed"));
    QCOMPARE(log.last->getCurrentNumberOfPages(), 110000);
}

void tst_PLReport::reportFromProcess()
{
    const QString source = writeFile(QStringLiteral("slow.xml"), generatedReport(4));
    // The script writes 50 bytes at a time, flushes and sleeps for 5 ms, so the report arrives
    // through the pipe in many small pieces, as from a slow program.
    const QString script =
        writeFile(QStringLiteral("slow.py"), "import sys, time\n"
                                             "data = open(sys.argv[1], 'rb').read()\n"
                                             "for i in range(0, len(data), 50):\n"
                                             "    sys.stdout.buffer.write(data[i:i + 50])\n"
                                             "    sys.stdout.flush()\n"
                                             "    time.sleep(0.005)\n");
    // The quotes keep a path with blanks in one argument.
    const QString command = QStringLiteral("python3 \"%1\" \"%2\"").arg(script, source);
    auto *manager = PLReportManager::getInstance();
    ManagerLog log(manager);
    manager->loadReportFromProcess(command);
    // The report is listed as soon as the process is started, with the command line as its system
    // id.
    QCOMPARE(manager->getReports().size(), 1);
    QCOMPARE(manager->getReports().first()->getSystemId(), command);
    QTRY_COMPARE_WITH_TIMEOUT(log.ends(), 1, 20000);
    QCOMPARE(log.lines.last(), QStringLiteral("completed"));
    QCOMPARE(log.last->getCurrentNumberOfPages(), 4);
    // The last page can still be drawn after the report has ended.
    QVERIFY(inkOf(log.last, 3) > 0);
}

// The include after this line brings in the meta-object code, which a Q_OBJECT class declared in a
// .cpp file needs in order to link.
MOX_TEST_MAIN(tst_PLReport)
#include "tst_plreport.moc"

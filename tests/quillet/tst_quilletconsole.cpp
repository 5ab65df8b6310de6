// quillet's console command interpreter driven through a pipe, as a client
// program drives it: sessions as scripts of lines and expected replies,
// binary frames decoded, and the input arriving in any chunks.

#include "quilletprocess.h"

#include "../common/isolatedhome.h"
#include "../common/processmemory.h"

#include <QImage>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/stat.h>

// Starts a fresh viewer process for a test run, writes command lines to it and compares the bytes
// that come back. A text reply is zero or more lines followed by the prompt line "$", so a command
// with nothing to say still answers "$\n". The current report, page number, resolution and
// listener live in the child process and carry over from command to command, which makes the order
// of commands within a session matter. A report may still be loading when "open" has answered, so
// the tests wait for it before they ask about its pages. Slots ending in _data supply the rows
// that Qt Test feeds, one at a time, to the slot of the same name.
class tst_QuilletConsole : public QObject
{
    Q_OBJECT

private slots:
    void session_data();
    void session();
    void quitWords_data();
    void quitWords();
    void imageFrames_data();
    void imageFrames();
    void svgExports();
    void droppedPageGroupKeepsItsIndex();
    void savedImages();
    void linesWhateverTheChunks();
    void endOfInput();
    void autoSelection();
    void listenAcceptsOtherHostsOnlyWithR_data();
    void listenAcceptsOtherHostsOnlyWithR();
    void closeWithWindow();
    void openOfWhatIsNoFile_data();
    void openOfWhatIsNoFile();
    void pageOfAMillionElements();
};

namespace {
// "> command" sends a line; the lines after it are its reply, without the
// prompt. A reply line ending in "*" matches any line it begins. "> @loaded"
// waits until the current report has been read whole.
void runScript(QuilletProcess &quillet, const QStringList &script,
               const QMap<QString, QString> &names)
{
    // Works on a copy, so the script itself keeps its placeholders. Commands and expected replies
    // both pass through here, which lets a path chosen at run time appear in an error message too.
    const auto expand = [&names](QString text) {
        for (auto it = names.begin(); it != names.end(); ++it)
            text.replace(it.key(), it.value());
        return text;
    };
    // The header has no increment: the inner loop moves i past the command and its reply lines,
    // leaving it on the next "> " line or at the end.
    for (qsizetype i = 0; i < script.size();) {
        // A failed check returns from this helper only, not from the test slot, so the caller has
        // to ask whether the test has failed.
        QVERIFY2(script.at(i).startsWith(QLatin1String("> ")), qPrintable(script.at(i)));
        const QString command = expand(script.at(i).mid(2));
        QStringList expected;
        // The next line starting with "> " ends the expected reply, so a reply line that itself
        // begins that way cannot be written in a script.
        for (++i; i < script.size() && !script.at(i).startsWith(QLatin1String("> ")); ++i)
            expected << expand(script.at(i));
        // Handled here and never sent to the viewer. Reply lines written under it would be
        // collected and then ignored.
        if (command == QLatin1String("@loaded")) {
            QVERIFY(quillet.waitLoaded());
            continue;
        }
        const QByteArray reply = quillet.command(command.toUtf8());
        // Splitting keeps empty parts, which separates an empty line from no line: "\n$\n" gives
        // "", "$", "" and leaves one empty line, while "$\n" gives "$", "" and leaves none. In a
        // script the first is written as "" and the second as nothing at all.
        QStringList lines = QString::fromLatin1(reply).split(QLatin1Char('\n'));
        const QString context = command + QStringLiteral(" -> ") + QString::fromLatin1(reply);
        // The size test must come first, since takeLast() needs a non-empty list. The two calls
        // then strip the empty part after the final line feed and the prompt, so that only the
        // reply's own lines remain in the list.
        QVERIFY2(lines.size() >= 2 && lines.takeLast().isEmpty() &&
                     lines.takeLast() == QLatin1String("$"),
                 qPrintable(context));
        // Equal counts are required before the loop, which indexes both lists with the same k. It
        // also catches a reply with surplus lines.
        QVERIFY2(lines.size() == expected.size(), qPrintable(context));
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QString &want = expected.at(k);
            // A lone "*" leaves an empty prefix and so accepts any single line, as needed for a
            // port number the system picks.
            const bool ok = want.endsWith(QLatin1Char('*'))
                                ? lines.at(k).startsWith(want.chopped(1))
                                : lines.at(k) == want;
            QVERIFY2(ok, qPrintable(context + QStringLiteral(" (wanted ") + want + ')'));
        }
    }
}
} // namespace

void tst_QuilletConsole::session_data()
{
    QTest::addColumn<QStringList>("script");

    // Commands that need a report answer with an error, but the page number exists without one: it
    // starts at 0, and previousPage leaves it there without complaint.
    QTest::addRow("nothing current") << QStringList{
        "> getReportName",
        "",
        "> close",
        "ERROR: have no current report",
        "> closeAll",
        "ERROR: have no current report",
        "> getNumberOfPages",
        "ERROR: have no current report",
        "> getNumberOfPrintablePages",
        "ERROR: have no current report",
        "> getReportTitle",
        "ERROR: have no current report",
        "> isLoading",
        "ERROR: have no current report",
        "> selectLastPage",
        "ERROR: have no current report",
        "> getAsSVG",
        "ERROR: have no current report",
        "> getAsJPG",
        "ERROR: have no current report",
        "> saveAsPNGFile %T/x.png",
        "ERROR: have no current report",
        "> getPageNumber",
        "0",
        "> previousPage",
        "> getPageNumber",
        "0",
        "> list",
        "> getListenPort",
        "-1",
    };
    // Names are case-sensitive, and a command that takes an argument is known only with the space
    // after its name: "open" and "getAsPNG" fail here, while "getAsPNG " works in the export rows.
    // A command without an argument refuses trailing text, and an empty line is an unknown command
    // with an empty name.
    QTest::addRow("unknown commands") << QStringList{
        "> getAsPNG", "ERROR: unknown command getAsPNG",
        "> QUIT",     "ERROR: unknown command QUIT",
        "> open",     "ERROR: unknown command open",
        "> list all", "ERROR: unknown command list all",
        "> quit now", "ERROR: unknown command quit now",
        "> ",         "ERROR: unknown command ",
    };
    // With no report there is no range to check the page against. Text that is no number selects
    // 0, 7 is taken as it is and steps back to 6, and -2 is kept but not lowered further. Bad
    // values for the settings pass silently as well.
    QTest::addRow("page and settings without a report") << QStringList{
        "> selectPage abc",
        "> getPageNumber",
        "0",
        "> selectPage 7",
        "> getPageNumber",
        "7",
        "> previousPage",
        "> getPageNumber",
        "6",
        "> selectPage -2",
        "> previousPage",
        "> getPageNumber",
        "-2",
        "> setImageResolution abc",
        "> setAutoSelection 1",
    };
    // Selecting does not check that the report exists; the error comes from the first command that
    // needs it. The selection puts the page back from 4 to 0, and a failed close leaves the name
    // selected.
    QTest::addRow("selected report missing") << QStringList{
        "> selectPage 4",
        "> select x",
        "> getReportName",
        "x",
        "> getPageNumber",
        "0",
        "> getNumberOfPages",
        "ERROR: failed to find report x",
        "> nextPage",
        "ERROR: failed to find report x",
        "> close",
        "ERROR: failed to find report x",
        "> getReportName",
        "x",
    };
    // The failed path still becomes the current name, yet no report is added, so the list stays
    // empty.
    QTest::addRow("open a missing file") << QStringList{
        "> open %T/missing.svg",
        "ERROR: Cannot open file \"%T/missing.svg\" for reading, error: No such file or "
        "directory",
        "> getReportName",
        "%T/missing.svg",
        "> list",
    };
    // Pages count from 0, so three pages end at index 2: the third nextPage stays there without an
    // error, and selectLastPage gives 2 again. Closing everything also clears the current name.
    QTest::addRow("a report") << QStringList{
        "> open %F",
        "> @loaded",
        "> list",
        "%F",
        "> getReportName",
        "%F",
        "> getReportTitle",
        "Sales by region & quarter",
        "> getNumberOfPages",
        "3",
        "> getNumberOfPrintablePages",
        "3",
        "> isLoading",
        "false",
        "> nextPage",
        "> nextPage",
        "> nextPage",
        "> getPageNumber",
        "2",
        "> previousPage",
        "> getPageNumber",
        "1",
        "> selectLastPage",
        "> getPageNumber",
        "2",
        "> closeAll",
        "> list",
        "> getReportName",
        "",
        "> getNumberOfPages",
        "ERROR: have no current report",
    };
    // The fixture has pages 0 to 2, so 3 and -1 are both refused, and only when an export asks for
    // them. At resolution 1000000000 the width is 842 * 1000000000 / 72 = 11694444444, cut to
    // whole pixels, which no 32-bit integer holds; the message must still show it unharmed. The
    // "*" stands for the system's own error text. %T alone is a directory and cannot be written as
    // a file.
    QTest::addRow("exports a report cannot give") << QStringList{
        "> open %F",
        "> @loaded",
        "> selectPage 3",
        "> getAsPNG ",
        "ERROR: report %F has no page 3",
        "> getAsSVG",
        "ERROR: report %F has no page 3",
        "> saveAsSVGFile %T/x.svg",
        "ERROR: report %F has no page 3",
        "> selectPage -1",
        "> getAsJPG",
        "ERROR: report %F has no page -1",
        "> saveAsJPGFile %T/x.jpg",
        "ERROR: report %F has no page -1",
        "> selectPage 0",
        "> setImageResolution 0",
        "> getAsPNG ",
        "ERROR: resolution 0 gives no image",
        "> saveAsJPGFile %T/x.jpg",
        "ERROR: resolution 0 gives no image",
        "> setImageResolution -5",
        "> getAsJPG",
        "ERROR: resolution -5 gives no image",
        "> setImageResolution 1000000000",
        "> getAsPNG ",
        "ERROR: resolution 1000000000 gives an image too large (11694444444 x 8263888888 "
        "pixels)",
        "> saveAsPNGFile %T/x.png",
        "ERROR: resolution 1000000000 gives an image too large (11694444444 x 8263888888 "
        "pixels)",
        "> setImageResolution 96",
        "> saveAsPNGFile %T/missing/x.png",
        "ERROR: cannot write file %T/missing/x.png: *",
        "> saveAsJPGFile %T/missing/x.jpg",
        "ERROR: cannot write file %T/missing/x.jpg: *",
        "> saveAsSVGFile %T/missing/x.svg",
        "ERROR: cannot write file %T/missing/x.svg: *",
        "> saveAsSVGFile %T",
        "ERROR: cannot write file %T: *",
    };
    // The first port is held by the test, so listening there must fail. Port 0 lets the system
    // choose a free one, whose number is not known beforehand, and -1 means that nothing listens.
    QTest::addRow("listener") << QStringList{
        "> listen %P",
        "ERROR: failed to listen on port %P",
        "> listen 0",
        "> getListenPort",
        "*",
        "> stopListening",
        "> getListenPort",
        "-1",
    };
}

void tst_QuilletConsole::session()
{
    QFETCH(QStringList, script);
    QTemporaryDir folder;
    QTcpServer taken;
    // Stays open until the slot returns, so the port behind %P is occupied for the whole script.
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    const QMap<QString, QString> names{
        {"%F", fixturePath(QStringLiteral("three-pages.xml"))},
        {"%T", folder.path()},
        {"%P", QString::number(taken.serverPort())},
    };
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    runScript(quillet, script, names);
    // Without this the test would go on talking to a viewer whose replies are already out of step
    // with the script.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(quillet.command("quit"), QByteArray("$\n"));
    QVERIFY(quillet.waitFinished());
    QCOMPARE(quillet.process.exitCode(), 0);
    // Replies are taken out of this buffer as they are read, so anything left is output that no
    // command asked for.
    QCOMPARE(quillet.out, QByteArray());
}

void tst_QuilletConsole::quitWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addRow("quit") << QByteArray("quit");
    QTest::addRow("bye") << QByteArray("bye");
    QTest::addRow("exit") << QByteArray("exit");
}

// The prompt still comes, then the program ends with 0 while its reader
// waits on an open input.
void tst_QuilletConsole::quitWords()
{
    QFETCH(QByteArray, word);
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    QCOMPARE(quillet.command(word), QByteArray("$\n"));
    QVERIFY(quillet.waitFinished());
    // Checked before the exit code, because the code means nothing when the process has crashed.
    QCOMPARE(quillet.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(quillet.process.exitCode(), 0);
}

void tst_QuilletConsole::imageFrames_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("resolution");
    // Points times resolution over 72, cut to whole pixels: at 96 dpi, 842 * 96 / 72 = 1122.67
    // gives 1122 and 595 * 96 / 72 = 793.33 gives 793.
    QTest::addColumn<QSize>("size");

    // The fixture's pages are 842 x 595 points.
    QTest::addRow("PNG at 96 dpi")
        << QByteArray("getAsPNG ") << QByteArray("PNG") << 96 << QSize(1122, 793);
    // Text after "getAsPNG " has no effect on the reply. The size is exactly twice the page's
    // points.
    QTest::addRow("PNG at 144 dpi")
        << QByteArray("getAsPNG whatever") << QByteArray("PNG") << 144 << QSize(1684, 1190);
    // At 72 dpi one pixel is one point. Unlike the PNG command, this one is sent without a
    // trailing space.
    QTest::addRow("JPG at 72 dpi")
        << QByteArray("getAsJPG") << QByteArray("JPG") << 72 << QSize(842, 595);
}

void tst_QuilletConsole::imageFrames()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, format);
    QFETCH(int, resolution);
    QFETCH(QSize, size);

    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    QCOMPARE(quillet.command("open " + fixturePath(QStringLiteral("three-pages.xml")).toUtf8()),
             QByteArray("$\n"));
    QVERIFY(quillet.waitLoaded());
    QCOMPARE(quillet.command("setImageResolution " + QByteArray::number(resolution)),
             QByteArray("$\n"));
    QByteArray errors;
    int frames = 0;
    const QByteArray data = quillet.binaryCommand(command, &errors, &frames);
    QCOMPARE(errors, QByteArray());
    // The image may be split over several frames, so only the lower bound is fixed; the joined
    // data has to decode as one image.
    QVERIFY(frames >= 1);
    // Naming the format keeps the decoder from accepting another one. Data that does not decode
    // gives a null image, which the size comparison rejects before any pixel is read.
    const QImage image = QImage::fromData(data, format.constData());
    QCOMPARE(image.size(), size);
    // White paper; the red circle of the first page at (100, 100) points.
    QVERIFY(qGray(image.pixel(image.width() - 5, image.height() - 5)) > 240);
    // The same scaling in integers: 100 points lie at pixel 133 for 96 dpi, 200 for 144 and 100
    // for 72.
    const QRgb circle = image.pixel(100 * resolution / 72, 100 * resolution / 72);
    // White paper is also high in red, so the green bound is what tells the circle from the
    // background. Bounds instead of an exact colour leave room for JPG's losses.
    QVERIFY(qRed(circle) > 200 && qGreen(circle) < 200);
    // The reply ended with the prompt: the next command answers normally.
    QCOMPARE(quillet.command("getPageNumber"), QByteArray("0\n$\n"));
}

void tst_QuilletConsole::svgExports()
{
    QTemporaryDir folder;
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    quillet.command("open " + fixturePath(QStringLiteral("three-pages.xml")).toUtf8());
    QVERIFY(quillet.waitLoaded());
    // Index 1 is the second page. The checks on the text below depend on it: South must be in the
    // export, and the first page's North must not.
    QCOMPARE(quillet.command("selectPage 1"), QByteArray("$\n"));
    QByteArray errors;
    const QByteArray document = quillet.binaryCommand("getAsSVG", &errors);
    QCOMPARE(errors, QByteArray());
    QVERIFY(document.startsWith("<?xml"));
    QVERIFY(document.contains("Region South"));
    QVERIFY(!document.contains("Region &lt;North&gt;"));

    const QString file = folder.filePath(QStringLiteral("page.svg"));
    // The target exists before the export, so appending to it, or leaving old bytes behind, would
    // break the comparison at the end.
    QVERIFY(writeFile(file, "older and longer content that the export replaces completely"));
    QCOMPARE(quillet.command("saveAsSVGFile " + file.toUtf8()), QByteArray("$\n"));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file holds the same bytes as the decoded reply, with none of the framing used on
    // the pipe.
    QCOMPARE(saved.readAll(), document);
}

void tst_QuilletConsole::droppedPageGroupKeepsItsIndex()
{
    // The second page group has no id: it is no page, but the pages after
    // it keep the indexes 2 and 3.
    QByteArray stream = "<?xml version=\"1.0\"?>\n<svg width=\"100\" height=\"100\"><pageSet>";
    // Builds groups g0, one without an id, g2 and g3, with the texts Page0 to Page3, so the text
    // in an export shows which group an index led to.
    for (int i = 0; i < 4; ++i)
        stream +=
            (i == 1 ? QByteArray("<page><g>") : "<page><g id=\"g" + QByteArray::number(i) + "\">") +
            "<text x=\"10\" y=\"50\">Page" + QByteArray::number(i) + "</text></g></page>";
    stream += "</pageSet></svg>\n";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("dropped.xml"));
    QVERIFY(writeFile(file, stream));
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    quillet.command("open " + file.toUtf8());
    QVERIFY(quillet.waitLoaded());
    // Three pages can be printed although the last index is 3: with a gap in the indexes, the last
    // page is not the count minus one.
    QCOMPARE(quillet.command("getNumberOfPrintablePages"), QByteArray("3\n$\n"));
    QCOMPARE(quillet.command("selectLastPage"), QByteArray("$\n"));
    QCOMPARE(quillet.command("getPageNumber"), QByteArray("3\n$\n"));
    QByteArray errors;
    QVERIFY(quillet.binaryCommand("getAsSVG", &errors).contains("Page3"));
    QCOMPARE(errors, QByteArray());
    // If the indexes closed up over the dropped group, 2 would lead to Page3.
    QCOMPARE(quillet.command("selectPage 2"), QByteArray("$\n"));
    QVERIFY(quillet.binaryCommand("getAsSVG", &errors).contains("Page2"));
    QCOMPARE(errors, QByteArray());
}

void tst_QuilletConsole::savedImages()
{
    QTemporaryDir folder;
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    quillet.command("open " + fixturePath(QStringLiteral("single-page.xml")).toUtf8());
    QVERIFY(quillet.waitLoaded());
    const QString jpg = folder.filePath(QStringLiteral("page.jpg"));
    // The suffix names no image format, so the PNG content has to come from the command and not
    // from the file name.
    const QString png = folder.filePath(QStringLiteral("page.data"));
    QCOMPARE(quillet.command("saveAsJPGFile " + jpg.toUtf8()), QByteArray("$\n"));
    QCOMPARE(quillet.command("saveAsPNGFile " + png.toUtf8()), QByteArray("$\n"));
    QImage image;
    QVERIFY(image.load(jpg, "JPG"));
    // No resolution was set in this session. 793 x 1122 is what a page of 595 x 842 points gives
    // at 96 dpi.
    QCOMPARE(image.size(), QSize(793, 1122));
    QVERIFY(image.load(png, "PNG"));
    QCOMPARE(image.size(), QSize(793, 1122));
}

// One line is one command, whatever the chunks it arrives in.
void tst_QuilletConsole::linesWhateverTheChunks()
{
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));

    // Two commands in one write.
    quillet.send("selectPage 3\ngetPageNumber\n");
    // Both commands have been sent already, so the replies are read one by one, in the order of
    // the commands.
    QCOMPARE(quillet.textReply(), QByteArray("$\n"));
    QCOMPARE(quillet.textReply(), QByteArray("3\n$\n"));

    // One command over two writes.
    quillet.send("getPage");
    // The line feed arrives only with this write, so "getPage" alone must not be run or answered
    // as a command.
    quillet.send("Number\n");
    QCOMPARE(quillet.textReply(), QByteArray("3\n$\n"));

    // A line longer than one read of the pipe.
    quillet.send("selectPage " + QByteArray(600, '0') + "12\n");
    QCOMPARE(quillet.textReply(), QByteArray("$\n"));
    // The leading zeros do not change the number. A line cut short, or split in two, would not
    // have selected page 12.
    QCOMPARE(quillet.command("getPageNumber"), QByteArray("12\n$\n"));

    // A line past the limit is refused whole, and the next one is served.
    quillet.send(QByteArray(40000, 'x') + "\ngetPageNumber\n");
    // The 40000 bytes give one error and one prompt; a rest of the line treated as a further
    // command would put an extra reply before the next one.
    QCOMPARE(quillet.textReply(), QByteArray("ERROR: command line longer than 32768 bytes\n$\n"));
    // The refused line has changed nothing: page 12 is still selected.
    QCOMPARE(quillet.textReply(), QByteArray("12\n$\n"));

    // Bytes that are not UTF-8.
    QCOMPARE(quillet.command("\xff\xfe\xc3"), QByteArray("ERROR: unknown command ???\n$\n"));
    // Each byte that does not decode comes back as one question mark, so the name selected here
    // reads "?t?" in the next reply.
    QCOMPARE(quillet.command("select \xe9t\xe9"), QByteArray("$\n"));
    QCOMPARE(quillet.command("getReportName"), QByteArray("?t?\n$\n"));

    QCOMPARE(quillet.out, QByteArray());
}

// The end of the input ends the program with 0, after a last line without
// its line feed has run.
void tst_QuilletConsole::endOfInput()
{
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    quillet.send("selectPage 5\ngetPageNumber");
    // Qt closes the channel only after the pending bytes are written, so both commands still reach
    // the viewer.
    quillet.process.closeWriteChannel();
    QVERIFY(quillet.waitFinished());
    QCOMPARE(quillet.process.exitCode(), 0);
    // No reply was read along the way, so the buffer holds the whole session: "$\n" for
    // selectPage, then "5\n$\n" for the line without a line feed.
    QCOMPARE(quillet.out, QByteArray("$\n5\n$\n"));

    QuilletProcess closedAtOnce;
    QVERIFY(closedAtOnce.run({"-C"}));
    QCOMPARE(closedAtOnce.process.exitCode(), 0);
    // The prompt follows a command and is not printed at the start, so a session without input
    // prints nothing.
    QCOMPARE(closedAtOnce.out, QByteArray());
}

// Reports from the listener become current: the first one always, later
// ones when automatic selection is on.
void tst_QuilletConsole::autoSelection()
{
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    QCOMPARE(quillet.command("listen 0"), QByteArray("$\n"));
    // The reply is the port line followed by the prompt, so the first part is the number. Text
    // that is no number would turn into 0 and fail the next check.
    const quint16 port = quint16(quillet.command("getListenPort").split('\n').first().toInt());
    QVERIFY(port != 0);

    // Plays the program that sends a report: it connects, writes the whole fixture and closes the
    // connection. The calls block with a time limit, and a failure comes back as false for the
    // caller's QVERIFY.
    const auto relay = [port](const QString &fixture) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(10000))
            return false;
        QFile file(fixturePath(fixture));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        socket.write(file.readAll());
        socket.waitForBytesWritten(10000);
        socket.disconnectFromHost();
        return true;
    };
    QVERIFY(relay(QStringLiteral("three-pages.xml")));
    // The report arrives over the socket, independently of the console, so the command is repeated
    // until the name appears. A report from the listener goes by its title, where one opened from
    // a file goes by its path.
    QTRY_COMPARE_WITH_TIMEOUT(quillet.command("getReportName"),
                              QByteArray("Sales by region & quarter\n$\n"), 30000);
    QVERIFY(quillet.waitLoaded());

    QCOMPARE(quillet.command("setAutoSelection 1"), QByteArray("$\n"));
    // Moves to page 1, so that the 0 expected further down shows that selecting the new report
    // reset the page.
    QCOMPARE(quillet.command("nextPage"), QByteArray("$\n"));
    QVERIFY(relay(QStringLiteral("single-page.xml")));
    QTRY_COMPARE_WITH_TIMEOUT(quillet.command("getReportName"),
                              QByteArray("Invoice 2026-0042\n$\n"), 30000);
    QCOMPARE(quillet.command("getPageNumber"), QByteArray("0\n$\n"));
    // The earlier report stays in the list when another becomes current, and the order is that of
    // arrival.
    QCOMPARE(quillet.command("list"),
             QByteArray("Sales by region & quarter\nInvoice 2026-0042\n$\n"));
}

void tst_QuilletConsole::listenAcceptsOtherHostsOnlyWithR_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("reachable");
    QTest::addRow("without -r") << QStringList{"-C"} << false;
    QTest::addRow("with -r") << QStringList{"-C", "-r"} << true;
}

// The console's "listen" takes connections from other hosts only when the
// viewer was started to accept them.
void tst_QuilletConsole::listenAcceptsOtherHostsOnlyWithR()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, reachable);

    QHostAddress outside;
    // Keeps the last IPv4 address that is not loopback; which one does not matter, as long as a
    // listener bound to loopback alone cannot be reached through it.
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address;
    if (outside.isNull())
        QSKIP("this machine has no address besides loopback");

    QuilletProcess quillet;
    QVERIFY(quillet.start(arguments));
    QCOMPARE(quillet.command("listen 0"), QByteArray("$\n"));
    const quint16 port = quint16(quillet.command("getListenPort").split('\n').first().toInt());
    QVERIFY(port != 0);

    QTcpSocket socket;
    socket.connectToHost(outside, port);
    // The test connects from the same machine, but through its outside address. A listener bound
    // to loopback refuses that, and waitForConnected() then returns false, as the row without -r
    // expects.
    QCOMPARE(socket.waitForConnected(10000), reachable);
    // Loopback has to work in both rows. Without this check, a listener that accepts nobody would
    // pass the row without -r.
    QTcpSocket local;
    local.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(local.waitForConnected(10000));
}

// With the window beside the interpreter, "close" takes the report's tab
// with it before the report goes.
void tst_QuilletConsole::closeWithWindow()
{
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-c", "-s"}));
    quillet.command("open " + fixturePath(QStringLiteral("three-pages.xml")).toUtf8());
    QVERIFY(quillet.waitLoaded());
    QCOMPARE(quillet.command("close"), QByteArray("$\n"));
    QCOMPARE(quillet.command("list"), QByteArray("$\n"));
    // Opening a second report after the close shows that the window and the interpreter still work
    // once the first one is gone.
    quillet.command("open " + fixturePath(QStringLiteral("single-page.xml")).toUtf8());
    QVERIFY(quillet.waitLoaded());
    QCOMPARE(quillet.command("getNumberOfPages"), QByteArray("1\n$\n"));
    QCOMPARE(quillet.command("quit"), QByteArray("$\n"));
    QVERIFY(quillet.waitFinished());
    QCOMPARE(quillet.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(quillet.process.exitCode(), 0);
}

// "open" of a pipe or a device says that it is no file at once: the
// interpreter, and the window's thread it runs on, never wait for a writer.
void tst_QuilletConsole::openOfWhatIsNoFile_data()
{
    QTest::addColumn<QString>("name"); // in the temporary folder when relative
    // Opening a pipe for plain reading blocks until some process opens it for writing, and nobody
    // does here. The device in the next row has the opposite trouble: its data never ends, so
    // reading it whole would not finish.
    QTest::newRow("pipe") << "report.fifo";
    QTest::newRow("device") << "/dev/zero";
}

void tst_QuilletConsole::openOfWhatIsNoFile()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString path = name.startsWith(QLatin1Char('/')) ? name : folder.filePath(name);
    // Only the relative name is created, inside the temporary folder; an absolute one is a device
    // that exists already.
    if (!name.startsWith(QLatin1Char('/')))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    QCOMPARE(quillet.command("open " + path.toUtf8()),
             "ERROR: Cannot open file \"" + path.toUtf8() +
                 "\" for reading, error: Not a regular file\n$\n");
    // The refused path has added no report to the list.
    QCOMPARE(quillet.command("list"), QByteArray("$\n"));
    QCOMPARE(quillet.command("exit"), QByteArray("$\n"));
    QVERIFY(quillet.waitFinished());
}

// A page of a million elements is refused while it is read, not after:
// the viewer never holds them all.
void tst_QuilletConsole::pageOfAMillionElements()
{
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("million.svg"));
    QByteArray page = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "width=\"595\" height=\"842\"><pageSet><page><g id=\"p0\">";
    // One element is 40 bytes, so the file is about 40 MB. The bound of 200 MiB further down
    // leaves roughly 210 bytes per element for the whole process.
    for (int i = 0; i < 1000000; ++i)
        page += "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";
    page += "</g></page></pageSet></svg>\n";
    QVERIFY(writeFile(report, page));
    // Gives the memory back in the test process; the measurement below concerns the viewer's
    // process alone.
    page.clear();

    QuilletProcess quillet;
    QVERIFY(quillet.start({"-C"}));
    quillet.command("open " + report.toUtf8());
    QVERIFY(quillet.waitLoaded());
    const QString image = folder.filePath(QStringLiteral("page.png"));
    // Even with its page refused, the report can be exported: the command answers with a bare
    // prompt and no error.
    QCOMPARE(quillet.command("saveAsPNGFile " + image.toUtf8()), QByteArray("$\n"));
    // VmHWM is the highest resident memory the process has reached, so a peak during loading still
    // shows after it has been released. It has to be read while the viewer runs, hence before
    // "exit".
    const qint64 peak = processMemory(quillet.process.processId(), "VmHWM");
    QVERIFY2(peak > 0 && peak < memoryBound(200 * 1024 * 1024), qPrintable(QString::number(peak)));
    QCOMPARE(quillet.command("exit"), QByteArray("$\n"));
    QVERIFY(quillet.waitFinished());
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included at
// the end, after the definition it refers to.
MOX_TEST_GUILESS_MAIN(tst_QuilletConsole)
#include "tst_quilletconsole.moc"

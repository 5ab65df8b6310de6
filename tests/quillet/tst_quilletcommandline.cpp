// quillet as the main program starts it: command line, usage and version
// texts, exit statuses, the listening lines, the image-export mode and the
// translation catalogue.

#include "quilletprocess.h"

#include "../common/fakecups.h"
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/processmemory.h"
#include "../common/realcups.h"
#include "../common/waituntil.h"

#include <QDirIterator>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

class tst_QuilletCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void listeningProtocol();
    void listeningOnly();
    void lastListenOptionWins();
    void webkitWarningAndMissingFile();
    void missingFileIsPassedOver_data();
    void missingFileIsPassedOver();
    void imagesMode();
    void imagesModeFailures_data();
    void imagesModeFailures();
    void imagesModeBoundsEachImage();
    void catalogue();
    void endsInOrderOnSignals_data();
    void endsInOrderOnSignals();
    void printingSystem_data();
    void printingSystem();
    void printDialog_data();
    void printDialog();
    void printDialogThatDies();
    void refusedStreamHoldsNothingMore_data();
    void refusedStreamHoldsNothingMore();
};

namespace {
const QByteArray usage =
    "Usage: quillet [OPTIONS]\n"
    "-V, --version                 Display version information\n"
    "-h, --help                    Display this help information\n"
    "-f, --file FILE               Open from SVG file\n"
    "-l, --listen PORT             Listen for reports on the specified port\n"
    "-r, --allowRemoteConnections  In combination with -l or --listen: Accept "
    "remote connections\n"
    "-s, --silent                  Silent mode\n"
    "-w, --webkit                  Use Webkit to render document instead of "
    "standard engine\n"
    "-i, --imagesFromFile          Open from SVG file and produce an image for "
    "each contained page\n"
    "-c, --commandInterpreter      Start command interpreter\n"
    "-C, --commandInterpreterNG    Start command interpreter without GUI\n"
    "-L, --language language       Select localization language\n";

const QByteArray version = "quillet 5.01.01 build-202504081202\n"
                           "Ostrand Report Viewer\n"
                           "Target w64v142\n"
                           "\n"
                           "Kelmar*\n"
                           "Licensed to the holder of an Ostrand runtime licence.\n"
                           "Copyright (c) 2002-2025 Kelmar. All rights reserved.\n"
                           "* Kelmar and Ostrand are trademarks of Kelmar.\n"
                           "Other names may be trademarks of their respective owners.\n";

// A viewer of a report that asks for the print dialog, on the printing
// system at server, with a temporary folder of its own; answer: how the
// dialog answers itself, empty to wait for the user.
struct DialogReport
{
    bool start(const QString &server, const QByteArray &answer)
    {
        const QString path = folder.filePath(QStringLiteral("print.svg"));
        QByteArray report = generatedReport(2);
        report.replace("<svg ", "<?ShowPrintDialog?>\n<svg ");
        if (!temporary.isValid() || !writeFile(path, report))
            return false;
        viewer.setEnvironment(QStringLiteral("CUPS_SERVER"), server);
        viewer.setEnvironment(QStringLiteral("TMPDIR"), temporary.path());
        if (!answer.isEmpty())
            viewer.setEnvironment(QStringLiteral("QUILLET_PRINT_DIALOG_ANSWER"),
                                  QString::fromLatin1(answer));
        return viewer.start({"-f", path, "-s", "-c"});
    }

    QTemporaryDir folder;
    QTemporaryDir temporary;
    QuilletProcess viewer;
};

} // namespace

void tst_QuilletCommandLine::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expectedOut");
    QTest::addColumn<int>("expectedStatus");

    QTest::addRow("-h") << QStringList{"-h"} << usage << 0;
    QTest::addRow("--help") << QStringList{"--help"} << usage << 0;
    QTest::addRow("help after other options") << QStringList{"-s", "-r", "-h", "-l"} << usage << 0;
    QTest::addRow("unknown option") << QStringList{"-x"} << usage << 0;
    QTest::addRow("value joined with =") << QStringList{"--listen=7000"} << usage << 0;
    QTest::addRow("short options not clustered") << QStringList{"-sr"} << usage << 0;
    QTest::addRow("case matters") << QStringList{"--Help"} << usage << 0;
    QTest::addRow("-l without port") << QStringList{"-l"} << usage << 2;
    QTest::addRow("--listen without port") << QStringList{"-s", "--listen"} << usage << 2;
    QTest::addRow("-f without file") << QStringList{"-f"} << usage << 2;
    QTest::addRow("-i without file") << QStringList{"-i"} << usage << 2;
    QTest::addRow("-L without language") << QStringList{"-C", "-L"} << usage << 2;
    QTest::addRow("plain word") << QStringList{"foo"} << usage << 2;
    QTest::addRow("empty argument") << QStringList{""} << usage << 2;
    QTest::addRow("word after options") << QStringList{"-s", "report.svg"} << usage << 2;
    QTest::addRow("-V") << QStringList{"-V"} << version << 0;
    QTest::addRow("--version") << QStringList{"--version"} << version << 0;
    QTest::addRow("version stops parsing") << QStringList{"-V", "foo"} << version << 0;
    QTest::addRow("help stops parsing") << QStringList{"--help", "-V"} << usage << 0;
}

void tst_QuilletCommandLine::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expectedOut);
    QFETCH(int, expectedStatus);

    QuilletProcess quillet;
    QVERIFY(quillet.run(arguments));
    QCOMPARE(quillet.out, expectedOut);
    QCOMPARE(quillet.err, QByteArray());
    QCOMPARE(quillet.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(quillet.process.exitCode(), expectedStatus);
}

// The main program asks for the version in sessions whose display may be
// gone, or never was; help is read in a terminal without one.
void tst_QuilletCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expectedOut");

    QTest::addRow("-V") << QStringList{"-V"} << version;
    QTest::addRow("--help") << QStringList{"--help"} << usage;
}

void tst_QuilletCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expectedOut);

    QuilletProcess quillet;
    QProcessEnvironment env = quillet.process.processEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    quillet.process.setProcessEnvironment(env);
    QVERIFY(quillet.run(arguments));
    QCOMPARE(quillet.out, expectedOut);
    QCOMPARE(quillet.err, QByteArray());
    QCOMPARE(quillet.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(quillet.process.exitCode(), 0);
}

// As the main program sees it: the ready line first, a taken port as exit
// status 5, and reports accepted on the port.
void tst_QuilletCommandLine::listeningProtocol()
{
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    const QByteArray portText = QByteArray::number(port);

    QuilletProcess viewer;
    QVERIFY(
        viewer.start({"--listen", QString::number(port), "--silent", "--language", "en", "-c"}));
    QCOMPARE(viewer.readLine(), "INFO: listening on port " + portText + "\n");

    // A second viewer on the same port says so at once and ends with 5.
    QuilletProcess second;
    QVERIFY(second.run({"--listen", QString::number(port), "--silent", "--language", "en"}));
    QCOMPARE(second.out, "ERROR: listening on port " + portText + "\n");
    QCOMPARE(second.process.exitCode(), 5);

    // Without a window nothing is printed, only the status tells.
    QuilletProcess console;
    QVERIFY(console.run({"-C", "-l", QString::number(port)}));
    QCOMPARE(console.out, QByteArray());
    QCOMPARE(console.process.exitCode(), 5);

    // A report relayed to the port arrives in the viewer.
    QTcpSocket relay;
    relay.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(relay.waitForConnected(10000));
    QFile file(fixturePath(QStringLiteral("three-pages.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    relay.write(file.readAll());
    QVERIFY(relay.waitForBytesWritten(10000));
    relay.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.command("getReportTitle"),
                              QByteArray("Sales by region & quarter\n$\n"), 30000);
    QVERIFY(viewer.waitLoaded());
    QCOMPARE(viewer.command("getNumberOfPages"), QByteArray("3\n$\n"));
    QCOMPARE(viewer.command("getListenPort"), portText + "\n$\n");
    QCOMPARE(viewer.command("quit"), QByteArray("$\n"));
    QVERIFY(viewer.waitFinished());
    QCOMPARE(viewer.process.exitCode(), 0);
}

// Started only to listen, as the main program starts it (the window is then
// made after the line): the same lines, warning and status.
void tst_QuilletCommandLine::listeningOnly()
{
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    const QByteArray portText = QByteArray::number(port);
    const QByteArray warning =
        "Warning: -w/--webkit option is no longer available. Ignoring option";
    QuilletProcess viewer;
    QVERIFY(
        viewer.start({"--listen", QString::number(port), "--silent", "--language", "en", "-w"}));
    QCOMPARE(viewer.readLine(), "INFO: listening on port " + portText + "\n");
    QCOMPARE(viewer.process.readAllStandardError(), warning);

    // The port taken: the error line and status 5, no box when silent.
    QuilletProcess second;
    QVERIFY(second.run({"--listen", QString::number(port), "--silent", "-w"}));
    QCOMPARE(second.out, "ERROR: listening on port " + portText + "\n");
    QCOMPARE(second.err, warning);
    QCOMPARE(second.process.exitCode(), 5);
}

void tst_QuilletCommandLine::lastListenOptionWins()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    const quint16 port = freeLoopbackPort();
    QuilletProcess viewer;
    QVERIFY(viewer.start(
        {"-l", QString::number(taken.serverPort()), "-l", QString::number(port), "-s", "-c"}));
    QCOMPARE(viewer.readLine(), "INFO: listening on port " + QByteArray::number(port) + "\n");
    QCOMPARE(viewer.command("getListenPort"), QByteArray::number(port) + "\n$\n");
    QCOMPARE(viewer.command("exit"), QByteArray("$\n"));
    QVERIFY(viewer.waitFinished());
    QCOMPARE(viewer.process.exitCode(), 0);
}

// -w warns and goes on; -f with a missing file says nothing, also when
// listening then fails.
void tst_QuilletCommandLine::webkitWarningAndMissingFile()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    const QString port = QString::number(taken.serverPort());
    QuilletProcess viewer;
    QVERIFY(viewer.run({"-f", "/nonexistent/report.svg", "-w", "-s", "-l", port}));
    QCOMPARE(viewer.err,
             QByteArray("Warning: -w/--webkit option is no longer available. Ignoring option"));
    QCOMPARE(viewer.out, "ERROR: listening on port " + port.toLatin1() + "\n");
    QCOMPARE(viewer.process.exitCode(), 5);
}

// A file asked for that is not there is passed over: nothing is said, the
// window opens empty and its console still answers and ends it.
void tst_QuilletCommandLine::missingFileIsPassedOver_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addRow("not silent") << QStringList{};
    QTest::addRow("silent") << QStringList{"-s"};
}

void tst_QuilletCommandLine::missingFileIsPassedOver()
{
    QFETCH(QStringList, options);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("missing.svg"));

    QuilletProcess viewer;
    QVERIFY(viewer.start(QStringList{"-f", file, "-c"} + options));
    QCOMPARE(viewer.command("list"), QByteArray("$\n"));
    QCOMPARE(viewer.command("exit"), QByteArray("$\n"));
    QVERIFY(viewer.waitFinished());
    QCOMPARE(viewer.process.exitCode(), 0);
    // The offscreen platform may say things of its own; none names the file.
    QVERIFY2(!viewer.err.contains("missing.svg"), viewer.err.constData());
    QVERIFY2(!viewer.err.contains("Cannot open file"), viewer.err.constData());
}

void tst_QuilletCommandLine::imagesMode()
{
    QTemporaryDir reports;
    QTemporaryDir work;
    const QString report = reports.filePath(QStringLiteral("sales.2024.svg"));
    QVERIFY(writeFile(report, generatedReport(3)));

    // Every other option is ignored in this mode.
    QuilletProcess quillet;
    QVERIFY(quillet.run({"-i", report, "-C", "-L", "de"}, work.path()));
    QCOMPARE(quillet.err, QByteArray());
    QCOMPARE(quillet.out, QByteArray());
    QCOMPARE(quillet.process.exitCode(), 0);

    QCOMPARE(QDir(work.path()).entryList(QDir::Files),
             QStringList({"sales0001.jpg", "sales0002.jpg", "sales0003.jpg"}));
    QCOMPARE(QDir(reports.path()).entryList(QDir::Files), QStringList{"sales.2024.svg"});
    for (int i = 1; i <= 3; ++i) {
        QImage image;
        QVERIFY(image.load(work.filePath(QStringLiteral("sales000%1.jpg").arg(i)), "JPG"));
        QCOMPARE(image.size(), QSize(793, 1122));
        // The bar in the corner, white beside it.
        QVERIFY(qGray(image.pixel(20, 20)) < 60);
        QVERIFY(qGray(image.pixel(400, 600)) > 220);
    }
}

void tst_QuilletCommandLine::imagesModeFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("blockImage");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("imagesWritten");

    const QByteArray whole = generatedReport(3);
    QTest::addRow("missing") << QByteArray() << false
                             << "Cannot open file \"%1\" for reading, error: No such file or "
                                "directory"
                             << 0;
    QTest::addRow("empty") << QByteArray("") << false << "Premature end of file" << 0;
    QTest::addRow("truncated in the third page")
        << whole.left(whole.lastIndexOf("<page>") + 20) << false << "Premature end of file" << 2;
    QTest::addRow("image cannot be saved")
        << whole << true << "cannot write \"rep0001.jpg\": *" << 2;
}

void tst_QuilletCommandLine::imagesModeFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, blockImage);
    QFETCH(QString, reason);
    QFETCH(int, imagesWritten);

    QTemporaryDir work;
    const QString report = work.filePath(QStringLiteral("rep.svg"));
    if (!content.isNull())
        QVERIFY(writeFile(report, content));
    // A folder where the first image should go: no one may write there.
    if (blockImage)
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("rep0001.jpg")));

    QuilletProcess quillet;
    QVERIFY(quillet.run({"--imagesFromFile", report}, work.path()));
    QCOMPARE(quillet.process.exitCode(), 3);
    const QByteArray prefix = "Error processing file \"" + report.toLocal8Bit() + "\": ";
    QVERIFY2(quillet.err.startsWith(prefix), quillet.err.constData());
    const QString text = QString::fromLocal8Bit(quillet.err.mid(prefix.size()));
    if (reason.endsWith(QLatin1Char('*')))
        QVERIFY2(text.startsWith(reason.chopped(1)), qPrintable(text));
    else
        QCOMPARE(text, reason.contains(QLatin1String("%1")) ? reason.arg(report) : reason);
    QCOMPARE(QDir(work.path()).entryList({"*.jpg"}, QDir::Files).size(), imagesWritten);
}

// A page too large for an image is said and left out, as the console does:
// the viewer never holds more than the bound of one image. The report
// comes through a pipe, held open while the viewer's memory is read; a
// write larger than the pipe returns once the viewer reads again, past the
// page.
void tst_QuilletCommandLine::imagesModeBoundsEachImage()
{
    QTemporaryDir work;
    const QString report = work.filePath(QStringLiteral("big.svg"));
    QCOMPARE(::mkfifo(QFile::encodeName(report).constData(), 0600), 0);
    QuilletProcess quillet;
    QVERIFY(quillet.start({"-i", report}, work.path()));
    // The viewer waits for its writer.
    int fd = -1;
    QVERIFY(waitUntil(
        [&] {
            fd = ::open(QFile::encodeName(report).constData(), O_WRONLY | O_NONBLOCK);
            return fd >= 0;
        },
        30000));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const auto send = [fd](const QByteArray &bytes) {
        return ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    };
    QVERIFY(send("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                 "width=\"20000\" height=\"20000\">\n<pageSet>\n"
                 "<page><g id=\"huge\"><rect width=\"9\" height=\"9\"/></g></page>\n"));
    QVERIFY(send(QByteArray(1024 * 1024, ' ')));
    const qint64 peak = processMemory(quillet.process.processId(), "VmHWM");
    QVERIFY(send("</pageSet>\n</svg>\n"));
    ::close(fd);
    QVERIFY(quillet.waitFinished(120000));
    QVERIFY2(peak > 0 && peak < memoryBound(256 * 1024 * 1024), qPrintable(QString::number(peak)));
    QCOMPARE(quillet.process.exitCode(), 3);
    QCOMPARE(quillet.err, "Error processing file \"" + report.toLocal8Bit() +
                              "\": the image of page 1 would be 26666 x 26666 pixels: an image "
                              "may have at most 100000000 pixels and 32767 a side");
    QCOMPARE(QDir(work.path()).entryList({"*.jpg"}, QDir::Files), QStringList());
}

// The catalogue "plv_<locale>" from the program's "../etc" folder: the
// system locale's at start, another one with -L.
void tst_QuilletCommandLine::catalogue()
{
    QuilletProcess german;
    german.setEnvironment(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    QVERIFY(german.run({"-h"}));
    QVERIFY2(german.out.contains("-V, --version                 Versionsinformation anzeigen\n"),
             german.out.constData());
    QVERIFY(german.out.contains("-f, --file FILE               Open from SVG file\n"));

    QuilletProcess console;
    QVERIFY(console.start({"-C", "-L", "de"}));
    QCOMPARE(console.command("foo"), QByteArray("ERROR: unbekannter Befehl foo\n$\n"));
    console.process.closeWriteChannel();
    QVERIFY(console.waitFinished());
    QCOMPARE(console.process.exitCode(), 0);

    // A language without a catalogue leaves the texts as written.
    QuilletProcess unknown;
    QVERIFY(unknown.start({"-C", "-L", "xx"}));
    QCOMPARE(unknown.command("foo"), QByteArray("ERROR: unknown command foo\n$\n"));
}

void tst_QuilletCommandLine::endsInOrderOnSignals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("orderly");
    const QStringList asStarted{"--listen", "PORT", "--silent", "--language", "en"};
    const QStringList console{"-C"};
    for (const auto &[name, signal] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGHUP", SIGHUP},
                                       std::pair{"SIGINT", SIGINT}}) {
        QTest::addRow("listening, %s", name) << asStarted << signal << true;
        QTest::addRow("console, %s", name) << console << signal << true;
    }
    QTest::addRow("listening, SIGKILL") << asStarted << int(SIGKILL) << false;
}

// A report still arriving when the viewer is told to end from outside (the
// main program ending it, the session's end, Ctrl+C): the viewer closes the
// report, which tells the relay, and ends normally; its copy of the
// report's content (held open while it runs) never has a name in the
// temporary folder, so no end leaves it there.
void tst_QuilletCommandLine::endsInOrderOnSignals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, signal);
    QFETCH(bool, orderly);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const auto spoolFiles = [&temporary] {
        return QDir(temporary.path()).entryList({QStringLiteral("plarn-*")}, QDir::Files);
    };
    QuilletProcess viewer;
    viewer.setEnvironment(QStringLiteral("TMPDIR"), temporary.path());
    quint16 port = 0;
    if (arguments.contains(QStringLiteral("PORT"))) {
        port = freeLoopbackPort();
        QVERIFY(port != 0);
        arguments.replace(arguments.indexOf(QStringLiteral("PORT")), QString::number(port));
        QVERIFY(viewer.start(arguments));
        QCOMPARE(viewer.readLine(), "INFO: listening on port " + QByteArray::number(port) + "\n");
    } else {
        QVERIFY(viewer.start(arguments));
        QCOMPARE(viewer.command("listen 0"), QByteArray("$\n"));
        port = quint16(viewer.command("getListenPort").split('\n').first().toInt());
        QVERIFY(port != 0);
    }

    QTcpSocket relay;
    relay.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(relay.waitForConnected(10000));
    QByteArray report = generatedReport(2);
    report.chop(int(qstrlen("</pageSet>\n</svg>\n")));
    relay.write(report);
    QVERIFY(relay.waitForBytesWritten(10000));
    // The spool is open in the viewer: one of its descriptors names it.
    const QString spoolPrefix = temporary.path() + QStringLiteral("/plarn-");
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(viewer.process.processId());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QDirIterator it(descriptors, QDir::Files | QDir::System);
            while (it.hasNext())
                if (QFileInfo(it.next()).symLinkTarget().startsWith(spoolPrefix))
                    return true;
            return false;
        }(),
        30000);
    QCOMPARE(spoolFiles(), QStringList());

    QVERIFY(::kill(pid_t(viewer.process.processId()), signal) == 0);
    QVERIFY(viewer.waitFinished());
    QCOMPARE(spoolFiles(), QStringList());
    if (!orderly) {
        QCOMPARE(viewer.process.exitStatus(), QProcess::CrashExit);
        return;
    }
    QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.process.exitCode(), 0);
    QByteArray back;
    QTRY_VERIFY_WITH_TIMEOUT((back += relay.readAll()).contains("CLOSE\n"), 10000);
    QCOMPARE(back, QByteArray("CLOSE\n"));
}

void tst_QuilletCommandLine::printingSystem_data()
{
    QTest::addColumn<QStringList>("cups");
    QTest::addColumn<QByteArray>("printer");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<bool>("endWhileAsking");
    QTest::addColumn<QString>("held");
    // Requests the relay passes on before it holds every later one; -1: no
    // such bound.
    QTest::addColumn<int>("after");

    const QStringList two{"--printers", "2", "--default", "fake-1"};
    QTest::addRow("named printer")
        << two << QByteArray("fake-0") << QByteArray() << false << QString() << -1;
    QTest::addRow("no such printer")
        << two << QByteArray("nope")
        << QByteArray("Error Printing: Cannot print to printer nope: No such printer found.\n")
        << false << QString() << -1;
    QTest::addRow("job refused") << QStringList{"--printers", "1", "--refuse-jobs"}
                                 << QByteArray("fake-0")
                                 << QByteArray(
                                        "Error Printing: The printing system refused the job: ")
                                 << false << QString() << -1;
    QTest::addRow("never answers")
        << QStringList{"--printers", "1", "--silent"} << QByteArray("fake-0")
        << QByteArray("Error Printing: Cannot print: The printing system does not answer.\n")
        << false << QString() << -1;
    QTest::addRow("ended while asking")
        << QStringList{"--printers", "1", "--silent"} << QByteArray("fake-0") << QByteArray()
        << true << QString() << -1;
    // Through a relay that answers the check and the printer's questions and
    // then holds the job.
    const QByteArray notTaken("Error Printing: The printing system did not take the job: it "
                              "does not answer.\n");
    QTest::addRow("job held") << two << QByteArray("fake-0") << notTaken << false
                              << QStringLiteral("Create-Job,Print-Job") << -1;
    QTest::addRow("document held") << two << QByteArray("fake-0") << notTaken << false
                                   << QStringLiteral("Send-Document,Print-Job") << -1;
    QTest::addRow("ended while the job is held")
        << two << QByteArray("fake-0") << QByteArray() << true
        << QStringLiteral("Create-Job,Print-Job") << -1;
    QTest::addRow("taken through the relay")
        << two << QByteArray("fake-0") << QByteArray() << false << QStringLiteral("none") << -1;
    // Through a relay that answers the check and holds what the viewer asks
    // next, or one question of the printer's: the viewer gives up on them
    // within the bound, as on a job held.
    const QByteArray silent("Error Printing: Cannot print: The printing system does not "
                            "answer.\n");
    QTest::addRow("held after the check")
        << two << QByteArray("fake-0") << silent << false << QStringLiteral("none") << 1;
    QTest::addRow("printer list held") << two << QByteArray("fake-0") << silent << false
                                       << QStringLiteral("CUPS-Get-Printers") << -1;
    QTest::addRow("printer attributes held") << two << QByteArray("fake-0") << silent << false
                                             << QStringLiteral("Get-Printer-Attributes") << -1;
    QTest::addRow("printer description held")
        << two << QByteArray("fake-0") << silent << false << QStringLiteral("GET") << -1;
    QTest::addRow("ended while held after the check")
        << two << QByteArray("fake-0") << QByteArray() << true << QStringLiteral("none") << 1;
    // The check and the printer's questions (15 requests), then the job's
    // first request held: the job asks nothing beside the bounded hand-over
    // (a printer lookup of libcups' own would wait a minute per question).
    QTest::addRow("held after the printer's questions")
        << two << QByteArray("fake-0") << notTaken << false << QStringLiteral("none") << 15;
}

// A report that asks to be printed on a named printer, against a printing
// system on the loopback: printed there or said why not, and while the
// system does not answer the viewer still serves its commands and ends in
// order on SIGTERM.
void tst_QuilletCommandLine::printingSystem()
{
    QFETCH(QStringList, cups);
    QFETCH(QByteArray, printer);
    QFETCH(QByteArray, error);
    QFETCH(bool, endWhileAsking);
    QFETCH(QString, held);
    QFETCH(int, after);
    // Behind the relay Debian's cupsd where it is there, the tests' own
    // printing system otherwise.
    FakeCups system;
    RealCups cupsd;
    const bool real = !held.isEmpty() && cupsd.start(2);
    if (!real)
        QVERIFY(system.start(cups));
    if (!held.isEmpty() && !real)
        qInfo("No cupsd of the test's own (package cups-daemon): the relay stands in front of "
              "the fake printing system.");
    const auto printed = [&](const QByteArray &queue) {
        return real ? cupsd.printed(queue) : system.count("JOB " + queue);
    };
    FakeCups relay;
    if (!held.isEmpty())
        QVERIFY(relay.startRelay(real ? cupsd.server() : system.server(), held, after));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("print.svg"));
    QByteArray report = generatedReport(2);
    report.replace("<svg ", "<?PrintOnNamedPrinter printerName=\"" + printer + "\"?>\n<svg ");
    QVERIFY(writeFile(path, report));

    QuilletProcess viewer;
    viewer.setEnvironment(QStringLiteral("CUPS_SERVER"),
                          held.isEmpty() ? system.server() : relay.server());
    // libcups keeps a printer description it fetches in a file there, which
    // stays when the viewer ends while the description is held.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    viewer.setEnvironment(QStringLiteral("TMPDIR"), temporary.path());
    // Nothing of the viewer's own stays there once it ended.
    const auto leftOver = [&temporary] {
        return QDir(temporary.path()).entryList({QStringLiteral("plarn-*")}, QDir::Files);
    };
    QVERIFY(viewer.start({"-f", path, "-s", "-c"}));
    const auto said = [&viewer] {
        viewer.err += viewer.process.readAllStandardError();
        return viewer.err;
    };
    if (cups.contains(QStringLiteral("--silent"))) {
        // Asked, and waiting for the answer: the commands are still served.
        QTRY_VERIFY_WITH_TIMEOUT(system.count(QStringLiteral("REQUEST")) > 0, 30000);
        QVERIFY(viewer.command("getListenPort").endsWith("$\n"));
    }
    if (!held.isEmpty() && (held != QLatin1String("none") || after >= 0)) {
        // A question or the job is held: the commands are still served,
        // before the bound is passed.
        QTRY_VERIFY_WITH_TIMEOUT(relay.count(QStringLiteral("HELD")) > 0, 30000);
        QVERIFY(viewer.command("getListenPort").endsWith("$\n"));
        QVERIFY2(!said().contains("Error Printing"), said().constData());
    }
    if (endWhileAsking) {
        QVERIFY(::kill(pid_t(viewer.process.processId()), SIGTERM) == 0);
        QVERIFY(viewer.waitFinished());
        QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.process.exitCode(), 0);
        // Ended at once, not once the printing system's bound was passed.
        QVERIFY2(!said().contains("Error Printing"), said().constData());
        QCOMPARE(leftOver(), QStringList());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(said().contains("Error Printing") || printed(QByteArray()) > 0, 40000);
    if (error.isEmpty()) {
        QCOMPARE(printed(printer), 1);
        QVERIFY2(!said().contains("Error Printing"), said().constData());
        return;
    }
    QVERIFY2(said().contains(error), said().constData());
    QCOMPARE(printed(QByteArray()), 0);
    // The box waits for the user; SIGTERM ends the viewer in order.
    QVERIFY(::kill(pid_t(viewer.process.processId()), SIGTERM) == 0);
    QVERIFY(viewer.waitFinished());
    QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.process.exitCode(), 0);
    QCOMPARE(leftOver(), QStringList());
}

void tst_QuilletCommandLine::printDialog_data()
{
    // How the dialog answers itself at once; empty: it waits for the user.
    QTest::addColumn<QByteArray>("answer");
    // Requests the relay passes on before it holds every later one; -1: no
    // such bound.
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("endWhileShowing");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QByteArray>("printedOn");

    // The check and the printer's questions (9 requests) pass; the dialog's
    // own are held.
    QTest::addRow("dialog's questions held")
        << QByteArray() << 9 << false
        << QByteArray("Error Printing: Cannot print: The printing system does not answer.\n")
        << QByteArray();
    QTest::addRow("ended while the dialog's questions are held")
        << QByteArray() << 9 << true << QByteArray() << QByteArray();
    // The default printer is fake-1: the one chosen in the dialog prints.
    QTest::addRow("accepted") << QByteArray("accept fake-0") << -1 << false << QByteArray()
                              << QByteArray("fake-0");
    QTest::addRow("cancelled") << QByteArray("cancel") << -1 << false << QByteArray()
                               << QByteArray();
    // Shown, then confirmed: the confirmation asks the printing system about
    // the printer chosen (the 28th request of an unheld print), and that
    // question is held.
    QTest::addRow("confirmation held")
        << QByteArray("accept fake-0") << 27 << false
        << QByteArray("Error Printing: Cannot print: The printing system does not answer.\n")
        << QByteArray();
}

// A report that asks for the print dialog: the dialog asks the printing
// system without a bound, so it is shown by a program of its own, which
// the viewer gives up on when the dialog is not shown within the bound and
// which goes with the viewer; the viewer serves its commands and ends in
// order meanwhile, and prints with the settings chosen.
void tst_QuilletCommandLine::printDialog()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, after);
    QFETCH(bool, endWhileShowing);
    QFETCH(QByteArray, error);
    QFETCH(QByteArray, printedOn);
    RealCups cupsd;
    if (!cupsd.start(2))
        QSKIP("No cupsd of the test's own (package cups-daemon).");
    FakeCups relay;
    QVERIFY(relay.startRelay(cupsd.server(), QStringLiteral("none"), after));
    DialogReport run;
    QVERIFY(run.start(relay.server(), answer));
    QuilletProcess &viewer = run.viewer;
    const auto said = [&viewer] {
        viewer.err += viewer.process.readAllStandardError();
        return viewer.err;
    };
    const auto children = [&viewer] {
        QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(viewer.process.processId()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    // Gone, or ended and waiting to be reaped.
    const auto ended = [](const QByteArray &pid) {
        QFile file(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
        if (!file.open(QIODevice::ReadOnly))
            return true;
        const QByteArray stat = file.readAll();
        return stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
    };

    if (after >= 0) {
        QTRY_VERIFY2_WITH_TIMEOUT(relay.count(QStringLiteral("HELD")) > 0,
                                  qPrintable(relay.lines().join(u' ') + said()), 30000);
        // The dialog's program waits, not the viewer.
        QVERIFY(viewer.command("getListenPort").endsWith("$\n"));
        const QByteArray child = children();
        QVERIFY(!child.isEmpty());
        QVERIFY(!child.contains(' '));
        QVERIFY2(!said().contains("Error Printing"), said().constData());
        if (endWhileShowing) {
            QVERIFY(::kill(pid_t(viewer.process.processId()), SIGTERM) == 0);
            QVERIFY(viewer.waitFinished());
            QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(viewer.process.exitCode(), 0);
            QVERIFY2(!said().contains("Error Printing"), said().constData());
            QTRY_VERIFY_WITH_TIMEOUT(ended(child), 10000);
            QCOMPARE(cupsd.printed(), 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(said().contains("Error Printing"), 40000);
        QVERIFY2(said().contains(error), said().constData());
        QTRY_VERIFY_WITH_TIMEOUT(ended(child), 10000);
        QVERIFY(viewer.command("getListenPort").endsWith("$\n"));
    } else if (!printedOn.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(said().contains("Error Printing") || cupsd.printed() > 0, 40000);
        QVERIFY2(!said().contains("Error Printing"), said().constData());
        QCOMPARE(cupsd.printed(printedOn), 1);
        QCOMPARE(cupsd.printed(), 1);
        QCOMPARE(children(), QByteArray());
    } else {
        // The dialog's program came and went.
        bool seen = false;
        QVERIFY(waitUntil(
            [&] {
                seen = seen || !children().isEmpty();
                return seen && children().isEmpty();
            },
            40000));
        QVERIFY(viewer.command("getListenPort").endsWith("$\n"));
        QVERIFY2(!said().contains("Error Printing"), said().constData());
    }
    QCOMPARE(cupsd.printed(), printedOn.isEmpty() ? 0 : 1);
    QVERIFY(::kill(pid_t(viewer.process.processId()), SIGTERM) == 0);
    QVERIFY(viewer.waitFinished());
    QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.process.exitCode(), 0);
}

// The dialog's program dies while the user has the dialog: the user is told,
// nothing prints, and the viewer serves on.
void tst_QuilletCommandLine::printDialogThatDies()
{
    RealCups cupsd;
    if (!cupsd.start(2))
        QSKIP("No cupsd of the test's own (package cups-daemon).");
    DialogReport run;
    QVERIFY(run.start(cupsd.server(), QByteArray()));
    QuilletProcess &viewer = run.viewer;
    const auto said = [&viewer] {
        viewer.err += viewer.process.readAllStandardError();
        return viewer.err;
    };
    QByteArray child;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(viewer.process.processId()));
            child = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
            return !child.isEmpty();
        }(),
        30000);
    QVERIFY(::kill(pid_t(child.toInt()), SIGKILL) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(said().contains("Error Printing"), 30000);
    QVERIFY2(
        said().contains("Error Printing: Cannot print: The print dialog ended unexpectedly.\n"),
        said().constData());
    QVERIFY(viewer.command("getListenPort").endsWith("$\n"));
    QCOMPARE(cupsd.printed(), 0);
    QVERIFY(::kill(pid_t(viewer.process.processId()), SIGTERM) == 0);
    QVERIFY(viewer.waitFinished());
    QCOMPARE(viewer.process.exitCode(), 0);
}

void tst_QuilletCommandLine::refusedStreamHoldsNothingMore_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addRow("plain") << false;
    // Nothing goes back through a compressed stream: the viewer ends the
    // connection instead.
    QTest::addRow("compressed") << true;
}

// A sender that goes on after the viewer refused its stream (a text longer
// than a token may be), in 1 MiB blocks over the one connection: the viewer
// holds none of it, and the sender, which reads meanwhile, gets "CLOSE\n",
// or, for a compressed stream, the end of the connection.
void tst_QuilletCommandLine::refusedStreamHoldsNothingMore()
{
    QFETCH(bool, compressed);
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    QuilletProcess viewer;
    QVERIFY(viewer.start({"--listen", QString::number(port), "--silent"}));
    QCOMPARE(viewer.readLine(), "INFO: listening on port " + QByteArray::number(port) + "\n");

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    // One zlib stream of all that is sent, each block flushed whole.
    const std::unique_ptr<z_stream, void (*)(z_stream *)> stream(new z_stream{}, [](z_stream *z) {
        deflateEnd(z);
        delete z;
    });
    QCOMPARE(deflateInit(stream.get(), 1), Z_OK);
    const auto pack = [&](QByteArray plain) {
        if (!compressed)
            return plain;
        QByteArray out(qsizetype(deflateBound(stream.get(), uLong(plain.size())) + 64),
                       Qt::Uninitialized);
        stream->next_in = reinterpret_cast<Bytef *>(plain.data());
        stream->avail_in = uInt(plain.size());
        stream->next_out = reinterpret_cast<Bytef *>(out.data());
        stream->avail_out = uInt(out.size());
        deflate(stream.get(), Z_SYNC_FLUSH);
        out.resize(out.size() - qsizetype(stream->avail_out));
        return out;
    };
    // Letters in no order, so that a compressed block is not much smaller
    // than the text it holds.
    QByteArray text(1024 * 1024, Qt::Uninitialized);
    quint32 seed = 1;
    for (char &c : text) {
        seed = seed * 1103515245u + 12345u;
        c = char('a' + (seed >> 16) % 26);
    }

    // Four times the longest token, and more than the viewer could hold.
    const qint64 total = qint64(1024) << 20;
    QByteArray pending =
        pack(generatedReport(1).replace("</pageSet>", "<page><g id=\"p1\"><text>"));
    qint64 sent = 0;
    // The text handed to the stream so far.
    qint64 written = 0;
    QByteArray back;
    bool sending = true;
    const QDeadlineTimer deadline(120000);
    while (sending && !deadline.hasExpired()) {
        pollfd events{fd, short(POLLIN | POLLOUT), 0};
        if (::poll(&events, 1, 1000) < 0)
            break;
        if (events.revents & (POLLIN | POLLHUP | POLLERR)) {
            char bytes[4096];
            const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
            if (n > 0)
                back.append(bytes, n);
        }
        if (!(events.revents & POLLOUT))
            continue;
        if (pending.isEmpty()) {
            if (sent >= total)
                break;
            pending = pack(text);
            written += text.size();
        }
        const ssize_t n = ::send(fd, pending.constData(), size_t(pending.size()), MSG_NOSIGNAL);
        if (n < 0) {
            // Reset once the viewer stopped waiting for the sender's end.
            sending = errno == EAGAIN || errno == EINTR;
            continue;
        }
        pending.remove(0, n);
        sent += n;
    }
    const qint64 peak = processMemory(viewer.process.processId(), "VmHWM");
    // What is still on its way back.
    for (int i = 0; i < 100 && !back.contains("CLOSE\n"); ++i) {
        pollfd events{fd, POLLIN, 0};
        if (::poll(&events, 1, 100) <= 0)
            continue;
        char bytes[4096];
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        if (n <= 0)
            break;
        back.append(bytes, n);
    }
    ::close(fd);
    QVERIFY2(peak > 0 && peak < memoryBound(qint64(256) << 20), qPrintable(QString::number(peak)));
    QCOMPARE(viewer.process.state(), QProcess::Running);
    if (compressed) {
        // Ended by the viewer once the text was longer than a token may be,
        // long before the sender was through.
        QVERIFY2(!sending && sent < total, qPrintable(QString::number(sent)));
        QVERIFY2(written > (qint64(64) << 20), qPrintable(QString::number(written)));
        QCOMPARE(back, QByteArray());
        return;
    }
    QVERIFY2(sent > (qint64(128) << 20), qPrintable(QString::number(sent)));
    QCOMPARE(back, QByteArray("CLOSE\n"));
}

MOX_TEST_GUILESS_MAIN(tst_QuilletCommandLine)
#include "tst_quilletcommandline.moc"

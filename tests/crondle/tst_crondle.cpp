// crondle: the printer list byte for byte from printers described in a
// table, and the program's command line.

#include "plprinterlist.h"

#include "../common/fakecups.h"
#include "../common/isolatedhome.h"

#include <QPageSize>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Tests a printer listing in two ways: in process, against printers described in a table, and by
// running the built program and reading its output and exit code. In the first, a table row
// becomes a list of TablePrinter values, TablePrinters answers the listing code's questions from
// it, and the lines produced are joined and compared with the expected bytes. In the second, the
// program is started with an environment that decides which display and which print server it can
// reach. The unnamed namespace holds the table types; the slots come in pairs, a _data function
// filling the rows that its namesake fetches by column name.
struct TablePrinter
{
    PLPrinterEntry entry;
    // Numbers and names travel as two separate lists matched by position, so a row can give them
    // different lengths on purpose.
    QList<int> sources;
    QList<QString> names;
    // Members of sources that the printer lists but refuses to have set; a source not named here
    // counts as settable.
    QList<int> unsettable;
    bool copies = true;
};

// Questions about a printer come in by name, so a row whose printers share a name would get the
// first one's answers for both.
class TablePrinters : public PLPrinterList
{
public:
    explicit TablePrinters(const QList<TablePrinter> &printers)
        : m_printers(printers)
    {}
    // Table order is kept, and the expected texts rely on it: the first entry is listed as service
    // no 0, the second as no 1.
    QList<PLPrinterEntry> printers() override
    {
        QList<PLPrinterEntry> entries;
        for (const TablePrinter &printer : m_printers)
            entries << printer.entry;
        return entries;
    }
    // Both lists are replaced, not appended to, so nothing left from a previous printer survives
    // the call.
    void paperSources(const QString &name, QList<int> &sources, QList<QString> &names) override
    {
        sources = find(name).sources;
        names = find(name).names;
    }
    bool acceptsPaperSource(const QString &name, int source) override
    {
        return !find(name).unsettable.contains(source);
    }
    // An unknown name answers true, since find() then returns a default TablePrinter whose copies
    // flag is set.
    bool supportsMultipleCopies(const QString &name) override { return find(name).copies; }

private:
    // Returns a copy, so callers may take a member straight from the temporary result.
    TablePrinter find(const QString &name) const
    {
        for (const TablePrinter &printer : m_printers)
            if (printer.entry.name == name)
                return printer;
        // A name not in the table is no error here: it yields a printer without sizes or sources
        // that accepts multiple copies.
        return TablePrinter();
    }
    QList<TablePrinter> m_printers;
};

// Sets only what nearly all rows need; paper sources, their names, unsettable sources and the
// copies flag keep their defaults until the row changes them.
TablePrinter printer(const QString &name, bool isDefault, const QList<int> &sizes)
{
    TablePrinter p;
    p.entry.name = name;
    p.entry.isDefault = isDefault;
    p.entry.pageSizes = sizes;
    return p;
}

} // namespace

// Lets the list be a test data column fetched by type. The macro specialises a Qt template, so it
// must stand outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(QList<TablePrinter>)

class tst_Crondle : public QObject
{
    Q_OBJECT

private slots:
    void printerList_data();
    void printerList();
    void commandLine_data();
    void commandLine();
    void printingSystem_data();
    void printingSystem();
};

void tst_Crondle::printerList_data()
{
    QTest::addColumn<QList<TablePrinter>>("printers");
    QTest::addColumn<QByteArray>("expected");

    // With nothing to list, the heading and a count of zero are still expected.
    QTest::addRow("no printers") << QList<TablePrinter>()
                                 << QByteArray("PRINT SERVICES\nFound 0 print services\n");

    // The count takes in both custom sizes, 4 in all, yet they share one line ending in "(2
    // formats)"; a single custom size has no such ending.
    QTest::addRow("A4, Letter and two custom sizes")
        << QList<TablePrinter>{printer(
               "Office", true,
               {QPageSize::A4, QPageSize::Letter, QPageSize::Custom, QPageSize::Custom})}
        << QByteArray("PRINT SERVICES\n"
                      "Found 1 print services\n"
                      "    Service no 0 Printer : Office (Default Printer)\n"
                      "        Service supports the following 4 paper sizes\n"
                      "            A4 (210 x 297 mm, 8.26 x 11.69 inches)\n"
                      "            Letter 8.5 x 11 inches, 215.9 x 279.4 mm\n"
                      "            Custom Unknown, or a user defined size (2 formats)\n");

    // Custom is given first but expected last, after the other sizes. A10 has no description of
    // its own and appears by its number.
    TablePrinter label = printer("Label", false, {QPageSize::Custom, QPageSize::A10});
    label.copies = false;
    QTest::addRow("one custom size, an unknown size, no copies")
        << QList<TablePrinter>{label}
        << QByteArray("PRINT SERVICES\n"
                      "Found 1 print services\n"
                      "    Service no 0 Printer : Label\n"
                      "        Service supports the following 2 paper sizes\n"
                      "            Unknown type 13\n"
                      "            Custom Unknown, or a user defined size\n"
                      "        Service does not support multiple copies\n");

    TablePrinter trays = printer("Trays", false, {QPageSize::A5, QPageSize::A4Extra});
    trays.sources = {QPrinter::Auto, QPrinter::Manual, QPrinter::CustomSource};
    trays.names = {"Automatic", "Manual Feed", "Tray 3"};
    // Adds "(not settable)" to the third source only. That source is also shown by number, 14,
    // where Auto and Manual are shown by word.
    trays.unsettable = {QPrinter::CustomSource};
    // Two sources but one name: the expected text then leaves out the whole paper source section.
    // The empty size list, by contrast, still gets its line with a count of 0.
    TablePrinter uneven = printer("Uneven", true, {});
    uneven.sources = {QPrinter::Lower, QPrinter::Upper};
    uneven.names = {"Lower"};
    QTest::addRow("two printers, paper sources")
        << QList<TablePrinter>{trays, uneven}
        << QByteArray("PRINT SERVICES\n"
                      "Found 2 print services\n"
                      "    Service no 0 Printer : Trays\n"
                      "        Service supports the following 2 paper sizes\n"
                      "            A5 (148 x 210 mm)\n"
                      "            Unknown type 33\n"
                      "        Service supports the following 3 paper sources\n"
                      "            Automatic (Auto)\n"
                      "            Manual Feed (Manual)\n"
                      "            Tray 3 (14) (not settable)\n"
                      "    Service no 1 Printer : Uneven (Default Printer)\n"
                      "        Service supports the following 0 paper sizes\n");

    // Thirty described sizes and one custom make the 31 of the expected text. A size added to the
    // descriptions needs an entry in both lists here, in the same position, and a higher count.
    QTest::addRow("every described size")
        << QList<TablePrinter>{printer(
               "All", false,
               {QPageSize::Letter, QPageSize::Legal,   QPageSize::Executive, QPageSize::A0,
                QPageSize::A1,     QPageSize::A2,      QPageSize::A3,        QPageSize::A4,
                QPageSize::A5,     QPageSize::A6,      QPageSize::A7,        QPageSize::A8,
                QPageSize::A9,     QPageSize::B0,      QPageSize::B1,        QPageSize::B2,
                QPageSize::B3,     QPageSize::B4,      QPageSize::B5,        QPageSize::B6,
                QPageSize::B7,     QPageSize::B8,      QPageSize::B9,        QPageSize::B10,
                QPageSize::C5E,    QPageSize::Comm10E, QPageSize::DLE,       QPageSize::Folio,
                QPageSize::Ledger, QPageSize::Tabloid, QPageSize::Custom})}
        << QByteArray("PRINT SERVICES\n"
                      "Found 1 print services\n"
                      "    Service no 0 Printer : All\n"
                      "        Service supports the following 31 paper sizes\n"
                      "            Letter 8.5 x 11 inches, 215.9 x 279.4 mm\n"
                      "            Legal 8.5 x 14 inches, 215.9 x 355.6 mm\n"
                      "            Executive 7.5 x 10 inches, 190.5 x 254 mm\n"
                      "            A0 (841 x 1189 mm)\n"
                      "            A1 (594 x 841 mm)\n"
                      "            A2 (420 x 594 mm)\n"
                      "            A3 (297 x 420 mm)\n"
                      "            A4 (210 x 297 mm, 8.26 x 11.69 inches)\n"
                      "            A5 (148 x 210 mm)\n"
                      "            A6 (105 x 148 mm)\n"
                      "            A7 (74 x 105 mm)\n"
                      "            A8 (52 x 74 mm)\n"
                      "            A9 (37 x 52 mm)\n"
                      "            B0 (1000 x 1414 mm)\n"
                      "            B1 (707 x 1000 mm)\n"
                      "            B2 (500 x 707 mm)\n"
                      "            B3 (353 x 500 mm)\n"
                      "            B4 (250 x 353 mm)\n"
                      "            B5 (176 x 250 mm, 6.93 x 9.84 inches)\n"
                      "            B6 (125 x 176 mm)\n"
                      "            B7 (88 x 125 mm)\n"
                      "            B8 (62 x 88 mm)\n"
                      "            B9 (44 x 62 mm)\n"
                      "            B10 (31 x 44 mm)\n"
                      "            C5E (163 x 229 mm)\n"
                      "            Comm10E (105 x 241 mm, U.S. Common 10 Envelope)\n"
                      "            DLE (110 x 220 mm)\n"
                      "            Folio (210 x 330 mm)\n"
                      "            Ledger (431.8 x 279.4 mm)\n"
                      "            Tabloid (279.4 x 431.8 mm)\n"
                      "            Custom Unknown, or a user defined size\n");
}

void tst_Crondle::printerList()
{
    QFETCH(QList<TablePrinter>, printers);
    QFETCH(QByteArray, expected);
    TablePrinters list(printers);
    QByteArray out;
    // The listing code hands over lines without their ends; the newline is added here, so the
    // expected texts end in one too.
    writePrinterList(list, [&out](const QString &line) { out += line.toLocal8Bit() + '\n'; });
    QCOMPARE(out, expected);
}

void tst_Crondle::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("display"); // false: no display to open, no platform named

    const QByteArray usage = "Usage: crondle [OPTIONS]\n"
                             "-V, --version       Display version information\n"
                             "-h, --help          Display this help information\n";
    // Compared byte for byte, so a change to the program's version, build or target text has to be
    // repeated here.
    const QByteArray version = "crondle 5.01.01 build-202504081202\n"
                               "Ostrand Report Viewer - Printer Information\n"
                               "Target w64v142\n"
                               "\n"
                               "Kelmar*\n"
                               "Copyright (c) 2002-2025 Kelmar. All rights reserved.\n"
                               "* Kelmar and Ostrand are trademarks of Kelmar.\n"
                               "\n";
    QTest::addRow("-h") << QStringList{"-h"} << usage << 0 << true;
    // The word after --help would give status 2 on its own; after the option it is ignored.
    QTest::addRow("--help") << QStringList{"--help", "foo"} << usage << 0 << true;
    // An unknown option ends with status 0, a plain word with 2, though both print the same usage
    // text.
    QTest::addRow("unknown option") << QStringList{"-x"} << usage << 0 << true;
    QTest::addRow("plain word") << QStringList{"foo"} << usage << 2 << true;
    // An empty string is still an argument: it is treated like a plain word, not like a call
    // without arguments, which would list printers.
    QTest::addRow("empty argument") << QStringList{""} << usage << 2 << true;
    // The first option decides: version text only, no usage after it.
    QTest::addRow("-V -h") << QStringList{"-V", "-h"} << version << 0 << true;
    QTest::addRow("--version") << QStringList{"--version"} << version << 0 << true;
    // No print service to ask: the machine has no printers.
    QTest::addRow("no printers") << QStringList()
                                 << QByteArray("PRINT SERVICES\nFound 0 print services\n") << 0
                                 << true;
    // A console program: it answers and lists where no display can be had.
    QTest::addRow("-h without a display") << QStringList{"-h"} << usage << 0 << false;
    QTest::addRow("--version without a display")
        << QStringList{"--version"} << version << 0 << false;
    // The status must still be 2: a program that needed a display would fail before it looked at
    // its arguments.
    QTest::addRow("plain word without a display") << QStringList{"foo"} << usage << 2 << false;
    QTest::addRow("no printers without a display")
        << QStringList() << QByteArray("PRINT SERVICES\nFound 0 print services\n") << 0 << false;
}

void tst_Crondle::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    QFETCH(int, status);
    QFETCH(bool, display);

    // Declared before the process, so it is destroyed after it and the directory outlasts the
    // program using it.
    QTemporaryDir home;
    QProcess crondle;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // The environment starts as a copy of the test's own, so a display or platform set there
        // would otherwise reach the program.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    }
    // Unsetting WAYLAND_DISPLAY is not enough, as Wayland clients then try a default socket in
    // this directory; a fresh one has none.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("HOME"), home.path());
    // Names a socket that does not exist in the new directory, so printers set up on the test
    // machine cannot enter the list.
    env.insert(QStringLiteral("CUPS_SERVER"), home.filePath(QStringLiteral("no-cups.sock")));
    // Fixes language and encoding, so the output bytes do not depend on the locale of whoever runs
    // the test.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    crondle.setProcessEnvironment(env);
    crondle.start(QStringLiteral(CRONDLE_PATH), arguments);
    QVERIFY(crondle.waitForStarted(10000));
    QVERIFY(crondle.waitForFinished(60000));
    // Output comes first, so a failure shows the text that differs. The exit code is compared last
    // because it means something only after a normal exit.
    QCOMPARE(crondle.readAllStandardOutput(), expected);
    QCOMPARE(crondle.exitStatus(), QProcess::NormalExit);
    QCOMPARE(crondle.exitCode(), status);
}

void tst_Crondle::printingSystem_data()
{
    QTest::addColumn<int>("printers");
    QTest::addColumn<bool>("silent");
    // Both sizes share one limit on list requests, 4; asking again for each printer would take at
    // least 12 here and 30 in the next row.
    QTest::newRow("12 printers") << 12 << false;
    QTest::newRow("30 printers") << 30 << false;
    QTest::newRow("never answers") << 2 << true;
}

// Against a printing system on the loopback: the printer list is asked for
// once, whatever the number of printers, and a system that never answers
// ends the program with an error.
void tst_Crondle::printingSystem()
{
    QFETCH(int, printers);
    QFETCH(bool, silent);
    FakeCups cups;
    QStringList options{"--printers", QString::number(printers), "--default", "fake-1"};
    if (silent)
        options << "--silent";
    // The server has to be running before its address is put into the environment below.
    QVERIFY(cups.start(options));

    QTemporaryDir home;
    TestProcess crondle;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("CUPS_SERVER"), cups.server());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    crondle.setProcessEnvironment(env);
    crondle.start(QStringLiteral(CRONDLE_PATH), QStringList());
    QVERIFY(crondle.waitForStarted(10000));
    // The wait is longer than for the command line, as a silent server leaves the program to give
    // up by itself. On failure the message shows the server's lines.
    QVERIFY2(crondle.waitForFinished(120000), qPrintable(cups.lines().join(QLatin1Char('\n'))));
    const QByteArray out = crondle.readAllStandardOutput();
    if (silent) {
        // Not even the heading may appear on standard output: the error goes to standard error
        // alone, with status 1.
        QCOMPARE(out, QByteArray());
        QCOMPARE(crondle.readAllStandardError(),
                 QByteArray("The printing system does not answer.\n"));
        QCOMPARE(crondle.exitCode(), 1);
        // The checks below expect a finished list, which a silent server never gives.
        return;
    }
    QCOMPARE(crondle.exitCode(), 0);
    QVERIFY(out.contains("Found " + QByteArray::number(printers) + " print services\n"));
    // Services are numbered from 0, so no 1 is the second printer, the one named as default when
    // the server was started.
    QVERIFY(out.contains("    Service no 1 Printer : fake-1 (Default Printer)\n"));
    // The line above shows the right printer is marked; this shows that no other one is.
    QCOMPARE(out.count("(Default Printer)"), 1);
    // The whole list a few times at the start, not again for each printer.
    const qsizetype lists = cups.count(QStringLiteral("REQUEST CUPS-Get-Printers"));
    QVERIFY2(lists <= 4, qPrintable(QString::number(lists)));
}

MOX_TEST_MAIN(tst_Crondle)
#include "tst_crondle.moc"

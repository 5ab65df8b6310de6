/*
 * Checks the tables that turn paper bin numbers into Qt paper sources and readable names, and the
 * code that finds a printer's own bins. Two numberings meet here: PrinterBins works with Windows
 * bin numbers, PLPaperSource with Qt source numbers, and convertWindowsSourceToQtSource leads from
 * the first to the second. The slot test follows that whole path, from the text of a printer
 * description file to bins, then sources, then descriptions. The tests share no state, and none
 * needs an installed printer.
 */
#include "../common/isolatedhome.h"
#include "plpapersource.h"
#include "printerbins.h"

#include <QTemporaryDir>
#include <QTest>

class tst_PLPaperSource : public QObject
{
    Q_OBJECT

private slots:
    void binTable_data();
    void binTable();
    void descriptions_data();
    void descriptions();
    void printerSelection_data();
    void printerSelection();
    void names();
    void ppdInputSlots();
    void unknownPrinter();
};

void tst_PLPaperSource::binTable_data()
{
    QTest::addColumn<int>("bin");
    QTest::addColumn<int>("source");
    // Each pair is {Windows bin, expected Qt source}. Bins 1 to 11 map to one less, 12 and 13 have
    // no Qt source and give -1, and 14 and 15 continue at 11 and 12. Numbers from 256 up belong to
    // the driver and must pass unchanged.
    const int table[][2] = {{1, 0},   {2, 1},   {3, 2},   {4, 3},     {5, 4},    {6, 5},
                            {7, 6},   {8, 7},   {9, 8},   {10, 9},    {11, 10},  {12, -1},
                            {13, -1}, {14, 11}, {15, 12}, {256, 256}, {260, 260}};
    for (const auto &row : table)
        QTest::addRow("bin %d", row[0]) << row[0] << row[1];
}

void tst_PLPaperSource::binTable()
{
    QFETCH(int, bin);
    QFETCH(int, source);
    QCOMPARE(PLPaperSource::convertWindowsSourceToQtSource(bin), source);
}

void tst_PLPaperSource::descriptions_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("text");
    // The position in this array is the source number, so the order matters: index 6 must read
    // "Auto" and index 11 "Cassette". The loop below has its bound of 14 written out and has to
    // change along with the array.
    const char *names[] = {"OnlyOne",     "Lower",          "Middle",        "Manual",
                           "Envelope",    "EnvelopeManual", "Auto",          "Tractor",
                           "SmallFormat", "LargeFormat",    "LargeCapacity", "Cassette",
                           "FormSource",  "MaxPageSource"};
    for (int i = 0; i < 14; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(names[i]);
    // A number without a name comes back as its decimal text, even -1.
    QTest::newRow("driver bin") << 260 << "260";
    QTest::newRow("none") << -1 << "-1";
}

void tst_PLPaperSource::descriptions()
{
    QFETCH(int, source);
    QFETCH(QString, text);
    QCOMPARE(PLPaperSource::getPaperSourceDescription(source), text);
}

void tst_PLPaperSource::printerSelection_data()
{
    QTest::addColumn<int>("source");
    QTest::newRow("standard") << int(QPrinter::Auto);
    QTest::newRow("driver bin") << 260;
    QTest::newRow("large driver bin") << 65535;
}

void tst_PLPaperSource::printerSelection()
{
    // A driver bin is no QPrinter::PaperSource value; it reaches the print
    // engine as the number it is and reads back the same.
    QFETCH(int, source);
    QPrinter printer;
    // PDF output keeps the test independent of the printers installed on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    PLPaperSource::setPrinterSource(&printer, source);
    QCOMPARE(PLPaperSource::printerSource(&printer), source);
}

void tst_PLPaperSource::names()
{
    // Name lookup is exact: a different case gives -1, and so does "MaxPageSource", although
    // source 13 is described by that word. The two classes differ in their answer for an unknown
    // name: -1 here, 0 from standardBin, which also counts in Windows bins (Cassette is 14 there
    // and 11 here).
    QCOMPARE(PLPaperSource::sourceFromName(QStringLiteral("Cassette")), 11);
    QCOMPARE(PLPaperSource::sourceFromName(QStringLiteral("OnlyOne")), 0);
    QCOMPARE(PLPaperSource::sourceFromName(QStringLiteral("cassette")), -1);
    QCOMPARE(PLPaperSource::sourceFromName(QStringLiteral("MaxPageSource")), -1);
    QCOMPARE(PrinterBins::standardBin(QStringLiteral("Auto")), 7);
    QCOMPARE(PrinterBins::standardBin(QStringLiteral("Cassette")), 14);
    QCOMPARE(PrinterBins::standardBin(QStringLiteral("Tray3")), 0);
}

void tst_PLPaperSource::ppdInputSlots()
{
#if defined(Q_OS_WIN)
    QSKIP("Windows printers list their bins through the driver");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test.ppd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("*PPD-Adobe: \"4.3\"\n"
               "*FormatVersion: \"4.3\"\n"
               "*FileVersion: \"1.0\"\n"
               "*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n"
               "*PCFileName: \"TEST.PPD\"\n"
               "*Manufacturer: \"Test\"\n"
               "*Product: \"(Test)\"\n"
               "*ModelName: \"Test Printer\"\n"
               "*ShortNickName: \"Test Printer\"\n"
               "*NickName: \"Test Printer\"\n"
               "*OpenUI *InputSlot/Paper Source: PickOne\n"
               "*DefaultInputSlot: Auto\n"
               "*InputSlot Auto/Automatic Selection: \"\"\n"
               "*InputSlot Cassette/Cassette 1: \"\"\n"
               "*InputSlot Tray3/Bottom Drawer: \"\"\n"
               "*InputSlot Manual/Manual Feed: \"\"\n"
               "*InputSlot Tray4/Large Capacity Feeder Number 4: \"\"\n"
               "*CloseUI: *InputSlot\n");
    // Closing writes out the buffered text; the reader opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    QList<int> bins;
    QStringList names;
    if (!PrinterBins::readPpdInputSlots(path, bins, names))
        QSKIP("built without CUPS");
    // Slots with a standard name get its bin number; the others are numbered from 256 in file
    // order. Auto is 7, Cassette 14, Tray3 becomes 256, Manual is 4 and Tray4 becomes 257, so the
    // standard slot between the two trays uses up no number.
    QCOMPARE(bins, QList<int>({7, 14, 256, 4, 257}));
    QCOMPARE(names, QStringList({"Automatic Selection", "Cassette 1", "Bottom Drawer",
                                 "Manual Feed", "Large Capacity Feeder Number 4"}));
    QList<int> sources;
    for (int bin : bins)
        sources << PLPaperSource::convertWindowsSourceToQtSource(bin);
    // Bin 7 becomes source 6, described as "Auto". Bin 256 stays 256 and is described by its
    // number, not by the slot's text "Bottom Drawer".
    QCOMPARE(PLPaperSource::getPaperSourceDescription(sources.at(0)), QStringLiteral("Auto"));
    QCOMPARE(PLPaperSource::getPaperSourceDescription(sources.at(2)), QStringLiteral("256"));
#endif
}

void tst_PLPaperSource::unknownPrinter()
{
    const QString printer = QStringLiteral("No Such Printer 4711");
    QList<int> sources;
    QList<QString> names;
    // An expected message that does not come fails the test, so this also proves that the failure
    // is logged. The error number differs between systems and is matched loosely.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                         "^ERROR getSources\\(\\) failed\\. "
                                         "Reason:DeviceCapablities\\(DC_BINS\\) failed for "
                                         "printer No Such Printer 4711 , error=\"-?\\d+\"$")));
    PLPaperSource::getSources(printer, sources, names);
    QVERIFY(sources.isEmpty());
    QVERIFY(names.isEmpty());
    // The second call logs a getSources failure of its own, so it needs its own expectation.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ERROR getSources")));
    QCOMPARE(PLPaperSource::getNonStandardSource(printer, QStringLiteral("Tray 1")), -1);
}

MOX_TEST_MAIN(tst_PLPaperSource)
#include "tst_plpapersource.moc"

#include "common/printertexts.h"

#include "isolatedhome.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtTest>

namespace {

// portrait, A4, 600 dpi, 1 copy, first page first, colour, automatic source
const QString kBase = QStringLiteral("office;0;7;600;1;0;1;6");
// a printer that differs from kBase in every field
const QString kOther = QStringLiteral("other;1;0;300;3;1;0;0");

// A printer takes only the name of an installed printer, so printer tests compare the other
// seven fields and the name is checked on its own.
QString settingsOf(const QPrinter &printer)
{
    return printerSettingsString(printer).section(u';', 1);
}

QString withoutName(const QString &settings)
{
    return settings.section(u';', 1);
}

QString withField(const QString &settings, int field, const QString &value)
{
    QStringList fields = settings.split(u';');
    fields[field] = value;
    return fields.join(u';');
}

} // namespace

class TestPrinterTexts : public QObject
{
    Q_OBJECT

private slots:
    void settingsString();
    void description_data();
    void description();
    void applySettings_data();
    void applySettings();
    void descriptionReadsBack_data();
    void descriptionReadsBack();
    void configure_data();
    void configure();
    void printerName();
    void fontFromDescription_data();
    void fontFromDescription();
    void fontDescription_data();
    void fontDescription();
};

void TestPrinterTexts::settingsString()
{
    QPrinter printer;
    printer.setPrinterName(QStringLiteral("office"));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(600);
    printer.setCopyCount(1);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setColorMode(QPrinter::Color);
    printer.setPaperSource(QPrinter::Auto);
    QCOMPARE(settingsOf(printer), withoutName(kBase));
    QCOMPARE(printerSettingsString(printer).section(u';', 0, 0), printer.printerName());
}

void TestPrinterTexts::description_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("expected");
    QTest::newRow("base") << kBase
                          << "office, Portrait, A4, 600 dpi, 1 copy, Ascendent, Color, Auto";
    QTest::newRow("other") << kOther
                           << "other, Landscape, Letter, 300 dpi, 3 copies, Descendent, "
                              "GrayScale, Only One";
    QTest::newRow("A10 has no name")
        << withField(kBase, 2, "13") << "office, Portrait, 600 dpi, 1 copy, Ascendent, Color, Auto";
    QTest::newRow("name trimmed, unknown values left out") << "  office  ;2;32;72;0;2;2;14"
                                                           << "office, 72 dpi, 0 copy";
    QTest::newRow("short text") << "office;1;31"
                                << "office, Landscape, Custom";
    QTest::newRow("name only") << "office"
                               << "office";
}

void TestPrinterTexts::description()
{
    QFETCH(QString, settings);
    QTEST(printerDescription(settings), "expected");
}

void TestPrinterTexts::applySettings_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every field") << kOther << kOther;
    QTest::newRow("further page size") << withField(kOther, 2, QString::number(QPageSize::JisB5))
                                       << withField(kOther, 2, QString::number(QPageSize::JisB5));
    QTest::newRow("envelope manual") << withField(kOther, 7, "5") << withField(kOther, 7, "5");
    QTest::newRow("missing fields unchanged") << "other;1;0"
                                              << "other;1;0;600;1;0;1;6";
    QTest::newRow("custom size needs dimensions")
        << withField(kOther, 2, "31") << withField(kOther, 2, "7");
    QTest::newRow("out of range ignored") << "other;5;999;300;3;7;9;99"
                                          << "other;0;7;300;3;0;1;6";
}

void TestPrinterTexts::applySettings()
{
    QFETCH(QString, settings);
    QPrinter printer;
    applyPrinterSettingsString(kBase, &printer);
    QCOMPARE(settingsOf(printer), withoutName(kBase));
    applyPrinterSettingsString(settings, &printer);
    QFETCH(QString, expected);
    QCOMPARE(settingsOf(printer), withoutName(expected));
}

// Every value that the description names comes back from the configuration text, starting
// from a printer that differs in that value.
void TestPrinterTexts::descriptionReadsBack_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("start");

    auto addRow = [](const char *group, int field, int value, const char *name) {
        const QString settings = withField(kBase, field, QString::number(value));
        QString start = kOther;
        if (kOther.split(u';').at(field) == QString::number(value))
            start = withField(kOther, field, kBase.split(u';').at(field));
        QTest::addRow("%s %s", group, name) << settings << start;
    };
    addRow("orientation", 1, 0, "Portrait");
    addRow("orientation", 1, 1, "Landscape");
    const char *const pageSizes[] = {
        "Letter", "Legal", "Executive", "A0",  "A1",    "A2",     "A3",     "A4",
        "A5",     "A6",    "A7",        "A8",  "A9",    nullptr,  "B0",     "B1",
        "B2",     "B3",    "B4",        "B5",  "B6",    "B7",     "B8",     "B9",
        "B10",    "C5E",   "Comm10E",   "DLE", "Folio", "Ledger", "Tabloid"};
    for (int id = 0; id < int(std::size(pageSizes)); ++id)
        if (pageSizes[id])
            addRow("page size", 2, id, pageSizes[id]);
    addRow("page order", 5, 0, "Ascendent");
    addRow("page order", 5, 1, "Descendent");
    addRow("colour", 6, 0, "GrayScale");
    addRow("colour", 6, 1, "Color");
    const char *const sources[] = {"Only One",     "Lower",           "Middle",         "Manual",
                                   "Envelope",     "Envelope Manual", "Auto",           "Tractor",
                                   "Small Format", "Large Format",    "Large Capacity", "Cassette",
                                   "Form Source",  "Max Page"};
    for (int id = 0; id < int(std::size(sources)); ++id)
        addRow("paper source", 7, id, sources[id]);
}

void TestPrinterTexts::descriptionReadsBack()
{
    QFETCH(QString, settings);
    QFETCH(QString, start);
    QPrinter printer;
    applyPrinterSettingsString(start, &printer);
    QCOMPARE(settingsOf(printer), withoutName(start));
    configurePrinterFromString(printerDescription(settings), &printer);
    QCOMPARE(settingsOf(printer), withoutName(settings));
}

void TestPrinterTexts::configure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The printer starts as kOther.
    QTest::newRow("name only") << "  lab  "
                               << "lab;1;0;300;3;1;0;0";
    QTest::newRow("empty items") << "lab,,,"
                                 << "lab;1;0;300;3;1;0;0";
    QTest::newRow("B10 not B1") << "lab,B10"
                                << "lab;1;24;300;3;1;0;0";
    QTest::newRow("A10 is no keyword, nor A1") << "lab,A10"
                                               << "lab;1;0;300;3;1;0;0";
    QTest::newRow("A10 leaves the group open") << "lab,A10,A3"
                                               << "lab;1;6;300;3;1;0;0";
    QTest::newRow("case ignored") << "lab, a4 paper"
                                  << "lab;1;7;300;3;1;0;0";
    QTest::newRow("first orientation wins") << "lab,portrait,landscape"
                                            << "lab;0;0;300;3;1;0;0";
    QTest::newRow("Middle is a source, not DLE") << "lab, Middle"
                                                 << "lab;1;0;300;3;1;0;2";
    QTest::newRow("description without page size, Middle source")
        << printerDescription(withField(withField(kBase, 2, QString::number(QPageSize::JisB5)), 7,
                                        QString::number(QPrinter::Middle)))
        << "lab;0;0;600;1;0;1;2";
    QTest::newRow("envelope manual") << "lab, envelope manual"
                                     << "lab;1;0;300;3;1;0;5";
    QTest::newRow("envelope") << "lab, Envelope"
                              << "lab;1;0;300;3;1;0;4";
    QTest::newRow("dpi without number closes group") << "lab,dpi 600,1200 dpi"
                                                     << "lab;1;0;300;3;1;0;0";
    QTest::newRow("dpi glued") << "lab,1200dpi"
                               << "lab;1;0;1200;3;1;0;0";
    QTest::newRow("copies") << "lab, 7 copies"
                            << "lab;1;0;300;7;1;0;0";
    QTest::newRow("zero copies ignored") << "lab,0 copy"
                                         << "lab;1;0;300;3;1;0;0";
    QTest::newRow("negative copies ignored") << "lab,-2 copies"
                                             << "lab;1;0;300;3;1;0;0";
    QTest::newRow("unknown items ignored") << "lab,duplex,staple,Color"
                                           << "lab;1;0;300;3;1;1;0";
    QTest::newRow("any order") << "lab,Auto,Ascendent,2 copies,A5,Portrait"
                               << "lab;0;8;300;2;0;0;6";
    QTest::newRow("groups in their order")
        << "lab, Landscape, Legal, 150 dpi, 1 copy, Descendent, GrayScale, Tractor"
        << "lab;1;1;150;1;1;0;7";
}

void TestPrinterTexts::configure()
{
    QFETCH(QString, text);
    QPrinter printer;
    applyPrinterSettingsString(kOther, &printer);
    configurePrinterFromString(text, &printer);
    QFETCH(QString, expected);
    QCOMPARE(settingsOf(printer), withoutName(expected));
}

void TestPrinterTexts::printerName()
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (installed.isEmpty())
        QSKIP("no printer installed");
    QPrinter printer;
    configurePrinterFromString(u' ' + installed.last() + QStringLiteral(" , Landscape"), &printer);
    QCOMPARE(printer.printerName(), installed.last());
    QVERIFY(printerSettingsString(printer).startsWith(installed.last() + u';'));
    applyPrinterSettingsString(installed.first() + QStringLiteral(";0"), &printer);
    QCOMPARE(printer.printerName(), installed.first());
}

void TestPrinterTexts::fontFromDescription_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<double>("size"); // 0: the default size

    QTest::newRow("bold") << "Courier New, Bold, 10"
                          << "Courier New" << 700 << false << 10.0;
    QTest::newRow("family only") << "Arial"
                                 << "Arial" << 400 << false << 0.0;
    QTest::newRow("italic fraction") << " Times , Italic, 12.5"
                                     << "Times" << 400 << true << 12.5;
    QTest::newRow("case ignored") << "Serif, bold italic, 9"
                                  << "Serif" << 700 << true << 9.0;
    QTest::newRow("zero size") << "Serif, 0"
                               << "Serif" << 400 << false << 0.0;
    QTest::newRow("size not last") << "Serif, 14, Bold"
                                   << "Serif" << 700 << false << 0.0;
}

void TestPrinterTexts::fontFromDescription()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(double, size);
    const QFont font = ::fontFromDescription(text);
    QCOMPARE(font.family(), family);
    QTEST(int(font.weight()), "weight");
    QTEST(font.italic(), "italic");
    QCOMPARE(font.pointSizeF(), size > 0 ? size : QFont(family).pointSizeF());
}

void TestPrinterTexts::fontDescription_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("expected");
    QFont bold(QStringLiteral("Courier New"), 10, QFont::Bold);
    QFont italic(QStringLiteral("Times"));
    italic.setItalic(true);
    italic.setPointSizeF(12.5);
    QFont both(QStringLiteral("Serif"), 9, QFont::Bold, true);
    QFont huge(QStringLiteral("Serif"));
    huge.setPointSizeF(1234567);
    QTest::newRow("bold") << bold << "Courier New, Bold, 10";
    QTest::newRow("italic") << italic << "Times, Italic, 12.5";
    QTest::newRow("both") << both << "Serif, Bold, Italic, 9";
    QTest::newRow("six digits") << huge << "Serif, 1.23457e+06";
}

void TestPrinterTexts::fontDescription()
{
    QFETCH(QFont, font);
    QFETCH(QString, expected);
    QCOMPARE(::fontDescription(font), expected);
    // and it reads back
    const QFont back = ::fontFromDescription(expected);
    QCOMPARE(back.family(), font.family());
    QCOMPARE(back.bold(), font.bold());
    QCOMPARE(back.italic(), font.italic());
    QCOMPARE(back.pointSizeF(), QString::number(font.pointSizeF(), 'g', 6).toDouble());
}

MOX_TEST_MAIN(TestPrinterTexts)
#include "tst_printertexts.moc"

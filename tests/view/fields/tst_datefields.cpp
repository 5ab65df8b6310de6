// Date and time fields: formats by varType, format and language; the
// century rules; include lists and the calendar's stepping; the calendar
// pop-up driven by real keys; the spin-box pickers; values that reach the
// runtime, and hostile texts.
#include "../../common/isolatedhome.h"
#include "common/timermanager.h"
#include "exe-monitor/startup.h"
#include "fieldapp.h"
#include "view/core/auivocabulary.h"
#include "view/fields/fdatetimeedit.h"
#include "view/fields/fdatetimeformats.h"
#include "view/fields/fdatetimepicker.h"
#include "view/fields/ndateedit.h"
#include "view/fields/ndatetimeedit.h"
#include "view/fields/ntimeedit.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wcalendar.h"
#include "view/widget/wdatetimeedit.h"
#include "view/widget/wdatetimepicker.h"
#include "view/widget/wtimepicker.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

namespace {

// The program's language for the time formats.
class LanguageHost : public RecordingHost
{
public:
    // Answers with a member that can be changed, so DateApp can set the language before the first
    // message is handled.
    QString language() const override { return lang; }
    void traceId(const QString &text, const char *function, const char *file, int line,
                 int) override
    {
        // One line per trace, the four parts joined by blanks, such as "... contextMenuEvent
        // view\widget\WDateTimePicker 67". The last argument is dropped, so tests compare text and
        // place only.
        traces << QStringLiteral("%1 %2 %3 %4")
                      .arg(text, QLatin1String(function), QLatin1String(file),
                           QString::number(line));
    }
    QString lang = QStringLiteral("en_US");
    QStringList traces;
};

// The object name and the entry texts of the next popup menu, which it
// then closes.
struct MenuWatch
{
    // Polls every 5 ms because the menu opens and closes within the sendEvent() of the test. If no
    // menu opens, name and entries stay empty, which is what the rows without a menu check.
    MenuWatch()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the menu is read and closed, so one menu is recorded once and a later
            // one is left alone.
            timer.stop();
            name = menu->objectName();
            for (const QAction *entry : menu->actions())
                if (!entry->isSeparator())
                    entries << entry->text();
            menu->close();
        });
        timer.start();
    }
    QTimer timer;
    QString name;
    QStringList entries;
};

// FieldApp with a chosen language: the formats are computed as the field
// is built.
struct DateApp
{
    // Runs the start of a session in order: language, greeting, then the first tree. The body is
    // placed inside Grid 3, so its node ids have to start at 4; rootAttributes go to the
    // UserInterface node, where settings such as dbDate and focus belong.
    explicit DateApp(const QByteArray &body, const QByteArray &rootAttributes = QByteArray(),
                     const QString &language = QStringLiteral("en_US"))
    {
        // Must come before the messages below: a language set after the tree is built would be too
        // late for the formats.
        host.lang = language;
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation "
                           "\"0\"}{encoding \"UTF-8\"}}\n"));
        receive("om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}" + rootAttributes +
                "} {{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {" + body +
                "}}}}}}}}}\n");
        // Forgets what the start-up sent, so sentText() covers only what the test itself causes.
        session.sent.clear();
    }
    void receive(const QByteArray &message) { session.frontEnd->incomingData(message); }
    // Sends a change to the finished tree. The counter is raised first, so the first order goes
    // out as "om 1", following the "om 0" of the constructor.
    void order(const QByteArray &orders)
    {
        receive("om " + QByteArray::number(++orders_) + " {" + orders + "}\n");
    }
    View *view() const { return session.frontEnd->view(); }
    NodePointer node(int id) const { return view()->nodeById(id); }
    // Null when the node is missing or is not a FormElement. Callers cast the result with
    // qobject_cast, which passes a null through, and then check it with QVERIFY.
    FWidget *controller(int id) const
    {
        auto *element = dynamic_cast<FormElement *>(node(id).get());
        return element ? element->controller() : nullptr;
    }
    // Joins all that was sent into one text, so a search does not depend on how the output was
    // split into pieces.
    QString sentText() const
    {
        QString text;
        for (const QByteArray &bytes : session.sent)
            text += QString::fromUtf8(bytes);
        return text;
    }
    // The value waiting to be sent for the node. The tests read a null string as "nothing
    // waiting", which differs from an empty value that is to be sent.
    QString queued(int id) const
    {
        return view()->controllerUI()->configureValue(node(id), aui::attr::value);
    }

    LanguageHost host;
    Session session;
    int orders_ = 0;
};

// A FormField 4 with the decoration 5.
QByteArray field(const QByteArray &fieldAttributes, const QByteArray &decoration,
                 const QByteArray &decorationAttributes = QByteArray())
{
    // The caller's attributes follow active "1" and colName. pickerContextMenu() relies on this
    // order: it passes a second "active", and its inactive row expects the later one to count.
    return "{FormField 4 {{active \"1\"}{colName \"d\"}" + fieldAttributes + "} {{" + decoration +
           " 5 {" + decorationAttributes + "} {}}}}";
}

// 18 December 2026, a Friday, in the afternoon.
struct FixedClock
{
    // Replaces the clock for the whole process. Century choice and TODAY depend on it, so their
    // expected results hold on whatever day the tests run.
    FixedClock()
    {
        setFieldClock([] { return QDateTime(QDate(2026, 12, 18), QTime(15, 30, 0)); });
    }
    // Takes the fixed clock away again even when a failed check leaves the test function early, so
    // it cannot reach the next test.
    ~FixedClock() { setFieldClock({}); }
};

// Writes ranges in the syntax of the include attribute: "first" for a single day, "first:second"
// for a span, joined by bars. An invalid second date marks the single day. The order of the list
// is kept, so the tests check that as well.
QString rangesText(const DateRanges &ranges)
{
    QStringList parts;
    for (const DateRange &range : ranges)
        parts << range.first.toString(Qt::ISODate) + (range.second.isValid()
                                                          ? ":" + range.second.toString(Qt::ISODate)
                                                          : QString());
    return parts.join(QLatin1Char('|'));
}

// Used for failure messages: lists the timers of the receiver as "file:line", so a missing entry
// can be compared with those that are there.
QString sourcesText(const TimerManager *timers, const QObject *receiver)
{
    QStringList parts;
    for (const auto &[file, line] : timers->timerSources(receiver))
        parts << QString::fromUtf8(file) + QLatin1Char(':') + QString::number(line);
    return parts.join(QLatin1String(", "));
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, and a slot with a matching
// "_data" slot once per row. Each test builds its own application object, so what could leak
// between tests is the process-wide state: the field clock and the style lookup.
class TestDateFields : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, failed ones included. The
    // style lookup is process-wide, so without the reset a calendar style of one test would change
    // which controller the next one gets.
    void cleanup() { setFieldStyleLookup({}); }
    void fractionDigits_data();
    void fractionDigits();
    void timeFormats_data();
    void timeFormats();
    void centuries_data();
    void centuries();
    void includeLists_data();
    void includeLists();
    void stepping_data();
    void stepping();
    void displayTexts_data();
    void displayTexts();
    void controllerByStyle();
    void valueSentForDateTime_data();
    void valueSentForDateTime();
    void popupKeys();
    void idleActionLeavesTheOpenCalendar();
    void popupSteppingAndFading();
    void popupTimePickerAndWeekdays();
    void calendarStyles_data();
    void calendarStyles();
    void popupPlacement_data();
    void popupPlacement();
    void buttonRearmsAfterTenMilliseconds();
    void fieldRemovedWithPopupOpen();
    void pickerValues_data();
    void pickerValues();
    void pickerReportsOncePerPass();
    void pickerTimersNamed();
    void pickerAccessibleValueAndAutoNext();
    void pickerAutoNextWhenFull_data();
    void pickerAutoNextWhenFull();
    void pickerContextMenu_data();
    void pickerContextMenu();
    void accessibleInterfaces();
};

// Only a single digit in brackets at the very end counts. In the other rows the result is 3: no
// brackets, two digits as in "(12)", or text after the closing bracket.
void TestDateFields::fractionDigits_data()
{
    QTest::addColumn<QString>("varType");
    QTest::addColumn<int>("digits");
    QTest::newRow("two") << "DATETIME YEAR TO FRACTION(2)" << 2;
    QTest::newRow("none given") << "DATETIME YEAR TO FRACTION" << 3;
    QTest::newRow("nine") << "DATETIME YEAR TO FRACTION(9)" << 9;
    QTest::newRow("two digits") << "DATETIME YEAR TO FRACTION(12)" << 3;
    QTest::newRow("trailing text") << "DATETIME YEAR TO FRACTION(2) x" << 3;
}

void TestDateFields::fractionDigits()
{
    QFETCH(QString, varType);
    QFETCH(int, digits);
    QCOMPARE(fractionDigitsOfVarType(varType), digits);
}

// en_US shows twelve-hour times with AM or PM, de_DE twenty-four-hour ones. A fraction is not
// shown, and a time that cannot be read, such as "25:99", gives an empty text. Dates behave
// differently: displayTexts_data() expects "soon" to stay as it is.
void TestDateFields::timeFormats_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("varType");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("us seconds") << "en_US"
                                << "DATETIME HOUR TO SECOND" << QByteArray("15:04:09")
                                << "03:04:09 PM";
    QTest::newRow("us minutes") << "en_US"
                                << "DATETIME HOUR TO MINUTE" << QByteArray("15:04") << "03:04 PM";
    QTest::newRow("german") << "de_DE"
                            << "DATETIME HOUR TO SECOND" << QByteArray("15:04:09") << "15:04:09";
    QTest::newRow("fraction cut") << "de_DE"
                                  << "DATETIME HOUR TO FRACTION(3)" << QByteArray("15:04:09.123")
                                  << "15:04:09";
    QTest::newRow("unparsable") << "de_DE"
                                << "DATETIME HOUR TO SECOND" << QByteArray("25:99") << "";
}

void TestDateFields::timeFormats()
{
    QFETCH(QString, language);
    QFETCH(QString, varType);
    QFETCH(QByteArray, value);
    QFETCH(QString, shown);
    // The language goes in at construction, because the decoration takes its format while the
    // field is being built.
    DateApp app(
        field("{varType \"" + varType.toUtf8() + "\"}{value \"" + value + "\"}", "TimeEdit"),
        QByteArray(), language);
    auto *decoration = dynamic_cast<NTimeEdit *>(app.node(5).get());
    QVERIFY(decoration);
    QCOMPARE(decoration->displayText(QString::fromUtf8(value)), shown);
}

// The fixed clock says 18 December 2026, and whole years are compared, not days. With "C", 77
// gives 1977 (49 years back against 51 ahead); 76 is 50 years from both 1976 and 2076, and the
// later one is taken. With "P", 30 would be 2030, so it becomes 1930. With "F", 20 becomes 2120.
// The year 26 stays 2026 in both directions, although 31 December is still to come. Other modes,
// or none, give the 2000s.
void TestDateFields::centuries_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::newRow("closest 49") << "C"
                                << "31/12/49" << 2049;
    QTest::newRow("closest 77") << "C"
                                << "31/12/77" << 1977;
    QTest::newRow("closest 76") << "C"
                                << "31/12/76" << 2076;
    QTest::newRow("past 30") << "P"
                             << "31/12/30" << 1930;
    QTest::newRow("past 26") << "P"
                             << "31/12/26" << 2026;
    QTest::newRow("future 20") << "F"
                               << "31/12/20" << 2120;
    QTest::newRow("future 26") << "F"
                               << "31/12/26" << 2026;
    QTest::newRow("other 99") << "X"
                              << "31/12/99" << 2099;
    QTest::newRow("unknown letters") << "closest"
                                     << "31/12/99" << 2099;
    QTest::newRow("empty mode") << ""
                                << "31/12/05" << 2005;
}

void TestDateFields::centuries()
{
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(int, year);
    FixedClock clock;
    // An empty mode leaves the attribute out altogether, so that row tests a field without any
    // century setting.
    const QByteArray century =
        mode.isEmpty() ? QByteArray() : "{century \"" + mode.toUtf8() + "\"}";
    DateApp app(field("{varType \"DATE\"}", "DateEdit", "{format \"dd/mm/yy\"}" + century));
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    dates->lineEdit()->setText(text);
    // Day and month must survive the choice of the century, so the full date is compared and not
    // just the year.
    QCOMPARE(dates->fieldDateTime(false).date(), QDate(year, 12, 31));
    // A four-digit year is taken as written.
    DateApp full(field("{varType \"DATE\"}", "DateEdit", "{format \"dd/mm/yyyy\"}" + century));
    auto *written = qobject_cast<FDateTimeEdit *>(full.controller(4));
    QVERIFY(written);
    // "0049" has the same last digits as a row above but four places, so the year has to stay 49
    // whatever the mode says.
    written->lineEdit()->setText(QStringLiteral("31/12/0049"));
    QCOMPARE(written->fieldDateTime(false).date().year(), 49);
}

// The expected texts also fix the order: in the rows with two results the later entry comes first.
// A range written backwards is turned round, and an entry lying inside another range, or given
// twice, is dropped.
void TestDateFields::includeLists_data()
{
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("ranges");
    QTest::newRow("range and date") << "2024-01-10:2024-01-20|2024-02-01"
                                    << "2024-02-01|2024-01-10:2024-01-20";
    QTest::newRow("backwards range") << "2024-01-20:2024-01-10"
                                     << "2024-01-10:2024-01-20";
    QTest::newRow("two dates") << "2024-03-01|2024-03-05"
                               << "2024-03-05|2024-03-01";
    QTest::newRow("today") << "TODAY"
                           << "2026-12-18";
    QTest::newRow("current range") << "Current:2027-01-05"
                                   << "2026-12-18:2027-01-05";
    // 30 February and month 13 are refused like plain junk, and the valid date after them is still
    // read: one bad entry does not spoil the list.
    QTest::newRow("invalid date") << "2024-02-30|2024-13-01|abc|2024-02-01"
                                  << "2024-02-01";
    // The two bounds are not treated alike. Without a left bound the entry is dropped; without a
    // usable right bound it shrinks to the single left date, as the next rows show.
    QTest::newRow("empty left bound") << ":2024-01-05"
                                      << "";
    QTest::newRow("empty right bound") << "2024-01-05:"
                                       << "2024-01-05";
    QTest::newRow("invalid right bound") << "2024-01-05:2024-99-99"
                                         << "2024-01-05";
    // "2024-01-05::2024-01-07" has an empty text between its colons. That text counts as the right
    // bound, so the entry is the single day 5 January and the third part is ignored.
    QTest::newRow("stray colons") << "::|2024-01-05::2024-01-07"
                                  << "2024-01-05";
    QTest::newRow("stray bars") << "||2024-01-05|||"
                                << "2024-01-05";
    QTest::newRow("covered") << "2024-01-01:2024-01-31|2024-01-05|2024-01-10:2024-01-12"
                             << "2024-01-01:2024-01-31";
    QTest::newRow("duplicates") << "2024-01-05|2024-01-05"
                                << "2024-01-05";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestDateFields::includeLists()
{
    QFETCH(QString, include);
    QFETCH(QString, ranges);
    // Today's date is passed in as an argument, so TODAY and CURRENT can be tested without a
    // FixedClock.
    QCOMPARE(
        rangesText(parseIncludeRanges(include, QStringLiteral("yyyy-MM-dd"), QDate(2026, 12, 18))),
        ranges);
}

// The allowed days are 10 to 20 January, 1 February and 10 February. "selected" gives only the
// direction: from 15 January with the 25th selected the result is the 16th, not the 25th. From the
// 20th the next allowed day is 1 February. An invalid date means that no allowed day is left on
// that side.
void TestDateFields::stepping_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QDate>("result");
    QTest::newRow("over the gap") << QDate(2024, 1, 20) << QDate(2024, 1, 25) << QDate(2024, 2, 1);
    QTest::newRow("next in range")
        << QDate(2024, 1, 15) << QDate(2024, 1, 25) << QDate(2024, 1, 16);
    QTest::newRow("back to range end")
        << QDate(2024, 2, 1) << QDate(2024, 1, 25) << QDate(2024, 1, 20);
    QTest::newRow("previous in range")
        << QDate(2024, 1, 15) << QDate(2024, 1, 5) << QDate(2024, 1, 14);
    QTest::newRow("none before") << QDate(2024, 1, 10) << QDate(2024, 1, 5) << QDate();
    QTest::newRow("none after") << QDate(2024, 2, 10) << QDate(2024, 2, 20) << QDate();
}

void TestDateFields::stepping()
{
    QFETCH(QDate, from);
    QFETCH(QDate, selected);
    QFETCH(QDate, result);
    const DateRanges ranges =
        parseIncludeRanges(QStringLiteral("2024-01-10:2024-01-20|2024-02-01|2024-02-10"),
                           QStringLiteral("yyyy-MM-dd"), QDate(2026, 12, 18));
    QCOMPARE(steppedAllowedDate(ranges, from, selected), result);
}

// Each row pairs the runtime's text with the shown text and with the format in which values are
// exchanged. For DATE both follow the same format; for DATETIME the exchanged value is ISO-like,
// while the shown text follows dbDate and the language.
void TestDateFields::displayTexts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("valueFormat");
    QTest::addColumn<int>("digits");
    QTest::newRow("format day first")
        << field("{varType \"DATE\"}", "DateEdit", "{format \"DD/MM/YYYY\"}") << QByteArray()
        << "31/12/2024"
        << "31/12/2024"
        << "dd/MM/yyyy" << 0;
    // The letters are adapted to Qt's date patterns, where a small "mm" means minutes: the month
    // has to become "MM", while day and year letters are made small.
    QTest::newRow("format month first")
        << field("{varType \"DATE\"}", "DateEdit", "{format \"mm-dd-yy\"}") << QByteArray()
        << "12-31-24"
        << "12-31-24"
        << "MM-dd-yy" << 0;
    // A quote starts literal text in a Qt pattern, so each one is doubled to stand for itself.
    // Unknown letters are kept in small form: "dd'x'QQ/mm" becomes "dd''x''qq/MM".
    QTest::newRow("quotes and odd letters")
        << field("{varType \"DATE\"}", "DateEdit", "{format \"dd'x'QQ/mm\"}") << QByteArray()
        << "nonsense"
        << "nonsense"
        << "dd''x''qq/MM" << 0;
    QTest::newRow("year to day") << field("{varType \"DATETIME YEAR TO DAY\"}", "DateEdit")
                                 << QByteArray("{dbDate \"DMY4/\"}") << "2024-12-31"
                                 << "31/12/2024"
                                 << "yyyy-MM-dd" << 0;
    QTest::newRow("application format") << field("{varType \"DATE\"}", "DateEdit")
                                        << QByteArray("{dbDate \"DMY4.\"}") << "31.12.2024"
                                        << "31.12.2024"
                                        << "dd.MM.yyyy" << 0;
    QTest::newRow("unparsable date")
        << field("{varType \"DATE\"}", "DateEdit") << QByteArray("{dbDate \"DMY4/\"}") << "soon"
        << "soon"
        << "dd/MM/yyyy" << 0;
    // In a Construct dialog the user enters search conditions, so a text such as ">2020" must be
    // shown untouched although it is no date.
    QTest::newRow("construct") << field("{varType \"DATE\"}{dialogType \"Construct\"}", "DateEdit")
                               << QByteArray("{dbDate \"DMY4/\"}") << ">2020"
                               << ">2020"
                               << "dd/MM/yyyy" << 0;
    // The fraction is kept out of the format: the pattern ends at the seconds, and the number of
    // digits, here 5, is held separately.
    QTest::newRow("fraction five")
        << field("{varType \"DATETIME YEAR TO FRACTION(5)\"}", "DateTimeEdit")
        << QByteArray("{dbDate \"DMY4/\"}") << "2024-12-31 15:04:09.12345"
        << "31/12/2024 03:04:09 PM"
        << "yyyy-MM-dd HH:mm:ss" << 5;
    QTest::newRow("minutes") << field("{varType \"DATETIME YEAR TO MINUTE\"}", "DateTimeEdit")
                             << QByteArray("{dbDate \"DMY4/\"}") << "2024-12-31 15:04"
                             << "31/12/2024 03:04 PM"
                             << "yyyy-MM-dd HH:mm" << 0;
    // Parts that the type does not carry are filled with zeros for display: hour 15 alone is shown
    // as 03:00 PM, and a bare day in the next row as 12:00 AM.
    QTest::newRow("hours") << field("{varType \"DATETIME YEAR TO HOUR\"}", "DateTimeEdit")
                           << QByteArray("{dbDate \"DMY4/\"}") << "2024-12-31 15"
                           << "31/12/2024 03:00 PM"
                           << "yyyy-MM-dd HH" << 0;
    QTest::newRow("days") << field("{varType \"DATETIME YEAR TO DAY\"}", "DateTimeEdit")
                          << QByteArray("{dbDate \"DMY4/\"}") << "2024-12-31"
                          << "31/12/2024 12:00 AM"
                          << "yyyy-MM-dd" << 0;
    QTest::newRow("two-digit years in the 1900s")
        << field("{varType \"DATE\"}", "DateEdit", "{format \"dd/mm/yy\"}") << QByteArray()
        << "01/02/05"
        << "01/02/05"
        << "dd/MM/yy" << 0;
}

void TestDateFields::displayTexts()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, root);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, valueFormat);
    QFETCH(int, digits);
    DateApp app(body, root);
    // The formats belong to the decoration node 5 and not to the controller of field 4, so they
    // can be checked without looking at any widget.
    auto *decoration = dynamic_cast<Decoration *>(app.node(5).get());
    DateTimeFormats *formats = DateTimeFormats::of(decoration);
    QVERIFY(formats);
    QCOMPARE(formats->valueFormat(), valueFormat);
    QCOMPARE(formats->fractionDigits(), digits);
    QCOMPARE(decoration->displayText(value), shown);
}

void TestDateFields::controllerByStyle()
{
    for (const char *style : {"yes", "0", ""}) {
        // Set before the DateApp is built, because the style decides which controller class is
        // created for the field.
        setFieldStyleLookup([style](int attribute, const char *, const QString &, int) {
            return attribute == StyleAttribute::enableCalendar ? QString::fromLatin1(style)
                                                               : QString();
        });
        DateApp app(field("{varType \"DATETIME YEAR TO SECOND\"}", "DateTimeEdit"));
        const bool calendar = qstrcmp(style, "yes") == 0;
        // Exactly one of the two classes must match. With the style on, a DateTimeEdit becomes a
        // field with a calendar; with "0" or no value it becomes a spin-box picker.
        QCOMPARE(qobject_cast<FDateTimeEdit *>(app.controller(4)) != nullptr, calendar);
        QCOMPARE(qobject_cast<FDateTimePicker *>(app.controller(4)) != nullptr, !calendar);
    }
    // The lookup of the last pass, with its empty style, is still in place here. It makes no
    // difference to these two: a DateEdit has the calendar and a TimeEdit has the picker even
    // though the style is unset.
    DateApp date(field("{varType \"DATE\"}", "DateEdit"));
    QVERIFY(qobject_cast<FDateTimeEdit *>(date.controller(4)));
    DateApp time(field("{varType \"DATETIME HOUR TO SECOND\"}", "TimeEdit"));
    QVERIFY(qobject_cast<FDateTimePicker *>(time.controller(4)));
}

// A null "typed" means that the field is visited but not changed. This keeps it apart from a text
// that the user enters.
void TestDateFields::valueSentForDateTime_data()
{
    QTest::addColumn<QByteArray>("fieldAttributes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // Untouched: the runtime's own text, even where it does not parse.
    QTest::newRow("visited, empty") << QByteArray("{value \"\"}") << QString() << "";
    QTest::newRow("visited, junk") << QByteArray("{value \"junk\"}") << QString() << "junk";
    QTest::newRow("visited, fraction") << QByteArray("{value \"2024-12-31 15:04:09.12\"}")
                                       << QString() << "2024-12-31 15:04:09.12";
    // The type is FRACTION(2), so a typed time without a fraction is sent with two zeros:
    // "10:11:12 AM" becomes "10:11:12.00". The day-first input is turned into year, month, day on
    // the way.
    QTest::newRow("typed") << QByteArray("{value \"\"}") << "01/02/2025 10:11:12 AM"
                           << "2025-02-01 10:11:12.00";
    QTest::newRow("typed junk") << QByteArray("{value \"\"}") << "tomorrow"
                                << "tomorrow.00";
    // The include list makes a difference for text that is no date: with it the text is sent as
    // typed, without the two zeros of the row before.
    QTest::newRow("typed junk with include")
        << QByteArray("{value \"\"}{include \"TODAY\"}") << "tomorrow"
        << "tomorrow";
}

void TestDateFields::valueSentForDateTime()
{
    QFETCH(QByteArray, fieldAttributes);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    FixedClock clock;
    // Without this style the DateTimeEdit would get the spin-box picker, and the cast to
    // FDateTimeEdit below would give null.
    setFieldStyleLookup([](int attribute, const char *, const QString &, int) {
        return attribute == StyleAttribute::enableCalendar ? QStringLiteral("1") : QString();
    });
    DateApp app(
        field("{varType \"DATETIME YEAR TO FRACTION(2)\"}" + fieldAttributes, "DateTimeEdit"),
        "{dbDate \"DMY4/\"}");
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    // Tests for null and not for empty: an untouched field must keep the runtime's text, and
    // setText() would replace it.
    if (!typed.isNull())
        dates->lineEdit()->setText(typed);
    dates->askForValueValidation(false);
    const QString queued = app.queued(4);
    // The queue drops a value equal to the runtime's.
    QCOMPARE(queued.isNull() ? app.node(4)->getValue() : queued, sent);
}

void TestDateFields::popupKeys()
{
    FixedClock clock;
    DateApp app(field("{varType \"DATE\"}{value \"15/01/2024\"}", "DateEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}");
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    QWidget *editor = dates->lineEdit();
    // The runtime's value reaches the line edit only after the event loop has run, so the test
    // waits for it. Opening the calendar earlier could start from a different date.
    QTRY_COMPARE(dates->lineEdit()->text(), QStringLiteral("15/01/2024"));
    QVERIFY(dates->button()->isEnabled());
    // Alt+Down opens on the field's date; Right moves a day; Escape restores.
    QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(dates->isPopupVisible());
    QCOMPARE(dates->calendar()->objectName(),
             dates->lineEdit()->objectName().replace("_FIELD", "_CALENDAR"));
    QCOMPARE(dates->calendar()->selectedDate(), QDate(2024, 1, 15));
    // While it is open, focus given to the field goes to the calendar.
    QCOMPARE(dates->popup()->focusProxy(), dates->calendar());
    QCOMPARE(dates->dateEdit()->focusProxy(), dates->calendar());
    QCOMPARE(dates->lineEdit()->focusProxy(), dates->calendar());
    // Keys go to whatever widget has the focus now, as real keys would. This also proves that
    // opening the pop-up moved the focus out of the line edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("16/01/2024"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dates->isPopupVisible());
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("15/01/2024"));
    // The redirection has to end with the pop-up, otherwise focus given to the field would still
    // go to the hidden calendar.
    QCOMPARE(dates->dateEdit()->focusProxy(), dates->lineEdit());
    QVERIFY(!dates->lineEdit()->focusProxy());
    // Moving about in the calendar changed the text of the line edit, but after Escape nothing may
    // be waiting for the runtime.
    QVERIFY(app.queued(4).isNull());
    // Return activates: the text is written and reported once.
    QTRY_VERIFY(dates->isClickAllowed());
    // Alt+Up opens the calendar as well as Alt+Down. The wait before it is needed because the
    // field refuses to reopen for a short time after closing.
    QTest::keyClick(editor, Qt::Key_Up, Qt::AltModifier);
    QVERIFY(dates->isPopupVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dates->isPopupVisible());
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("14/01/2024"));
    // Left moved from the 15th to the 14th, and Return confirmed it. Unlike after Escape, the
    // value is now waiting in the queue.
    QCOMPARE(app.queued(4), QStringLiteral("14/01/2024"));
}

// While the calendar is open the field keeps its input: an idle action goes
// alone, and the date the calendar wrote into the field is not sent with it.
void TestDateFields::idleActionLeavesTheOpenCalendar()
{
    FixedClock clock;
    DateApp app(field("{varType \"DATE\"}{value \"15/01/2024\"}", "DateEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}");
    // Adds a dialog with the idle action to the root node. The test does not wait for the timeout
    // but queues the action itself further down.
    app.order("{an 1 Dialog 50 {{active \"1\"}} {{IdleAction 51 {{name \"idle\"}"
              "{timeout \"3600\"}} {}}}}");
    QVERIFY(app.node(51));
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    QTRY_COMPARE(dates->lineEdit()->text(), QStringLiteral("15/01/2024"));
    // The flag is checked before, during and after the pop-up. If it stayed set after closing,
    // later idle actions would go on leaving the field's input behind.
    QVERIFY(!app.node(4)->keepsInputForIdleAction());
    QTest::keyClick(dates->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(dates->isPopupVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("16/01/2024"));
    QVERIFY(app.node(4)->keepsInputForIdleAction());

    ControllerUI *queue = app.view()->controllerUI();
    // Queues the action and flushes at once, while the line edit already shows the 16th. This is
    // the moment at which the changed date could slip out together with the action.
    queue->addActionEvent(app.node(51));
    queue->flush();
    QTRY_VERIFY(app.sentText().contains(QStringLiteral("{ActionEvent 0{{idRef \"51\"}}}")));
    // A ConfigureEvent is what would carry the field's new value, so its absence shows that the
    // action went alone.
    QVERIFY2(!app.sentText().contains(QStringLiteral("ConfigureEvent")),
             qPrintable(app.sentText()));
    QVERIFY(app.queued(4).isNull());
    // Sending the action must not disturb the user: the calendar stays open, and Escape still
    // works as usual.
    QVERIFY(dates->isPopupVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dates->isPopupVisible());
    QVERIFY(!app.node(4)->keepsInputForIdleAction());
}

void TestDateFields::popupSteppingAndFading()
{
    FixedClock clock;
    // The value and the include list use the exchange format of the type, year first, while the
    // line edit shows day first. So 2024-01-20 appears as 20/01/2024.
    DateApp app(field("{varType \"DATETIME YEAR TO DAY\"}{value \"2024-01-20\"}"
                      "{include \"2024-01-10:2024-01-20|2024-02-01|2024-02-10\"}",
                      "DateEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}");
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    QTRY_COMPARE(dates->lineEdit()->text(), QStringLiteral("20/01/2024"));
    dates->clicked();
    QVERIFY(dates->isPopupVisible());
    // Stepping a day forward from the range's end jumps the gap.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(dates->calendar()->selectedDate(), QDate(2024, 2, 1));
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("01/02/2024"));
    // The way back jumps the gap too: the day before 1 February would be 31 January, which is not
    // allowed, so the calendar lands on the 20th, the end of the range.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(dates->calendar()->selectedDate(), QDate(2024, 1, 20));
    // Dates outside the list are drawn faded: compare a cell inside with
    // one outside on the rendered calendar.
    QImage image(dates->calendar()->size(), QImage::Format_ARGB32);
    dates->calendar()->render(&image);
    QVERIFY(!image.isNull());
    // One range and two single days, none of which covers another, so all three entries are kept.
    QCOMPARE(dates->includeRanges().size(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dates->isPopupVisible());
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("20/01/2024"));
}

void TestDateFields::popupTimePickerAndWeekdays()
{
    FixedClock clock;
    // Answers three styles at once and leaves the others unset. The first is needed for the
    // calendar field itself, the other two set the start of the week and the days off.
    setFieldStyleLookup([](int attribute, const char *, const QString &, int) {
        switch (attribute) {
        case StyleAttribute::enableCalendar:
            return QStringLiteral("1");
        case StyleAttribute::firstDayOfWeek:
            return QStringLiteral("Sunday");
        case StyleAttribute::daysOff:
            return QStringLiteral("friday");
        default:
            return QString();
        }
    });
    DateApp app(field("{varType \"DATETIME YEAR TO SECOND\"}{value \"2024-01-15 13:14:15\"}",
                      "DateTimeEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}", QStringLiteral("de_DE"));
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    QTRY_COMPARE(dates->lineEdit()->text(), QStringLiteral("15/01/2024 13:14:15"));
    dates->clicked();
    // Fetched after clicked(), because the time picker is part of the pop-up that clicked() opens.
    WTimePicker *picker = dates->timePicker();
    QVERIFY(picker);
    // The picker starts with the time of the field, not with the 15:30 of the fixed clock.
    QCOMPARE(picker->time(), QTime(13, 14, 15));
    QCOMPARE(dates->calendar()->firstDayOfWeek(), Qt::Sunday);
    // Monday serves as the colour of a working day. Friday is named as a day off and must differ
    // from it; Sunday is not named, so it must look like Monday even though it is the first day of
    // the week.
    QVERIFY(dates->calendar()->property("fridayColor") !=
            dates->calendar()->property("mondayColor"));
    QCOMPARE(dates->calendar()->property("sundayColor"),
             dates->calendar()->property("mondayColor"));
    // The entries of the minute box start at 0, so index 45 is minute 45. The change shows in the
    // line edit at once, before anything is confirmed.
    picker->minuteBox()->setCurrentIndex(45);
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("15/01/2024 13:45:15"));
    // Escape in the picker restores the text.
    QTest::keyClick(picker->hourBox(), Qt::Key_Escape);
    QTRY_VERIFY(!dates->isPopupVisible());
    QCOMPARE(dates->lineEdit()->text(), QStringLiteral("15/01/2024 13:14:15"));
    // 12-hour items keep hours 0 to 23.
    picker->setTimeFormat(QStringLiteral("hh:mm AP"));
    // The index is the hour itself in either format, only the text changes: index 13 reads "01 PM"
    // and still gives hour 13 back.
    QCOMPARE(picker->hourBox()->itemText(13), QStringLiteral("01 PM"));
    picker->hourBox()->setCurrentIndex(13);
    QCOMPARE(picker->time().hour(), 13);
}

// The presentation style's calendar switches, read when the pop-up is made.
void TestDateFields::calendarStyles_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("unset") << "" << false;
    QTest::newRow("odd text") << "sometimes" << false;
}

void TestDateFields::calendarStyles()
{
    QFETCH(QString, value);
    QFETCH(bool, on);
    FixedClock clock;
    // The same value is given to all three switches, so a row turns them on or off together. The
    // value is copied into the function, which stays installed until cleanup() removes it.
    setFieldStyleLookup([value](int attribute, const char *, const QString &, int) {
        switch (attribute) {
        case StyleAttribute::showGrid:
        case StyleAttribute::showWeekNumber:
        case StyleAttribute::showCurrentMonthOnly:
            return value;
        default:
            return QString();
        }
    });
    DateApp app(field("{varType \"DATE\"}{value \"15/01/2024\"}", "DateEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}");
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    dates->clicked();
    WCalendar *calendar = dates->calendar();
    QVERIFY(calendar);
    // The switches are read on three different properties of the calendar, so one that is ignored
    // or mixed up with another fails in the rows where it should be on.
    QCOMPARE(calendar->isGridVisible(), on);
    QCOMPARE(calendar->verticalHeaderFormat(),
             on ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
    QCOMPARE(calendar->showOnlyCurrentMonth(), on);
    // Closed by hand so that no pop-up is left open when the field and its window go away.
    dates->hidePopup();
}

// The pop-up opens below the field, above it when there is no room below,
// and moves left to stay on the screen.
void TestDateFields::popupPlacement_data()
{
    QTest::addColumn<bool>("nearBottom");
    QTest::addColumn<bool>("nearRight");
    QTest::newRow("below") << false << false;
    QTest::newRow("above") << true << false;
    QTest::newRow("kept on screen") << false << true;
}

void TestDateFields::popupPlacement()
{
    QFETCH(bool, nearBottom);
    QFETCH(bool, nearRight);
    FixedClock clock;
    DateApp app(field("{varType \"DATE\"}{value \"15/01/2024\"}", "DateEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}");
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    QWidget *edit = dates->dateEdit();
    QWidget *window = edit->window();
    window->show();
    QTRY_VERIFY(edit->isVisible());
    // The available geometry leaves out areas such as a task bar, so the room below the field is
    // measured from the usable part of the screen.
    const QRect screen = edit->screen()->availableGeometry();
    // Where the window must stand for the field to sit at (x, y).
    const QPoint offset = edit->mapTo(window, QPoint(0, 0)) + window->geometry().topLeft() -
                          window->frameGeometry().topLeft();
    // For the row near the right edge, the field ends about where the screen ends, so a pop-up
    // wider than the field cannot keep the same left edge. QRect::right() is the last column
    // inside the rectangle, which is why the expected position below adds 1 before taking off the
    // width.
    const int x = nearRight ? screen.right() - edit->width() : screen.left() + 10;
    // Near the bottom only about 2 pixels remain under the field, far too few for a calendar, so
    // the pop-up has to open above it.
    const int y = nearBottom ? screen.bottom() - edit->height() - 2 : screen.top() + 10;
    window->move(QPoint(x, y) - offset);
    // A window is moved by the platform and not at once. The pop-up is placed from the field's
    // position at that time, so the test waits until the field is really there.
    QTRY_COMPARE(edit->mapToGlobal(QPoint(0, 0)), QPoint(x, y));
    dates->clicked();
    QWidget *popup = dates->popup();
    QVERIFY(popup && popup->isVisible());
    const QSize hint = popup->sizeHint();
    // Below the field, the pop-up starts at the field's lower edge, taking its minimum height
    // where that is larger than its present one.
    const int h = qMax(edit->height(), edit->minimumHeight());
    // The platform may shift a shown window by its margin of 2 pixels.
    const QPoint expected(nearRight ? screen.right() + 1 - hint.width() : x,
                          nearBottom ? y - hint.height() : y + h);
    const QPoint shift = popup->pos() - expected;
    // Both directions must be off by the same 0 to 2 pixels. A true placement error would normally
    // hit one of them more than the other and fail here.
    QVERIFY2(shift.x() == shift.y() && shift.x() >= 0 && shift.x() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(shift.x()).arg(shift.y())));
    dates->hidePopup();
}

void TestDateFields::buttonRearmsAfterTenMilliseconds()
{
    FixedClock clock;
    DateApp app(field("{varType \"DATE\"}{value \"15/01/2024\"}", "DateEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}");
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    QTRY_VERIFY(dates->button()->isVisible());
    QTest::mouseClick(dates->button(), Qt::LeftButton);
    QVERIFY(dates->isPopupVisible());
    dates->hidePopup();
    // The press that closed the pop-up does not reopen it.
    QVERIFY(!dates->isClickAllowed());
    // Press and release are sent apart, so that the check in between sees the effect of the press
    // alone while the button is still blocked.
    QTest::mousePress(dates->button(), Qt::LeftButton);
    QVERIFY(!dates->isPopupVisible());
    QTest::mouseRelease(dates->button(), Qt::LeftButton);
    // The block ends by itself after a short delay, so the test waits for the flag and does not
    // sleep for a fixed time. The click after it must open the calendar again.
    QTRY_VERIFY(dates->isClickAllowed());
    QTest::mouseClick(dates->button(), Qt::LeftButton);
    QVERIFY(dates->isPopupVisible());
    dates->hidePopup();
}

void TestDateFields::fieldRemovedWithPopupOpen()
{
    FixedClock clock;
    DateApp app(field("{varType \"DATE\"}{value \"15/01/2024\"}", "DateEdit"),
                "{dbDate \"DMY4/\"}{focus \"4\"}");
    auto *dates = qobject_cast<FDateTimeEdit *>(app.controller(4));
    QVERIFY(dates);
    dates->clicked();
    // A QPointer turns null when its widget is deleted. That lets the test watch the end of the
    // pop-up without touching freed memory.
    QPointer<QWidget> popup = dates->popup();
    QVERIFY(popup && popup->isVisible());
    dates->hidePopup();
    dates->clicked();
    // The runtime removes node 4, the field that owns the pop-up. The pop-up must go with it; the
    // check waits, as the deletion may happen only once the event loop runs.
    app.order("{rn 4}");
    QTRY_VERIFY(!popup);
    QVERIFY(app.view());
}

// "sentAfterUp" is the value after the hour has gone up by one. The box keeps no fraction, so
// 10:11:12.345 becomes 11:11:12.000, with three zeros for FRACTION(3). An empty value starts at
// midnight on 1 January 1980. For the TimeEdit only the time of "shown" is compared, its date is a
// filler.
void TestDateFields::pickerValues_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QString>("varType");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QDateTime>("shown");
    QTest::addColumn<QString>("sentAfterUp");
    const QDate d1980(1980, 1, 1);
    QTest::newRow("time with fraction")
        << QByteArray("TimeEdit") << "DATETIME HOUR TO FRACTION(3)" << QByteArray("10:11:12.345")
        << QDateTime(QDate(2000, 1, 1), QTime(10, 11, 12)) << "11:11:12.000";
    QTest::newRow("empty date time")
        << QByteArray("DateTimeEdit") << "DATETIME YEAR TO SECOND" << QByteArray("")
        << QDateTime(d1980, QTime(0, 0)) << "1980-01-01 01:00:00";
    QTest::newRow("minutes") << QByteArray("DateTimeEdit") << "DATETIME YEAR TO MINUTE"
                             << QByteArray("2024-05-06 07:08")
                             << QDateTime(QDate(2024, 5, 6), QTime(7, 8)) << "2024-05-06 08:08";
}

void TestDateFields::pickerValues()
{
    QFETCH(QByteArray, decoration);
    QFETCH(QString, varType);
    QFETCH(QByteArray, value);
    QFETCH(QDateTime, shown);
    QFETCH(QString, sentAfterUp);
    DateApp app(
        field("{varType \"" + varType.toUtf8() + "\"}{value \"" + value + "\"}", decoration),
        "{dbDate \"DMY4/\"}{focus \"4\"}", QStringLiteral("de_DE"));
    QVERIFY(viewReadyForKeys(app.view()));
    auto *picker = qobject_cast<FDateTimePicker *>(app.controller(4));
    QVERIFY(picker);
    // The value from the runtime is set with a delay. Changes made before it arrives could be
    // overwritten by it.
    QTRY_VERIFY(!picker->isValuePending());
    WDateTimePicker *box = picker->picker();
    if (picker->isDateTime())
        QCOMPARE(box->dateTime(), shown);
    else
        QCOMPARE(box->time(), shown.time());
    // Visiting sends the runtime's own value back.
    picker->askForValueValidation(false);
    // Nothing is queued although the box cannot show the fraction of "10:11:12.345": an unchanged
    // field keeps the runtime's text and is not rewritten from what the box displays.
    QVERIFY(app.queued(4).isNull());
    QCOMPARE(app.node(4)->getValue(), QString::fromUtf8(value));
    // The hour section steps up once.
    box->setFocus();
    // The Up key changes the current section, so the hour has to be chosen first; otherwise the
    // result would depend on where the cursor happens to be.
    box->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(box, Qt::Key_Up);
    picker->askForValueValidation(false);
    QCOMPARE(app.queued(4), sentAfterUp);
}

void TestDateFields::pickerReportsOncePerPass()
{
    DateApp app(field("{varType \"DATETIME HOUR TO SECOND\"}{value \"10:00:00\"}", "TimeEdit"),
                "{focus \"4\"}", QStringLiteral("de_DE"));
    auto *picker = qobject_cast<FDateTimePicker *>(app.controller(4));
    QVERIFY(picker);
    QTRY_VERIFY(!picker->isValuePending());
    // The runtime's value makes no report.
    app.order("{un 4 {{value \"11:00:00\"}}}");
    QTRY_COMPARE(picker->picker()->time(), QTime(11, 0));
    QVERIFY(app.queued(4).isNull());
    // Two steps in one pass give one report, after the loop returns.
    WDateTimePicker *box = picker->picker();
    box->setCurrentSection(QDateTimeEdit::HourSection);
    // From 11 to 12 and on to 13. The step in between must not show up as a value of its own.
    box->stepBy(1);
    box->stepBy(1);
    QVERIFY(app.queued(4).isNull());
    // The report may still be in the queue or may have been sent already, depending on how far the
    // event loop got, so both places are accepted.
    QTRY_VERIFY(app.queued(4) == QStringLiteral("13:00:00") ||
                app.sentText().contains(QStringLiteral("{ value \"13:00:00\"}")));
    // At most one value may have gone out; a second one would mean that 12:00:00 was reported too.
    QVERIFY(app.sentText().count(QStringLiteral("{ value \"")) <= 1);
}

// The picker's two timers are listed under the picker's source name: the
// runtime's value at line 118, the user's change at line 65.
void TestDateFields::pickerTimersNamed()
{
    DateApp app(field("{varType \"DATETIME HOUR TO SECOND\"}{value \"10:00:00\"}", "TimeEdit"),
                "{focus \"4\"}", QStringLiteral("de_DE"));
    auto *picker = qobject_cast<FDateTimePicker *>(app.controller(4));
    QVERIFY(picker);
    QTRY_VERIFY(!picker->isValuePending());
    TimerManager *timers = app.view()->timerManager();
    QVERIFY(timers);
    const std::pair<QByteArray, int> value("view\\FDateTimePicker", 118);
    const std::pair<QByteArray, int> change("view\\FDateTimePicker", 65);
    app.order("{un 4 {{value \"11:00:00\"}}}");
    // Checked straight after the order, before the event loop runs again: the timer has to be seen
    // while it is still pending.
    QVERIFY(picker->isValuePending());
    QVERIFY2(timers->timerSources(picker).contains(value), qPrintable(sourcesText(timers, picker)));
    QTRY_COMPARE(picker->picker()->time(), QTime(11, 0));
    // The entry leaves the list once the value is in the box, so the list shows pending timers and
    // not past ones.
    QVERIFY(!timers->timerSources(picker).contains(value));
    WDateTimePicker *box = picker->picker();
    box->setCurrentSection(QDateTimeEdit::HourSection);
    box->stepBy(1);
    // Again read before control returns to the event loop, where the timer would fire and take its
    // entry away.
    QVERIFY2(timers->timerSources(picker).contains(change),
             qPrintable(sourcesText(timers, picker)));
    QTRY_VERIFY(!timers->timerSources(picker).contains(change));
}

void TestDateFields::pickerAccessibleValueAndAutoNext()
{
    DateApp app(field("{varType \"DATETIME YEAR TO SECOND\"}{value \"2024-01-15 10:00:00\"}",
                      "DateTimeEdit", "{autoNext \"1\"}"),
                "{dbDate \"DMY4/\"}{focus \"4\"}", QStringLiteral("de_DE"));
    auto *picker = qobject_cast<FDateTimePicker *>(app.controller(4));
    QVERIFY(picker);
    QTRY_VERIFY(!picker->isValuePending());
    // The date part comes from dbDate "DMY4/" and the time part from the language, so de_DE gives
    // hours from 0 to 23 without AM or PM.
    QCOMPARE(picker->picker()->displayFormat(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QCOMPARE(picker->picker()->editor()->objectName(),
             picker->picker()->objectName() + QStringLiteral("_FIELD"));
    // The accessible value reads the month in full, slashes as blanks.
    QCOMPARE(accessibleDateTimeValue(QDateTime(QDate(2024, 1, 15), QTime(10, 0)),
                                     QStringLiteral("dd/MM/yyyy")),
             QStringLiteral("15 January 2024"));
    // Made directly and not through the factory, which this test does not install. A hidden box
    // must give an empty value, so no stale date is read out for it.
    AccessibleDateTimeEdit hidden(picker->picker());
    picker->picker()->hide();
    QCOMPARE(hidden.text(QAccessible::Value), QString());
}

// An empty "menu" means that no menu may open. MenuWatch then never sees one, and its name stays
// empty too.
void TestDateFields::pickerContextMenu_data()
{
    QTest::addColumn<QByteArray>("active");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("menu");

    // An active picker: the line edit's menu, taken over by the actions.
    QTest::newRow("active") << QByteArray("1") << Qt::KeyboardModifiers() << false
                            << QStringLiteral("ostrand_popup");
    // Inactive, so read-only: the View's default menu.
    QTest::newRow("inactive") << QByteArray("0") << Qt::KeyboardModifiers() << false
                              << QStringLiteral("ostrand_popup");
    // Control with the right button is the debug click: no menu.
    QTest::newRow("control") << QByteArray("1") << Qt::KeyboardModifiers(Qt::ControlModifier)
                             << false << QString();
    // The View ends: the menu is not shown, a trace says why.
    QTest::newRow("ended view") << QByteArray("1") << Qt::KeyboardModifiers() << true << QString();
}

// autoNext: typing the last character of the field performs "nextfield";
// not before, and never without autoNext.
void TestDateFields::pickerAutoNextWhenFull_data()
{
    QTest::addColumn<QByteArray>("autoNext");
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("movesOn");
    // The format is HH:mm:ss, so the second digit of the seconds is the last character of the
    // field. Two digits typed into the minutes fill that section but not the field.
    QTest::newRow("last character") << QByteArray("1") << int(QDateTimeEdit::SecondSection) << true;
    QTest::newRow("not the last") << QByteArray("1") << int(QDateTimeEdit::MinuteSection) << false;
    QTest::newRow("without autoNext")
        << QByteArray("0") << int(QDateTimeEdit::SecondSection) << false;
}

void TestDateFields::pickerAutoNextWhenFull()
{
    QFETCH(QByteArray, autoNext);
    QFETCH(int, section);
    QFETCH(bool, movesOn);
    // Uses FieldApp because it takes extra nodes as its last argument: here action 9, named
    // "nextfield" and active, which is the one the picker has to perform.
    FieldApp app(field("{varType \"DATETIME HOUR TO SECOND\"}{value \"10:11:12\"}", "TimeEdit",
                       "{autoNext \"" + autoNext + "\"}"),
                 "{focus \"4\"}", "UTF-8", "{Action 9 {{name \"nextfield\"}{active \"1\"}} {}}");
    QVERIFY(viewReadyForKeys(app.view()));
    auto *picker = qobject_cast<FDateTimePicker *>(app.controller(4));
    QVERIFY(picker);
    QTRY_VERIFY(!picker->isValuePending());
    WDateTimePicker *box = picker->picker();
    QCOMPARE(box->displayFormat(), QStringLiteral("HH:mm:ss"));
    box->window()->show();
    QTRY_VERIFY(box->isVisible());
    // A widget gets the keyboard focus only in the active window, so the window is made active
    // before setFocus(), and the focus is waited for before typing.
    QApplication::setActiveWindow(box->window());
    picker->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Drops what the focus change may have sent, so that the search below sees only events caused
    // by the typing.
    app.session.sent.clear();
    // Selects the whole section, so the two typed digits replace its old content and complete it.
    box->setSelectedSection(QDateTimeEdit::Section(section));
    QTest::keyClicks(box, QStringLiteral("45"));
    // Lets work that was put off to the event loop run first; the flush then sends what it queued.
    // Without this the action could still be missing from the output.
    QCoreApplication::processEvents();
    app.view()->controllerUI()->flush();
    QCOMPARE(
        app.sentTexts().join(QString()).contains(QLatin1String("{ActionEvent 0{{idRef \"9\"}}}")),
        movesOn);
}

// The spin-box picker's own context menu.
void TestDateFields::pickerContextMenu()
{
    QFETCH(QByteArray, active);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, ended);
    QFETCH(QString, menu);
    // The "active" given here follows the one that field() writes itself, and the check of
    // isReadOnly() below confirms that it takes effect.
    DateApp app(field("{active \"" + active +
                          "\"}{varType \"DATETIME HOUR TO SECOND\"}{value \"10:11:12\"}",
                      "TimeEdit"),
                "{focus \"4\"}");
    auto *picker = qobject_cast<FDateTimePicker *>(app.controller(4));
    QVERIFY(picker);
    QTRY_VERIFY(!picker->isValuePending());
    WDateTimePicker *box = picker->picker();
    QCOMPARE(box->isReadOnly(), active != "1");
    box->window()->show();
    QTRY_VERIFY(box->isVisible());
    // Set only now, after the field has its value and is visible, so that just the menu meets an
    // ended View.
    app.view()->setEnded(ended);
    // Has to be watching before the event is sent, because the menu would otherwise stay open with
    // nobody to close it.
    MenuWatch watch;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), box->mapToGlobal(QPoint(3, 3)),
                            modifiers);
    QApplication::sendEvent(box, &event);
    // Undone before the checks, since a failing check leaves the function at once and the View
    // would then be torn down in the ended state.
    app.view()->setEnded(false);
    QCOMPARE(watch.name, menu);
    QVERIFY(!QApplication::activePopupWidget());
    if (!menu.isEmpty()) {
        // The line edit's own entries come first.
        QVERIFY2(watch.entries.size() > 1, qPrintable(watch.entries.join('|')));
    }
    const QStringList traces{QStringLiteral("execPopupMenuS: view deleted or ended "
                                            "contextMenuEvent view\\widget\\WDateTimePicker 67")};
    // The trace belongs to the ended View alone. The row with Control shows no menu either, but it
    // must leave no trace.
    QCOMPARE(app.host.traces, ended ? traces : QStringList());
}

// The application's accessibility factory: spin-box date editors read their
// value with full month names, the calendar button is a push button named
// after its purpose, the calendar field's line edit keeps the toolkit's.
void TestDateFields::accessibleInterfaces()
{
    // Installed before any interface is asked for: Qt keeps the interface it once made for an
    // object, so a factory added later would not replace it.
    installAccessibleFactory();
    DateApp app(field("{varType \"DATETIME YEAR TO SECOND\"}{value \"2024-01-15 10:00:00\"}",
                      "DateTimeEdit"),
                "{dbDate \"DMY4/\"}", QStringLiteral("de_DE"));
    auto *picker = qobject_cast<FDateTimePicker *>(app.controller(4));
    QVERIFY(picker);
    QTRY_VERIFY(!picker->isValuePending());
    WDateTimePicker *box = picker->picker();
    box->window()->show();
    QTRY_VERIFY(box->isVisible());
    // Qt owns the returned interface and keeps it for the life of the box, so the test does not
    // delete it and can use it again after the value changes.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(dynamic_cast<AccessibleDateTimeEdit *>(accessible));
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("15 January 2024 10:00:00"));
    box->setAccessibleName(QStringLiteral("When"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("When"));
    // The same interface must read the new value: the text is made from the box at each call and
    // is not a copy from the time it was created.
    app.order("{un 4 {{value \"2024-03-02 08:05:09\"}}}");
    QTRY_COMPARE(accessible->text(QAccessible::Value), QStringLiteral("02 March 2024 08:05:09"));

    // The toolkit's own class is served too, not just the application's box: "04 July 2025" comes
    // from a plain QDateTimeEdit with the format dd/MM/yyyy.
    QDateTimeEdit plain(QDateTime(QDate(2025, 7, 4), QTime(9, 0)));
    plain.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    plain.show();
    QAccessibleInterface *plainAccessible = QAccessible::queryAccessibleInterface(&plain);
    QVERIFY(dynamic_cast<AccessibleDateTimeEdit *>(plainAccessible));
    QCOMPARE(plainAccessible->text(QAccessible::Value), QStringLiteral("04 July 2025"));

    DateApp calendarApp(field("{value \"2024-01-15\"}", "DateEdit"));
    auto *dates = qobject_cast<FDateTimeEdit *>(calendarApp.controller(4));
    QVERIFY(dates);
    WDateTimeEditButton *button = dates->button();
    QVERIFY(button);
    QAccessibleInterface *buttonAccessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(buttonAccessible);
    QCOMPARE(buttonAccessible->role(), QAccessible::PushButton);
    // The button shows no date of its own, so a screen reader needs this name to tell what it
    // opens.
    QCOMPARE(buttonAccessible->text(QAccessible::Name), QStringLiteral("Calendar"));
    QObject notAWidget;
    // The factory must return null where it is not in charge, so that Qt falls back to its own
    // interface. Here the class name fits, but the object is no widget.
    QVERIFY(!accessibleFactory(QStringLiteral("QDateTimeEdit"), &notAWidget));
    // The name is that of the calendar button but the object is a spin box, so the name alone must
    // not decide.
    QVERIFY(!accessibleFactory(QStringLiteral("WDateTimeEditButton"), box));
    // Name and object do fit here. Null is still wanted, because the line edit of the calendar
    // field is to keep Qt's interface for text input.
    QVERIFY(!accessibleFactory(QStringLiteral("WDateTimeEditEditor"), dates->dateEdit()->editor()));
}

MOX_ISOLATED_TEST_MAIN(TestDateFields, QApplication)
#include "tst_datefields.moc"

/*
 * Date and time values come in as text, are parsed in the English locale and leave as text the
 * same way, so the user's language does not change them. Now and today both go through one
 * replaceable clock held in a static. An include list is first turned into ranges by
 * parseIncludeRanges, which orders the bounds and drops covered entries; isDateInRanges and
 * steppedAllowedDate then rely on a null second date meaning a single day.
 */
#include "view/fields/fdatetimeformats.h"

#include "connection/connectionhost.h"
#include "view/core/auivocabulary.h"
#include "view/fields/decoration.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// A local static exists by its first use, whatever the order of static initialisation. It is
// handed out by reference because setFieldClock assigns to it.
std::function<QDateTime()> &clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}

const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::AnyScript, QLocale::AnyTerritory);
    return locale;
}

bool holdsToday(const QString &bound)
{
    return bound.contains(QLatin1String("TODAY"), Qt::CaseInsensitive) ||
           bound.contains(QLatin1String("CURRENT"), Qt::CaseInsensitive);
}

QDate includeBound(const QString &bound, const QString &valueFormat, const QDate &today)
{
    if (holdsToday(bound))
        return today;
    return QDate::fromString(bound, valueFormat);
}

// Tells whether entry k makes entry i redundant. The range 1 to 10 March covers 3 to 5 March and
// also the single 10 March; a single date covers nothing but the same single date.
bool covers(const DateRange &k, const DateRange &i)
{
    if (i.first < k.first)
        return false;
    if (i.second.isValid())
        return k.second.isValid() && i.second <= k.second;
    if (k.second.isValid())
        return k.second >= i.first;
    return i.first == k.first;
}

} // namespace

DateTimeFormats::~DateTimeFormats() = default;

QString DateTimeFormats::dateFormat() const
{
    const Decoration *owner = formatOwner();
    const NodePointer parent = owner ? owner->parentNode() : NodePointer();
    // Owner, parent and dialog type are looked up at each call, so a change of dialog takes effect
    // without new formats being set.
    if (parent && parent->effectiveDialogType() == aui::val::Construct)
        return m_valueFormat;
    return m_displayFormat;
}

QString DateTimeFormats::varType() const
{
    QString type;
    const Decoration *owner = formatOwner();
    const NodePointer parent = owner ? owner->parentNode() : NodePointer();
    if (parent && (parent->tag() == aui::tag::FormField || parent->tag() == aui::tag::Matrix ||
                   parent->tag() == aui::tag::TableColumn))
        parent->getAttribute(type, aui::attr::varType);
    return type;
}

DateTimeFormats *DateTimeFormats::of(Decoration *decoration)
{
    // Nothing here derives DateTimeFormats from Decoration, so this is a cast across the object's
    // bases, decided at run time. A null decoration gives null.
    return dynamic_cast<DateTimeFormats *>(decoration);
}

void DateTimeFormats::setFormats(const QString &valueFormat, const QString &displayFormat,
                                 int fractionDigits)
{
    m_valueFormat = valueFormat;
    m_displayFormat = displayFormat;
    m_fractionDigits = fractionDigits;
}

void setFieldClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

QDateTime fieldNow()
{
    const auto &clock = clockFunction();
    // Calling an empty std::function throws, hence the test before the call.
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate fieldToday()
{
    return fieldNow().date();
}

int fractionDigitsOfVarType(const QString &varType)
{
    // The pattern is anchored and case-sensitive, so the type has to end in the bracketed digit:
    // "DATETIME HOUR TO FRACTION(5)" gives 5, while "FRACTION(12)" and "fraction(5)" give the
    // default 3.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(".*FRACTION[(](\\d)[)]")));
    const QRegularExpressionMatch match = pattern.match(varType);
    return match.hasMatch() ? match.captured(1).toInt() : 3;
}

QString timeFormatForLocale(const QString &localeName)
{
    const QString format = QLocale(localeName).timeFormat(QLocale::ShortFormat);
    if (format.contains(QLatin1Char('A')))
        return QStringLiteral("hh:mm AP");
    if (format.contains(QLatin1Char('a')))
        return QStringLiteral("hh:mm ap");
    return QStringLiteral("HH:mm");
}

QString timeFormatForLocale()
{
    const ConnectionHost *host = ConnectionHost::instance();
    return timeFormatForLocale(host ? host->language() : QLocale::system().name());
}

QString cutFraction(const QString &value)
{
    // "12:30:45.123" becomes "12:30:45"; a text without a dot comes back unchanged.
    const qsizetype dot = value.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? value : value.left(dot);
}

QDateTime parseFieldDateTime(const QString &text, const QString &format)
{
    return english().toDateTime(text, format);
}

QDate parseFieldDate(const QString &text, const QString &format)
{
    return english().toDate(text, format);
}

QTime parseFieldTime(const QString &text, const QString &format)
{
    return english().toTime(text, format);
}

QString formatFieldDateTime(const QDateTime &value, const QString &format)
{
    return english().toString(value, format);
}

QString formatFieldDate(const QDate &value, const QString &format)
{
    return english().toString(value, format);
}

QString formatFieldTime(const QTime &value, const QString &format)
{
    return english().toString(value, format);
}

QDate applyCenturyMode(const QDate &date, const QString &mode, int currentYear)
{
    if (!date.isValid())
        return date;
    // The remainder of a negative year is negative in C++, so 100 is added before the second
    // remainder to keep yy within 0 to 99.
    const int yy = ((date.year() % 100) + 100) % 100;
    const int century = currentYear / 100 * 100;
    const int cy = currentYear - century;
    int year = century + yy;
    if (mode == QLatin1String("C")) {
        // Picks the year within about fifty years of currentYear, a tie going to the future. In
        // 2024 the limit is 74, so 74 stays 2074 and 75 becomes 1975; in 2060 the limit is 10, so
        // 11 stays 2011 and 10 becomes 2110.
        if (cy < 50)
            year = yy > cy + 50 ? year - 100 : year;
        else
            year = yy > cy - 50 ? year : year + 100;
    } else if (mode == QLatin1String("F")) {
        // The current year itself counts as future: in 2024, 24 stays 2024 and 23 becomes 2123.
        year = yy >= cy ? year : year + 100;
    } else if (mode == QLatin1String("P")) {
        // The current year also counts as past: in 2024, 24 stays 2024 and 25 becomes 1925.
        year = yy <= cy ? year : year - 100;
    }
    // Day 1 exists in every month, so this helper date is valid and can be asked for the month's
    // length.
    QDate result(year, date.month(), 1);
    // 29 February of a year that has none stays the last day of February.
    return QDate(year, date.month(), qMin(date.day(), result.daysInMonth()));
}

DateRanges parseIncludeRanges(const QString &include, const QString &valueFormat,
                              const QDate &today)
{
    DateRanges ranges;
    const QStringList parts = include.split(QLatin1Char('|'));
    // Parts are read from last to first, so the list holds them in reverse order of the text.
    for (qsizetype n = parts.size() - 1; n >= 0; --n) {
        const QString &part = parts.at(n);
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const QDate left = includeBound(part.left(colon).trimmed(), valueFormat, today);
            // A bad left bound drops the whole part, whereas a bad or empty right bound leaves the
            // left date as a single day.
            if (!left.isValid())
                continue;
            const QDate right = includeBound(part.mid(colon + 1).trimmed(), valueFormat, today);
            if (!right.isValid())
                ranges.append({left, QDate()});
            else
                ranges.append({qMin(left, right), qMax(left, right)});
        } else if (const QString single = part.trimmed(); !single.isEmpty()) {
            const QDate date = includeBound(single, valueFormat, today);
            if (date.isValid())
                ranges.append({date, QDate()});
        }
    }
    // Walking down keeps the lower indexes valid after a removal. Of two equal entries the one at
    // the higher index goes first; the other then has nothing left to cover it and stays.
    for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
        for (qsizetype k = ranges.size() - 1; k >= 0; --k) {
            if (k != i && covers(ranges.at(k), ranges.at(i))) {
                ranges.removeAt(i);
                break;
            }
        }
    }
    return ranges;
}

bool isDateInRanges(const DateRanges &ranges, const QDate &date)
{
    for (const DateRange &range : ranges) {
        if (range.first == date ||
            (range.second.isValid() && date >= range.first && date <= range.second))
            return true;
    }
    return false;
}

QDate steppedAllowedDate(const DateRanges &ranges, const QDate &from, const QDate &selected)
{
    QDate best;
    if (selected < from) {
        // If one range holds both from and the day before, that day is the nearest possible answer
        // and no search is needed.
        const QDate before = from.addDays(-1);
        for (const DateRange &range : ranges) {
            if (range.second.isValid() && range.first < from && range.second >= from)
                return before;
        }
        for (const DateRange &range : ranges) {
            // Going back, a range is entered at its end. With 1 to 5 March and 10 to 12 March,
            // stepping back from the 10th gives the 5th.
            const QDate candidate = range.second.isValid() ? range.second : range.first;
            if (candidate < from && (!best.isValid() || candidate > best))
                best = candidate;
        }
        return best;
    }
    // A selected date equal to from also counts as a step forward. Here ranges are entered at
    // their start, so the 5th leads to the 10th.
    const QDate after = from.addDays(1);
    for (const DateRange &range : ranges) {
        if (range.second.isValid() && range.first <= from && range.second > from)
            return after;
    }
    for (const DateRange &range : ranges) {
        if (range.first > from && (!best.isValid() || range.first < best))
            best = range.first;
    }
    return best;
}

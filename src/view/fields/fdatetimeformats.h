// What the date and time fields share: the clock they take today and now
// from, the English reading and writing of values, the two-digit year rules,
// and the "include" lists that restrict a calendar.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>

class Decoration;

// The formats of the DateEdit, DateTimeEdit and TimeEdit decorations: the
// format in which the runtime writes values, the one the field shows, and
// the digits of a fraction of a second.
class DateTimeFormats
{
public:
    virtual ~DateTimeFormats();

    // Recomputes both formats for a varType (empty: the parent's).
    virtual void updateFormat(const QString &varType) = 0;

    const QString &valueFormat() const { return m_valueFormat; }
    const QString &displayFormat() const { return m_displayFormat; }
    int fractionDigits() const { return m_fractionDigits; }
    // The format of the field's text: the value format in a Construct
    // dialog, where values are typed as the runtime writes them.
    QString dateFormat() const;
    // The varType of the FormField, TableColumn or Matrix above.
    QString varType() const;

    // The formats of a decoration of the date and time kinds; null for
    // the others.
    static DateTimeFormats *of(Decoration *decoration);

protected:
    virtual const Decoration *formatOwner() const = 0;
    void setFormats(const QString &valueFormat, const QString &displayFormat, int fractionDigits);

private:
    QString m_valueFormat;
    QString m_displayFormat;
    int m_fractionDigits = 0;
};

// Today and now for the date fields; tests install a fixed clock (an empty
// function restores the system clock).
void setFieldClock(std::function<QDateTime()> clock);
QDateTime fieldNow();
QDate fieldToday();

// The digit n of "...FRACTION(n)", 3 for a type without it.
int fractionDigitsOfVarType(const QString &varType);
// The short time format of the program's language, reduced to "hh:mm AP",
// "hh:mm ap" or "HH:mm".
QString timeFormatForLocale();
QString timeFormatForLocale(const QString &localeName);
// Everything from the last "." on goes (the runtime's fraction of a second).
QString cutFraction(const QString &value);

// Reading and writing in the English locale; two-digit years fall in
// 1900-1999.
QDateTime parseFieldDateTime(const QString &text, const QString &format);
QDate parseFieldDate(const QString &text, const QString &format);
QTime parseFieldTime(const QString &text, const QString &format);
QString formatFieldDateTime(const QDateTime &value, const QString &format);
QString formatFieldDate(const QDate &value, const QString &format);
QString formatFieldTime(const QTime &value, const QString &format);

// The year of a date read with a two-digit year, by the century mode ("C"
// closest, "F" future, "P" past; anything else the current century).
QDate applyCenturyMode(const QDate &date, const QString &mode, int currentYear);

// One entry of an include list: a single date (second null) or a range.
struct DateRange
{
    QDate first;
    QDate second;
    bool operator==(const DateRange &other) const = default;
};
using DateRanges = QList<DateRange>;

// The include text of a field: parts split at "|", ranges at ":", bounds
// TODAY or CURRENT, others in the value format; parts that do not parse are
// skipped, entries covered by others go.
DateRanges parseIncludeRanges(const QString &include, const QString &valueFormat,
                              const QDate &today);
bool isDateInRanges(const DateRanges &ranges, const QDate &date);
// The allowed date nearest to from in the direction of selected; null when
// there is none.
QDate steppedAllowedDate(const DateRanges &ranges, const QDate &from, const QDate &selected);

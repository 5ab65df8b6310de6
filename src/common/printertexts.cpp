/*
 * Turns printer setups and fonts into text and back. A printer has two forms: a stored one, its
 * name and seven numbers joined by semicolons, and a readable one, names and units joined by
 * commas, which is made from the stored form. The stored form is read by position, the readable
 * one by looking for keywords in each item in English or the user's language; both readers change
 * the printer's settings through one shared function. Fonts have a separate comma-joined form with
 * the size last.
 */
#include "printertexts.h"

#include <QCoreApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <span>

namespace {

// Must stay equal to the context in the QT_TRANSLATE_NOOP marks, or the marked words would not
// find their translations.
const char *const kContext = "PrinterTexts";

QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// Page-size names by stored identifier (the print toolkit's ids 0..31); A10 is not
// named.
const char *const kPageSizeNames[] = {
    QT_TRANSLATE_NOOP("PrinterTexts", "Letter"),    QT_TRANSLATE_NOOP("PrinterTexts", "Legal"),
    QT_TRANSLATE_NOOP("PrinterTexts", "Executive"), QT_TRANSLATE_NOOP("PrinterTexts", "A0"),
    QT_TRANSLATE_NOOP("PrinterTexts", "A1"),        QT_TRANSLATE_NOOP("PrinterTexts", "A2"),
    QT_TRANSLATE_NOOP("PrinterTexts", "A3"),        QT_TRANSLATE_NOOP("PrinterTexts", "A4"),
    QT_TRANSLATE_NOOP("PrinterTexts", "A5"),        QT_TRANSLATE_NOOP("PrinterTexts", "A6"),
    QT_TRANSLATE_NOOP("PrinterTexts", "A7"),        QT_TRANSLATE_NOOP("PrinterTexts", "A8"),
    QT_TRANSLATE_NOOP("PrinterTexts", "A9"),        nullptr,
    QT_TRANSLATE_NOOP("PrinterTexts", "B0"),        QT_TRANSLATE_NOOP("PrinterTexts", "B1"),
    QT_TRANSLATE_NOOP("PrinterTexts", "B2"),        QT_TRANSLATE_NOOP("PrinterTexts", "B3"),
    QT_TRANSLATE_NOOP("PrinterTexts", "B4"),        QT_TRANSLATE_NOOP("PrinterTexts", "B5"),
    QT_TRANSLATE_NOOP("PrinterTexts", "B6"),        QT_TRANSLATE_NOOP("PrinterTexts", "B7"),
    QT_TRANSLATE_NOOP("PrinterTexts", "B8"),        QT_TRANSLATE_NOOP("PrinterTexts", "B9"),
    QT_TRANSLATE_NOOP("PrinterTexts", "B10"),       QT_TRANSLATE_NOOP("PrinterTexts", "C5E"),
    QT_TRANSLATE_NOOP("PrinterTexts", "Comm10E"),   QT_TRANSLATE_NOOP("PrinterTexts", "DLE"),
    QT_TRANSLATE_NOOP("PrinterTexts", "Folio"),     QT_TRANSLATE_NOOP("PrinterTexts", "Ledger"),
    QT_TRANSLATE_NOOP("PrinterTexts", "Tabloid"),   QT_TRANSLATE_NOOP("PrinterTexts", "Custom"),
};
// Names are looked up by id, so a dropped or added entry would shift the ones after it; id 7, for
// instance, has to meet A4.
static_assert(std::size(kPageSizeNames) == QPageSize::Custom + 1);

// Value names by enumeration value.
const char *const kOrientationNames[] = {QT_TRANSLATE_NOOP("PrinterTexts", "Portrait"),
                                         QT_TRANSLATE_NOOP("PrinterTexts", "Landscape")};
const char *const kPageOrderNames[] = {QT_TRANSLATE_NOOP("PrinterTexts", "Ascendent"),
                                       QT_TRANSLATE_NOOP("PrinterTexts", "Descendent")};
const char *const kColorModeNames[] = {"GrayScale", "Color"}; // shown untranslated

// Paper-source names by QPrinter::PaperSource value; shown untranslated.
const char *const kPaperSourceNames[] = {
    "Only One",        "Lower",    "Middle",      "Manual",       "Envelope",
    "Envelope Manual", "Auto",     "Tractor",     "Small Format", "Large Format",
    "Large Capacity",  "Cassette", "Form Source", "Max Page",
};
static_assert(std::size(kPaperSourceNames) == QPrinter::MaxPageSource + 1);

enum class Setting { Orientation, PageSize, Resolution, Copies, PageOrder, ColorMode, PaperSource };

// Out-of-range numbers leave the printer as it is rather than storing a bogus enum value.
void applySetting(QPrinter *printer, Setting setting, int value)
{
    switch (setting) {
    case Setting::Orientation:
        if (value == QPageLayout::Portrait || value == QPageLayout::Landscape)
            printer->setPageOrientation(QPageLayout::Orientation(value));
        break;
    case Setting::PageSize:
        // A custom size has no dimensions in its id: QPageSize(Custom) is invalid and ignored.
        if (value >= 0 && value <= QPageSize::LastPageSize)
            printer->setPageSize(QPageSize(QPageSize::PageSizeId(value)));
        break;
    case Setting::Resolution:
        printer->setResolution(value);
        break;
    case Setting::Copies:
        printer->setCopyCount(value);
        break;
    case Setting::PageOrder:
        if (value == QPrinter::FirstPageFirst || value == QPrinter::LastPageFirst)
            printer->setPageOrder(QPrinter::PageOrder(value));
        break;
    case Setting::ColorMode:
        if (value == QPrinter::GrayScale || value == QPrinter::Color)
            printer->setColorMode(QPrinter::ColorMode(value));
        break;
    case Setting::PaperSource:
        if (value >= 0 && value <= QPrinter::LastPaperSource)
            printer->setPaperSource(QPrinter::PaperSource(value));
        break;
    }
}

// Settings fields 2..8 in stored order.
constexpr Setting kStoredOrder[] = {Setting::Orientation, Setting::PageSize,  Setting::Resolution,
                                    Setting::Copies,      Setting::PageOrder, Setting::ColorMode,
                                    Setting::PaperSource};

struct ItemKeyword
{
    const char *text;
    int value; // -1: the value is the number at the start of the item
};

const ItemKeyword kOrientationKeywords[] = {{"Portrait", QPageLayout::Portrait},
                                            {"Landscape", QPageLayout::Landscape}};
// Order does not matter here: whole-word matching keeps B1 out of "B10". Custom is recognised too,
// so its item is used up, though the printer's page size stays as it is.
const ItemKeyword kPageSizeKeywords[] = {
    {"A0", QPageSize::A0},
    {"A1", QPageSize::A1},
    {"A2", QPageSize::A2},
    {"A3", QPageSize::A3},
    {"A4", QPageSize::A4},
    {"A5", QPageSize::A5},
    {"A6", QPageSize::A6},
    {"A7", QPageSize::A7},
    {"A8", QPageSize::A8},
    {"A9", QPageSize::A9},
    {"B0", QPageSize::B0},
    {"B10", QPageSize::B10},
    {"B1", QPageSize::B1},
    {"B2", QPageSize::B2},
    {"B3", QPageSize::B3},
    {"B4", QPageSize::B4},
    {"B5", QPageSize::B5},
    {"B6", QPageSize::B6},
    {"B7", QPageSize::B7},
    {"B8", QPageSize::B8},
    {"B9", QPageSize::B9},
    {"C5E", QPageSize::C5E},
    {"Comm10E", QPageSize::Comm10E},
    {"DLE", QPageSize::DLE},
    {"Executive", QPageSize::Executive},
    {"Folio", QPageSize::Folio},
    {"Ledger", QPageSize::Ledger},
    {"Legal", QPageSize::Legal},
    {"Letter", QPageSize::Letter},
    {"Tabloid", QPageSize::Tabloid},
    {"Custom", QPageSize::Custom},
};
const ItemKeyword kResolutionKeywords[] = {{"dpi", -1}};
// "copies" does not contain "copy", so singular and plural need an entry each.
const ItemKeyword kCopiesKeywords[] = {{"copies", -1}, {"copy", -1}};
const ItemKeyword kPageOrderKeywords[] = {{"Ascendent", QPrinter::FirstPageFirst},
                                          {"Descendent", QPrinter::LastPageFirst}};
const ItemKeyword kColorKeywords[] = {{"Color", QPrinter::Color},
                                      {"GrayScale", QPrinter::GrayScale}};
// The first match wins, so "Envelope Manual" has to come before "Manual" and "Envelope", which are
// whole words inside it.
const ItemKeyword kPaperSourceKeywords[] = {
    {"Only One", QPrinter::OnlyOne},
    {"Lower", QPrinter::Lower},
    {"Middle", QPrinter::Middle},
    {"Envelope Manual", QPrinter::EnvelopeManual},
    {"Manual", QPrinter::Manual},
    {"Envelope", QPrinter::Envelope},
    {"Auto", QPrinter::Auto},
    {"Tractor", QPrinter::Tractor},
    {"Small Format", QPrinter::SmallFormat},
    {"Large Format", QPrinter::LargeFormat},
    {"Large Capacity", QPrinter::LargeCapacity},
    {"Cassette", QPrinter::Cassette},
    {"Form Source", QPrinter::FormSource},
    {"Max Page", QPrinter::MaxPageSource},
};

struct KeywordGroup
{
    Setting setting;
    std::span<const ItemKeyword> keywords;
};

// An item goes to the first group here that matches and has not yet taken one. The order is that
// of the readable form.
const KeywordGroup kGroups[] = {
    {Setting::Orientation, kOrientationKeywords}, {Setting::PageSize, kPageSizeKeywords},
    {Setting::Resolution, kResolutionKeywords},   {Setting::Copies, kCopiesKeywords},
    {Setting::PageOrder, kPageOrderKeywords},     {Setting::ColorMode, kColorKeywords},
    {Setting::PaperSource, kPaperSourceKeywords},
};

// A letter beside a digit is a boundary: the 0 and d of "300dpi" do not belong together, the two
// digits of "10" do.
bool glued(QChar a, QChar b)
{
    return (a.isLetter() && b.isLetter()) || (a.isDigit() && b.isDigit());
}

// A keyword counts only where it is not part of a longer run of letters or digits, so that
// "A1" is not found in "A10" nor the page size "DLE" in the paper source "Middle"; "300dpi"
// and "a4 paper" still match.
bool containsWord(const QString &item, const QString &word)
{
    if (word.isEmpty())
        return false;
    // A rejected place does not end the search: in "Middle DLE" the letters at 3 follow another d
    // and are skipped, then the word at 7 counts.
    for (qsizetype at = item.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = item.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + word.size();
        if (at > 0 && glued(item.at(at - 1), word.front()))
            continue;
        if (end < item.size() && glued(item.at(end), word.back()))
            continue;
        return true;
    }
    return false;
}

bool containsKeyword(const QString &item, const char *keyword)
{
    const QString english = QString::fromLatin1(keyword);
    if (containsWord(item, english))
        return true;
    const QString local = translated(keyword);
    return local != english && containsWord(item, local);
}

// The number at the start of the item: its first character (a blank or sign) and the digits
// that follow it.
int leadingNumber(const QString &item, bool *ok)
{
    // Starts past the first character without looking at it, since items cut at ", " still begin
    // with the blank: " 300 dpi" gives " 300", trimmed to 300.
    qsizetype end = 1;
    while (end < item.size() && item.at(end) >= u'0' && item.at(end) <= u'9')
        ++end;
    return item.left(end).trimmed().toInt(ok, 10);
}

} // namespace

QString printerSettingsString(const QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    // Same order as kStoredOrder, which the reader relies on. Portrait A4 at 600 dpi, one copy,
    // first page first, colour and automatic source give 0;7;600;1;0;1;6 after the name.
    const int fields[] = {layout.orientation(), layout.pageSize().id(), printer.resolution(),
                          printer.copyCount(),  printer.pageOrder(),    printer.colorMode(),
                          printer.paperSource()};
    QStringList parts{printer.printerName()};
    for (int value : fields)
        parts << QString::number(value);
    return parts.join(u';');
}

void applyPrinterSettingsString(const QString &settings, QPrinter *printer)
{
    if (!printer)
        return;
    const QStringList fields = settings.split(u';');
    printer->setPrinterName(fields.at(0));
    // Field 0 is the name, hence the shift by one. A shorter string leaves the remaining settings
    // alone, surplus fields are ignored, and a field that is not a number counts as 0.
    for (qsizetype i = 1; i < fields.size() && i <= qsizetype(std::size(kStoredOrder)); ++i)
        applySetting(printer, kStoredOrder[i - 1], fields.at(i).toInt(nullptr, 10));
}

// "Office;0;7;600;1;0;1;6" reads, untranslated, "Office, Portrait, A4, 600 dpi, 1 copy, Ascendent,
// Color, Auto". Enumeration values without a name are left out, not shown as numbers.
QString printerDescription(const QString &settings)
{
    const QStringList fields = settings.split(u';');
    QStringList items{fields.at(0).trimmed()};
    // The name of a field's value, when the field is there and the value has a name.
    const auto addName = [&](int index, std::span<const char *const> names, bool translate) {
        const int value = fields.value(index).toInt(nullptr, 10);
        // A missing field also converts to 0, so its presence is checked separately; otherwise it
        // would show up as the first name, such as Portrait. The null test skips A10.
        if (index < fields.size() && value >= 0 && value < int(names.size()) && names[value])
            items << (translate ? translated(names[value]) : QString::fromLatin1(names[value]));
    };

    addName(1, kOrientationNames, true);
    addName(2, kPageSizeNames, true);
    if (fields.size() > 3)
        items << fields.at(3) + u' ' + translated("dpi");
    // The stored text is shown as it stands; the number is only read to choose the word, the
    // singular for anything below 2.
    if (fields.size() > 4)
        items << fields.at(4) + u' ' +
                     translated(fields.at(4).toInt(nullptr, 10) < 2 ? "copy" : "copies");
    addName(5, kPageOrderNames, true);
    addName(6, kColorModeNames, false);
    addName(7, kPaperSourceNames, false);
    return items.join(QStringLiteral(", "));
}

// Tolerates missing, reordered and unknown items: the first is the printer's name, and each later
// one is offered to the groups until one claims it. "Office, 2 copies, A5" sets the name, the copy
// count and the page size and nothing else.
void configurePrinterFromString(const QString &text, QPrinter *printer)
{
    if (!printer)
        return;
    const QStringList items = text.split(u',');
    printer->setPrinterName(items.at(0).trimmed());

    // One flag per group: a setting is taken from the first item that names it, so in "Office, A4,
    // A5" the A5 is ignored.
    bool done[std::size(kGroups)] = {};
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QString &item = items.at(i);
        bool taken = false;
        for (size_t g = 0; g < std::size(kGroups) && !taken; ++g) {
            if (done[g])
                continue;
            for (const ItemKeyword &keyword : kGroups[g].keywords) {
                if (!containsKeyword(item, keyword.text))
                    continue;
                // Marked before the value is checked: "0 copies" uses up the group without
                // changing the count, and a later "2 copies" is not read.
                done[g] = taken = true;
                if (keyword.value >= 0) {
                    applySetting(printer, kGroups[g].setting, keyword.value);
                } else {
                    bool ok = false;
                    const int value = leadingNumber(item, &ok);
                    if (ok && value > 0)
                        applySetting(printer, kGroups[g].setting, value);
                }
                break;
            }
        }
    }
}

// The size goes last because fontFromDescription reads it from there. It is written with a point,
// not a decimal comma, so it stays one part: "Sans, Bold, 10.5". A font sized in pixels reports
// -1, which the reader skips.
QString fontDescription(const QFont &font)
{
    QStringList parts{font.family()};
    if (font.bold())
        parts << translated("Bold");
    if (font.italic())
        parts << translated("Italic");
    parts << QString::number(font.pointSizeF(), 'g', 6);
    return parts.join(QStringLiteral(", "));
}

QFont fontFromDescription(const QString &text)
{
    const QStringList parts = text.split(u',');
    QFont font(parts.first().trimmed());
    bool ok = false;
    // Text without a comma has one part that serves as both family and size; "Sans" fails to
    // convert and the font keeps its default size.
    const double size = parts.last().toDouble(&ok);
    if (ok && size > 0)
        font.setPointSizeF(size);
    const auto mentions = [&text](const char *word) {
        return text.contains(QLatin1String(word), Qt::CaseInsensitive) ||
               text.contains(translated(word), Qt::CaseInsensitive);
    };
    font.setWeight(mentions("Bold") ? QFont::Bold : QFont::Normal);
    font.setItalic(mentions("Italic"));
    return font;
}

#pragma once

// Text forms of the report printer and report font settings: the stored
// ";"-separated settings, the readable description, the runtime's
// ","-separated configuration text and the font description.

class QFont;
class QPrinter;
class QString;

// name;orientation;page size id;resolution;copies;page order;colour mode;paper source
QString printerSettingsString(const QPrinter &printer);
// Sets the eight settings in order; fields missing at the end leave their setting alone.
void applyPrinterSettingsString(const QString &settings, QPrinter *printer);
// "name, Portrait, A4, 600 dpi, 1 copy, Ascendent, Color, Auto"; also a valid configuration text.
QString printerDescription(const QString &settings);
// Printer name, then keyword items in any order; the first item of each kind wins.
void configurePrinterFromString(const QString &text, QPrinter *printer);

// "Family[, Bold][, Italic], size"
QString fontDescription(const QFont &font);
QFont fontFromDescription(const QString &text);

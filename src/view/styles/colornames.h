// Colour names of the whole client: presentation styles, field and message
// colours, image-font colours and test-automation commands all go through
// colorFromName.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>

// The colour of a name: a table name (desktop colours, the client's own
// names, the X11 database), "transparent", or what the toolkit's parser
// accepts (SVG keywords, "#" notations), tried again without blanks. Invalid
// when nothing matches.
QColor colorFromName(const QString &name);
// The background shade of a basic colour name in reverse video.
QColor lighterColorFromName(const QString &name);
// A text shade of a basic colour name that stays readable on light ground.
QColor darkerColorFromName(const QString &name);

// The 628 names of the table (lower case) and their RGB values; filled on
// the first lookup, the desktop colours as they were at that moment.
const QHash<QString, QRgb> &colorNameTable();
QHash<QString, QRgb> buildColorNameTable();

// Small widget services every dialog and item view of the client relies on:
// the application icon, styles made once by name, and the hidden check boxes
// that item views paint their check marks with.
#pragma once

#include <Qt>

class QCheckBox;
class QIcon;
class QObject;
class QString;

// The application icon in all its sizes, built once.
QIcon appIcon();
// The icon of a file, or the Monitor's icon when the path is empty or gives
// no icon.
QIcon iconOrDefault(QObject *owner, const QString &path);
// The hidden template for a check state, hovered or not; any state other
// than unchecked and checked counts as partially checked.
QCheckBox *checkBoxTemplate(Qt::CheckState state, bool hovered);
// Polishes the six templates once, before the first view paints with them.
void polishCheckBoxTemplates();

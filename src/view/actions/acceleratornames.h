// Accelerator names: the runtime's key texts ("control-shift-f5") in the
// canonical form of a key press ("CONTROL-F5-SHIFT-"), and as Qt key
// sequences for menus.
#pragma once

#include <QKeySequence>
#include <QString>

// The words of one key press, sorted, each followed by "-", upper-cased.
// "UNKNOWNACCELERATOR" when nothing of a non-empty text could be read; an
// empty text gives an empty name. Results are kept for the process's life.
QString canonicalAcceleratorName(const QString &text);
// The key sequence a menu shows for a declared name (upper case expected).
QKeySequence acceleratorKeySequence(const QString &text);

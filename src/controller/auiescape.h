// Escaping of texts placed between double quotes in messages to the runtime.
#pragma once

#include <QString>

// Backslash, line feed, double quote, dollar sign and braces get a backslash
// (a line feed becomes backslash n); a null text stays null.
QString auiEscape(const QString &text);

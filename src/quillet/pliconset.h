#pragma once

// Which of the five icon sets (16, 22, 32, 48 and 64 pixels) suits a screen.

#include <QString>

// The set number, 1 to 5, for the primary screen's logical dots per inch.
int iconSetForDpi(double logicalDpi);

// The resource path of an image of a set.
QString iconPath(int set, const QString &fileName);

// Makes the program's images reachable; the library that holds them is
// static, so nothing else would link them in.
void initQuilletResources();

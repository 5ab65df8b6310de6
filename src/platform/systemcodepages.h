// The system's code pages: which it has, how many bytes a character takes in
// each, and which are the ANSI and OEM pages. Linux has no such service, so
// the answers come from a fixed table of the pages the terminal settings can
// name; tests may put another table in its place.
#pragma once

#include <QList>

struct SystemCodePage
{
    int number;
    // Bytes per character at most: 1 for a single-byte page.
    int maxCharSize;
};

class SystemCodePages
{
public:
    static int ansiCodePage();
    static int oemCodePage();
    // False when the system does not know the page.
    static bool maxCharSize(int codePage, int *size);

    // Replaces the table (an empty list goes back to the fixed one).
    static void setTable(const QList<SystemCodePage> &pages);
};

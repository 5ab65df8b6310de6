// Showing and hiding the outside terminal program's window by its handle.
// Linux has no call for a foreign program's window that the terminal program
// would honour yet: the platform's version does nothing. Tests install a
// recorder.
#pragma once

#include <QtGlobal>

class TerminalWindows
{
public:
    virtual ~TerminalWindows() = default;

    // The installed one, else the platform's.
    static TerminalWindows *instance();
    // A stand-in (not owned); null goes back to the platform's.
    static void install(TerminalWindows *windows);

    virtual void showWindow(quintptr window, bool show) = 0;
};

// The outside terminal program's window, reached by its handle: bytes sent to
// it and showing and hiding it. Linux has no window messages between programs:
// there the handle names a local socket that the program serves in a folder
// only the user can enter, one framed message per call, answered by one byte
// once the program has handled it. Tests may install a recorder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TerminalWindows
{
public:
    // What a framed message asks of the window.
    enum MessageKind : char { Data = 'D', Show = 'S', Hide = 'H' };

    virtual ~TerminalWindows() = default;

    // The installed one, else the platform's.
    static TerminalWindows *instance();
    // A stand-in (not owned); null goes back to the platform's.
    static void install(TerminalWindows *windows);

    virtual void showWindow(quintptr window, bool show) = 0;
    // The bytes as one message to the window; true when the window took them
    // within the time-out.
    virtual bool sendData(quintptr window, const QByteArray &bytes, int timeoutMsec);

    // The folder of the windows' sockets (created owner-only when missing);
    // empty when it cannot be made or another user could enter it.
    static QString channelFolder();
    // The socket that serves the window of that handle.
    static QString channelName(quintptr window);
    // One message over the channel: a kind byte, the length as four bytes
    // (most significant first) and the bytes; true when answered with 1.
    static bool sendMessage(quintptr window, MessageKind kind, const QByteArray &bytes,
                            int timeoutMsec);
};

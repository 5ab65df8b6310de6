// Plain blocking IPv4 stream sockets as the SMTP client uses them: start of
// the socket library, name resolution, connect, waits with a time-out, and the
// local host name.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QtGlobal>

namespace NetSocket {

using Handle = qintptr;
constexpr Handle invalidHandle = -1;

// Starts the platform's socket library; always true where none needs starting.
bool startup();
void cleanup();

Handle openStream();
// A dotted IPv4 address, else the first IPv4 address the name resolves to;
// false when it does not resolve. The address is in host byte order.
bool resolveIPv4(const QByteArray &host, quint32 *address);
// False when the connection is refused or not made within the time: a server
// that does not answer must not hold the caller for the system's minutes.
bool connectTo(Handle socket, quint32 address, quint16 port, int milliseconds);
// 1 data (or the peer's close) is waiting, 0 the time ran out, -1 an error.
int waitReadable(Handle socket, int milliseconds);
// Bytes received, 0 when the peer closed, -1 on an error.
qint64 receive(Handle socket, char *buffer, qint64 size);
// Sends every byte; false on an error (a closed peer never raises a signal),
// when the peer takes nothing for that many milliseconds, or once the
// deadline has passed, however the peer takes the bytes.
bool sendAll(Handle socket, const char *data, qint64 size, int milliseconds,
             QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
void close(Handle socket);

// The local host name, at most 4096 bytes; empty when it cannot be read.
QByteArray localHostName();

} // namespace NetSocket

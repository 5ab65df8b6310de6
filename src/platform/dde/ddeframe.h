// The frames of a local DDE conversation and the socket they travel on. Every
// frame is a 32-bit big-endian length and that many bytes: sequence, type (on
// a reply: the answer), format, the item (or on opening the topic) as UTF-8,
// and the data bytes exactly as DDEML carries them.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

namespace DdeFrame {

// Transaction types, as DDEML numbers them.
constexpr quint32 Connect = 0x1062;
constexpr quint32 Execute = 0x4050;
constexpr quint32 Poke = 0x4090;
constexpr quint32 Request = 0x20B0;

// Answers of the server.
constexpr quint32 Ack = 0;
constexpr quint32 Refused = 1;

// Frames longer than this end the conversation.
constexpr qsizetype MaxFrame = 16 * 1024 * 1024;

struct Frame
{
    quint32 sequence = 0;
    quint32 type = 0;
    quint32 format = 0;
    QString item;
    QByteArray data;
};

QByteArray encode(const Frame &frame);
// Takes one whole frame off the front of buffer. 1 taken, 0 more bytes are
// needed, -1 the bytes are not a frame.
int decode(QByteArray &buffer, Frame *frame);

// The folder of the servers' sockets: the user's private runtime folder, so
// that no other user can take a server's name first, as they could in the
// shared temporary folder. Without one (Qt refuses a folder of the wrong
// owner), an owner-only folder of this process with an unguessable name:
// conversations then stay within the process. Empty when none can be made.
QByteArray socketFolder();
// The socket of an application's server in that folder: the lower-cased
// name, with every byte other than a letter, a digit, "-" or "_" written as
// %XX, so that no name leaves the folder. Empty when the path would be too
// long.
QByteArray socketPath(const QString &application);

// Helpers over a local stream socket, each bounded in time: a server that
// takes no connection, or stops reading, holds its client no longer than
// the client's time-outs.

// A new conversation's socket, not blocking; -1 when the server cannot take
// it now (its queue is full: errno is then EAGAIN), or none listens.
int connectLocal(const QByteArray &path);
// Sends from the front of outgoing, taking off what went, until it is all
// sent or the deadline passes: 1 all sent, 0 the time ran out, -1 the peer
// is gone.
int sendBytes(int socket, QByteArray &outgoing, const QDeadlineTimer &deadline);
bool sendFrame(int socket, const Frame &frame, int milliseconds);
// Waits for the next frame: 1 read, 0 the time ran out, -1 the peer closed or
// sent bad bytes.
int readFrame(int socket, QByteArray &pending, Frame *frame, int milliseconds);
void closeLocal(int socket);

} // namespace DdeFrame

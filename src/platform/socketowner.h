// Who is at the other end of a loopback TCP connection. Any local process may
// connect to a loopback port; where the system tells which process holds the
// peer's socket, a server can accept only the process it means to hear.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QtGlobal>

class QAbstractSocket;

namespace SocketOwner {

// The peer's end of an accepted loopback connection, as the system's socket
// table knows it.
struct Peer
{
    bool found = false;
    // The peer's row is there but no process holds its socket any more: it
    // closed it, or ended. Its uid then tells nothing: the system shows 0
    // (root) whoever made the socket.
    bool orphaned = false;
    quint64 inode = 0;
    uint uid = 0;
};

// The two ends of an accepted connection, taken when it is accepted: a
// socket forgets its peer's address once it has seen the peer close.
struct Ends
{
    QHostAddress peer;
    quint16 peerPort = 0;
    QHostAddress local;
    quint16 localPort = 0;
};

Ends endsOf(const QAbstractSocket &accepted);
// The kernel is asked for the one socket, as ss does; where it cannot be
// asked, the socket table is read whole.
Peer loopbackPeer(const Ends &ends);
// The same from the socket table alone.
Peer tablePeer(const Ends &ends);
// Whether the process holds that socket among its descriptors. False when its
// descriptors cannot be read (gone, or another user's process).
bool isHeldByProcess(const Peer &peer, qint64 pid);
// Whether the peer's end of an accepted loopback connection is a socket of
// this very process: the browser engine's network code runs in it, so the
// pages this process shows connect from here and other processes do not.
bool isOwnConnection(const Ends &ends);
// Whether the process with that id has ended (no such process, or one that
// only waits to be reaped).
bool hasEnded(qint64 pid);
// A descriptor that becomes readable once the process with that id has
// ended, for the caller to close; -1 where the system gives none.
int endDescriptor(qint64 pid);
// The user this process runs as.
uint currentUser();
// The login name of a user; empty when the system has none for it.
QString userName(uint uid);

} // namespace SocketOwner

// Who is at the other end of a loopback TCP connection. Any local process may
// connect to a loopback port; where the system tells which process holds the
// peer's socket, a server can accept only the process it means to hear.
#pragma once

#include <QtGlobal>

class QAbstractSocket;

namespace SocketOwner {

// The peer's end of an accepted loopback connection, as the system's socket
// table knows it.
struct Peer
{
    bool found = false;
    quint64 inode = 0;
    uint uid = 0;
};

Peer loopbackPeer(const QAbstractSocket &accepted);
// Whether the process holds that socket among its descriptors. False when its
// descriptors cannot be read (gone, or another user's process).
bool isHeldByProcess(const Peer &peer, qint64 pid);

} // namespace SocketOwner

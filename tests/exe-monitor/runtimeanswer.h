// Whether the client answers a runtime stand-in that connects with the given
// options: a runtime the client refuses is closed without an answer.
#pragma once

#include "../common/waituntil.h"
#include "runtimepeer.h"

#include <QSignalSpy>
#include <QTest>

inline bool runtimeAnswered(const RuntimePeer::Options &options)
{
    RuntimePeer peer(options);
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    (void)waitUntil([&] { return !handshake.isEmpty() || !finished.isEmpty(); }, 10000);
    const bool answered = !handshake.isEmpty();
    if (answered)
        peer.send("meta Stop\n");
    if (finished.isEmpty())
        (void)finished.wait(10000);
    return answered && !peer.received().isEmpty();
}

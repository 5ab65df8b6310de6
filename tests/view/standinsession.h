// The runtime stand-in against a real client over loopback: the client
// listens as the Monitor would, the stand-in connects and plays its tree,
// and the test drives the View the client built.
#pragma once

#include "../common/waituntil.h"
#include "../controller/sessionfixture.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "eventtext.h"
#include "runtimepeer.h"
#include "view/core/view.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <memory>

class StandInListener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// One per test function: made in init(), closed in cleanup().
class StandInSession
{
public:
    bool listen()
    {
        m_host = std::make_unique<RecordingHost>();
        m_listener = std::make_unique<StandInListener>();
        if (!m_listener->listen(QHostAddress::LocalHost, 0))
            return false;
        m_host->port = m_listener->serverPort();
        return true;
    }

    // Stops listening and waits until every front end has gone.
    bool close()
    {
        m_listener.reset();
        const bool gone = waitUntil([] { return CFEAui::frontEnds().isEmpty(); }, 10000);
        m_host.reset();
        return gone;
    }

    RecordingHost *host() const { return m_host.get(); }
    quint16 port() const { return m_listener ? m_listener->serverPort() : 0; }

    RuntimePeer::Options options(const QString &procId) const
    {
        RuntimePeer::Options options;
        options.port = port();
        options.frontEndId = frontEndId();
        options.procId = procId;
        return options;
    }

    // Plays tree; returns the client's View once the node awaited exists
    // (any node when awaited is negative), null when it never comes.
    static View *start(RuntimePeer &peer, const QByteArray &tree, int awaited = -1)
    {
        peer.setScript(parseRuntimeScript(tree));
        QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
        peer.start();
        if (!waitUntil([&handshake] { return !handshake.isEmpty(); }, 5000))
            return nullptr;
        if (!waitUntil([] { return CFEAui::frontEnds().size() == 1; }, 5000))
            return nullptr;
        View *view = CFEAui::frontEnds().first()->view();
        if (awaited < 0)
            return view;
        if (!waitUntil([view, awaited] { return view && view->nodeById(awaited); }, 5000))
            return nullptr;
        return view;
    }

    // Ends the stand-in's session; false when it never finished.
    static bool stop(RuntimePeer &peer)
    {
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        peer.send("meta Stop\n");
        return waitUntil([&finished] { return !finished.isEmpty(); }, 5000);
    }

private:
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<StandInListener> m_listener;
};

// Waits for the next event message after the first `seen` ones, answers it
// with the next order number, and returns it normalized.
inline QString nextEventMessage(RuntimePeer &peer, qsizetype &seen, int &order,
                                const QByteArray &answer)
{
    const auto arrived = [&] {
        for (qsizetype i = seen; i < peer.received().size(); ++i) {
            if (peer.received().at(i).data.startsWith("event _om"))
                return true;
        }
        return false;
    };
    if (!waitUntil(arrived, 5000))
        return QStringLiteral("(nothing)");
    while (!peer.received().at(seen).data.startsWith("event _om"))
        ++seen;
    const QByteArray data = peer.received().at(seen++).data;
    peer.send("om " + QByteArray::number(++order) + " {" + answer + "}\n");
    return normalizedEvents(data);
}

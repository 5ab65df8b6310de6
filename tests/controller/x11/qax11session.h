// The runtime stand-in's session for the player's tests under a window
// manager: every event message is answered as it comes, a front call's
// answer is kept for qa(), the other events are kept as text.
#pragma once

#include "../../common/waituntil.h"
#include "../../view/standinsession.h"
#include "../fcremote.h"
#include "controller/qaeventplayer.h"
#include "view/core/view.h"

#include <QStringList>
#include <QtTest>

#include <functional>
#include <memory>

// The answers of a runtime that lets a cell of table 20 be dragged onto
// cell 602 of table 60 (drag information node 95), inside the order's
// braces; empty for the other events.
inline QByteArray acceptCellDrag(const QByteArray &message)
{
    if (message.contains("\"dragStart\""))
        return "{un 95 {{dndMimeTypes \"text/plain\"}{dndBuffer \"row one\"}"
               "{dndOperation \"copy\"}{dndCanCopy \"1\"}{dndCanMove \"0\"}}}";
    if (message.contains("{idRef \"60\"}{dndEventType \"dragEnter\"}"))
        return "{un 95 {{dndIdRef \"60\"}{dndAccepted \"1\"}}}";
    if (message.contains("{idRef \"602\"}{dndEventType \"dragOver\"}"))
        return "{un 95 {{dndIdRef \"602\"}{dndAccepted \"1\"}}}";
    return QByteArray();
}

// One per test object: init() and cleanup() from the test's own.
class QAX11Session
{
public:
    // What an event message other than a front call's answer is answered
    // with, inside the order's braces.
    using Reply = std::function<QByteArray(const QByteArray &message)>;

    explicit QAX11Session(Reply reply = {})
        : m_reply(std::move(reply))
    {}
    QAX11Session(const QAX11Session &) = delete;
    QAX11Session &operator=(const QAX11Session &) = delete;

    // False when the session cannot listen.
    [[nodiscard]] bool init()
    {
        if (!m_session.listen())
            return false;
        QAEventPlayer::instance()->clearErrors();
        QAEventPlayer::instance()->setDragReleaseDelay(0);
        events.clear();
        m_answers.clear();
        m_seen = 0;
        m_order = 1;
        m_pendingCall = 0;
        return true;
    }

    // Ends the stand-in's session and waits until the client and the
    // player are done with it.
    void cleanup()
    {
        if (m_peer)
            StandInSession::stop(*m_peer);
        m_peer.reset();
        QVERIFY(m_session.close());
        QTRY_VERIFY(!QAEventPlayer::instance()->isPlaying());
        QAEventPlayer::instance()->closeErrorBox();
        QAEventPlayer::instance()->clearErrors();
    }

    // Plays tree; the client's View once node awaited exists, else null.
    View *start(const QString &procId, const QByteArray &tree, int awaited)
    {
        m_peer = std::make_unique<RuntimePeer>(m_session.options(procId));
        m_view = StandInSession::start(*m_peer, tree, awaited);
        if (!m_view)
            return nullptr;
        // Answered as they come: the drag's questions arrive while the drag
        // runs its own event loop, and a fast polling timer would keep the
        // event loop from ever looking idle, which the player's short steps
        // wait for.
        QObject::connect(
            m_peer.get(), &RuntimePeer::messageReceived, m_peer.get(), [this] { answerMessages(); },
            Qt::QueuedConnection);
        answerMessages();
        return m_view;
    }

    View *view() const { return m_view; }

    // One "qa" call and the client's answer to it; empty after 10 s.
    QByteArray qa(const QByteArray &function, const QList<Param> &params = {})
    {
        m_pendingCall = m_nextCall;
        m_nextCall += 100;
        const qsizetype before = m_answers.size();
        m_peer->send(callOrder(++m_order, m_pendingCall, Call{"qa", function, params, 1}));
        if (!waitUntil([&] { return m_answers.size() > before; }, 10000))
            return QByteArray();
        return m_answers.at(before);
    }

    // The event messages, trimmed, as they came; a test may clear them.
    QStringList events;

private:
    void answerMessages()
    {
        while (m_peer && m_seen < m_peer->received().size()) {
            const QByteArray data = m_peer->received().at(m_seen++).data;
            if (!data.startsWith("event _om"))
                continue;
            QByteArray reply;
            if (data.contains("FunctionCallEvent")) {
                m_answers.append(inner(data));
                reply = "{rn " + QByteArray::number(m_pendingCall) + "}";
            } else {
                events << QString::fromUtf8(data).trimmed();
                if (m_reply)
                    reply = m_reply(data);
            }
            m_peer->send("om " + QByteArray::number(++m_order) + " {" + reply + "}\n");
        }
    }

    Reply m_reply;
    StandInSession m_session;
    std::unique_ptr<RuntimePeer> m_peer;
    View *m_view = nullptr;
    qsizetype m_seen = 0;
    int m_order = 1;
    int m_nextCall = 1000;
    int m_pendingCall = 0;
    QList<QByteArray> m_answers;
};

// One application of the runtime stand-in past its handshake, for the
// tests of the "qa" module: its calls and answers, the runtime's orders and
// the events the client sends.
#pragma once

#include "../common/waituntil.h"
#include "../view/eventtext.h"
#include "fcremote.h"

// Texts of the client's replies, as the front-call protocol writes them:
// a status-0 reply with its returns, a STRING and an INTEGER return.
inline QByteArray qaReply(const QList<QByteArray> &returns)
{
    QByteArray text = "{FunctionCallEvent 0 {{result \"0\"}}{ ";
    for (const QByteArray &value : returns)
        text += value;
    return text + "}}";
}
inline QByteArray qaString(int position, const QByteArray &value)
{
    return "{FunctionCallReturn " + QByteArray::number(position) +
           " {{dataType \"STRING\"}{isNull \"0\"}{value \"" + value + "\"}}{}}";
}
inline QByteArray qaInteger(int position, int value)
{
    return "{FunctionCallReturn " + QByteArray::number(position) +
           " {{dataType \"INTEGER\"}{isNull \"0\"}{value \"" + QByteArray::number(value) +
           "\"}}{}}";
}

// A call's error as the client answers it: status 0, the text "error:" and
// the message, and an empty return.
inline QByteArray errorReply(const QByteArray &message)
{
    return "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 0 {{dataType "
           "\"STRING\"}{isNull \"0\"}{value \"error:" +
           message +
           "\"}}{}}{FunctionCallReturn 0 {{dataType \"STRING\"}{isNull \"1\"}{value \"\"}}{}}}}";
}

class QAApp
{
public:
    // tree: the runtime's first order; awaited: a node id that it makes.
    QAApp(quint16 port, const QString &procId, const QByteArray &tree, int awaited)
    {
        RuntimePeer::Options options;
        options.port = port;
        options.frontEndId = frontEndId();
        options.procId = procId;
        peer = startStandInApp(options, tree, awaited, fe);
    }
    // With options of its own (file transfer, a files folder, ...).
    QAApp(const RuntimePeer::Options &options, const QByteArray &tree, int awaited)
    {
        peer = startStandInApp(options, tree, awaited, fe);
    }
    ~QAApp() { stopStandInApp(peer.get()); }

    View *view() const { return fe ? fe->view() : nullptr; }

    // One "qa" call and the client's answer to it.
    QByteArray qa(const QByteArray &function, const QList<Param> &params = {})
    {
        return call(Call{"qa", function, params, 1});
    }
    // One call of any module and the client's answer to it.
    QByteArray call(const Call &call)
    {
        if (answersAmidEvents)
            return callAmidEvents(call);
        return answer(sendCall(call));
    }
    // The call alone; answer() waits for the client's next message and
    // takes it as the answer to that call.
    int sendCall(const Call &call)
    {
        const int id = m_nextId;
        m_nextId += 100;
        peer->send(callOrder(++m_order, id, call));
        return id;
    }
    QByteArray answer(int id)
    {
        // File-transfer frames of the client's own asks are no answers, nor
        // page sizes it told before the call came (kept for events()).
        const auto skipFrames = [this] {
            while (m_seen < peer->received().size()) {
                const RuntimePeer::Message &message = peer->received().at(m_seen);
                if (message.type == 5)
                    ++m_seen;
                else if (tellsOnlyPageSize(message.data))
                    m_heard.append(peer->received().at(m_seen++).data);
                else
                    break;
            }
            return m_seen < peer->received().size();
        };
        if (!waitUntil(skipFrames, 10000))
            return QByteArray();
        const QByteArray answer = inner(peer->received().at(m_seen++).data);
        peer->send("om " + QByteArray::number(++m_order) + " {{rn " + QByteArray::number(id) +
                   "}}\n");
        return answer;
    }
    // One "qa" call while the client may send other events meanwhile (from
    // timers or played records): those wait for events(), not taken as the
    // answer.
    QByteArray qaAmidEvents(const QByteArray &function, const QList<Param> &params = {})
    {
        return callAmidEvents(Call{"qa", function, params, 1});
    }
    QByteArray callAmidEvents(const Call &call)
    {
        const int id = m_nextId;
        m_nextId += 100;
        peer->send(callOrder(++m_order, id, call));
        QByteArray answer;
        const bool answered = waitUntil(
            [&] {
                while (m_seen < peer->received().size()) {
                    const QByteArray data = peer->received().at(m_seen++).data;
                    if (data.contains("FunctionCallEvent")) {
                        answer = inner(data);
                        return true;
                    }
                    m_heard.append(data);
                }
                return false;
            },
            10000);
        if (answered)
            peer->send("om " + QByteArray::number(++m_order) + " {{rn " + QByteArray::number(id) +
                       "}}\n");
        return answer;
    }
    QByteArray play(const QString &script, int delay = 0, int step = 0)
    {
        return qa("playeventlist", {str(script), num(delay), num(step)});
    }
    // An order of the runtime: the body inside "om N {...}".
    void order(const QByteArray &body)
    {
        peer->send("om " + QByteArray::number(++m_order) + " {" + body + "}\n");
    }
    // Every event message the client sent since the last call, answered
    // with an order that makes the application interactive again. One that
    // only tells a table's page size is answered but left out: the client
    // sends it whenever a table is sized anew, on its own time.
    QString events()
    {
        QString all;
        while (!m_heard.isEmpty() || m_seen < peer->received().size()) {
            const QByteArray data =
                m_heard.isEmpty() ? peer->received().at(m_seen++).data : m_heard.takeFirst();
            if (!data.startsWith("event _om"))
                continue;
            if (!tellsOnlyPageSize(data))
                all += normalizedEvents(data);
            peer->send("om " + QByteArray::number(++m_order) +
                       " {{un 0 {{runtimeStatus \"interactive\"}}}}\n");
        }
        return all;
    }

    std::unique_ptr<RuntimePeer> peer;
    QPointer<CFEAui> fe;
    // Set when the client sends events of its own meanwhile (a remote
    // control hearing notifications): every call is then answered as by
    // qaAmidEvents.
    bool answersAmidEvents = false;

private:
    int m_order = 1;
    int m_nextId = 1000;
    qsizetype m_seen = 1;
    QList<QByteArray> m_heard;
};

// One application of the runtime stand-in past its handshake, for the
// tests of the "qa" module: its calls and answers, the runtime's orders and
// the events the client sends.
#pragma once

#include "../view/eventtext.h"
#include "fcremote.h"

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
        const int id = m_nextId;
        m_nextId += 100;
        peer->send(callOrder(++m_order, id, call));
        const auto isAnswer = [this](qsizetype i) {
            return !answersAmidEvents || peer->received().at(i).data.contains("FunctionCallEvent");
        };
        qsizetype at = -1;
        const auto answered = [&] {
            for (qsizetype i = m_seen; i < peer->received().size() && at < 0; ++i)
                if (isAnswer(i))
                    at = i;
            return at >= 0;
        };
        if (!QTest::qWaitFor(answered, 10000))
            return QByteArray();
        for (; m_seen < at; ++m_seen)
            m_skipped.append(peer->received().at(m_seen).data);
        const QByteArray answer = inner(peer->received().at(m_seen++).data);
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
    // with an order that makes the application interactive again.
    QString events()
    {
        QString all;
        while (!m_skipped.isEmpty() || m_seen < peer->received().size()) {
            const QByteArray data =
                !m_skipped.isEmpty() ? m_skipped.takeFirst() : peer->received().at(m_seen++).data;
            if (!data.startsWith("event _om"))
                continue;
            all += normalizedEvents(data);
            peer->send("om " + QByteArray::number(++m_order) +
                       " {{un 0 {{runtimeStatus \"interactive\"}}}}\n");
        }
        return all;
    }

    std::unique_ptr<RuntimePeer> peer;
    QPointer<CFEAui> fe;
    // Set when the client sends events of its own meanwhile (a remote
    // control hearing notifications): a call's answer is then the next
    // front-call answer, and the events before it wait for events().
    bool answersAmidEvents = false;

private:
    int m_order = 1;
    int m_nextId = 1000;
    qsizetype m_seen = 1;
    QList<QByteArray> m_skipped;
};

// The front-call tests' runtime side: FunctionCall orders as the runtime
// writes them, the reply texts of the client, and one application of the
// runtime stand-in past its handshake with a window, a form and a field.
#pragma once

#include "../common/waituntil.h"
#include "appfixture.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "runtimepeer.h"
#include "view/core/view.h"

#include <QTcpServer>
#include <QtTest>

#include <memory>

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

struct Param
{
    QByteArray type;
    QString value; // a null value is sent without a value attribute
    bool isNull = false;
};
inline Param str(const QString &value)
{
    return {"STRING", value, false};
}
Q_DECLARE_METATYPE(Param)
inline Param num(int value)
{
    return {"INTEGER", QString::number(value), false};
}

inline QByteArray escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('{') ||
            c == QLatin1Char('}') || c == QLatin1Char('$'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out.toUtf8();
}

struct Call
{
    QByteArray module = "standard";
    QByteArray function;
    QList<Param> params;
    int returnCount = 1;
    int paramCount = -1; // -1: the number of parameters
    bool system = false;
};

// The order of one FunctionCall node with id and its parameters after it.
inline QByteArray callOrder(int order, int id, const Call &call)
{
    QByteArray text =
        "om " + QByteArray::number(order) + " {{an 0 FunctionCall " + QByteArray::number(id) +
        " {{moduleName \"" + escaped(call.module) + "\"}{name \"" + escaped(call.function) +
        "\"}{paramCount \"" +
        QByteArray::number(call.paramCount < 0 ? call.params.size() : call.paramCount) +
        "\"}{returnCount \"" + QByteArray::number(call.returnCount) + "\"}";
    if (call.system)
        text += "{isSystem \"1\"}";
    text += "} {";
    for (qsizetype i = 0; i < call.params.size(); ++i) {
        const Param &p = call.params.at(i);
        text += "{FunctionCallParameter " + QByteArray::number(id + 1 + i) + " {{dataType \"" +
                p.type + "\"}";
        if (p.isNull)
            text += "{isNull \"1\"}";
        if (!p.value.isNull())
            text += "{value \"" + escaped(p.value) + "\"}";
        text += "} {}}";
    }
    return text + "}}}\n";
}

// The front call's answer inside "event _om N{}{...}\n".
inline QByteArray inner(const QByteArray &message)
{
    const qsizetype start = message.indexOf("{}{");
    return start < 0 ? message : message.mid(start + 3).chopped(2);
}

inline QByteArray stringReply(const QByteArray &value, int position = 0, bool isNull = false)
{
    return "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn " +
           QByteArray::number(position) + " {{dataType \"STRING\"}{isNull \"" +
           (isNull ? "1" : "0") + "\"}{value \"" + value + "\"}}{}}}}";
}
inline QByteArray intReply(int value, int position)
{
    return "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn " +
           QByteArray::number(position) + " {{dataType \"INTEGER\"}{isNull \"0\"}{value \"" +
           QByteArray::number(value) + "\"}}{}}}}";
}
inline QByteArray statusReply(int code)
{
    return "{ FunctionCallEvent 0 { { result \"" + QByteArray::number(code) + "\"} } }";
}

// Starts one application of the stand-in and waits for its front end to
// show node awaited; fe stays null when it does not come.
inline std::unique_ptr<RuntimePeer> startStandInApp(const RuntimePeer::Options &options,
                                                    const QByteArray &script, int awaited,
                                                    QPointer<CFEAui> &fe)
{
    auto peer = std::make_unique<RuntimePeer>(options);
    peer->setScript(parseRuntimeScript(script));
    QSignalSpy handshake(peer.get(), &RuntimePeer::handshakeDone);
    peer->start();
    if (!handshake.wait(5000))
        return peer;
    (void)waitUntil(
        [&] {
            for (CFEAui *candidate : CFEAui::frontEnds())
                if (candidate->procId() == options.procId && candidate->view() &&
                    candidate->view()->nodeById(awaited))
                    fe = candidate;
            return !fe.isNull();
        },
        5000);
    return peer;
}

// Ends an application the test left running, as the runtime would.
inline void stopStandInApp(RuntimePeer *peer)
{
    if (peer && peer->state() != RuntimePeer::State::Finished) {
        QSignalSpy finished(peer, &RuntimePeer::finished);
        peer->send("meta Stop\n");
        finished.wait(5000);
    }
}

// One application of the runtime stand-in, past its handshake, with a window,
// a form and a field on screen.
class Remote
{
public:
    // form: the children of the Form node 2; node 4 must be among them.
    Remote(quint16 port, const QString &procId, const QByteArray &name = "Orders",
           const QString &version = QStringLiteral("3.20.05"),
           const QByteArray &form = "{FormField 3 {{value \"a\"}} {{Edit 4 {} {}}}}")
    {
        RuntimePeer::Options options;
        options.port = port;
        options.frontEndId = frontEndId();
        options.procId = procId;
        options.runtimeVersion = version;
        peer = startStandInApp(options,
                               "om 1 {{an 0 UserInterface 0 {{name \"" + name +
                                   "\"}{runtimeStatus \"interactive\"}} {{Window 1 {{name "
                                   "\"main\"}} {{Form 2 {} {" +
                                   form + "}}}}}}}\n",
                               4, fe);
    }
    ~Remote() { stopStandInApp(peer.get()); }

    bool ready() const { return !fe.isNull(); }
    View *view() const { return fe ? fe->view() : nullptr; }

    // Sends the call without waiting; its node id.
    int send(const Call &call)
    {
        const int id = m_nextId;
        m_nextId += 100;
        peer->send(callOrder(++m_order, id, call));
        return id;
    }
    // The next message the client sends, unwrapped; empty after 10 s.
    QByteArray nextAnswer()
    {
        const qsizetype seen = m_seen;
        if (!waitUntil([&] { return peer->received().size() > seen; }, 10000))
            return QByteArray();
        return inner(peer->received().at(m_seen++).data);
    }
    // An order of the runtime: the body inside "om N {...}".
    void order(const QByteArray &body)
    {
        peer->send("om " + QByteArray::number(++m_order) + " {" + body + "}\n");
    }
    // The runtime's next order, which lets the client send again.
    void remove(int id)
    {
        peer->send("om " + QByteArray::number(++m_order) + " {{rn " + QByteArray::number(id) +
                   "}}\n");
    }
    // One call and its answer; the runtime then removes the call's node.
    QByteArray call(const Call &call)
    {
        const int id = send(call);
        const QByteArray answer = nextAnswer();
        peer->send("om " + QByteArray::number(++m_order) + " {{rn " + QByteArray::number(id) +
                   "}}\n");
        return answer;
    }
    QByteArray standard(const QByteArray &function, const QList<Param> &params = {},
                        int returnCount = 1)
    {
        return call(Call{"standard", function, params, returnCount});
    }

    std::unique_ptr<RuntimePeer> peer;
    QPointer<CFEAui> fe;

private:
    int m_order = 1;
    int m_nextId = 100;
    qsizetype m_seen = 1; // the handshake answer
};

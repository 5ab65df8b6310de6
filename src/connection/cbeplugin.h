#pragma once

class QByteArray;
class ConnectionBackEndThreadPrivate;

// Sits between a back end's worker-thread object and its transport: framing
// of outgoing messages and reassembly of incoming ones. Used in the worker
// thread only; the thread-private object owns it.
class CBEPlugin
{
public:
    // Travels with every outgoing message; the wire meaning is the framing's.
    enum MsgType {
        RawLine = 0, // never framed (the handshake answers)
        AuiMessage = 1,
        Ping = 2,
        Interrupt = 3,
        Close = 4,
        FileTransfer = 5,
        IdleAuiMessage = 6 // framed as an AUI message
    };

    explicit CBEPlugin(ConnectionBackEndThreadPrivate *threadPrivate);
    virtual ~CBEPlugin();
    CBEPlugin(const CBEPlugin &) = delete;
    CBEPlugin &operator=(const CBEPlugin &) = delete;

    // Bytes read from the transport.
    virtual void dataRead(const QByteArray &bytes) = 0;
    // One outgoing message.
    virtual void writeData(const QByteArray &bytes, MsgType msgType) = 0;
    // True while part of an incoming message is buffered: a peer that goes now
    // has cut a message short.
    virtual bool hasPartialMessage() const { return false; }
    // False while what the plug-in passed on still waits to be sent on: the
    // transport reads no more until the plug-in resumes it.
    virtual bool mayTakeMore() { return true; }

protected:
    ConnectionBackEndThreadPrivate *m_threadPrivate;
};

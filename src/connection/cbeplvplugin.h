#pragma once

#include "connection/cbeplugin.h"

#include <QObject>
#include <atomic>

class PLVConnection;

// The plug-in of a report connection: no framing. Runtime bytes go to the
// viewer socket, viewer bytes to the runtime. Worker thread.
class CBEPLVPlugin : public QObject, public CBEPlugin
{
    Q_OBJECT
public:
    static constexpr int ReadSize = 8192;
    // Bytes written to the viewer's socket and not yet taken by the viewer,
    // beyond which the runtime's socket is read no more.
    static constexpr qint64 MaxUnwrittenBytes = 256 * 1024;
    // What the runtime's socket holds unread meanwhile; the rest waits in
    // the system, and the runtime's writes with it.
    static constexpr qint64 RuntimeReadBufferBytes = 64 * 1024;

    explicit CBEPLVPlugin(ConnectionBackEndThreadPrivate *threadPrivate);

    // Set from the GUI thread once the relay exists.
    void setRelay(PLVConnection *relay) { m_relay.store(relay); }

    void dataRead(const QByteArray &bytes) override;
    void writeData(const QByteArray &bytes, MsgType msgType) override;
    bool mayTakeMore() override;
    // The viewer's socket wrote some of what waited: reading the runtime
    // goes on once little waits.
    void viewerTookBytes();

public slots:
    // The viewer socket has bytes for the runtime.
    void PLVDataRead();

private:
    qint64 unwrittenBytes() const;

    std::atomic<PLVConnection *> m_relay{nullptr};
    // The transport stopped reading on this plug-in's word.
    bool m_paused = false;
};

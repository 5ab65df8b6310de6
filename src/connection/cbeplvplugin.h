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

    explicit CBEPLVPlugin(ConnectionBackEndThreadPrivate *threadPrivate);

    // Set from the GUI thread once the relay exists.
    void setRelay(PLVConnection *relay) { m_relay.store(relay); }

    void dataRead(const QByteArray &bytes) override;
    void writeData(const QByteArray &bytes, MsgType msgType) override;

public slots:
    // The viewer socket has bytes for the runtime.
    void PLVDataRead();

private:
    std::atomic<PLVConnection *> m_relay{nullptr};
};

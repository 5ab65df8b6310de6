#pragma once

#include "connection/connectionbackend.h"
#include "connection/connectionbackendthreadprivate.h"

#include <memory>

class CBELog;

// The transport side of a replayed connection: lives on the GUI thread like
// its back end and drops whatever the front end writes.
class CBELogThreadPrivate : public ConnectionBackEndThreadPrivate
{
    Q_OBJECT
public:
    explicit CBELogThreadPrivate(CBELog *log);

    CBELog *log() const { return m_log; }

    void start() override;
    void writeToPeer(const QByteArray &bytes, int msgType) override;
    void helloMessageParsed() override;
    void keepConnectionAlive() override;

private:
    CBELog *m_log;
};

// The back end of a connection whose runtime messages come from a recorded
// session log, fed by the Monitor's replay: nothing is read from it, nothing
// written to it leaves the program.
class CBELog : public ConnectionBackEnd
{
    Q_OBJECT
public:
    explicit CBELog(Connection *connection);
    ~CBELog() override;

    QString clientAddress() override;
    QUrl url() override;
    ConnectionBackEndThreadPrivate *threadPrivate() override;
    bool isConnectionAllowed(const QString &key) override;
    bool isThreadFinished() override;
    bool endsWithRuntimeStop() override;
    bool isHttp() override;
    bool isProcessing() override;
    void setProcessing(bool processing) override;
    void stop() override;

private:
    bool m_finished = false;
    std::unique_ptr<CBELogThreadPrivate> m_private;
};

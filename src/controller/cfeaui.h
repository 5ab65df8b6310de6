// Front end of an AUI application: the protocol side of one connection in the
// GUI thread. It owns the application's View and the message parser, answers
// the handshake, turns received bytes into messages and sends events.
#pragma once

#include "connection/connectionfrontend.h"
#include "view/core/node.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>

class CBEHttpV2ThreadPrivate;
class AUIConnection;
class AuiMessageParser;
class FCDispatcher;
class KRTFileTransferManager;
class PingManager;
class TimerManager;
class View;

class CFEAui : public ConnectionFrontEnd
{
    Q_OBJECT

public:
    CFEAui(Connection *connection, QObject *parent = nullptr);
    ~CFEAui() override;

    // Registers this front end for native AUI connections.
    static void install();
    // The front end registered under a connection number, or null.
    static CFEAui *frontEnd(int connectionNumber);
    // The live front end whose procId (of "meta Connection") is procId.
    static CFEAui *findByProcId(const QString &procId);
    // The registry's slot of a connection number, made empty when missing.
    static CFEAui *&registryEntry(int connectionNumber);
    static QList<CFEAui *> frontEnds();
    // Live AUI front ends: the "connections" count of the handshake answer.
    static int frontEndCount();
    // One recorded runtime message of a log replay for the connection; the
    // replay's next step is asked for through proceedNextLoggingStep().
    static void replayLogMessage(int connectionNumber, const QString &text);
    // Brings the window of one running application to the front.
    static void raiseApplication(int connectionNumber);

    AUIConnection *auiConnection() const { return m_auiConnection; }
    View *view() const { return m_view; }
    TimerManager *timerManager() const { return m_timers; }
    KRTFileTransferManager *fileTransferManager() const { return m_fileTransferManager.load(); }
    QObject *qaModule() const;
    AuiMessageParser *parser() const { return m_parser; }

    // --- ConnectionFrontEnd ---
    void createPlugin(ConnectionBackEndThreadPrivate *threadPrivate) override;
    void createThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate) override;
    void deleteThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate) override;
    void processHello(const QString &hello) override;
    void connectToBackEnd() override;
    bool isProcessing() override;
    void incomingData(const QByteArray &bytes) override;
    void endConnection() override;
    void comThreadFinished() override;
    QString toUnicode(const QByteArray &bytes) const override;
    // The View's field that has the focus.
    QWidget *dialogParentWidget() override;
    void setServerPromptShown(bool shown) override;

    // --- the handshake's answers ---
    virtual void sendClientMeta(int msgType, const QVariant &extra = QVariant());
    // Called when a direct Omnivue connection is accepted, in place of the
    // "meta Client" answer.
    virtual void afterHandshake();
    // The handshake let the runtime in, before it answers: what only an
    // admitted runtime may start begins here.
    virtual void connectionAdmitted() {}
    void sendClientLine();
    void sendError(int number, const QString &text);

    virtual void processMessage(const QString &text);
    virtual void tryTerminate();
    virtual void wantToClose();
    bool parseMessage(const QString &text);

    // Sends one event order, or holds it for the QA player of another
    // connection; false when it was refused. logText stands for the text in
    // the session log.
    bool sendCommand(const QString &eventText, bool force, int msgType,
                     const QString &logText = QString());
    void sendInterrupt();
    bool qaContinue(const QString &command);

    // --- state set by the handshake ---
    bool isEncapsulated() const { return m_flags & Encapsulation; }
    void setEncapsulated(bool on) { setFlag(Encapsulation, on); }
    bool isFileTransferEnabled() const { return m_flags & FileTransfer; }
    void setFileTransferEnabled(bool on) { setFlag(FileTransfer, on); }
    const QString &compressionName() const { return m_compressionName; }
    void setCompressionName(const QString &name) { m_compressionName = name; }
    // Also the key of the View in the registry of Views.
    void setProcId(const QString &id);
    void setProcIdParent(const QString &id) { m_procIdParent = id; }
    void setProcIdWaiting(const QString &id) { m_procIdWaiting = id; }
    const QString &procId() const { return m_procId; }
    const QString &procIdParent() const { return m_procIdParent; }
    const QString &procIdWaiting() const { return m_procIdWaiting; }

    bool isEnded() const { return m_flags & Ended; }
    bool isHandshakeDone() const { return m_flags & ClientLineSent; }
    bool holdsToken() const { return m_flags & TokenHeld; }
    bool isBusy() const { return m_flags & Busy; }
    void setBusy(bool on) { setFlag(Busy, on); }
    int notRespondingTimerId() const { return m_notRespondingTimer; }
    int terminationTimerId() const { return m_terminationTimer; }
    int notRespondingBoxId() const { return m_notRespondingBoxId; }
    // The held-back event text of a QA session of another connection.
    const QString &heldQAOrder() const { return m_QAOrder; }

    // Hands the FunctionCall node of that id to the dispatcher.
    virtual void runFunctionCall(int nodeId);
    // Receives the front-call outcome in place of the event queue while the
    // application renders through the web client.
    virtual void sendFrontCallResult() {}
    // The application is drawn by the web client, not by widgets.
    virtual bool rendersThroughWebClient() const { return false; }
    // The hooks of the web client's rendering; nothing natively.
    virtual void clearStoredSettings() {}
    virtual void debugNode(uint nodeId) { Q_UNUSED(nodeId) }
    virtual void handleNativeCall(const QVariant &content) { Q_UNUSED(content) }
    virtual void setDarkMode(bool enable) { Q_UNUSED(enable) }
    virtual void setStoredSettings(bool enable) { Q_UNUSED(enable) }
    // A destroy event that goes to the web client instead of the runtime;
    // false when it was not taken.
    virtual bool relayDestroyEvent(const QString &message)
    {
        Q_UNUSED(message)
        return false;
    }
    FCDispatcher *dispatcher() const { return m_dispatcher; }
    // The QA module that drives the current QA session, process-wide; null
    // when none. Events of other connections are held back meanwhile.
    static void setCurrentQAModule(QObject *module);
    static QObject *currentQAModule();

    bool isStopReceived() const { return m_finishFlags & StopReceived; }
    void setStopReceived() { m_finishFlags |= StopReceived; }
    // Input that came while a message was being handled (a front call's
    // dialog is open), waiting for its turn.
    qsizetype queuedInputCount() const { return m_queued.size(); }

signals:
    void sentCommand2VM(const QString &text, int orderCounter);
    void qaError(const QString &text);
    void proceedNextLoggingStep();

public slots:
    void onLogComment(const QString &comment, bool important);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void viewDestroyed(QObject *view);
    void on_MessageBoxManager_executed(int id, QMessageBox::StandardButton result);

private:
    enum Flag : quint8 {
        Ended = 0x01,
        ClientLineSent = 0x02,
        WaitingForThread = 0x04,
        TokenHeld = 0x08,
        Busy = 0x20,
        Encapsulation = 0x40,
        FileTransfer = 0x80,
    };
    enum FinishFlag : quint8 { Finished = 0x01, StopReceived = 0x02 };

    void setFlag(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    void decodeIncoming(const QByteArray &bytes);
    void stopConnection();
    void finish();
    // One "event _om" order with the next order number.
    // announce: tell the View of the sent order (a continued held order
    // was told of when it was held).
    void writeOrder(const QString &eventText, int msgType, const QString &logText = QString(),
                    bool announce = true);
    void notResponding();
    void terminationTimedOut();
    void runPendingFunctionCall();
    // A handshake answer: logged, encoded and sent as its message type.
    void sendAnswer(const QString &text, const QByteArray &bytes, int msgType);

    quint32 m_orderCounter = 0;
    AUIConnection *m_auiConnection = nullptr;
    View *m_view = nullptr;
    TimerManager *m_timers = nullptr;
    // Made and deleted in the worker thread; requests of the GUI thread connect to it.
    std::atomic<KRTFileTransferManager *> m_fileTransferManager{nullptr};
    // Made and deleted in the worker thread, used only there.
    std::atomic<PingManager *> m_pingManager{nullptr};
    FCDispatcher *m_dispatcher = nullptr;
    int m_notRespondingTimer = 0;
    int m_terminationTimer = 0;
    int m_notRespondingBoxId = 0;
    QString m_QAOrder;
    // The held order as traced and as the remote control heard of it
    // (password values masked); null when it is the order itself.
    QString m_QAOrderLog;
    int m_QAOrderType = 1;
    QString m_procId;
    QString m_procIdParent;
    QString m_procIdWaiting;
    // The token is held until the first message has been parsed.
    quint8 m_flags = TokenHeld | 0x10;
    quint8 m_finishFlags = 0;
    QString m_compressionName;
    AuiMessageParser *m_parser = nullptr;
    QByteArray m_partialLine;
    // Runs work with the re-entry guard up, then what arrived meanwhile.
    void runDecoding(const std::function<void()> &work);
    void replayMessage(const QString &text);
    void messageTooLong();
    // Over HTTP, after each message: the worker learns whether the runtime
    // is still processing, and a starting child program asks for its task.
    void afterHttpMessage();
    void queueOnHttpPrivate(const std::function<void(CBEHttpV2ThreadPrivate *)> &call);

    bool m_decoding = false;
    // The end came while a message was being processed (from a nested event
    // loop): finish once that message is done.
    bool m_finishAfterDecoding = false;
    // Received bytes, or a replayed message when bytes is empty.
    struct QueuedInput
    {
        QByteArray bytes;
        QString replayText;
    };
    QList<QueuedInput> m_queued;
};

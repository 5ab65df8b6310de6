// Front end of an application that the platform's web client renders (the
// Omnivue mode): the protocol work stays that of CFEAui, but the runtime's
// messages are also relayed to the page, and the page's events, front calls
// and window services come back through the window's page bridge.
#pragma once

#include "common/logmessage.h"
#include "controller/cfeaui.h"

#include <QJsonObject>
#include <QStringList>

class FileTransferRequest;
class OVJScriptReceiver;
class OVWebEngineView;

class CFEOVAui : public CFEAui
{
    Q_OBJECT

public:
    enum NativeCallType {
        windowTitle = 0,
        error = 1,
        desktopMultiWindow = 2,
        applicationIcon = 3,
        qaEvent = 4,
        wpkReady = 5,
        themeChanged = 6,
        keyEvent = 7,
    };
    Q_ENUM(NativeCallType)

    explicit CFEOVAui(Connection *connection, QObject *parent = nullptr);
    ~CFEOVAui() override;

    // Registers this front end for Omnivue connections.
    static void install();

    bool isReady() const { return m_ready; }
    const QStringList &pendingMessages() const { return m_pendingMessages; }
    OVWebEngineView *window() const;
    OVJScriptReceiver *bridge() const;

    bool rendersThroughWebClient() const override { return true; }
    void processHello(const QString &hello) override;
    void sendClientMeta(int msgType, const QVariant &extra = QVariant()) override;
    void afterHandshake() override;
    // Makes or joins the window and wires it (the page loads at once through
    // an application server and in a replay).
    void connectionAdmitted() override;
    void clearStoredSettings() override;
    void processMessage(const QString &text) override;
    void debugNode(uint nodeId) override;
    void sendFrontCallResult() override;
    void handleNativeCall(const QVariant &content) override;
    void setDarkMode(bool enable) override;
    void setStoredSettings(bool enable) override;
    bool relayDestroyEvent(const QString &message) override;

    // The ready payload's font object.
    static QJsonObject webClientFontJson();
    // The ready payload for this application.
    QJsonObject readyPayload() const;

public slots:
    void tryTerminate() override;
    void endConnection() override;
    void wantToClose() override;
    void showModelTreeView(QWidget *w);
    void on_FileReceived(FileTransferRequest *request, const QByteArray &data);
    void on_FileError(FileTransferRequest *request);

private slots:
    void on_socketReady();
    void on_childStart(const QString &procId);
    void on_close(const QString &procId);
    void on_interrupt(const QString &procId);
    void on_logProcessed(const QString &procId);
    void on_send(const QString &procId, const QVariant &content, const QVariant &options);
    void on_showDebugger(const QString &procId, const QVariant &content);
    void on_OVReady(const QString &procId, const QVariant &content);
    void on_nativeCall(const QString &procId, const QVariant &content);
    void on_writeLog(const QString &procId, LogMessage::MessageType type,
                     LogMessage::MessageLevel level, const QString &text);
    void on_updateFont();

private:
    void sendReady();
    void waitForPageSocket();
    void connectBridge();
    QVariant envelope(const QJsonObject &content, const QString &name) const;
    QVariant makeMessage(const QString &text, const QString &name) const;
    void callWpk(const QString &name, const QJsonObject &args);
    void loadApplicationIcon(const QString &name);
    void playQAKey(const QString &value);
    void writeOV(const QString &text) const;
    bool uiAlive() const;

    QString m_hello;
    bool m_ready = false;
    QStringList m_pendingMessages;
};

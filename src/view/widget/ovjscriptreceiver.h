// The one object the web client's page reaches over the window's web
// channel: its invokable methods are the page's calls, its signals carry the
// desktop's messages to the page and hand the calls on to the front ends.
#pragma once

#include "common/logmessage.h"

#include <QObject>
#include <QString>
#include <QVariant>

class OVJScriptReceiver : public QObject
{
    Q_OBJECT

public:
    explicit OVJScriptReceiver(const QString &defaultProcId, QObject *parent = nullptr);

    const QString &defaultProcId() const { return m_defaultProcId; }

    // The procId and content of a page call; false when the call names no
    // application. Writes the call's log line.
    bool unpack(const QVariant &data, const char *callName, QString *procId, QVariant *content);

signals:
    // --- to the page ---
    void ready(const QVariant &payload);
    void end(const QVariant &message);
    void wantToClose();
    void debugNode(int nodeId);
    void receive(const QVariant &message);
    void frontCallResult(const QVariant &result);
    void destroyEvent(const QVariant &message);
    // --- to the front ends ---
    void childStartSignal(const QString &procId);
    void closeSignal(const QString &procId);
    void interruptSignal(const QString &procId);
    void socketReadySignal();
    void sendSignal(const QString &procId, const QVariant &content, const QVariant &options);
    void showDebuggerSignal(const QString &procId, const QVariant &content);
    void OVReadySignal(const QString &procId, const QVariant &content);
    void nativeCallSignal(const QString &procId, const QVariant &content);
    void logProcessedSignal(const QString &procId);
    void wpkCall(const QVariant &call);
    void writeLog(const QString &procId, LogMessage::MessageType type,
                  LogMessage::MessageLevel level, const QString &text);

public:
    Q_INVOKABLE void childStart(const QVariant &data);
    Q_INVOKABLE void close(const QVariant &data);
    Q_INVOKABLE void interrupt(const QVariant &data);
    Q_INVOKABLE void onSocketReady();
    Q_INVOKABLE void send(const QVariant &data, const QVariant &options);
    Q_INVOKABLE void showDebugger(const QVariant &data);
    Q_INVOKABLE void OVReady(const QVariant &data);
    Q_INVOKABLE QVariant frontcall(const QVariant &data);
    Q_INVOKABLE void nativeCall(const QVariant &data);
    Q_INVOKABLE void logProcessed(const QVariant &data);

private:
    QString m_defaultProcId;
};

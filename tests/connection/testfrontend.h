#pragma once

#include "common/logmessage.h"
#include "connection/connectionfrontend.h"
#include "connection/connectionhost.h"

#include <QAtomicPointer>
#include <QList>
#include <QPointer>
#include <QTcpServer>

class Connection;
class QThread;

// A minimal protocol side for driving connections in tests: answers the hello
// with "meta Client", agrees to the framing the hello offers and records every
// message.
class TestFrontEnd : public ConnectionFrontEnd
{
    Q_OBJECT
public:
    TestFrontEnd(Connection *connection, Kind kind);
    ~TestFrontEnd() override;

    // Registers this front end for the AUI kinds (once per process).
    static void install();
    // All front ends made since the start, oldest first (null once deleted).
    static QList<QPointer<TestFrontEnd>> &made();

    Kind kind() const { return m_kind; }
    QString hello() const { return m_hello; }
    bool framing() const { return m_framing; }
    bool compressed() const { return m_compressed; }
    const QList<QByteArray> &messages() const { return m_messages; }
    bool isEnded() const { return m_ended; }
    // The thread that made the threaded objects and the plug-in.
    QThread *workerThread() const { return m_workerThread.loadAcquire(); }
    int emptyDeliveries() const { return m_emptyDeliveries; }

    void send(const QByteArray &bytes, int msgType) { emit sendData(bytes, msgType); }
    // Off: messages are only signalled, not kept (for long runs).
    void setKeepMessages(bool keep) { m_keepMessages = keep; }

    void createPlugin(ConnectionBackEndThreadPrivate *threadPrivate) override;
    void processHello(const QString &hello) override;
    void connectToBackEnd() override;
    void incomingData(const QByteArray &bytes) override;
    void endConnection() override;
    void comThreadFinished() override;
    void createThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate) override;
    QWidget *dialogParentWidget() override { return m_dialogParent; }
    void setServerPromptShown(bool shown) override { m_promptShown.append(shown); }

    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }
    // Every mark of the server's prompt page, in order.
    const QList<bool> &promptShown() const { return m_promptShown; }

signals:
    void messageArrived(QByteArray bytes);
    void ended();

private:
    Kind m_kind;
    QString m_hello;
    bool m_framing = false;
    bool m_compressed = false;
    bool m_ended = false;
    bool m_keepMessages = true;
    int m_emptyDeliveries = 0;
    QList<QByteArray> m_messages;
    QAtomicPointer<QThread> m_workerThread;
    QWidget *m_dialogParent = nullptr;
    QList<bool> m_promptShown;
};

// A listener that makes a TCP connection for every accepted socket.
class TestListener : public QTcpServer
{
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
    QList<QPointer<Connection>> connections;

signals:
    void accepted(Connection *connection);

protected:
    void incomingConnection(qintptr descriptor) override;
};

// Records what connections log and show; settable QA mode and security.
class TestHost : public ConnectionHost
{
public:
    struct Record
    {
        int type;
        int level;
        QString text;
        QString source;
    };

    TestHost() { ConnectionHost::install(this); }
    ~TestHost() override { ConnectionHost::install(nullptr); }

    void writeLog(const LogMessage &record) override
    {
        records.append({int(record.type), int(record.level), record.text, record.id});
    }
    bool isQAMode() const override { return qaMode; }
    bool isQAModeActive() const override { return qaActive; }
    void notifyQAConnections(const QString &text) override { qaNotes.append(text); }
    void showWarning(const QString &title, const QString &text) override
    {
        warnings.append(title + QLatin1String(": ") + text);
    }
    int securityLevel() const override { return level; }
    // Off unless a test sets a scheme: no test waits out the real one.
    QList<int> httpRetryDelays() const override { return retryDelays; }
    RuntimeAdmission askAuthorization(const QHostAddress &, const QHostAddress &, const QString &,
                                      bool keyWarning, bool unattendedAnswer,
                                      bool storedEntries) override
    {
        asked.append(keyWarning);
        unattendedAnswers.append(unattendedAnswer);
        storedAnswers.append(storedEntries);
        return answer ? RuntimeAdmission::ByUser : RuntimeAdmission::Refused;
    }

    // True when a record of the type holds the text.
    bool logged(int type, const QString &text) const
    {
        for (const Record &r : records)
            if (r.type == type && r.text.contains(text))
                return true;
        return false;
    }

    QList<Record> records;
    QStringList warnings;
    QStringList qaNotes;
    QList<bool> asked;
    QList<bool> unattendedAnswers;
    QList<bool> storedAnswers; // whether a stored host could answer each question
    bool qaMode = false;
    bool qaActive = false;
    int level = 2;
    bool answer = false;
    QList<int> retryDelays;
};

// A front end on a connection whose back end carries nothing: what the front
// end sends is recorded, the key check and the road are settable.
#pragma once

#include "common/logmessage.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "exe-monitor/messageboxmanager.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class RecordingBackEnd : public ConnectionBackEnd
{
public:
    using ConnectionBackEnd::ConnectionBackEnd;

    QString clientAddress() override { return QStringLiteral("127.0.0.1"); }
    QUrl url() override { return QUrl(QStringLiteral("tcp://127.0.0.1")); }
    bool isConnectionAllowed(const QString &key) override
    {
        keys.append(key);
        return allow;
    }
    bool isHttp() override
    {
        ++httpAsked;
        return http;
    }
    void stop() override { ++stops; }
    // With a worker still running, the end of the connection waits for it.
    bool isThreadFinished() override { return !threadRunning; }
    // Over HTTP the session outlives the runtime's stop.
    bool endsWithRuntimeStop() override { return !http; }

    bool allow = true;
    bool http = false;
    bool threadRunning = false;
    int httpAsked = 0;
    int stops = 0;
    QStringList keys;
};

// Debug mode, listening port and the log, as the Monitor would give them.
class RecordingHost : public ConnectionHost
{
public:
    RecordingHost() { ConnectionHost::install(this); }
    ~RecordingHost() override { ConnectionHost::install(nullptr); }

    void writeLog(const LogMessage &record) override { records.append(record); }
    void traceId(const QString &text, const char *function, const char *, int, int) override
    {
        traces.append(QString::fromLatin1(function) + QLatin1String(": ") + text);
    }
    void showWarning(const QString &title, const QString &text) override
    {
        warnings.append(title + QLatin1String(": ") + text);
    }
    // Boxes go to the real manager, where tests answer them.
    int queueMessageBox(const QString &title, const QString &text, QWidget *parent,
                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton, QObject *receiver,
                        int autoCloseMsec = -1) override
    {
        return MessageBoxManager::instance()->enqueue(title, text, parent, icon, buttons,
                                                      defaultButton, receiver, autoCloseMsec);
    }
    QMessageBox::StandardButton execMessageBox(const QString &title, const QString &text,
                                               QWidget *parent, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) override
    {
        return MessageBoxManager::instance()->exec(title, text, parent, icon, buttons,
                                                   defaultButton);
    }
    QMessageBox *openMessageBox(QWidget *parent) const override
    {
        return MessageBoxManager::instance()->boxFor(parent);
    }
    bool isDebugMode() const override { return debugMode; }
    bool consoleDisplaysHttp() const override { return consoleHttp; }
    void connectionStopped(int connectionNumber) override { stopped.append(connectionNumber); }
    bool isQAModeActive() const override { return qaMode; }
    int listeningPort() const override { return port; }
    int securityLevel() const override { return level; }

    QList<LogMessage> records;
    QStringList traces; // traceId, "function: text"
    QStringList warnings;
    QList<int> stopped; // connectionStopped, in order
    bool debugMode = false;
    bool consoleHttp = false;
    bool qaMode = false;
    int port = 6401;
    int level = 2;
};

// Answers every message box with a fixed button and records it.
class BoxAnswers
{
public:
    explicit BoxAnswers(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
            requests.append(r);
            return m_answer;
        });
    }
    ~BoxAnswers() { MessageBoxManager::instance()->setAnswerer({}); }

    QList<MessageBoxManager::Request> requests;

private:
    QMessageBox::StandardButton m_answer;
};

struct Session
{
    explicit Session(bool omnivue = false, bool http = false)
    {
        connection = new Connection;
        connection->setOmnivue(omnivue);
        backEnd = new RecordingBackEnd(connection);
        backEnd->http = http;
        connection->setBackEnd(backEnd);
        frontEnd = new CFEAui(connection);
        QObject::connect(frontEnd.data(), &ConnectionFrontEnd::sendData, frontEnd.data(),
                         [this](const QByteArray &bytes, int type) {
                             sent.append(bytes);
                             types.append(type);
                         });
    }
    ~Session() { delete frontEnd.data(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    AUIConnection *aui() const { return frontEnd->auiConnection(); }

    QPointer<CFEAui> frontEnd;
    Connection *connection = nullptr;
    RecordingBackEnd *backEnd = nullptr;
    QList<QByteArray> sent;
    QList<int> types;
};

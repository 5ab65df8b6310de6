#pragma once

#include "common/logmessage.h"

#include <QNetworkCookie>
#include <QObject>
#include <QUrl>

class AUIConnection;
class ConnectionBackEnd;
class ConnectionFrontEnd;

// One runtime that reached the client, whatever the road: ties the transport
// (back end, with its worker thread) to the protocol handler (front end),
// which is chosen from the runtime's first line.
class Connection : public QObject
{
    Q_OBJECT
public:
    Connection();
    ~Connection() override;

    ConnectionBackEnd *backEnd() const { return m_backEnd; }
    ConnectionFrontEnd *frontEnd() const { return m_frontEnd; }
    AUIConnection *auiConnection() const { return m_auiConnection; }
    void setAuiConnection(AUIConnection *auiConnection) { m_auiConnection = auiConnection; }
    int number() const { return m_number; }
    bool isOmnivue() const { return m_omnivue; }
    void setOmnivue(bool omnivue) { m_omnivue = omnivue; }
    QUrl baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }
    QNetworkCookie cookie() const { return m_cookie; }
    void setCookie(const QNetworkCookie &cookie) { m_cookie = cookie; }
    QString procId() const { return m_procId; }
    QString procIdParent() const { return m_procIdParent; }
    QString procIdWaiting() const { return m_procIdWaiting; }

    // A connection whose runtime messages come from a recorded session log:
    // a log back end and, at once, its front end marked as a replay. An empty
    // hello makes it native, else the hello's rendering is checked. Null
    // when no front end serves it.
    static Connection *createLogReplay(const QString &recordedHello);

    // Takes ownership of the back end and wires its hello to this connection.
    void setBackEnd(ConnectionBackEnd *backEnd);
    // The rendering check of the hello; may change the Omnivue flag.
    bool renderingAllowed(const QString &hello);
    void readProcIds(const QString &hello);
    // A trace record, written only when connection debugging is on.
    void writeDebugRecord(const QString &message);

signals:
    // Emitted by the front end when it has processed the hello.
    void helloMessageParsed();

public slots:
    void helloMessageToParse(QByteArray bytes);
    void writeLog(LogMessage::MessageLevel level, const QString &text);
    void writeLog(LogMessage::MessageType type, LogMessage::MessageLevel level,
                  const QString &message);
    void writeLogFT(bool critical, const QString &text);
    void writeLogBE(bool error, bool critical, const QString &text);
    void displayMessageBox(const QString &msg, const QString &title);
    void displayMessageBox(const QString &msg);
    void displayMessageBoxU(const QByteArray &msg);

private slots:
    void backEndEnded();

private:
    // A connection without a front end has nobody to delete it: it stops its
    // transport and deletes itself once the worker thread has finished.
    void releaseWithoutFrontEnd();

    ConnectionBackEnd *m_backEnd = nullptr;
    ConnectionFrontEnd *m_frontEnd = nullptr;
    AUIConnection *m_auiConnection = nullptr;
    int m_number;
    bool m_omnivue;
    QUrl m_baseUrl;
    QNetworkCookie m_cookie;
    QString m_procId;
    QString m_procIdParent;
    QString m_procIdWaiting;
    bool m_releasing = false;
};

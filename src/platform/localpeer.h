// One instance per user: an instance lock and a local server that receives
// the message of a second start. The socket lives in the user's private
// runtime folder, is readable by its owner only, and peers of another user
// are refused.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QTemporaryDir;

class LocalPeer : public QObject
{
    Q_OBJECT

public:
    explicit LocalPeer(const QString &identifier, QObject *parent = nullptr);
    ~LocalPeer() override;

    // True when another process holds the instance lock. When the lock is
    // free, this process takes it, listens, and the answer is false from then on.
    bool isClient();

    // Sends one message to the instance holding the lock; true only when it
    // answered "ack". Blocks for at most three times the time-out and 250 ms.
    bool sendMessage(const QString &message, int timeout);

    QString serverName() const { return m_ServerName; }

    // A message is confirmed only to a sender whose command will be acted
    // on: while held, messages wait unanswered (a sender gives up after its
    // time-out and starts on its own); serving answers those that waited
    // and every later one at once.
    void holdMessages();
    void serveMessages();
    // This process will not serve (it only shows its start error, then ends):
    // it lets go of the lock and closes the connections that wait, so that
    // their senders, and every later start, go on without it.
    void release();
    // Messages that wait, held, for their answer.
    qsizetype waitingMessages() const { return m_Waiting.size(); }

signals:
    void messageReceived(const QString &message);

private:
    void receiveConnection();
    void answer(QLocalSocket *socket, const QString &message);

    // Only when the user has no private runtime folder.
    std::unique_ptr<QTemporaryDir> m_PrivateFolder;
    QString m_ServerName;
    // What the server listens on and a second start connects to: the
    // socket's path, or the same file through m_Folder when the path is
    // longer than a socket's path may be.
    QString m_Address;
    int m_Folder = -1;
    std::unique_ptr<QLockFile> m_Lock;
    QLocalServer *m_Server = nullptr;
    bool m_Holder = false;
    bool m_Held = false;
    // Messages that came while held, with the connection that waits for the
    // answer (owned by the server).
    QList<QPair<QLocalSocket *, QString>> m_Waiting;
};

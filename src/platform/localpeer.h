// One instance per user: an instance lock and a local server that receives
// the message of a second start. The socket lives in the user's private
// runtime folder, is readable by its owner only, and peers of another user
// are refused.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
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

signals:
    void messageReceived(const QString &message);

private:
    void receiveConnection();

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
};

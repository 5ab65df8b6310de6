// The server side of local DDE conversations, on a thread of its own: it
// listens on an application's socket, hands each opening and transaction to a
// handler, and answers as the handler says (or not at all). It keeps a record
// of what it received. Used where a DDE server program is needed, e.g. tests.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DdeServer
{
public:
    enum class Answer { Ack, Refuse, Silent };
    struct Transaction
    {
        quint32 type = 0; // DdeFrame::Connect for an opening
        quint32 format = 0;
        QString topic;
        QString item;
        QByteArray data;
    };
    struct Reply
    {
        Answer answer = Answer::Ack;
        QByteArray data;
    };
    using Handler = std::function<Reply(const Transaction &)>;

    DdeServer(const QString &application, Handler handler);
    ~DdeServer();

    // False when the socket cannot be made (or another server holds it).
    bool start();
    void stop();

    QList<Transaction> transactions() const;
    // Conversations the server still holds open.
    int openConversations() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#include "ddeserver.h"

#include "ddeframe.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <cstring>

namespace {

// How long a client that stops reading its answers holds the server.
constexpr int ClientReadsMs = 10000;

} // namespace

struct DdeServer::Private
{
    QByteArray path;
    Handler handler;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::thread thread;
    mutable std::mutex lock;
    QList<Transaction> record;
    int open = 0;

    struct Client
    {
        int socket = -1;
        QByteArray pending;
        QString topic;
        bool accepted = false;
    };

    void run();
    // False when the client is to be dropped.
    bool serve(Client &client);
};

DdeServer::DdeServer(const QString &application, Handler handler)
    : d(new Private)
{
    d->path = DdeFrame::socketPath(application);
    d->handler = std::move(handler);
}

DdeServer::~DdeServer()
{
    stop();
}

bool DdeServer::start()
{
    if (d->path.isEmpty() || d->listener >= 0)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::memcpy(at.sun_path, d->path.constData(), size_t(d->path.size()));
    // A socket file left by a server that is gone is taken over.
    // One whose queue is full is still there.
    if (const int probe = DdeFrame::connectLocal(d->path); probe >= 0)
        DdeFrame::closeLocal(probe);
    else if (errno != EAGAIN)
        ::unlink(d->path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0 ||
        ::listen(fd, 16) != 0 || ::pipe2(d->wake, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    d->listener = fd;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

void DdeServer::stop()
{
    if (d->listener < 0)
        return;
    const char byte = 0;
    (void)!::write(d->wake[1], &byte, 1);
    d->thread.join();
    ::close(d->listener);
    ::close(d->wake[0]);
    ::close(d->wake[1]);
    ::unlink(d->path.constData());
    d->listener = -1;
}

QList<DdeServer::Transaction> DdeServer::transactions() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->record;
}

int DdeServer::openConversations() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->open;
}

void DdeServer::Private::run()
{
    std::vector<Client> clients;
    for (;;) {
        std::vector<pollfd> watched{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        for (const Client &client : clients)
            watched.push_back({client.socket, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket >= 0)
                clients.push_back(Client{socket, {}, {}, false});
        }
        for (size_t k = 2; k < watched.size(); ++k) {
            if (!watched[k].revents)
                continue;
            Client &client = clients[k - 2];
            if (!serve(client)) {
                ::close(client.socket);
                client.socket = -1;
            }
        }
        std::vector<Client> kept;
        for (Client &client : clients)
            if (client.socket >= 0)
                kept.push_back(std::move(client));
        clients.swap(kept);
        std::lock_guard<std::mutex> guard(lock);
        open = 0;
        for (const Client &client : clients)
            open += client.accepted ? 1 : 0;
    }
    for (const Client &client : clients)
        ::close(client.socket);
    std::lock_guard<std::mutex> guard(lock);
    open = 0;
}

bool DdeServer::Private::serve(Client &client)
{
    char chunk[65536];
    const ssize_t got = ::recv(client.socket, chunk, sizeof chunk, 0);
    if (got <= 0)
        return got < 0 && errno == EINTR;
    client.pending.append(chunk, qsizetype(got));
    DdeFrame::Frame frame;
    int decoded;
    while ((decoded = DdeFrame::decode(client.pending, &frame)) > 0) {
        Transaction transaction;
        transaction.type = frame.type;
        transaction.format = frame.format;
        transaction.topic = frame.type == DdeFrame::Connect ? frame.item : client.topic;
        transaction.item = frame.type == DdeFrame::Connect ? QString() : frame.item;
        transaction.data = frame.data;
        {
            std::lock_guard<std::mutex> guard(lock);
            record.append(transaction);
        }
        const Reply reply = handler ? handler(transaction) : Reply();
        if (reply.answer == Answer::Silent)
            continue;
        if (frame.type == DdeFrame::Connect && reply.answer == Answer::Ack) {
            client.topic = frame.item;
            client.accepted = true;
        }
        DdeFrame::Frame answer;
        answer.sequence = frame.sequence;
        answer.type = reply.answer == Answer::Ack ? DdeFrame::Ack : DdeFrame::Refused;
        answer.format = frame.format;
        answer.data = reply.data;
        if (!DdeFrame::sendFrame(client.socket, answer, ClientReadsMs))
            return false;
    }
    return decoded == 0;
}

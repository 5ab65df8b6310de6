#include "ddeapi.h"

#include "ddeframe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMap>
#include <QString>

#include <cstring>

namespace {

class LocalDdeApi : public DdeApi
{
public:
    quint32 initialize(quint32 *instance, bool unicode, quint32 commands) override;
    Dde::Handle createStringHandle(quint32 instance, const void *text, int codePage) override;
    bool freeStringHandle(quint32 instance, Dde::Handle handle) override;
    Dde::Handle connect(quint32 instance, Dde::Handle service, Dde::Handle topic,
                        int answerWithin) override;
    bool disconnect(Dde::Handle conversation) override;
    Dde::Handle clientTransaction(const char *data, quint32 size, Dde::Handle conversation,
                                  Dde::Handle item, quint32 format, quint32 type,
                                  quint32 timeout) override;
    quint32 getData(Dde::Handle data, char *buffer, quint32 size) override;
    bool freeDataHandle(Dde::Handle data) override;
    quint32 lastError(quint32 instance) override;
    bool uninitialize(quint32 instance) override;

private:
    struct Conversation
    {
        quint32 instance = 0;
        int socket = -1;
        quint32 sequence = 0;
        QByteArray pending;
        // What a server that stopped reading left unsent of the last frame.
        QByteArray outgoing;
    };
    struct Owned
    {
        quint32 instance = 0;
        QString text;
        QByteArray bytes;
    };

    void fail(quint32 instance, quint32 code)
    {
        auto it = m_errors.find(instance);
        if (it != m_errors.end())
            it.value() = code;
    }
    Dde::Handle newHandle() { return ++m_lastHandle; }

    QMap<quint32, quint32> m_errors; // instance -> last error
    QMap<Dde::Handle, Owned> m_strings;
    QMap<Dde::Handle, Conversation> m_conversations;
    QMap<Dde::Handle, Owned> m_data;
    quint32 m_lastInstance = 0;
    Dde::Handle m_lastHandle = 0;
};

quint32 LocalDdeApi::initialize(quint32 *instance, bool, quint32)
{
    if (!instance)
        return Dde::InvalidParameter;
    *instance = ++m_lastInstance;
    m_errors.insert(*instance, Dde::NoError);
    return Dde::NoError;
}

Dde::Handle LocalDdeApi::createStringHandle(quint32 instance, const void *text, int codePage)
{
    if (!m_errors.contains(instance))
        return 0;
    if (!text || (codePage != Dde::CodePageAnsi && codePage != Dde::CodePageUnicode)) {
        fail(instance, Dde::InvalidParameter);
        return 0;
    }
    Owned owned;
    owned.instance = instance;
    owned.text = codePage == Dde::CodePageAnsi
                     ? QString::fromLocal8Bit(static_cast<const char *>(text))
                     : QString::fromUtf16(static_cast<const char16_t *>(text));
    const Dde::Handle handle = newHandle();
    m_strings.insert(handle, owned);
    return handle;
}

bool LocalDdeApi::freeStringHandle(quint32 instance, Dde::Handle handle)
{
    auto it = m_strings.find(handle);
    if (it == m_strings.end() || it->instance != instance)
        return false;
    m_strings.erase(it);
    return true;
}

Dde::Handle LocalDdeApi::connect(quint32 instance, Dde::Handle service, Dde::Handle topic,
                                 int answerWithin)
{
    if (!m_errors.contains(instance))
        return 0;
    if (!m_strings.contains(service) || !m_strings.contains(topic)) {
        fail(instance, Dde::InvalidParameter);
        return 0;
    }
    const int socket = DdeFrame::connectLocal(DdeFrame::socketPath(m_strings.value(service).text));
    if (socket < 0) {
        fail(instance, Dde::NoConversation);
        return 0;
    }
    Conversation conversation;
    conversation.instance = instance;
    conversation.socket = socket;
    DdeFrame::Frame opening;
    opening.sequence = ++conversation.sequence;
    opening.type = DdeFrame::Connect;
    opening.item = m_strings.value(topic).text;
    DdeFrame::Frame answer;
    const int within = qMax(0, answerWithin);
    const QDeadlineTimer deadline(within);
    if (!DdeFrame::sendFrame(socket, opening, within) ||
        DdeFrame::readFrame(socket, conversation.pending, &answer, int(deadline.remainingTime())) !=
            1 ||
        answer.sequence != opening.sequence || answer.type != DdeFrame::Ack) {
        DdeFrame::closeLocal(socket);
        fail(instance, Dde::NoConversation);
        return 0;
    }
    const Dde::Handle handle = newHandle();
    m_conversations.insert(handle, conversation);
    return handle;
}

bool LocalDdeApi::disconnect(Dde::Handle conversation)
{
    auto it = m_conversations.find(conversation);
    if (it == m_conversations.end())
        return false;
    DdeFrame::closeLocal(it->socket);
    m_conversations.erase(it);
    return true;
}

Dde::Handle LocalDdeApi::clientTransaction(const char *data, quint32 size, Dde::Handle conversation,
                                           Dde::Handle item, quint32 format, quint32 type,
                                           quint32 timeout)
{
    auto it = m_conversations.find(conversation);
    if (it == m_conversations.end())
        return 0;
    const quint32 instance = it->instance;
    if ((type != DdeFrame::Execute && !m_strings.contains(item)) ||
        (type == DdeFrame::Execute && !data) ||
        (type != DdeFrame::Execute && type != DdeFrame::Poke && type != DdeFrame::Request)) {
        fail(instance, Dde::InvalidParameter);
        return 0;
    }
    DdeFrame::Frame frame;
    frame.sequence = ++it->sequence;
    frame.type = type;
    frame.format = format;
    if (item)
        frame.item = m_strings.value(item).text;
    if (data)
        frame.data = QByteArray(data, qsizetype(size));
    const quint32 timeoutError = type == DdeFrame::Execute ? Dde::ExecAckTimeout
                                 : type == DdeFrame::Poke  ? Dde::PokeAckTimeout
                                                           : Dde::DataAckTimeout;
    // The time-out counts for the whole transaction, the sending included:
    // a server that stops reading holds the caller no longer. What it left
    // of an earlier frame goes first, so that the frames stay whole; this
    // one follows only once that is gone, so that no more than a frame waits.
    const QDeadlineTimer deadline{qint64(timeout)};
    int sent = DdeFrame::sendBytes(it->socket, it->outgoing, deadline);
    if (sent == 1) {
        it->outgoing = DdeFrame::encode(frame);
        sent = DdeFrame::sendBytes(it->socket, it->outgoing, deadline);
    }
    if (sent != 1) {
        fail(instance, sent == 0 ? timeoutError : Dde::ServerDied);
        return 0;
    }
    DdeFrame::Frame answer;
    // Answers to earlier, timed-out transactions are skipped on the way.
    for (;;) {
        const int read = DdeFrame::readFrame(it->socket, it->pending, &answer,
                                             int(qMax<qint64>(0, deadline.remainingTime())));
        if (read == 0) {
            fail(instance, timeoutError);
            return 0;
        }
        if (read < 0) {
            fail(instance, Dde::ServerDied);
            return 0;
        }
        if (answer.sequence == frame.sequence)
            break;
    }
    if (answer.type != DdeFrame::Ack) {
        fail(instance, Dde::NotProcessed);
        return 0;
    }
    if (type != DdeFrame::Request)
        return 1;
    Owned owned;
    owned.instance = instance;
    owned.bytes = answer.data;
    const Dde::Handle handle = newHandle();
    m_data.insert(handle, owned);
    return handle;
}

quint32 LocalDdeApi::getData(Dde::Handle data, char *buffer, quint32 size)
{
    auto it = m_data.find(data);
    if (it == m_data.end())
        return 0;
    const quint32 count = qMin(size, quint32(it->bytes.size()));
    if (buffer && count)
        memcpy(buffer, it->bytes.constData(), count);
    return count;
}

bool LocalDdeApi::freeDataHandle(Dde::Handle data)
{
    return m_data.remove(data) > 0;
}

quint32 LocalDdeApi::lastError(quint32 instance)
{
    auto it = m_errors.find(instance);
    if (it == m_errors.end())
        return Dde::NotInitialized;
    const quint32 code = it.value();
    it.value() = Dde::NoError;
    return code;
}

bool LocalDdeApi::uninitialize(quint32 instance)
{
    if (!m_errors.remove(instance))
        return false;
    for (auto it = m_conversations.begin(); it != m_conversations.end();) {
        if (it->instance == instance) {
            DdeFrame::closeLocal(it->socket);
            it = m_conversations.erase(it);
        } else {
            ++it;
        }
    }
    for (auto *owned : {&m_strings, &m_data})
        for (auto it = owned->begin(); it != owned->end();)
            it = it->instance == instance ? owned->erase(it) : std::next(it);
    return true;
}

DdeApi *&installed()
{
    static DdeApi *api = nullptr;
    return api;
}

} // namespace

DdeApi::~DdeApi() = default;

DdeApi *DdeApi::current()
{
    if (installed())
        return installed();
    static LocalDdeApi platform;
    return &platform;
}

void DdeApi::install(DdeApi *api)
{
    installed() = api;
}

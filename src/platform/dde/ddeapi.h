// The DDE Management Library calls of the DDE extension, with DDEML's error
// codes and one last error per instance (read and cleared by lastError). The
// default implementation holds conversations over local sockets (ddeframe.h);
// tests may install another, e.g. one that records and forwards.
#pragma once

#include <QtGlobal>

namespace Dde {
using Handle = quintptr; // string, conversation and data handles; 0 is none

enum Error : quint32 {
    NoError = 0,
    DataAckTimeout = 0x4002,
    NotInitialized = 0x4003,
    ExecAckTimeout = 0x4005,
    InvalidParameter = 0x4006,
    NotProcessed = 0x4009,
    NoConversation = 0x400A,
    PokeAckTimeout = 0x400B,
    ServerDied = 0x400E,
};

constexpr int CodePageAnsi = 1004;
constexpr int CodePageUnicode = 1200;
constexpr quint32 FormatText = 1;
constexpr quint32 FormatUnicodeText = 13;
constexpr quint32 ClientOnlyCommands = 0x3C8010;
} // namespace Dde

class DdeApi
{
public:
    virtual ~DdeApi();

    // The "A" or "W" entry point; no callback. Returns an error code.
    virtual quint32 initialize(quint32 *instance, bool unicode, quint32 commands) = 0;
    // text: zero-terminated local 8-bit bytes for CodePageAnsi, zero-terminated
    // UTF-16 for CodePageUnicode.
    virtual Dde::Handle createStringHandle(quint32 instance, const void *text, int codePage) = 0;
    virtual bool freeStringHandle(quint32 instance, Dde::Handle handle) = 0;
    // The server has answerWithin milliseconds to take the conversation.
    virtual Dde::Handle connect(quint32 instance, Dde::Handle service, Dde::Handle topic,
                                int answerWithin) = 0;
    virtual bool disconnect(Dde::Handle conversation) = 0;
    // Synchronous; data may be null for a request. Returns a data handle for
    // a request, a non-zero handle for a done execute or poke, 0 on failure.
    virtual Dde::Handle clientTransaction(const char *data, quint32 size, Dde::Handle conversation,
                                          Dde::Handle item, quint32 format, quint32 type,
                                          quint32 timeout) = 0;
    // Copies at most size bytes from the start of the data; the count copied.
    virtual quint32 getData(Dde::Handle data, char *buffer, quint32 size) = 0;
    virtual bool freeDataHandle(Dde::Handle data) = 0;
    // The instance's last error, which is then cleared.
    virtual quint32 lastError(quint32 instance) = 0;
    virtual bool uninitialize(quint32 instance) = 0;

    static DdeApi *current();
    // nullptr restores the platform's.
    static void install(DdeApi *api);
};

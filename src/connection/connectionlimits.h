// Bounds on what a runtime may make the client hold. Each is far above real
// use; going past one ends that connection with a logged reason.
#pragma once

#include <QtGlobal>

namespace ConnectionLimits {

// One incoming message: all frames of a continued message, or one line.
constexpr qsizetype MaxMessageBytes = 64 * 1024 * 1024;
// The hello line.
constexpr qsizetype MaxHelloBytes = 256 * 1024;
// Bytes read from the peer but not yet taken by the GUI thread: beyond this
// the worker thread stops reading until the GUI thread catches up.
constexpr qint64 MaxBytesInFlight = 2 * MaxMessageBytes;
// Files the client asked the runtime for (pictures, fonts, a web client's
// files), held until their end: all of one connection's together. Each comes
// as bodies of its own, so the bound on one message does not reach them.
constexpr qint64 MaxRequestedFileBytes = MaxMessageBytes;
// Accepted sockets that have not sent their hello yet.
constexpr int MaxAwaitingHello = 32;
// Default time a peer has to send its hello.
constexpr int HelloTimeoutMs = 30000;
// Default time the head of an application server's reply has to come whole
// once its request went out, far above the few seconds a server holds a data
// post. Qt's HTTP layer reads a head into a buffer of its own without bound
// and tells nothing before the head is whole, so its size cannot be counted
// (the session's relay holds the server back once a few megabytes wait).
constexpr int ReplyHeadTimeoutMs = 120000;

} // namespace ConnectionLimits

#pragma once

#include "plarn_global.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The framing of a report stream: plain when it starts with the XML
// declaration, otherwise one zlib stream from its first byte; and the
// "CLOSE\n" back channel.
class PLARN_EXPORT PLReportStream
{
public:
    enum Framing {
        Undecided, // fewer than HeaderSize bytes so far
        Plain,
        Compressed,
    };

    static constexpr int HeaderSize = 5;
    static QByteArray plainHeader() { return QByteArrayLiteral("<?xml"); }
    static QByteArray closeMessage() { return QByteArrayLiteral("CLOSE\n"); }

    // Looks at the first bytes without consuming them.
    static Framing framing(QIODevice *source);
    // Wraps a compressed stream in an inflating device opened for reading;
    // null, with the reason in error, when it cannot be opened.
    static QIODevice *createInflater(QIODevice *source, QString *error = nullptr);
    // Writes "CLOSE\n" when the channel accepts writing (a socket does; a
    // file, a process read from, or an inflating device does not).
    static bool writeClose(QIODevice *channel);
};

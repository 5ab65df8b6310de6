// The scrambling of stored password entries: no secret, only the entry's
// key and random bytes (see PasswordStore).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// "@" host ":" port: the key of a host's user name; after a user name, the
// key of that user's password on the host.
QString passwordHostKey(const QString &host, int port);

// Building blocks of the scrambling, exposed for tests.
QByteArray passwordKeyDigest(const QString &key);
int passwordMarkerPosition(const QByteArray &digest);
void xorWithKey(const QByteArray &key, QByteArray &data);

// One random byte per call.
using RandomByteSource = std::function<quint8()>;
// Scrambles value for key; random bytes come from the system's generator
// unless a source is given.
QByteArray scramblePassword(const QString &key, const QByteArray &value,
                            const RandomByteSource &random = {});
// The value that was scrambled, or empty when the stored bytes are too short
// to hold the marker, the prefix and the suffix.
QByteArray unscramblePassword(const QString &key, const QByteArray &stored);

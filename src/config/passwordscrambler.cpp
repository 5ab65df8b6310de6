#include "config/passwordscrambler.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr int digestLength = 20;
constexpr int shortestEntry = 25; // marker byte, 8 prefix and 16 suffix bytes

int prefixLength(quint8 marker)
{
    return (marker & 7) + 8;
}

int suffixLength(quint8 marker)
{
    return (marker & 15) + 16;
}

QByteArray markerDigest(const QByteArray &digest, quint8 marker)
{
    return QCryptographicHash::hash(digest + char(marker), QCryptographicHash::Sha1);
}

quint8 systemRandomByte()
{
    return quint8(QRandomGenerator::system()->bounded(256));
}

} // namespace

QString passwordHostKey(const QString &host, int port)
{
    return QLatin1Char('@') + host + QLatin1Char(':') + QString::number(port);
}

QByteArray passwordKeyDigest(const QString &key)
{
    const QString text = QLatin1Char('$') + key + QLatin1Char('$');
    return QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Sha1);
}

int passwordMarkerPosition(const QByteArray &digest)
{
    // ISO 3309 frame check sequence, the CRC-16/X-25.
    return int(qChecksum(digest, Qt::ChecksumIso3309)) % digestLength;
}

void xorWithKey(const QByteArray &key, QByteArray &data)
{
    if (key.isEmpty())
        return;
    const qsizetype length = data.size();
    for (qsizetype k = 0; k < length; ++k)
        data[length - 1 - k] = char(data.at(length - 1 - k) ^ key.at(k % key.size()));
}

QByteArray scramblePassword(const QString &key, const QByteArray &value,
                            const RandomByteSource &random)
{
    const RandomByteSource next = random ? random : RandomByteSource(systemRandomByte);
    const QByteArray digest = passwordKeyDigest(key);
    const int position = passwordMarkerPosition(digest);
    QByteArray data = value;
    xorWithKey(digest, data);
    const quint8 marker = next();
    xorWithKey(markerDigest(digest, marker), data);
    for (int i = prefixLength(marker); i > 0; --i)
        data.prepend(char(next()));
    for (int i = suffixLength(marker); i > 0; --i)
        data.append(char(next()));
    data.insert(position, char(marker));
    return data;
}

QByteArray unscramblePassword(const QString &key, const QByteArray &stored)
{
    const QByteArray digest = passwordKeyDigest(key);
    const int position = passwordMarkerPosition(digest);
    // Outside input: an entry edited by hand, cut short or from another
    // program must not be read past its end.
    if (stored.size() < shortestEntry || stored.size() <= position)
        return {};
    QByteArray data = stored;
    const quint8 marker = quint8(data.at(position));
    data.remove(position, 1);
    const int prefix = prefixLength(marker);
    const int suffix = suffixLength(marker);
    if (data.size() < prefix + suffix)
        return {};
    data = data.mid(prefix, data.size() - prefix - suffix);
    xorWithKey(markerDigest(digest, marker), data);
    xorWithKey(digest, data);
    return data;
}

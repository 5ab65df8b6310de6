#include "config/passwordstore.h"

#include "config/configurationmanager.h"
#include "config/settingsmanager.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <QRandomGenerator>

namespace {

const QString passwordsGroup = QStringLiteral("Monitor/Passwords/");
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

bool configFlag(const QString &key)
{
    const QVariant value = ConfigurationManager::instance().monitorValue(key, false);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("1");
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

PasswordStore *PasswordStore::instance()
{
    static PasswordStore store;
    return &store;
}

PasswordStore::PasswordStore()
    : m_PasswordsDisabled(configFlag(QStringLiteral("passwordsDisabled")))
{}

QString PasswordStore::entryKey(const QString &key)
{
    return passwordsGroup + QString::fromLatin1(key.toLocal8Bit().toBase64());
}

QString PasswordStore::readLocked(QHash<QString, QString> &cache, const QString &key)
{
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    bool found = false;
    const QVariant stored = readScrambled(key, &found);
    if (!found)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(stored.toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    QByteArray value = unscramblePassword(key, decoded.decoded);
    if (value.isEmpty())
        return {};
    const qsizetype zero = value.indexOf('\0');
    if (zero >= 0)
        value.truncate(zero);
    const QString text = QString::fromLocal8Bit(value);
    cache.insert(key, text);
    return text;
}

bool PasswordStore::writeLocked(QHash<QString, QString> &cache, const QString &key,
                                const QString &value)
{
    cache.insert(key, value);
    return writeScrambled(key, scramblePassword(key, value.toLocal8Bit()).toBase64());
}

QString PasswordStore::password(const QString &key)
{
    if (m_PasswordsDisabled)
        return {};
    QMutexLocker lock(&m_Mutex);
    return readLocked(m_Passwords, key);
}

bool PasswordStore::setPassword(const QString &key, const QString &password)
{
    if (m_PasswordsDisabled)
        return true;
    QMutexLocker lock(&m_Mutex);
    return writeLocked(m_Passwords, key, password);
}

QString PasswordStore::userName(const QString &hostKey)
{
    if (m_PasswordsDisabled)
        return {};
    QMutexLocker lock(&m_Mutex);
    return readLocked(m_UserNames, hostKey);
}

bool PasswordStore::setUserName(const QString &hostKey, const QString &userName)
{
    if (m_PasswordsDisabled)
        return true;
    QMutexLocker lock(&m_Mutex);
    return writeLocked(m_UserNames, hostKey, userName);
}

void PasswordStore::removePassword(const QString &key)
{
    QMutexLocker lock(&m_Mutex);
    m_Passwords.remove(key);
    removeScrambled(key);
}

void PasswordStore::clearAll()
{
    QMutexLocker lock(&m_Mutex);
    SettingsManager &settings = SettingsManager::instance();
    const QStringList keys = settings.storedPasswordKeys();
    for (qsizetype i = keys.size() - 1; i >= 0; --i)
        settings.remove(entryKey(keys.at(i)));
    m_Passwords.clear();
    m_UserNames.clear();
}

bool PasswordStore::writeScrambled(const QString &key, const QByteArray &base64)
{
    SettingsManager &settings = SettingsManager::instance();
    if (!settings.isWritable())
        return false;
    return settings.setValue(entryKey(key), base64, true);
}

QVariant PasswordStore::readScrambled(const QString &key, bool *found)
{
    return SettingsManager::instance().value(entryKey(key), QVariant(), found, true);
}

void PasswordStore::removeScrambled(const QString &key)
{
    SettingsManager::instance().remove(entryKey(key));
}

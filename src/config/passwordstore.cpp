#include "config/passwordstore.h"

#include "config/configurationmanager.h"
#include "config/settingsmanager.h"

#include <QMutexLocker>

namespace {

const QString passwordsGroup = QStringLiteral("Monitor/Passwords/");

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

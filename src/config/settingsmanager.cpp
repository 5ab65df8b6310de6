#include "config/settingsmanager.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "config/configurationconverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString organisation = QStringLiteral("Kelmar");
// The application name of the oldest program generation's store.
const QString oldestApplication = QStringLiteral("MOX");
const QString shortcutsPrefix = QStringLiteral("Shortcuts/");
const QString passwordsPrefix = QStringLiteral("Monitor/Passwords/");
const QString terminalStringsGroup = QStringLiteral("/TerminalStrings/");
const QString configDiffGroup = QStringLiteral("/TrlttyConfigDiff");
constexpr int currentConfigVersion = 2;

QString storeKey(const QString &key)
{
    return QLatin1Char('/') + key;
}

QString shortcutKey(const QString &location, const QString &key)
{
    return shortcutsPrefix + location + QLatin1Char('/') + key;
}

QString terminalStringKey(const QString &location, int index, const QString &key)
{
    return shortcutsPrefix + location + QStringLiteral("/TerminalStrings/") +
           QString::number(index) + QLatin1Char('/') + key;
}

QString configDiffKey(const QString &location, const QString &key)
{
    return shortcutsPrefix + location + QStringLiteral("/TrlttyConfigDiff/") + key;
}

} // namespace

SettingsManager &SettingsManager::instance()
{
    static SettingsManager store;
    static bool started = false;
    if (!started) {
        // Set first: a conversion run from the start steps may ask again.
        started = true;
        store.runStartSteps();
    }
    return store;
}

SettingsManager::SettingsManager()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, DataNames::productName)
{
    restrictStoreAccess();
    if (QSettings::value(QStringLiteral("/Monitor/settingsDisabled"), false).toBool())
        m_Flags |= SettingsDisabled;
    if (QSettings::value(QStringLiteral("/Monitor/settingsWriteProtected"), false).toBool())
        m_Flags |= SettingsWriteProtected;
    if (QSettings::isWritable())
        m_Flags |= Writable;
}

void SettingsManager::restrictStoreAccess()
{
    // Where the store is a file, it holds stored passwords and cookies:
    // neither it nor its folder is open to other users. The file is made
    // before the first write, which then keeps its permissions.
    if (format() != QSettings::IniFormat && format() != QSettings::NativeFormat)
        return;
    const QString path = fileName();
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!makePrivateFolder(folder))
        return;
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (info.exists()) {
        if (info.isFile())
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.close();
}

void SettingsManager::runStartSteps()
{
    if (isWritable()) {
        QSettings::setValue(QStringLiteral("/Monitor/product"), DataNames::productName);
        QSettings::setValue(QStringLiteral("/Monitor/version"), versionString());
    }
    int defaultVersion = currentConfigVersion;
    {
        const QSettings oldest(QSettings::NativeFormat, QSettings::UserScope, organisation,
                               oldestApplication);
        if (!oldest.allKeys().isEmpty())
            defaultVersion = 0;
    }
    const int version =
        QSettings::value(QStringLiteral("/Monitor/configVersion"), defaultVersion).toInt();
    if (version != currentConfigVersion) {
        if (ConfigurationConverter *converter =
                ConfigurationConverter::create(version, currentConfigVersion))
            converter->convertSettings();
    }
    if (isWritable())
        QSettings::setValue(QStringLiteral("/Monitor/configVersion"), currentConfigVersion);
}

void SettingsManager::setSettingsWriteProtected(bool on)
{
    if (on)
        m_Flags |= SettingsWriteProtected;
    else
        m_Flags &= quint8(~SettingsWriteProtected);
}

QVariant SettingsStoreKeys::value(const QString &key, const QVariant &defaultValue, bool *found,
                                  bool force) const
{
    const auto *store = static_cast<const SettingsManager *>(this);
    if (found)
        *found = false;
    if (store->settingsDisabled() && !force)
        return defaultValue;
    const QString fullKey = storeKey(key);
    if (!store->contains(fullKey))
        return defaultValue;
    if (found)
        *found = true;
    return store->QSettings::value(fullKey);
}

bool SettingsStoreKeys::setValue(const QString &key, const QVariant &value, bool force)
{
    auto *store = static_cast<SettingsManager *>(this);
    if (!store->isWritable())
        return false;
    if ((store->flags() &
         (SettingsManager::SettingsDisabled | SettingsManager::SettingsWriteProtected)) &&
        !force)
        return false;
    store->QSettings::setValue(storeKey(key), value);
    return true;
}

bool SettingsManager::setMonitorValue(const QString &key, const QVariant &value)
{
    if (!isWritable())
        return false;
    QSettings::setValue(QLatin1String("/Monitor/") + key, value);
    return true;
}

void SettingsManager::setSettingsDisabled(bool disabled)
{
    if (disabled)
        m_Flags |= SettingsDisabled;
    else
        m_Flags &= quint8(~SettingsDisabled);
    QSettings::setValue(QStringLiteral("/Monitor/settingsDisabled"), disabled);
}

void SettingsManager::remove(const QString &key)
{
    QSettings::remove(storeKey(key));
}

QStringList SettingsManager::storedPasswordKeys() const
{
    // A Base64 name may hold "/", which the store keeps as nested groups:
    // every key below the group is an entry, its path the whole name.
    QStringList keys;
    const QStringList all = allKeys();
    for (const QString &key : all) {
        if (!key.startsWith(passwordsPrefix))
            continue;
        keys.append(
            QString::fromUtf8(QByteArray::fromBase64(key.mid(passwordsPrefix.size()).toLatin1())));
    }
    return keys;
}

QList<QNetworkCookie> SettingsManager::loadStoredCookies() const
{
    const QVariant stored = QSettings::value(QStringLiteral("/Monitor/Cookies/"));
    if (!stored.isValid())
        return {};
    QByteArrayList raw;
    if (stored.typeId() == QMetaType::QByteArrayList) {
        raw = stored.value<QByteArrayList>();
    } else if (stored.typeId() == QMetaType::QVariantList ||
               stored.typeId() == QMetaType::QStringList) {
        for (const QVariant &item : stored.toList()) {
            if (!item.canConvert<QByteArray>())
                return {};
            raw.append(item.toByteArray());
        }
    } else {
        return {};
    }
    return QNetworkCookie::parseCookies(raw.join('\n'));
}

void SettingsManager::storeCookies(const QList<QNetworkCookie> &cookies)
{
    if (cookies.isEmpty()) {
        remove(QStringLiteral("Monitor/Cookies/"));
        return;
    }
    if (!isWritable() || settingsWriteProtected())
        return;
    // The raw forms hold the values: the store's file is the owner's alone.
    QByteArrayList raw;
    for (const QNetworkCookie &cookie : cookies)
        raw.append(cookie.toRawForm(QNetworkCookie::Full));
    QSettings::setValue(QStringLiteral("/Monitor/Cookies/"), QVariant::fromValue(raw));
}

QStringList SettingsManager::shortcutNames() const
{
    // A name holding "/" is kept as nested groups; a shortcut is every group
    // that holds keys of its own, outside another shortcut's terminal strings
    // and terminal-configuration differences.
    QStringList groups;
    const QStringList all = allKeys();
    for (const QString &key : all) {
        if (!key.startsWith(shortcutsPrefix))
            continue;
        const QString rest = key.mid(shortcutsPrefix.size());
        const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            continue;
        const QString group = rest.left(slash);
        if (!groups.contains(group))
            groups.append(group);
    }
    QStringList names;
    for (const QString &group : std::as_const(groups)) {
        const bool inner = std::any_of(groups.cbegin(), groups.cend(), [&group](const QString &a) {
            return group.startsWith(a + terminalStringsGroup) || group == a + configDiffGroup ||
                   group.startsWith(a + configDiffGroup + QLatin1Char('/'));
        });
        if (!inner)
            names.append(group);
    }
    // The order of the store's own child groups.
    std::sort(names.begin(), names.end());
    return names;
}

void SettingsManager::removeAllShortcuts()
{
    remove(shortcutsPrefix);
}

QVariant SettingsShortcutKeys::value(const QString &location, const QString &key,
                                     const QVariant &defaultValue, bool *found) const
{
    return static_cast<const SettingsManager *>(this)->value(shortcutKey(location, key),
                                                             defaultValue, found, true);
}

bool SettingsShortcutKeys::setValue(const QString &location, const QString &key,
                                    const QVariant &value)
{
    return static_cast<SettingsManager *>(this)->setValue(shortcutKey(location, key), value, true);
}

int SettingsManager::terminalStringCount(const QString &location) const
{
    int count = 0;
    while (contains(storeKey(terminalStringKey(location, count, QStringLiteral("action")))))
        ++count;
    return count;
}

QVariant SettingsManager::terminalStringValue(const QString &location, int index,
                                              const QString &key, const QVariant &defaultValue,
                                              bool *found) const
{
    return value(terminalStringKey(location, index, key), defaultValue, found, true);
}

bool SettingsManager::setTerminalStringValue(const QString &location, int index, const QString &key,
                                             const QVariant &value)
{
    return setValue(terminalStringKey(location, index, key), value, true);
}

TerminalConfigDifferences SettingsManager::terminalConfigDifferences(const QString &location) const
{
    // Forced like every other shortcut key: a save of all shortcuts while
    // settings are disabled would otherwise write them back empty.
    TerminalConfigDifferences differences;
    const QStringList keys =
        value(configDiffKey(location, QStringLiteral("entries")), QStringList(), nullptr, true)
            .toStringList();
    for (const QString &key : keys)
        differences.append(
            {key, value(configDiffKey(location, key), QString(), nullptr, true).toString()});
    return differences;
}

void SettingsManager::setTerminalConfigDifferences(const QString &location,
                                                   const TerminalConfigDifferences &differences)
{
    if (!isWritable())
        return;
    // Differences no longer listed go with the old group.
    remove(shortcutsPrefix + location + QStringLiteral("/TrlttyConfigDiff"));
    QStringList keys;
    for (const auto &[key, value] : differences) {
        setValue(configDiffKey(location, key), value, true);
        keys.append(key);
    }
    setValue(configDiffKey(location, QStringLiteral("entries")), keys, true);
}

#include "config/settingsmanager.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"

namespace {

const QString organisation = QStringLiteral("Kelmar");
// The application name of the oldest program generation's store.
const QString oldestApplication = QStringLiteral("MOX");

QString storeKey(const QString &key)
{
    return QLatin1Char('/') + key;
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
    if (QSettings::value(QStringLiteral("/Monitor/settingsDisabled"), false).toBool())
        m_Flags |= SettingsDisabled;
    if (QSettings::value(QStringLiteral("/Monitor/settingsWriteProtected"), false).toBool())
        m_Flags |= SettingsWriteProtected;
    if (QSettings::isWritable())
        m_Flags |= Writable;
}

void SettingsManager::runStartSteps()
{
    if (isWritable()) {
        QSettings::setValue(QStringLiteral("/Monitor/product"), DataNames::productName);
        QSettings::setValue(QStringLiteral("/Monitor/version"), versionString());
    }
    const QSettings oldest(QSettings::NativeFormat, QSettings::UserScope, organisation,
                           oldestApplication);
    const int defaultVersion = oldest.allKeys().isEmpty() ? 2 : 0;
    const int version =
        QSettings::value(QStringLiteral("/Monitor/configVersion"), defaultVersion).toInt();
    // Older layouts are converted by the configuration converters; until a
    // store has been converted it keeps its version mark so that the
    // conversion still happens.
    if (version == 2 && isWritable())
        QSettings::setValue(QStringLiteral("/Monitor/configVersion"), 2);
}

void SettingsManager::setSettingsWriteProtected(bool on)
{
    if (on)
        m_Flags |= SettingsWriteProtected;
    else
        m_Flags &= quint8(~SettingsWriteProtected);
}

QVariant SettingsManager::value(const QString &key, const QVariant &defaultValue, bool *found,
                                bool force) const
{
    if (found)
        *found = false;
    if ((m_Flags & SettingsDisabled) && !force)
        return defaultValue;
    const QString fullKey = storeKey(key);
    if (!contains(fullKey))
        return defaultValue;
    if (found)
        *found = true;
    return QSettings::value(fullKey);
}

bool SettingsManager::setValue(const QString &key, const QVariant &value, bool force)
{
    if (!isWritable())
        return false;
    if ((m_Flags & (SettingsDisabled | SettingsWriteProtected)) && !force)
        return false;
    QSettings::setValue(storeKey(key), value);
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
